#pragma once

#include <QString>
#include <functional>

class DbError;

// Runs work at a screen that meets a database failure itself: a DbError is
// shown as "Ocorreram erros, confira os dados solicitados" with its number
// and description, and false returned. True when work ran without one.
// A connection to the server lost on the way is told as such, not as
// wrong input.
bool guarded(const std::function<void()>& work);
// The same for what a screen does by itself while nobody acts (another
// terminal's change heard): a lost connection shows no box, since the
// change feed shows it and reads everything again once it is back.
bool guardedIdle(const std::function<void()>& work);
// What a failure met during an action says to the user.
QString failureText(const DbError& error);
