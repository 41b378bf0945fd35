#pragma once

#include "Notice.h"

#include <QList>
#include <QString>
#include <optional>

// How an action of a user-management screen ended: done (perhaps with a
// notice), refused with a notice (information icon), or asking a Yes/No
// question first. The boxes are numbered by each screen's model.
struct SecurityReply
{
    enum class Kind
    {
        Done,
        Refused,
        Ask
    };
    Kind kind = Kind::Done;
    std::optional<Notice> notice;
    // Boxes the rules empty, and the box that takes the focus.
    QList<int> emptied;
    std::optional<int> focus;

    bool done() const { return kind == Kind::Done; }
    bool asks() const { return kind == Kind::Ask; }

    static SecurityReply ok() { return {}; }
    static SecurityReply ok(const QString& text, const QString& title)
    {
        return {Kind::Done, Notice{Notice::Kind::Information, text, title}, {}, std::nullopt};
    }
    static SecurityReply refused(const QString& text, const QString& title, QList<int> emptied = {},
                                 std::optional<int> focus = std::nullopt)
    {
        return {Kind::Refused, Notice{Notice::Kind::Information, text, title}, std::move(emptied), focus};
    }
    static SecurityReply ask(const QString& text, const QString& title)
    {
        return {Kind::Ask, Notice{Notice::Kind::Question, text, title}, {}, std::nullopt};
    }
};
