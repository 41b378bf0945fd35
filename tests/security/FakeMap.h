#pragma once

#include "Navigator.h"

#include <QList>
#include <QStringList>
#include <QWidget>

// Stands for the table map while it exists: the screens and the notice find
// it through TableMap::current(). Records the user names it is told to show.
class FakeMap : public QWidget, public TableMap
{
public:
    QStringList names;
    QList<bool> administrator;

    FakeMap() { TableMap::setCurrent(this); }
    ~FakeMap() override
    {
        if (TableMap::current() == this)
            TableMap::setCurrent(nullptr);
    }
    void ShowTableOpen(int) override {}
    void ShowTableFree(int) override {}
    void ShowUserName(const QString& name, bool admin) override
    {
        names << name;
        administrator << admin;
    }
};
