#pragma once

#include "Notice.h"

#include <QString>
#include <optional>

// One box of a register screen: the row and which of the row's boxes
// (each model numbers its own).
struct BoxRef
{
    int row = 0;
    int field = 0;

    friend bool operator==(const BoxRef&, const BoxRef&) = default;
};

// How an operation of a register model ended: done (perhaps with a
// message), refused with a message, or waiting for the Yes/No answer to its
// question, which the model's answer() takes.
struct Reply
{
    enum class Kind
    {
        Done,
        Refused,
        Ask
    };
    Kind kind = Kind::Done;
    std::optional<Notice> message;
    // The box the rules move the focus to.
    std::optional<BoxRef> focus;

    bool done() const { return kind == Kind::Done; }
    bool asks() const { return kind == Kind::Ask; }

    static Reply tell(Notice n) { return {Kind::Done, std::move(n), std::nullopt}; }
    static Reply refused(const QString& text, const QString& title = {},
                         Notice::Kind kind = Notice::Kind::Information)
    {
        return {Kind::Refused, Notice{kind, text, title}, std::nullopt};
    }
    static Reply ask(const QString& text, const QString& title)
    {
        return {Kind::Ask, Notice{Notice::Kind::Question, text, title}, std::nullopt};
    }
};
