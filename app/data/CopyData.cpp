#include "CopyData.h"

#include "Database.h"
#include "Query.h"
#include "Schema.h"
#include "Statement.h"
#include "Transaction.h"

#include <optional>

namespace CopyData {
namespace {

qint64 count(Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(table)).toLongLong();
}

// The sum of a money column, 0 for none: compared exactly, as integers.
qint64 sum(Database& db, const QString& table, const QString& column)
{
    return db.scalar(QStringLiteral("SELECT COALESCE(SUM(%2), 0) FROM %1;").arg(table, column)).toLongLong();
}

} // namespace

std::vector<Copied> copy(Database& from, Database& to)
{
    const QStringList missing = Schema::missingTables(to);
    if (missing.size() != int(Schema::tables().size()))
        throw DbError(
            DbError::NotUpdatable,
            QStringLiteral("O banco de dados de destino já tem tabelas do sistema; a cópia só vai para um "
                           "banco de dados vazio"));
    // The tables of later builds come last; a file may not have them yet.
    std::vector<std::pair<const Schema::Table*, bool>> tables;
    for (const Schema::Table& t : Schema::tables())
        tables.emplace_back(&t, false);
    for (const Schema::Table& t : Schema::added())
        tables.emplace_back(&t, true);

    std::vector<Copied> copied;
    Transaction transaction(to);
    Schema::create(to);
    Schema::addMissing(to);
    for (const auto& [t, later] : tables) {
        QStringList names;
        QStringList marks;
        for (const Schema::Field& f : t->fields) {
            names << f.name;
            marks << QStringLiteral("?");
        }
        std::optional<Query> rows;
        try {
            rows.emplace(
                from,
                Sql(QStringLiteral("SELECT %1 FROM %2;").arg(names.join(QStringLiteral(", ")), t->name)));
        } catch (const DbError&) {
            // A table of a later build the file never had: empty on the server too.
            if (later)
                continue;
            throw;
        }
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                .arg(t->name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        for (const QueryRow& r : *rows) {
            std::vector<QVariant> values;
            values.reserve(t->fields.size());
            for (const Schema::Field& f : t->fields)
                values.push_back(r.value(f.name));
            Statement s(to, insert, values);
            s.step();
        }
        // Checked before the commit: a row or a cent lost rolls it all back.
        const qint64 n = count(to, t->name);
        if (n != qint64(rows->size()) || n != count(from, t->name))
            throw DbError(DbError::Integrity,
                          QStringLiteral("A cópia de %1 não confere: %2 linhas no arquivo, %3 no "
                                         "servidor")
                              .arg(t->name)
                              .arg(rows->size())
                              .arg(n));
        for (const Schema::Field& f : t->fields)
            if (f.type == Schema::FieldType::Money && sum(from, t->name, f.name) != sum(to, t->name, f.name))
                throw DbError(
                    DbError::Integrity,
                    QStringLiteral("A cópia de %1 não confere: a soma de %2 difere").arg(t->name, f.name));
        copied.push_back({t->name, n});
    }
    transaction.commit();
    return copied;
}

} // namespace CopyData
