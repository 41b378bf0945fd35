#include "ScriptedDialogs.h"

#include "Platform.h"

namespace {
QString titleOr(const QString& t) { return t.isEmpty() ? Platform::defaultTitle() : t; }
} // namespace

void ScriptedDialogs::information(const QString& text, const QString& title)
{
    shown.append({Kind::Information, text, titleOr(title)});
    if (onShow)
        onShow(shown.last());
}

void ScriptedDialogs::warning(const QString& text, const QString& title)
{
    shown.append({Kind::Warning, text, titleOr(title)});
    if (onShow)
        onShow(shown.last());
}

void ScriptedDialogs::error(const QString& text, const QString& title)
{
    shown.append({Kind::Error, text, titleOr(title)});
    if (onShow)
        onShow(shown.last());
}

bool ScriptedDialogs::question(const QString& text, const QString& title)
{
    shown.append({Kind::Question, text, titleOr(title)});
    if (onShow)
        onShow(shown.last());
    return answers.isEmpty() ? false : answers.takeFirst();
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString&)
{
    shown.append({Kind::Input, prompt, titleOr(title)});
    if (onShow)
        onShow(shown.last());
    return inputs.isEmpty() ? QString() : inputs.takeFirst();
}

void ScriptedDialogs::beep() { shown.append({Kind::Beep, {}, {}}); }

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
