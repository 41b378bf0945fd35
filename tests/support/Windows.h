#pragma once

#include "Form.h"
#include "Navigator.h"
#include "frmSplash.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

// The visible top-level window of type W, if one is up.
template <class W> W* shownWindow()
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

// Deletes the screens and the splash a failed test left up (a window may
// own another) and forgets the map.
inline void deleteLeftScreens()
{
    QList<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Form*>(w) || qobject_cast<frmSplash*>(w))
            left << w;
    for (const QPointer<QWidget>& w : left)
        delete w.data();
    TableMap::setCurrent(nullptr);
}
