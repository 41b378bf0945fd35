#include "Replies.h"

#include "Guarded.h"
#include "Platform.h"

bool showMessage(const Message& message)
{
    switch (message.icon) {
    case Message::Icon::Question:
        return Platform::dialogs().question(message.text, message.title);
    case Message::Icon::Error:
        Platform::dialogs().error(message.text, message.title);
        return true;
    case Message::Icon::Information:
        Platform::dialogs().information(message.text, message.title);
        return true;
    }
    return true;
}

Reply converse(Reply reply, const std::function<Reply(bool yes)>& answer)
{
    while (true) {
        const bool yes = reply.message ? showMessage(*reply.message) : false;
        if (!reply.asks())
            return reply;
        Reply next;
        if (!guarded([&]() { next = answer(yes); }))
            return Reply{Reply::Kind::Refused, std::nullopt, std::nullopt};
        // The focus asked for by the question's operation still holds unless the answer moves it.
        if (!next.focus)
            next.focus = reply.focus;
        reply = std::move(next);
    }
}
