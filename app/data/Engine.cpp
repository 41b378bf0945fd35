#include "Engine.h"

#include "DbError.h"

void Engine::copyTo(const QString&, const QString&)
{
    throw noFile();
}

DbError Engine::noFile()
{
    return DbError(DbError::NoFile,
                   QStringLiteral("Os dados estão num servidor: não há arquivo para copiar ou restaurar"));
}

int Engine::execute(const Sql& statement)
{
    const std::unique_ptr<Cursor> s = prepare(statement.text, storedValues(statement.params), false);
    while (s->step()) {
    }
    return s->changes();
}

QVariant Engine::scalar(const Sql& select)
{
    const std::unique_ptr<Cursor> s = prepare(select.text, storedValues(select.params), false);
    if (!s->step())
        return QVariant();
    return s->column(0);
}
