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

// The message or input box up now, if any (boxes run without the toolkit's
// modality, so that keys typed ahead of them are not dropped).
inline QWidget* shownBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QDialog"))
            return w;
    return nullptr;
}
