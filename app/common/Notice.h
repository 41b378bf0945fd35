#pragma once

#include <QString>

#include <utility>

// A message box a model chose for its screen: the icon, the words and the
// title. The screen shows it through Form::tell() and decides nothing of it.
struct Notice
{
    enum class Kind
    {
        Information,
        Warning,
        Error,    // the stop icon
        Plain,    // no icon at all, just the text and OK
        Question, // "Sim" and "Não"
    };
    Kind kind = Kind::Information;
    QString text;
    QString title; // empty: the program's title
    // The records behind the screen's list were changed on another terminal:
    // the list is read again before the user acts again.
    bool relist = false;

    Notice() = default;
    Notice(Kind kind, QString text, QString title = {}, bool relist = false)
        : kind(kind), text(std::move(text)), title(std::move(title)), relist(relist)
    {
    }

    bool asks() const { return kind == Kind::Question; }

    friend bool operator==(const Notice&, const Notice&) = default;
};
