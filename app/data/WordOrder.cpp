#include "WordOrder.h"

#include <algorithm>
#include <cstring>

namespace {

bool isAscii(const char* s, int length)
{
    for (int i = 0; i < length; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The exact-text tie-break: UTF-8 bytes, shorter first on a common start.
int compareBytes(const char* a, int lengthA, const char* b, int lengthB)
{
    const int common = std::memcmp(a, b, size_t(std::min(lengthA, lengthB)));
    if (common != 0)
        return common;
    return lengthA - lengthB;
}

} // namespace

QString wordFold(const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    // Most names are plain ASCII: no accents to strip, only capitals to fold.
    if (ascii)
        return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    return folded.toCaseFolded();
}

QString wordSortKey(const QString& text)
{
    // The folded text, ended by U+0000 U+0000 (a U+0000 inside is written
    // U+0000 U+FFFF, so a shorter folded text still sorts first), then the
    // UTF-8 bytes one per character, which compare as the tie-break does.
    const QString folded = wordFold(text);
    const QByteArray exact = text.toUtf8();
    QString key;
    key.reserve(folded.size() + 2 + exact.size());
    for (QChar c : folded) {
        key.append(c);
        if (c.unicode() == 0)
            key.append(QChar(0xFFFF));
    }
    key.append(QChar(0));
    key.append(QChar(0));
    for (char byte : exact)
        key.append(QChar(static_cast<unsigned char>(byte)));
    return key;
}

bool wordLess(const QString& a, const QString& b)
{
    const int primary = wordFold(a).compare(wordFold(b));
    if (primary != 0)
        return primary < 0;
    const QByteArray exactA = a.toUtf8();
    const QByteArray exactB = b.toUtf8();
    return compareBytes(exactA.constData(), int(exactA.size()), exactB.constData(), int(exactB.size())) < 0;
}

int compareWordsUtf8(const char* a, int lengthA, const char* b, int lengthB)
{
    if (isAscii(a, lengthA) && isAscii(b, lengthB)) {
        // The folded texts compared without building them.
        const int common = std::min(lengthA, lengthB);
        for (int i = 0; i < common; ++i) {
            const char x = foldAscii(a[i]);
            const char y = foldAscii(b[i]);
            if (x != y)
                return x < y ? -1 : 1;
        }
        if (lengthA != lengthB)
            return lengthA - lengthB;
    } else {
        const int primary =
            wordFold(QString::fromUtf8(a, lengthA)).compare(wordFold(QString::fromUtf8(b, lengthB)));
        if (primary != 0)
            return primary;
    }
    return compareBytes(a, lengthA, b, lengthB);
}
