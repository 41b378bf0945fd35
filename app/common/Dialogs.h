#pragma once

#include <QString>

// Message boxes, the input box and the beep. Screens talk to this interface
// only, so a test can answer the questions and read every text shown.
// A box given no title of its own shows the program's title.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual void information(const QString& text, const QString& title = {}) = 0;
    virtual void warning(const QString& text, const QString& title = {}) = 0;
    // The stop icon: refused logins, invalid CPF.
    virtual void error(const QString& text, const QString& title = {}) = 0;
    // No icon at all, just the text and OK.
    virtual void message(const QString& text, const QString& title = {}) { information(text, title); }
    // The answer Enter gives in a question box.
    enum class Answer
    {
        Yes,
        No
    };

    // Question icon with "Sim" and "Não"; true only for "Sim". S or Alt+S
    // answers Sim, N or Alt+N and Esc answer Não, Enter the default answer.
    virtual bool question(const QString& text, const QString& title = {},
                          Answer defaultAnswer = Answer::Yes) = 0;
    // Returns the typed text; the empty text when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title = {},
                             const QString& defaultText = {}) = 0;
    virtual void beep() = 0;
};
