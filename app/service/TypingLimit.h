#pragma once

#include <QValidator>

// Limits what is typed into a box without cutting what the program shows
// there: a longer text the program puts in the box may be shortened or
// edited in place, but no edit makes a text grow past the limit. (A maximum
// length would cut the program's text too.)
class TypingLimit : public QValidator
{
public:
    TypingLimit(int limit, QObject* parent) : QValidator(parent), m_limit(limit), m_allowed(limit) {}

    int limit() const { return m_limit; }
    // Call before the program sets the box's text.
    void allow(const QString& text) { m_allowed = qMax(m_limit, int(text.size())); }

    State validate(QString& input, int&) const override
    {
        if (input.size() > m_allowed)
            return Invalid;
        // What was given up by an edit cannot be typed back beyond the limit.
        m_allowed = qMax(m_limit, int(input.size()));
        return Acceptable;
    }

private:
    const int m_limit;
    mutable int m_allowed;
};
