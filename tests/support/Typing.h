#pragma once

#include <QString>

class QWidget;

// Types text into a widget one key at a time, accented letters included
// (QTest::keyClicks only knows plain ASCII).
void typeText(QWidget* widget, const QString& text);
