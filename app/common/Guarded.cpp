#include "Guarded.h"

#include "DbError.h"
#include "Platform.h"

bool guarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const DbError& error) {
        Platform::dialogs().information(QStringLiteral("Ocorreram erros, confira os dados solicitados\n\n") +
                                        error.numbered());
        return false;
    }
    return true;
}
