#pragma once

#include "Dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>

// Records every box shown and answers from a script: questions take the
// next queued answer (No when none is left), input boxes the next queued text.
class ScriptedDialogs final : public Dialogs
{
public:
    enum class Kind
    {
        Information,
        Warning,
        Error,
        Question,
        Input,
        Beep,
        Plain
    };
    struct Shown
    {
        Kind kind;
        QString text;
        QString title; // as shown: the default title when none was given
        // Questions: the answer Enter would give.
        Answer defaultAnswer = Answer::Yes;
    };

    QList<Shown> shown;
    QList<bool> answers;
    QStringList inputs;
    // Runs while a box is "open", e.g. to check a window's state at that moment.
    std::function<void(const Shown&)> onShow;

    void information(const QString& text, const QString& title = {}) override;
    void warning(const QString& text, const QString& title = {}) override;
    void error(const QString& text, const QString& title = {}) override;
    void message(const QString& text, const QString& title = {}) override;
    bool question(const QString& text, const QString& title = {},
                  Answer defaultAnswer = Answer::Yes) override;
    QString inputBox(const QString& prompt, const QString& title = {},
                     const QString& defaultText = {}) override;
    void beep() override;

    int beeps() const;
    // Boxes other than beeps.
    QList<Shown> messages() const;
    QString lastText() const;
    void clear() { shown.clear(); }

private:
    void record(Kind kind, const QString& text, const QString& title, Answer defaultAnswer = Answer::Yes);
};

// Installs fresh dialogs into Platform and returns them.
ScriptedDialogs& installScriptedDialogs();
