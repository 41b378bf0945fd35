/*
 * Sets up a PostgreSQL login role for the terminals and reads back what it may do. A role is
 * created with its password, then grant walks the base tables of the current schema and gives each
 * the rights that rightsOn picks. The role name is written straight into the CREATE, GRANT and
 * REVOKE text, so a caller passes it through validName first.
 */
#include "TerminalRoleStore.h"

#include "Database.h"
#include "Query.h"

#include <QRegularExpression>

const std::vector<TerminalRoleStore::TableRights>& TerminalRoleStore::exceptions()
{
    // The audit trail is only ever added to.
    static const std::vector<TableRights> list = {
        {"t_auditoria", "SELECT, INSERT"},
        // Its one row moves with every append.
        {"t_auditoriatopo", "SELECT, INSERT, UPDATE"},
    };
    return list;
}

// The comparison ignores case, so T_Auditoria finds t_auditoria and gets "SELECT, INSERT", while a
// name off the list, such as t_caixa, falls through to All.
QString TerminalRoleStore::rightsOn(const QString& table)
{
    for (const TableRights& t : exceptions())
        if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t.rights);
    return QString::fromLatin1(TableRights::All);
}

bool TerminalRoleStore::validName(const QString& role)
{
    // One first character and up to 62 more make 63, PostgreSQL's default limit for a name.
    // Capitals fail because the server folds unquoted names to lower case, while exists compares
    // rolname exactly.
    static const QRegularExpression name(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return name.match(role).hasMatch();
}

bool TerminalRoleStore::exists(const QString& role)
{
    return m_db.scalar(Sql("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?;", {role})).toLongLong() > 0;
}

void TerminalRoleStore::create(const QString& role, const QString& password)
{
    // Names and passwords cannot be parameters here: both are checked or made by us.
    QString quoted = password;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    // One arg call fills both places in a single pass, so a password containing %1 stays intact;
    // chained calls would replace it.
    m_db.execute(Sql(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2';").arg(role, quoted)));
}

QStringList TerminalRoleStore::tables()
{
    QStringList names;
    for (const QueryRow& row :
         Query(m_db, Sql("SELECT table_name AS name FROM information_schema.tables WHERE table_schema = "
                         "current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name;")))
        names << row.text(QStringLiteral("name"));
    return names;
}

void TerminalRoleStore::grant(const QString& role)
{
    const QString database = m_db.scalar(Sql("SELECT current_database();")).toString();
    m_db.execute(Sql(QStringLiteral("GRANT CONNECT ON DATABASE \"%1\" TO %2;").arg(database, role)));
    const QString schema = m_db.scalar(Sql("SELECT current_schema();")).toString();
    m_db.execute(Sql(QStringLiteral("GRANT USAGE ON SCHEMA \"%1\" TO %2;").arg(schema, role)));
    // Only tables present now are covered: one created later needs another run.
    for (const QString& table : tables()) {
        // Given again from nothing: a right taken off the list goes.
        m_db.execute(Sql(QStringLiteral("REVOKE ALL ON \"%1\" FROM %2;").arg(table, role)));
        m_db.execute(Sql(QStringLiteral("GRANT %1 ON \"%2\" TO %3;").arg(rightsOn(table), table, role)));
    }
    // The row ids come from the identity columns' sequences.
    m_db.execute(
        Sql(QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA \"%1\" TO %2;").arg(schema, role)));
}

QStringList TerminalRoleStore::granted(const QString& role)
{
    QStringList lines;
    // Rights come in alphabetical order, as in "t_auditoria: INSERT, SELECT"; a table without
    // grants has no line.
    for (const QueryRow& row : Query(
             m_db, Sql("SELECT table_name AS name, string_agg(privilege_type, ', ' ORDER BY privilege_type) "
                       "AS rights FROM information_schema.role_table_grants WHERE grantee = ? AND "
                       "table_schema = current_schema() GROUP BY table_name ORDER BY table_name;",
                       {role})))
        lines << row.text(QStringLiteral("name")) + QStringLiteral(": ") + row.text(QStringLiteral("rights"));
    return lines;
}

Sql TerminalRoleStore::ownsTablesCheck()
{
    // Ownership through a role whose rights the user inherits counts too, and a superuser passes
    // for every table.
    return Sql("SELECT COUNT(*) FROM pg_tables WHERE schemaname = current_schema() AND "
               "pg_has_role(current_user, tableowner, 'USAGE');");
}

bool TerminalRoleStore::ownsTables()
{
    return m_db.scalar(ownsTablesCheck()).toLongLong() > 0;
}
