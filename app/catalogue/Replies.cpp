#include "Replies.h"

#include "Form.h"
#include "Guarded.h"

Reply converse(Reply reply, const std::function<Reply(bool yes)>& answer)
{
    while (true) {
        const bool yes = reply.message ? Form::tell(*reply.message) : false;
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
