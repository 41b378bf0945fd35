#include "Database.h"

#include "Query.h"
#include "Recordset.h"
#include "Schema.h"
#include "ServerConnection.h"
#include "Statement.h"
#include "WordOrder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

namespace {

QString describe(int code, const char* engineMessage)
{
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("O arquivo não é um banco de dados do sistema ou a senha está incorreta");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Não foi possível abrir o arquivo do banco de dados");
    case SQLITE_FULL:
        return QStringLiteral("O disco está cheio");
    case SQLITE_READONLY:
        return QStringLiteral("O banco de dados não pode ser gravado (somente leitura)");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O banco de dados está em uso");
    case SQLITE_IOERR:
        return QStringLiteral("Erro de leitura ou gravação no disco");
    case SQLITE_CORRUPT:
        return QStringLiteral("O banco de dados está danificado");
    case SQLITE_PERM:
        return QStringLiteral("Sem permissão de acesso ao banco de dados");
    default:
        return QString::fromUtf8(engineMessage);
    }
}

int compareWords(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return compareWordsUtf8(static_cast<const char*>(a), lengthA, static_cast<const char*>(b), lengthB);
}

} // namespace

Database::Database() : m_statements(std::make_unique<StatementCache>()) {}

Database::~Database() { close(); }

void Database::open(const QString& path, const QString& password) { openFile(path, password, false); }

void Database::create(const QString& path, const QString& password) { openFile(path, password, true); }

void Database::connect(const QString& url)
{
    close();
    m_server = std::make_unique<ServerConnection>(url);
    m_url = url;
    m_path.clear();
}

void Database::openFile(const QString& path, const QString& password, bool create)
{
    close();
    m_url.clear();
    if (password.isEmpty())
        throw DbError(DbError::NoPassword, QStringLiteral("A senha do banco de dados não foi configurada"));
    if (!create && !QFileInfo(path).isFile())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("O arquivo do banco de dados não existe: ") + path);
    if (create && QFileInfo::exists(path))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("O arquivo do banco de dados já existe: ") + path);

    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const QByteArray file = path.toUtf8();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = describe(rc, db ? sqlite3_errmsg(db) : "");
        sqlite3_close(db);
        throw DbError(rc, message);
    }
    if (create)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_db = db;
    m_path = path;
    m_password = password;
    try {
        const QByteArray key = password.toUtf8();
        if (sqlite3_key(m_db, key.constData(), int(key.size())) != SQLITE_OK)
            raise();
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, 5000);
        if (sqlite3_create_collation(m_db, Schema::WordCollation, SQLITE_UTF8, nullptr, compareWords) != SQLITE_OK)
            raise();
        // The key is only checked when the first page is read: read the schema now.
        QSet<QString> present;
        {
            Statement names(*this, Sql("SELECT name FROM sqlite_master WHERE type = 'table';"));
            while (names.step())
                present.insert(names.column(0).toString().toLower());
        }
        if (!create) {
            for (const Schema::Table& t : Schema::tables())
                if (!present.contains(t.name.toLower()))
                    throw DbError(DbError::NotOurDatabase,
                                  QStringLiteral("O arquivo não é um banco de dados do sistema (falta a tabela ") +
                                      t.name + QLatin1Char(')'));
        }
        {
            Statement wal(*this, Sql("PRAGMA journal_mode = WAL;"));
            wal.step();
        }
        execute(Sql("PRAGMA synchronous = FULL;"));
    } catch (...) {
        close();
        throw;
    }
}

