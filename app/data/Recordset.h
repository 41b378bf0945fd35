#pragma once

#include "DbError.h"
#include "Schema.h"
#include "SqlValue.h"

#include <QHash>
#include <QVariant>
#include <vector>

class Database;

// A dynaset on one SELECT: the rows are read when it opens, in the ORDER BY
// order, and each keeps its rowid, so Edit/Update and Delete change exactly
// the row it came from. AddNew/Update adds a row whose untouched fields hold
// the table's zero defaults. Only a plain select of columns of one table is
// updatable; any other (aggregates, a join, a sub-select, GROUP BY, DISTINCT,
// an alias) opens read-only, and Query suits it better. Field names are
// matched without regard to case. A money field takes only a Money value.
class Recordset
{
public:
    Recordset(Database& db, const Sql& select);
    Recordset(Recordset&&) noexcept = default;
    Recordset& operator=(Recordset&&) noexcept = default;

    bool eof() const;
    void moveFirst();
    void moveNext();
    // Rows not deleted; non-zero exactly when there is a row.
    int recordCount() const;

    bool hasField(const QString& name) const;
    QVariant value(const QString& name) const; // the stored form
    bool isNull(const QString& name) const;
    QString text(const QString& name) const; // Null reads as the empty text
    qint64 integer(const QString& name) const;
    double number(const QString& name) const;
    Money money(const QString& name) const;
    QDate date(const QString& name) const;
    QTime time(const QString& name) const;
    bool yesNo(const QString& name) const;

    // Takes effect at update(); converted to the field's type. A value that
    // does not fit the field raises DbError(BadValue), one too long for a
    // text DbError(FieldTooSmall).
    void set(const QString& name, const SqlValue& value);

    void addNew();
    void edit();
    // Writes the pending row; committed at once unless a Transaction is open.
    void update();
    void cancelUpdate();
    // Deletes the current row; the position stays until moveNext().
    void remove();
    void close();

private:
    enum class Mode
    {
        None,
        Adding,
        Editing
    };
    struct Row
    {
        qint64 rowid = 0;
        std::vector<QVariant> values;
        bool deleted = false;
    };

    int column(const QString& name) const;
    const std::vector<QVariant>& currentValues() const;
    void requireUpdatable() const;
    QVariant coerce(int column, const SqlValue& value) const;
    void skipDeleted();

    Database* m_db = nullptr;
    const Schema::Table* m_table = nullptr;
    bool m_updatable = false;
    QStringList m_columns;
    QHash<QString, int> m_index; // lower-case name -> column
    std::vector<Row> m_rows;
    size_t m_pos = 0;
    Mode m_mode = Mode::None;
    std::vector<QVariant> m_buffer;
    std::vector<bool> m_changed;
};
