#include "Guarded.h"

#include "Database.h"
#include "DbError.h"
#include "Platform.h"

QString failureText(const DbError& error)
{
    if (Database::failureOf(error) == Database::Failure::Unreachable)
        return QStringLiteral("A conexão com o servidor do banco de dados caiu durante a operação.\n\n"
                              "O que não chegou a ser gravado foi desfeito pelo servidor. Confira a rede e, "
                              "quando a conexão voltar, confira os dados e repita a operação.\n\n") +
               error.numbered();
    return QStringLiteral("Ocorreram erros, confira os dados solicitados\n\n") + error.numbered();
}

bool guarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const DbError& error) {
        Platform::dialogs().information(failureText(error));
        return false;
    }
    return true;
}

bool guardedIdle(const std::function<void()>& work)
{
    try {
        work();
    } catch (const DbError& error) {
        if (Database::failureOf(error) != Database::Failure::Unreachable)
            Platform::dialogs().information(failureText(error));
        return false;
    }
    return true;
}
