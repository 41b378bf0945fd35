#include "KeyBurst.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

void typeBurst(const QString& keys)
{
    for (QChar c : keys) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target) {
            qWarning("typeBurst: no window has the focus");
            return;
        }
        const char16_t u = c.unicode();
        Qt::Key key = Qt::Key_unknown;
        QString text(c);
        switch (u) {
        case u'\t':
            key = Qt::Key_Tab;
            break;
        case u'\b':
            key = Qt::Key_Backspace;
            break;
        case u'\r':
            key = Qt::Key_Return;
            break;
        case 0x1b:
            key = Qt::Key_Escape;
            break;
        default:
            if (u >= 'a' && u <= 'z')
                key = Qt::Key(Qt::Key_A + (u - 'a'));
            else if (u >= 0x20 && u < 0x7f)
                key = Qt::Key(c.toUpper().unicode());
        }
        // The widget overload delivers at once; the window one would run the event loop.
        QTest::sendKeyEvent(QTest::Click, target, key, text, Qt::NoModifier);
    }
}
