#pragma once

#include <QString>

class QWidget;

// Saves a picture of the widget as <name>.png in the folder named by
// TAVOLARIA_SNAPSHOTS, when that is set; does nothing otherwise. Lets a
// developer look at the screens a test has just driven.
void snapshot(QWidget* widget, const QString& name);
