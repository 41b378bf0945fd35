#include "FileEngine.h"

#include "CipherFile.h"
#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "Schema.h"
#include "Statement.h"
#include "Transaction.h"
#include "WordOrder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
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

// A statement of the cache with its values bound, given back (reset) when it goes.
class FileCursor final : public Cursor
{
public:
    FileCursor(sqlite3* db, StatementCache& cache, const QString& text, const std::vector<QVariant>& values)
        : m_db(db), m_cache(cache), m_entry(cache.acquire(db, text)), m_stmt(m_entry->stmt)
    {
        try {
            for (size_t i = 0; i < values.size(); ++i)
                bind(int(i) + 1, values[i]);
        } catch (...) {
            // The destructor does not run for a constructor that throws.
            m_cache.release(m_entry);
            throw;
        }
    }
    ~FileCursor() override { m_cache.release(m_entry); }
    FileCursor(const FileCursor&) = delete;
    FileCursor& operator=(const FileCursor&) = delete;

    bool step() override
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        FileEngine::raise(m_db);
    }
    int columnCount() const override { return sqlite3_column_count(m_stmt); }
    QString columnName(int i) const override { return QString::fromUtf8(sqlite3_column_name(m_stmt, i)); }
    QVariant column(int i) const override
    {
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(m_stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, i));
        case SQLITE_NULL:
            return QVariant();
        default:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                              sqlite3_column_bytes(m_stmt, i)));
        }
    }
    QByteArrayView utf8(int i) const override
    {
        // Another type's text would be the engine's, not the stored form column() reads.
        if (sqlite3_column_type(m_stmt, i) != SQLITE_TEXT)
            return {};
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return QByteArrayView(text, sqlite3_column_bytes(m_stmt, i));
    }
    bool isReadOnly() const override { return sqlite3_stmt_readonly(m_stmt) != 0; }
    int changes() const override { return sqlite3_changes(m_db); }

private:
    void bind(int index, const QVariant& value)
    {
        int rc = SQLITE_OK;
        if (value.isNull()) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
                break;
            default: {
                const QByteArray utf8 = value.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            FileEngine::raise(m_db);
    }

    // The connection, not the engine: a statement still running when the
    // Database closes is finalized when it goes.
    sqlite3* m_db;
    StatementCache& m_cache;
    StatementCache::Entry* m_entry;
    sqlite3_stmt* m_stmt;
};

class Connection
{
public:
    ~Connection() { close(); }
    sqlite3* db = nullptr;
    int close()
    {
        const int rc = db ? sqlite3_close(db) : SQLITE_OK;
        if (rc == SQLITE_OK)
            db = nullptr;
        return rc;
    }
    [[noreturn]] void raise(int rc) const
    {
        const QString message = db && sqlite3_errcode(db) == rc ? QString::fromUtf8(sqlite3_errmsg(db))
                                                                : QString::fromUtf8(sqlite3_errstr(rc));
        throw DbError(rc & 0xff, message);
    }
};

} // namespace

StatementCache::~StatementCache()
{
    clear();
}

StatementCache::Entry* StatementCache::acquire(sqlite3* db, const QString& text)
{
    const auto found = m_byText.find(text);
    if (found != m_byText.end())
        for (Entry* e : found.value())
            if (!e->busy) {
                e->busy = true;
                e->lastUse = ++m_clock;
                return e;
            }

    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        FileEngine::raise(db);
    if (!stmt)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Comando SQL vazio"));
    ++m_prepared;

    auto* e = new Entry{stmt, text, true, true, ++m_clock};
    if (m_count >= m_capacity)
        makeRoom();
    if (m_count < m_capacity) {
        m_byText[text].push_back(e);
        ++m_count;
    } else {
        e->kept = false;
    }
    return e;
}

