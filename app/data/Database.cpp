#include "Database.h"

#include "FileEngine.h"
#include "Query.h"
#include "Recordset.h"
#include "ServerEngine.h"
#include "Statement.h"

#include <sqlite3.h>

Database::Database() : m_statements(std::make_unique<StatementCache>()) {}

Database::~Database()
{
    close();
}

void Database::open(const QString& path, const QString& password)
{
    openFile(path, password, false);
}

void Database::create(const QString& path, const QString& password)
{
    openFile(path, password, true);
}

void Database::connect(const QString& url)
{
    close();
    m_engine = std::make_unique<ServerEngine>(url);
    m_capabilities = m_engine->capabilities();
    m_url = url;
    m_path.clear();
}

void Database::connectAhead(const QString& url, const std::vector<Sql>& firstReads)
{
    ServerEngine::connectAhead(url, firstReads);
}

void Database::openFile(const QString& path, const QString& password, bool create)
{
    close();
    m_url.clear();
    auto file = std::make_unique<FileEngine>(path, password, create, *m_statements);
    m_capabilities = file->capabilities();
    m_path = path;
    m_password = password;
    // A failure here closes the file again: the engine goes with it.
    file->unlock();
    m_olderFormat = file->olderFormat();
    m_engine = std::move(file);
}

void Database::close()
{
    m_engine.reset();
}

void Database::closeAndRepair()
{
    const std::unique_ptr<Engine> engine = std::move(m_engine);
    if (engine)
        engine->closeAndRepair();
}

void Database::reopen()
{
    if (!m_url.isEmpty()) {
        const QString url = m_url;
        connect(url);
        return;
    }
    const QString path = m_path;
    const QString password = m_password;
    open(path, password);
}

Engine& Database::engine() const
{
    if (!m_engine)
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
    return *m_engine;
}

Recordset Database::openRecordset(const Sql& select)
{
    return Recordset(*this, select);
}

Query Database::query(const Sql& select)
{
    return Query(*this, select);
}

int Database::execute(const Sql& statement)
{
    Statement s(*this, statement);
    while (s.step()) {
    }
    return s.changes();
}

void Database::executeLater(const Sql& statement)
{
    if (!m_engine || !m_engine->defer(statement))
        execute(statement);
}

void Database::holdRows(const Sql& select)
{
    if (transactionDepth() == 0)
        throw DbError(DbError::NotUpdatable,
                      QStringLiteral("Linhas só são reservadas dentro de uma transação"));
    Query::refuseWriting(select.text);
    m_engine->holdRows(select);
}

void Database::expect(const Sql& select, const SqlValue& expected)
{
    Query::refuseWriting(select.text);
    if (m_engine && m_engine->deferCheck(select, expected))
        return;
    if (scalar(select) != storageOf(expected))
        throw DbError(DbError::Unexpected, QStringLiteral("Os dados foram alterados em outro terminal"));
}

Query Database::lockRows(const Sql& select)
{
    return std::move(lockRows(std::vector<Sql>{select}, {}).front());
}

std::vector<Query> Database::lockRows(const std::vector<Sql>& held, const std::vector<Sql>& thenRead)
{
    if (transactionDepth() == 0)
        throw DbError(DbError::NotUpdatable,
                      QStringLiteral("Linhas só são reservadas dentro de uma transação"));
    return m_engine->lockRows(*this, held, thenRead);
}

qint64 Database::insertRow(const QString& insert, const std::vector<QVariant>& values)
{
    return engine().insertRow(insert, values);
}

void Database::begin()
{
    if (!isOpen())
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
    m_engine->begin();
}

void Database::commit()
{
    if (transactionDepth() == 0)
        throw DbError(DbError::NotUpdatable, QStringLiteral("Não há transação aberta"));
    m_engine->commit();
}

void Database::rollback()
{
    if (transactionDepth() == 0)
        return;
    m_engine->rollback();
}

void Database::notify(const QString& channel)
{
    if (m_engine)
        m_engine->notify(channel);
}

void Database::listen(const QString& channel)
{
    if (m_engine)
        m_engine->listen(channel);
}

QStringList Database::takeNotifications()
{
    return m_engine ? m_engine->takeNotifications() : QStringList();
}

int Database::notificationSocket() const
{
    return m_engine ? m_engine->notificationSocket() : -1;
}

QString Database::serverVersion() const
{
    return m_engine ? m_engine->serverVersion() : QString();
}

std::optional<qint64> Database::dataVersion()
{
    return engine().dataVersion();
}

QVariant Database::scalar(const Sql& select)
{
    Statement s(*this, select);
    if (!s.step())
        return QVariant();
    return s.column(0);
}

void Database::repair(const QString& path, const QString& password)
{
    FileEngine::repair(path, password);
}

Database::Failure Database::failureOf(const DbError& error)
{
    switch (error.number()) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case DbError::NotOurDatabase:
    case DbError::Integrity:
        return Failure::DoesNotOpen;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return Failure::NotWritable;
    case SQLITE_FULL:
        return Failure::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Failure::InUse;
    case DbError::ServerUnreachable:
        return Failure::Unreachable;
    default:
        return Failure::Other;
    }
}

QString Database::engineVersion()
{
    return FileEngine::version();
}

int Database::statementCacheCapacity() const
{
    return m_statements->capacity();
}

void Database::setStatementCacheCapacity(int statements)
{
    m_statements->setCapacity(statements);
}

qint64 Database::statementsPrepared() const
{
    return m_statements->prepared();
}
