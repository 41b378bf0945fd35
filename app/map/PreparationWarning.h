#pragma once

#include <QLabel>

// A small warning on the map while a kitchen or bar printer fails; its tip
// says which and why. The tickets wait in the queue meanwhile.
class PreparationWarning : public QLabel
{
    Q_OBJECT
public:
    explicit PreparationWarning(QWidget* parent);

    void show(const QStringList& failing);
};