void StatementCache::release(Entry* e)
{
    if (!e->kept) {
        sqlite3_finalize(e->stmt);
        delete e;
        return;
    }
    // The result of the last step was already reported; reset only rewinds.
    sqlite3_reset(e->stmt);
    sqlite3_clear_bindings(e->stmt);
    e->busy = false;
}

void StatementCache::forget(Entry* e)
{
    auto found = m_byText.find(e->text);
    if (found == m_byText.end())
        return;
    std::vector<Entry*>& list = found.value();
    list.erase(std::remove(list.begin(), list.end(), e), list.end());
    if (list.empty())
        m_byText.erase(found);
    --m_count;
}

void StatementCache::makeRoom()
{
    while (m_count >= m_capacity) {
        Entry* oldest = nullptr;
        for (const std::vector<Entry*>& list : std::as_const(m_byText))
            for (Entry* e : list)
                if (!e->busy && (!oldest || e->lastUse < oldest->lastUse))
                    oldest = e;
        if (!oldest)
            return; // every kept statement is running
        forget(oldest);
        sqlite3_finalize(oldest->stmt);
        delete oldest;
    }
}

void StatementCache::setCapacity(int statements)
{
    m_capacity = std::max(0, statements);
    makeRoom();
}

void StatementCache::clear()
{
    for (const std::vector<Entry*>& list : std::as_const(m_byText))
        for (Entry* e : list) {
            if (e->busy) {
                e->kept = false;
                continue;
            }
            sqlite3_finalize(e->stmt);
            delete e;
        }
    m_byText.clear();
    m_count = 0;
}

FileEngine::FileEngine(const QString& path, const QString& password, bool create, StatementCache& statements)
    : m_statements(statements), m_path(path), m_password(password), m_create(create)
{
    if (password.isEmpty())
        throw DbError(DbError::NoPassword, QStringLiteral("A senha do banco de dados não foi configurada"));
    if (!create && !QFileInfo(path).isFile())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("O arquivo do banco de dados não existe: ") + path);
    if (create && QFileInfo::exists(path))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("O arquivo do banco de dados já existe: ") + path);

    openHandle(SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
    if (create)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void FileEngine::openHandle(int flags)
{
    const QByteArray file = m_path.toUtf8();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = describe(rc, db ? sqlite3_errmsg(db) : "");
        sqlite3_close(db);
        throw DbError(rc, message);
    }
    m_db = db;
}

FileEngine::~FileEngine()
{
    closeHandle();
}

