#include "Typing.h"

#include <QTest>

void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        Qt::Key key = Qt::Key_unknown;
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            key = Qt::Key(Qt::Key_A + (u - 'a'));
        else if (u >= 0x20 && u < 0x7f)
            key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}
