#include "ScriptedDialogs.h"

#include "Platform.h"

namespace {
QString titleOr(const QString& t)
{
    return t.isEmpty() ? Platform::defaultTitle() : t;
}
} // namespace

void ScriptedDialogs::record(Kind kind, const QString& text, const QString& title, Answer defaultAnswer)
{
    shown.append({kind, text, titleOr(title), defaultAnswer});
    if (onShow)
        onShow(shown.last());
}

void ScriptedDialogs::information(const QString& text, const QString& title)
{
    record(Kind::Information, text, title);
}
void ScriptedDialogs::warning(const QString& text, const QString& title)
{
    record(Kind::Warning, text, title);
}
void ScriptedDialogs::error(const QString& text, const QString& title)
{
    record(Kind::Error, text, title);
}
void ScriptedDialogs::message(const QString& text, const QString& title)
{
    record(Kind::Plain, text, title);
}

bool ScriptedDialogs::question(const QString& text, const QString& title, Answer defaultAnswer)
{
    record(Kind::Question, text, title, defaultAnswer);
    return answers.isEmpty() ? false : answers.takeFirst();
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString&)
{
    record(Kind::Input, prompt, title);
    return inputs.isEmpty() ? QString() : inputs.takeFirst();
}

void ScriptedDialogs::beep()
{
    shown.append({Kind::Beep, {}, {}});
}

int ScriptedDialogs::beeps() const
{
    int n = 0;
    for (const Shown& s : shown)
        n += s.kind == Kind::Beep ? 1 : 0;
    return n;
}

QList<ScriptedDialogs::Shown> ScriptedDialogs::messages() const
{
    QList<Shown> list;
    for (const Shown& s : shown)
        if (s.kind != Kind::Beep)
            list.append(s);
    return list;
}

QString ScriptedDialogs::lastText() const
{
    const auto list = messages();
    return list.isEmpty() ? QString() : list.last().text;
}

ScriptedDialogs& installScriptedDialogs()
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& ref = *dialogs;
    Platform::setDialogs(std::move(dialogs));
    return ref;
}
