#pragma once

#include "Reply.h"

#include <functional>

// Shows the reply; a question is asked and its answer handed to answer(),
// whose reply is shown the same way, until one is no question. Returns
// the last reply. A DbError from answer() is shown as a database failure
// and ends it as refused.
Reply converse(Reply reply, const std::function<Reply(bool yes)>& answer);
