#pragma once

#include <QApplication>
#include <QWidget>

// The visible top-level window of type W, if one is up.
template <class W>
W* shownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<W*>(w); window && window->isVisible())
            return window;
    return nullptr;
}
