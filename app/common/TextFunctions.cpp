#include "TextFunctions.h"

#include "KeyFilters.h"

#include <QLineEdit>

namespace {

// Character by character, so the length stays that of the text.
QString upperCased(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        const int code = toLatin1Code(c);
        c = code >= 0 ? fromLatin1Code(upperCaseCode(code)) : c.toUpper();
    }
    return result;
}

QChar plainLetter(QChar c)
{
    switch (c.unicode()) {
    case u'Á':
    case u'À':
    case u'Ã':
    case u'Â':
        return u'A';
    case u'á':
    case u'à':
    case u'ã':
    case u'â':
        return u'a';
    case u'É':
    case u'È':
    case u'Ê':
        return u'E';
    case u'é':
    case u'è':
    case u'ê':
        return u'e';
    case u'Í':
        return u'I';
    case u'í':
        return u'i';
    case u'Ó':
    case u'Ò':
    case u'Ô':
    case u'Õ':
        return u'O';
    case u'ó':
    case u'ò':
    case u'ô':
    case u'õ':
        return u'o';
    case u'Ú':
    case u'Ü':
        return u'U';
    case u'ú':
    case u'ü':
    case u'û':
        return u'u';
    case u'Ç':
        return u'C';
    case u'ç':
        return u'c';
    case u'º':
        return u'o';
    case u'ª':
        return u'a';
    default:
        return c;
    }
}

} // namespace

void UpperCaseInPlace(QLineEdit* box)
{
    if (!box)
        return;
    const QString text = box->text();
    const QString upper = upperCased(text);
    // Also what stops the textChanged that setText raises from going round again.
    if (upper == text)
        return;
    const int caret = box->cursorPosition();
    const bool modified = box->isModified();
    box->setText(upper);
    box->setCursorPosition(caret);
    box->setModified(modified);
}

QString UpperCase(const QString& text)
{
    return upperCased(text);
}

QString StripAccents(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        // The printers' fonts and text modes hold the code page and no more;
        // anything else (an emoji, a hidden control read from an old file)
        // is shown as a question mark rather than dropped or drawn as a box.
        const int code = toLatin1Code(c);
        c = code < 0x20 || code == 0x7F ? QLatin1Char('?') : plainLetter(c);
    }
    return result;
}
