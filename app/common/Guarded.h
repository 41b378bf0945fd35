#pragma once

#include <functional>

// Runs work at a screen that meets a database failure itself: a DbError is
// shown as "Ocorreram erros, confira os dados solicitados" with its number
// and description, and false returned. True when work ran without one.
bool guarded(const std::function<void()>& work);
