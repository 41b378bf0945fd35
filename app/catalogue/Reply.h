#pragma once

#include <QString>
#include <optional>

// A message box of a register screen, in the words its model chose.
struct Message
{
    enum class Icon { Information, Error, Question };
    Icon icon = Icon::Information;
    QString text;
    QString title; // empty: the program's title

    friend bool operator==(const Message&, const Message&) = default;
};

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
    enum class Kind { Done, Refused, Ask };
    Kind kind = Kind::Done;
    std::optional<Message> message;
    // The box the rules move the focus to.
    std::optional<BoxRef> focus;

    bool done() const { return kind == Kind::Done; }
    bool asks() const { return kind == Kind::Ask; }

    static Reply tell(Message m) { return {Kind::Done, std::move(m), std::nullopt}; }
    static Reply refused(const QString& text, const QString& title = {}, Message::Icon icon = Message::Icon::Information)
    {
        return {Kind::Refused, Message{icon, text, title}, std::nullopt};
    }
    static Reply ask(const QString& text, const QString& title)
    {
        return {Kind::Ask, Message{Message::Icon::Question, text, title}, std::nullopt};
    }
};
