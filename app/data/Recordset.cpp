#include "Recordset.h"

#include "Database.h"
#include "Statement.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

const QString RowidColumn = QStringLiteral("__rowid__");

DbError noCurrentRecord()
{
    return DbError(DbError::NoCurrentRecord, QStringLiteral("Não há registro atual"));
}

// Where the column list of a plain single-table select starts, and its table;
// nullopt for anything else (a join, a sub-select, GROUP BY, DISTINCT, a
// table or column alias, an expression), which has no one row to write back.
struct PlainSelect
{
    QString table;
    qsizetype listStart = 0;
};

std::optional<PlainSelect> plainSelect(const QString& text)
{
    using RE = QRegularExpression;
    constexpr auto options = RE::CaseInsensitiveOption | RE::DotMatchesEverythingOption;
    // Literals cannot hide keywords; they keep a length of their own, but
    // nothing before the column list is changed, so its position holds.
    static const RE literal(QStringLiteral("'(?:[^']|'')*'"));
    static const RE shape(QStringLiteral("^\\s*SELECT\\s+(.*?)\\s+FROM\\s+(\\w+)(.*)$"), options);
    static const RE item(QStringLiteral("^(?:\\*|\\w+(?:\\.\\w+)?|\\w+\\.\\*)$"));
    static const RE tail(QStringLiteral("^(?:\\s*;?\\s*|\\s+(?:WHERE|ORDER|LIMIT)\\b.*)$"), options);
    static const RE compound(
        QStringLiteral("\\b(?:SELECT|JOIN|GROUP|HAVING|UNION|INTERSECT|EXCEPT|WINDOW)\\b"),
        RE::CaseInsensitiveOption);

    QString bare = text;
    bare.replace(literal, QStringLiteral("''"));
    const auto match = shape.match(bare);
    if (!match.hasMatch())
        return std::nullopt;
    const QStringList items = match.captured(1).split(QLatin1Char(','));
    for (const QString& i : items)
        if (!item.match(i.trimmed()).hasMatch())
            return std::nullopt;
    const QString rest = match.captured(3);
    if (!tail.match(rest).hasMatch() || compound.match(rest).hasMatch())
        return std::nullopt;
    return PlainSelect{match.captured(2), match.capturedStart(1)};
}

} // namespace

Recordset::Recordset(Database& db, const Sql& select) : m_db(&db)
{
    QString text = select.text;
    if (const auto plain = plainSelect(select.text)) {
        m_table = Schema::table(plain->table);
        m_updatable = m_table != nullptr;
        if (m_updatable)
            text.insert(plain->listStart, QStringLiteral("rowid AS ") + RowidColumn + QStringLiteral(", "));
    }

    Sql bound(text);
    bound.params = select.params;
    Statement s(db, bound);
    const int first = m_updatable ? 1 : 0;
    for (int i = first; i < s.columnCount(); ++i) {
        // The first of two columns of one name answers, as in a Query.
        const QString key = s.columnName(i).toLower();
        if (!m_index.contains(key))
            m_index.insert(key, int(m_columns.size()));
        m_columns << s.columnName(i);
    }
    while (s.step()) {
        Row row;
        if (m_updatable)
            row.rowid = s.column(0).toLongLong();
        row.values.reserve(size_t(m_columns.size()));
        for (int i = first; i < s.columnCount(); ++i)
            row.values.push_back(s.column(i));
        m_rows.push_back(std::move(row));
    }
}

bool Recordset::eof() const
{
    return m_pos >= m_rows.size();
}

void Recordset::skipDeleted()
{
    while (m_pos < m_rows.size() && m_rows[m_pos].deleted)
        ++m_pos;
}

void Recordset::moveFirst()
{
    m_mode = Mode::None;
    m_pos = 0;
    skipDeleted();
}

void Recordset::moveNext()
{
    m_mode = Mode::None;
    if (m_pos < m_rows.size())
        ++m_pos;
    skipDeleted();
}

int Recordset::recordCount() const
{
    int n = 0;
    for (const Row& r : m_rows)
        n += r.deleted ? 0 : 1;
    return n;
}

bool Recordset::hasField(const QString& name) const
{
    return m_index.contains(name.toLower());
}

int Recordset::column(const QString& name) const
{
    const auto it = m_index.constFind(name.toLower());
    if (it == m_index.constEnd())
        throw DbError(DbError::UnknownField, QStringLiteral("Campo inexistente: ") + name);
    return it.value();
}

const std::vector<QVariant>& Recordset::currentValues() const
{
    if (m_mode != Mode::None)
        return m_buffer;
    if (eof() || m_rows[m_pos].deleted)
        throw noCurrentRecord();
    return m_rows[m_pos].values;
}

QVariant Recordset::value(const QString& name) const
{
    const int c = column(name);
    return currentValues()[size_t(c)];
}

bool Recordset::isNull(const QString& name) const
{
    return value(name).isNull();
}

QString Recordset::text(const QString& name) const
{
    return Stored::text(value(name));
}

qint64 Recordset::integer(const QString& name) const
{
    return Stored::integer(value(name));
}

double Recordset::number(const QString& name) const
{
    return Stored::number(value(name));
}

Money Recordset::money(const QString& name) const
{
    return Stored::money(value(name));
}

QDate Recordset::date(const QString& name) const
{
    return Stored::date(value(name));
}

QTime Recordset::time(const QString& name) const
{
    return Stored::time(value(name));
}

bool Recordset::yesNo(const QString& name) const
{
    return Stored::yesNo(value(name));
}