void Database::close()
{
    m_depth = 0;
    m_server.reset();
    if (!m_db)
        return;
    m_statements->clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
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

Recordset Database::openRecordset(const Sql& select) { return Recordset(*this, select); }

Query Database::query(const Sql& select) { return Query(*this, select); }

int Database::execute(const Sql& statement)
{
    Statement s(*this, statement);
    while (s.step()) {
    }
    return s.changes();
}

void Database::executeLater(const Sql& statement)
{
    if (m_server && m_depth > 0)
        m_server->defer(statement.text, storedValues(statement.params));
    else
        execute(statement);
}

void Database::takeWriteLock(const QString& select)
{
    // The file's one writer: taken now, before this transaction reads, so a
    // second connection waits here instead of failing later.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto table = from.match(select);
    if (table.hasMatch())
        execute(QStringLiteral("UPDATE %1 SET rowid = rowid WHERE 0;").arg(table.captured(1)));
}

QString Database::forUpdate(const QString& select)
{
    QString locking = select.trimmed();
    while (locking.endsWith(QLatin1Char(';')))
        locking.chop(1);
    return locking + QStringLiteral(" FOR UPDATE;");
}

void Database::holdRows(const Sql& select)
{
    if (m_depth == 0)
        throw DbError(DbError::NotUpdatable, QStringLiteral("Linhas só são reservadas dentro de uma transação"));
    Query::refuseWriting(select.text);
    if (!m_server) {
        takeWriteLock(select.text);
        return;
    }
    m_server->defer(forUpdate(select.text), storedValues(select.params));
}

void Database::expect(const Sql& select, const SqlValue& expected)
{
    Query::refuseWriting(select.text);
    if (m_server && m_depth > 0) {
        m_server->deferCheck(select.text, storedValues(select.params), storageOf(expected));
        return;
    }
    if (scalar(select) != storageOf(expected))
        throw DbError(DbError::Unexpected, QStringLiteral("Os dados foram alterados em outro terminal"));
}

Query Database::lockRows(const Sql& select) { return std::move(lockRows(std::vector<Sql>{select}, {}).front()); }

std::vector<Query> Database::lockRows(const std::vector<Sql>& held, const std::vector<Sql>& thenRead)
{
    if (m_depth == 0)
        throw DbError(DbError::NotUpdatable, QStringLiteral("Linhas só são reservadas dentro de uma transação"));
    std::vector<Query> rows;
    if (!m_server) {
        if (!held.empty())
            takeWriteLock(held.front().text);
        for (const Sql& select : held)
            rows.emplace_back(*this, select);
        for (const Sql& read : thenRead)
            rows.emplace_back(*this, read);
        return rows;
    }
    // Everything goes in one trip; each statement runs once the rows before
    // it are held, on what is committed by then.
    std::vector<ServerRequest> requests;
    for (const Sql& select : held) {
        Query::refuseWriting(select.text);
        requests.push_back({forUpdate(select.text), storedValues(select.params)});
    }
    for (const Sql& read : thenRead) {
        Query::refuseWriting(read.text);
        requests.push_back({read.text, storedValues(read.params)});
    }
    std::vector<std::unique_ptr<ServerResult>> results = m_server->runAll(requests);
    for (size_t i = 0; i < results.size(); ++i)
        rows.push_back(Query(*this, requests[i].text, std::move(results[i])));
    return rows;
}

qint64 Database::insertRow(const QString& insert, const std::vector<QVariant>& values)
{
    if (!m_server) {
        Statement s(*this, insert, values);
        s.step();
        return lastInsertRowId();
    }
    QString text = insert.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    Statement s(*this, text + QStringLiteral(" RETURNING rowid;"), values);
    if (!s.step())
        throw DbError(DbError::ServerError, QStringLiteral("O servidor não devolveu a linha incluída"));
    return s.column(0).toLongLong();
}

void Database::begin()
{
    if (!isOpen())
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
    if (m_server) {
        // A connection lost between transactions comes back here, before
        // anything of this one is sent.
        if (m_depth == 0 && m_server->lost())
            m_server->reconnect();
        // Sent with the first statement inside, in its round trip.
        m_server->defer(m_depth == 0 ? QStringLiteral("BEGIN;") : savepoint(m_depth));
    } else {
        execute(Sql("SAVEPOINT tavolaria;"));
    }
    ++m_depth;
}

QString Database::savepoint(int level) { return QStringLiteral("SAVEPOINT tavolaria_%1;").arg(level); }

namespace {

// The last unsent plain command of this text; -1 when it was sent.
qsizetype lastUnsent(const std::vector<ServerRequest>& deferred, const QString& command)
{
    for (qsizetype i = qsizetype(deferred.size()) - 1; i >= 0; --i)
        if (deferred[size_t(i)].plain && deferred[size_t(i)].text == command)
            return i;
    return -1;
}

} // namespace

void Database::commit()
{
    if (m_depth == 0)
        throw DbError(DbError::NotUpdatable, QStringLiteral("Não há transação aberta"));
    if (m_server) {
        const int level = m_depth - 1;
        // A failed COMMIT has ended the transaction on the server all the same.
        --m_depth;
        std::vector<ServerRequest>& deferred = m_server->deferred();
        // Nothing was sent inside it: there is nothing to end.
        const QString start = level == 0 ? QStringLiteral("BEGIN;") : savepoint(level);
        if (!deferred.empty() && deferred.back().plain && deferred.back().text == start) {
            deferred.pop_back();
            return;
        }
        if (level > 0) {
            m_server->defer(QStringLiteral("RELEASE SAVEPOINT tavolaria_%1;").arg(level));
            return;
        }
        try {
            m_server->command(QStringLiteral("COMMIT;"));
        } catch (const DbError&) {
            // A write that travelled with the COMMIT failed: the server
            // skipped the COMMIT and holds the spoilt transaction open.
            if (m_server->inTransaction()) {
                try {
                    m_server->command(QStringLiteral("ROLLBACK;"));
                } catch (const DbError&) {
                    // The connection is gone, and the transaction with it.
                }
            }
            throw;
        }
    } else {
        execute(Sql("RELEASE tavolaria;"));
        --m_depth;
    }
}

void Database::rollback()
{
    if (m_depth == 0)
        return;
    const int level = --m_depth;
    if (m_server) {
        // What was deferred came after the point rolled back to; when that
        // point itself was not sent, nothing inside it was either.
        std::vector<ServerRequest>& deferred = m_server->deferred();
        const qsizetype unsent = lastUnsent(deferred, level == 0 ? QStringLiteral("BEGIN;") : savepoint(level));
        if (unsent >= 0) {
            deferred.erase(deferred.begin() + unsent, deferred.end());
            return;
        }
        deferred.clear();
        if (level == 0) {
            m_server->command(QStringLiteral("ROLLBACK;"));
        } else {
            m_server->command(QStringLiteral("ROLLBACK TO SAVEPOINT tavolaria_%1;").arg(level));
            m_server->defer(QStringLiteral("RELEASE SAVEPOINT tavolaria_%1;").arg(level));
        }
    } else {
        execute(Sql("ROLLBACK TO tavolaria;"));
        execute(Sql("RELEASE tavolaria;"));
    }
}

void Database::notify(const QString& channel)
{
    if (!m_server)
        return;
    // Inside a transaction nothing waits for it: it goes with the commit.
    if (m_depth > 0)
        m_server->defer(QStringLiteral("SELECT pg_notify('%1', '');").arg(QString(channel).replace(
            QLatin1Char('\''), QStringLiteral("''"))));
    else
        execute(Sql(QStringLiteral("SELECT pg_notify(?, '');"), {channel}));
}

void Database::listen(const QString& channel)
{
    if (m_server)
        m_server->listen(channel);
}

QStringList Database::takeNotifications() { return m_server ? m_server->takeNotifications() : QStringList(); }

int Database::notificationSocket() const { return m_server ? m_server->socket() : -1; }

QString Database::serverVersion() const { return m_server ? m_server->serverVersion() : QString(); }

QVariant Database::scalar(const Sql& select)
{
    Statement s(*this, select);
    if (!s.step())
        return QVariant();
    return s.column(0);
}

void Database::repair(const QString& path, const QString& password)
{
    Database db;
    db.open(path, password);
    {
        Statement check(db, Sql("PRAGMA integrity_check;"));
        QStringList problems;
        while (check.step()) {
            const QString line = check.column(0).toString();
            if (line != QLatin1String("ok"))
                problems << line;
        }
        if (!problems.isEmpty())
            throw DbError(DbError::Integrity, QStringLiteral("O banco de dados está danificado: ") +
                                                  problems.mid(0, 3).join(QStringLiteral("; ")));
    }
    db.execute(Sql("VACUUM;"));
    db.execute(Sql("PRAGMA wal_checkpoint(TRUNCATE);"));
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
    QString cipher;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_version;", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            cipher = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return QStringLiteral("SQLCipher %1 (SQLite %2)")
        .arg(cipher.isEmpty() ? QStringLiteral("?") : cipher, QString::fromLatin1(sqlite3_libversion()));
}

int Database::statementCacheCapacity() const { return m_statements->capacity(); }

void Database::setStatementCacheCapacity(int statements) { m_statements->setCapacity(statements); }

qint64 Database::statementsPrepared() const { return m_statements->prepared(); }

sqlite3* Database::handle() const
{
    if (!m_db)
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
    return m_db;
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(handle()); }

void Database::raise() const
{
    if (!m_db)
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
    const int code = sqlite3_extended_errcode(m_db);
    throw DbError(code & 0xff, describe(code, sqlite3_errmsg(m_db)));
}