void FileEngine::closeHandle()
{
    if (!m_db)
        return;
    m_statements.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void FileEngine::unlock()
{
    try {
        unlockAs(CipherFile::written());
    } catch (const DbError& e) {
        if (m_create || e.number() != SQLITE_NOTADB || !CipherFile::readsOlderFormat())
            throw;
        // Perhaps written under SQLCipher 3: read as it was, and its opener
        // writes it anew in this engine's format.
        closeHandle();
        openHandle(SQLITE_OPEN_READWRITE);
        unlockAs(CipherFile::version3());
        m_olderFormat = true;
    }
}

void FileEngine::setKey(sqlite3* db, const char* schema, const QString& password,
                        const CipherFile::Settings& settings)
{
    CipherFile::awaitAhead();
    const QByteArray key = password.toUtf8();
    if (sqlite3_key_v2(db, schema, key.constData(), int(key.size())) != SQLITE_OK)
        raise(db);
    for (const QString& pragma : CipherFile::pragmas(schema, settings))
        if (sqlite3_exec(db, pragma.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            raise(db);
}

void FileEngine::unlockAs(const CipherFile::Settings& settings)
{
    setKey(m_db, "main", m_password, settings);
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 5000);
    if (sqlite3_create_collation(m_db, Schema::WordCollation, SQLITE_UTF8, nullptr, compareWords) !=
        SQLITE_OK)
        raise(m_db);
    // The key is only checked when the first page is read: read the schema now.
    QSet<QString> present;
    {
        const std::unique_ptr<Cursor> names = prepare(tableNames().text, {}, false);
        while (names->step())
            present.insert(names->column(0).toString().toLower());
    }
    if (!m_create) {
        for (const Schema::Table& t : Schema::tables())
            if (!present.contains(t.name.toLower()))
                throw DbError(
                    DbError::NotOurDatabase,
                    QStringLiteral("O arquivo não é um banco de dados do sistema (falta a tabela ") + t.name +
                        QLatin1Char(')'));
    }
    prepare(QStringLiteral("PRAGMA journal_mode = WAL;"), {}, false)->step();
    execute(Sql("PRAGMA synchronous = FULL;"));
}

Capabilities FileEngine::capabilities() const
{
    Capabilities c;
    c.fileBackup = true;
    c.dataVersion = true;
    return c;
}

std::unique_ptr<Cursor> FileEngine::prepare(const QString& text, const std::vector<QVariant>& values, bool)
{
    // A Query judges the prepared statement itself, before its first step.
    return std::make_unique<FileCursor>(m_db, m_statements, text, values);
}

bool FileEngine::defer(const Sql&)
{
    return false;
}

bool FileEngine::deferCheck(const Sql&, const SqlValue&)
{
    return false;
}

void FileEngine::takeWriteLock(const QString& select)
{
    // The file's one writer: taken now, before this transaction reads, so a
    // second connection waits here instead of failing later.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto table = from.match(select);
    if (table.hasMatch())
        execute(QStringLiteral("UPDATE %1 SET rowid = rowid WHERE 0;").arg(table.captured(1)));
}

void FileEngine::holdRows(const Sql& select)
{
    takeWriteLock(select.text);
}

std::vector<Query> FileEngine::lockRows(Database& db, const std::vector<Sql>& held,
                                        const std::vector<Sql>& thenRead)
{
    std::vector<Query> rows;
    if (!held.empty())
        takeWriteLock(held.front().text);
    for (const Sql& select : held)
        rows.emplace_back(db, select);
    for (const Sql& read : thenRead)
        rows.emplace_back(db, read);
    return rows;
}

qint64 FileEngine::insertRow(const QString& insert, const std::vector<QVariant>& values)
{
    prepare(insert, values, false)->step();
    return sqlite3_last_insert_rowid(m_db);
}

void FileEngine::begin()
{
    execute(Sql("SAVEPOINT tavolaria;"));
    ++m_depth;
}

void FileEngine::commit()
{
    execute(Sql("RELEASE tavolaria;"));
    --m_depth;
}

void FileEngine::rollback()
{
    --m_depth;
    execute(Sql("ROLLBACK TO tavolaria;"));
    execute(Sql("RELEASE tavolaria;"));
}

void FileEngine::notify(const QString&) {}

void FileEngine::listen(const QString&) {}

QStringList FileEngine::takeNotifications()
{
    return {};
}

int FileEngine::notificationSocket() const
{
    return -1;
}

QString FileEngine::serverVersion() const
{
    return {};
}

std::optional<qint64> FileEngine::dataVersion()
{
    return scalar(Sql("PRAGMA data_version;")).toLongLong();
}

void FileEngine::copyTo(const QString& file, const QString& password)
{
    Connection dest;
    const QByteArray name = file.toUtf8();
    int rc = sqlite3_open_v2(name.constData(), &dest.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        dest.raise(rc);
    setKey(dest.db, "main", password, CipherFile::written());
    sqlite3_backup* backup = sqlite3_backup_init(dest.db, "main", m_db, "main");
    if (!backup)
        dest.raise(sqlite3_errcode(dest.db));
    // One step: the whole file is read inside one read transaction of the source.
    rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        dest.raise(rc);
    if (finished != SQLITE_OK)
        dest.raise(finished);
    if ((rc = dest.close()) != SQLITE_OK)
        dest.raise(rc);
}

void FileEngine::closeAndRepair()
{
    closeHandle();
    repair(m_path, m_password);
}

ColumnTypes FileEngine::columnTypes() const
{
    return {QStringLiteral("TEXT"), QStringLiteral("INTEGER"), QStringLiteral("REAL"), QString()};
}

QStringList FileEngine::beforeTables() const
{
    return {};
}

Sql FileEngine::tableNames() const
{
    return Sql("SELECT name FROM sqlite_master WHERE type = 'table';");
}

bool FileEngine::removeDeclaredCollation(Database& db)
{
    const QString collation = QString::fromLatin1(Schema::WordCollation);
    const QRegularExpression declared(
        QStringLiteral("\\s+COLLATE\\s+[\"'`\\[]?%1[\"'`\\]]?(?=[\\s,)])").arg(collation),
        QRegularExpression::CaseInsensitiveOption);
    const Query tables(db, Sql("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql LIKE ?;",
                               {QStringLiteral("%COLLATE%") + collation + QLatin1Char('%')}));
    struct Rebuild
    {
        QString name, sql;
    };
    std::vector<Rebuild> rebuilds;
    for (const QueryRow& t : tables) {
        QString sql = t.text(QStringLiteral("sql"));
        if (sql.contains(declared))
            rebuilds.push_back({t.text(QStringLiteral("name")), sql.remove(declared)});
    }
    if (rebuilds.empty())
        return false;

    // Renaming must not rewrite what other tables' triggers say.
    db.execute(Sql("PRAGMA legacy_alter_table = ON;"));
    Transaction transaction(db);
    for (const Rebuild& r : rebuilds) {
        const Query attached(db, Sql("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', "
                                     "'trigger') AND sql IS NOT NULL ORDER BY type, name;",
                                     {r.name}));
        QStringList columns;
        for (const QueryRow& c : Query(db, Sql(QStringLiteral("PRAGMA table_info(\"%1\");").arg(r.name))))
            columns << QLatin1Char('"') + c.text(QStringLiteral("name")) + QLatin1Char('"');
        const QString old = r.name + QStringLiteral("_rebuilt_from");
        db.execute(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\";").arg(r.name, old));
        db.execute(r.sql + QLatin1Char(';'));
        const QString list = columns.join(QStringLiteral(", "));
        db.execute(QStringLiteral("INSERT INTO \"%1\" (rowid, %3) SELECT rowid, %3 FROM \"%2\";")
                       .arg(r.name, old, list));
        db.execute(QStringLiteral("DROP TABLE \"%1\";").arg(old));
        for (const QueryRow& a : attached)
            db.execute(a.text(QStringLiteral("sql")) + QLatin1Char(';'));
    }
    transaction.commit();
    db.execute(Sql("PRAGMA legacy_alter_table = OFF;"));
    return true;
}

void FileEngine::repair(const QString& path, const QString& password)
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

bool FileEngine::keyOpens(const QString& path, const QString& password)
{
    std::vector<const CipherFile::Settings*> formats{&CipherFile::written()};
    if (CipherFile::readsOlderFormat())
        formats.push_back(&CipherFile::version3());
    for (const CipherFile::Settings* settings : formats) {
        Connection c;
        if (sqlite3_open_v2(path.toUtf8().constData(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return true;
        try {
            setKey(c.db, "main", password, *settings);
        } catch (const DbError&) {
            return true;
        }
        const int rc = sqlite3_exec(c.db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        if ((rc & 0xff) != SQLITE_NOTADB)
            return true;
    }
    return false;
}

QString FileEngine::version()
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

void FileEngine::raise(sqlite3* db)
{
    if (!db)
        throw DbError(DbError::NotOpen, QStringLiteral("O banco de dados não está aberto"));
    const int code = sqlite3_extended_errcode(db);
    throw DbError(code & 0xff, describe(code, sqlite3_errmsg(db)));
}