void Recordset::requireUpdatable() const
{
    if (!m_updatable)
        throw DbError(DbError::NotUpdatable,
                      QStringLiteral("Este conjunto de registros não pode ser alterado"));
}

QVariant Recordset::coerce(int c, const SqlValue& value) const
{
    const Schema::Field* field = m_table->field(m_columns[c]);
    if (!field)
        throw DbError(DbError::NotUpdatable,
                      QStringLiteral("O campo %1 não pode ser alterado").arg(m_columns[c]));
    if (std::holds_alternative<std::monostate>(value))
        return QVariant();
    using T = Schema::FieldType;
    auto bad = [&]() {
        return DbError(DbError::BadValue, QStringLiteral("Valor inválido para o campo ") + field->name);
    };
    // Ten-thousandths go only into a money field and a money field takes only
    // Money: a bare number would be read back 10 000 times too small or large.
    if (std::holds_alternative<Money>(value) != (field->type == T::Money))
        throw bad();
    const QVariant stored = storageOf(value);
    switch (field->type) {
    case T::Text: {
        QString s;
        if (const auto* d = std::get_if<double>(&value); d && *d == std::floor(*d))
            s = QString::number(qint64(*d));
        else
            s = stored.toString();
        if (field->length > 0 && s.size() > field->length)
            throw DbError(DbError::FieldTooSmall, QStringLiteral("O campo %1 aceita no máximo %2 caracteres")
                                                      .arg(field->name)
                                                      .arg(field->length));
        return s;
    }
    case T::Integer:
    case T::YesNo: {
        if (const auto* d = std::get_if<double>(&value))
            return QVariant(qint64(std::llround(*d)));
        bool ok = false;
        const qint64 n = stored.toLongLong(&ok);
        if (!ok)
            throw bad();
        return QVariant(field->type == T::YesNo ? qint64(n != 0) : n);
    }
    case T::Number: {
        bool ok = false;
        const double d = stored.toDouble(&ok);
        if (!ok)
            throw bad();
        return QVariant(d);
    }
    case T::Money:
        return stored;
    case T::Date:
        if (std::holds_alternative<QDate>(value))
            return stored;
        throw bad();
    case T::Time:
        if (std::holds_alternative<QTime>(value))
            return stored;
        throw bad();
    }
    return stored;
}

void Recordset::set(const QString& name, const SqlValue& value)
{
    if (m_mode == Mode::None)
        throw DbError(DbError::NotUpdatable, QStringLiteral("Use Edit ou AddNew antes de alterar um campo"));
    const int c = column(name);
    m_buffer[size_t(c)] = coerce(c, value);
    m_changed[size_t(c)] = true;
}

void Recordset::addNew()
{
    requireUpdatable();
    m_mode = Mode::Adding;
    m_buffer.assign(size_t(m_columns.size()), QVariant());
    m_changed.assign(size_t(m_columns.size()), false);
    using T = Schema::FieldType;
    for (int c = 0; c < m_columns.size(); ++c) {
        const Schema::Field* f = m_table->field(m_columns[c]);
        if (!f)
            continue;
        switch (f->type) {
        case T::Text:
            break;
        case T::Number:
            m_buffer[size_t(c)] = QVariant(0.0);
            break;
        case T::Date:
            m_buffer[size_t(c)] = QVariant(QString::fromLatin1(DbText::ZeroDate));
            break;
        case T::Time:
            m_buffer[size_t(c)] = QVariant(QString::fromLatin1(DbText::ZeroTime));
            break;
        default:
            m_buffer[size_t(c)] = QVariant(qint64(0));
        }
    }
}

void Recordset::edit()
{
    requireUpdatable();
    if (eof() || m_rows[m_pos].deleted)
        throw noCurrentRecord();
    m_buffer = m_rows[m_pos].values;
    m_changed.assign(size_t(m_columns.size()), false);
    m_mode = Mode::Editing;
}

void Recordset::update()
{
    if (m_mode == Mode::None)
        throw DbError(DbError::NotUpdatable, QStringLiteral("Use Edit ou AddNew antes de Update"));
    QStringList names;
    std::vector<QVariant> values;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (!m_changed[size_t(c)])
            continue;
        names << m_columns[c];
        values.push_back(m_buffer[size_t(c)]);
    }
    if (m_mode == Mode::Adding) {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES;").arg(m_table->name);
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                      .arg(m_table->name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        Row row;
        row.rowid = m_db->insertRow(sql, values);
        row.values = m_buffer;
        m_rows.push_back(std::move(row));
    } else {
        if (!names.isEmpty()) {
            QStringList assignments;
            for (const QString& n : names)
                assignments << n + QStringLiteral(" = ?");
            values.push_back(QVariant(m_rows[m_pos].rowid));
            Statement s(*m_db,
                        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?;")
                            .arg(m_table->name, assignments.join(QStringLiteral(", "))),
                        values);
            s.step();
        }
        m_rows[m_pos].values = m_buffer;
    }
    m_mode = Mode::None;
}

void Recordset::cancelUpdate()
{
    m_mode = Mode::None;
}

void Recordset::remove()
{
    requireUpdatable();
    if (eof() || m_rows[m_pos].deleted)
        throw noCurrentRecord();
    Statement s(*m_db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?;").arg(m_table->name),
                {QVariant(m_rows[m_pos].rowid)});
    s.step();
    m_rows[m_pos].deleted = true;
    m_mode = Mode::None;
}

void Recordset::close()
{
    m_rows.clear();
    m_pos = 0;
    m_mode = Mode::None;
}
