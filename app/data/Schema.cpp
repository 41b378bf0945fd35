#include "Schema.h"

#include "Database.h"
#include "Fields.h"
#include "Query.h"
#include "Transaction.h"

#include <QRegularExpression>
#include <QSet>

namespace Schema {
namespace {

using T = FieldType;

Field text(const QString& name, int length = 0, bool words = false)
{
    return Field{name, T::Text, length, words};
}
Field words(const QString& name, int length = 0)
{
    return text(name, length, true);
}
Field of(const QString& name, T type)
{
    return Field{name, type, 0, false};
}
Index on(const QStringList& columns, bool unique = false)
{
    return Index{columns, unique};
}

std::vector<Table> build()
{
    std::vector<Table> t;
    t.push_back({Tbl::T_Abertas,
                 {text(Fld::IdMesa, 3), text(Fld::IdPedido, 6), text(Fld::IdGarcom, 2),
                  of(Fld::DataAbertura, T::Date), of(Fld::HoraAbertura, T::Time),
                  of(Fld::HoraUltimoPedido, T::Time), of(Fld::Diferenca, T::Time), of(Fld::Total, T::Money),
                  of(Fld::Abatimento, T::Money), words(Fld::resp), of(Fld::Impressao, T::YesNo)},
                 {on({Fld::IdMesa}, true), on({Fld::IdPedido})}});
    t.push_back({Tbl::T_Pedidos,
                 {text(Fld::IdPedido, 6), of(Fld::IdOrdem, T::Integer), text(Fld::IdProduto, 3),
                  of(Fld::Qtde, T::Number), of(Fld::VlUnitario, T::Money), words(Fld::resp)},
                 {on({Fld::IdPedido, Fld::IdOrdem}), on({Fld::IdProduto})}});
    t.push_back({Tbl::T_Caixa,
                 {text(Fld::IdPedido, 6), text(Fld::IdMesa, 3), text(Fld::IdGarcom, 2),
                  text(Fld::IdUsuario, 2), of(Fld::Consumo, T::Money), of(Fld::ValorGarcom, T::Money),
                  text(Fld::StatusGarcom, 1), of(Fld::ValorCover, T::Money), text(Fld::StatusCover, 1),
                  of(Fld::DataAbertura, T::Date), of(Fld::HoraAbertura, T::Time),
                  of(Fld::DataEncerramento, T::Date), of(Fld::HoraEncerramento, T::Time)},
                 {on({Fld::DataEncerramento, Fld::HoraEncerramento}), on({Fld::IdPedido}),
                  on({Fld::IdGarcom}), on({Fld::IdMesa}), on({Fld::IdUsuario})}});
    t.push_back({Tbl::T_Vendas1,
                 {of(Fld::DataVenda, T::Date), of(Fld::Horavenda, T::Time), text(Fld::IdProduto, 3),
                  of(Fld::Digito, T::Integer), of(Fld::Qtde, T::Number)},
                 {on({Fld::DataVenda, Fld::IdProduto}), on({Fld::IdProduto})}});
    t.push_back({Tbl::T_Vendas2,
                 {text(Fld::IdProduto, 3), of(Fld::Digito, T::Integer), words(Fld::Descricao, 35),
                  of(Fld::Qtde, T::Number)},
                 {on({Fld::IdProduto})}});
    t.push_back({Tbl::T_Nota,
                 {of(Fld::IdOrdem, T::Number), text(Fld::Linha1), text(Fld::Linha2)},
                 {on({Fld::IdOrdem})}});
    t.push_back({Tbl::T_Produtos,
                 {of(Fld::IdOrdem, T::Integer), text(Fld::IdProduto, 3), of(Fld::Digito, T::Integer),
                  words(Fld::Descricao, 35), of(Fld::Preco, T::Money), of(Fld::Estoque, T::Number),
                  of(Fld::Vendas, T::Number)},
                 {on({Fld::IdProduto}, true), on({Fld::Digito}), on({Fld::IdOrdem})}});
    t.push_back({Tbl::T_Grupos,
                 {of(Fld::IdGrupo, T::Integer), of(Fld::Digito, T::Integer), words(Fld::Descricao, 25)},
                 {on({Fld::Digito}), on({Fld::IdGrupo})}});
    t.push_back({Tbl::T_Garcons,
                 {of(Fld::IdOrdem, T::Integer), of(Fld::IdGarcom, T::Integer), words(Fld::Nome, 35),
                  text(Fld::CPF, 14), text(Fld::Telefone, 14)},
                 {on({Fld::IdGarcom}), on({Fld::IdOrdem})}});
    t.push_back(
        {Tbl::T_Parametros,
         {of(Fld::IdParametro, T::Integer), text(Fld::NomeFantasia, 28), text(Fld::Endereco1, 40),
          text(Fld::Endereco2, 40), text(Fld::Frase1, 35), text(Fld::Frase2, 35),
          of(Fld::MargemEsquerda, T::Number), of(Fld::LinhasBranco, T::Number),
          of(Fld::PercGarcom, T::Number), of(Fld::PercCover, T::Money), of(Fld::MesaStatus, T::Integer),
          text(Fld::Fabricante, 10), text(Fld::FoneFabricante, 14), of(Fld::IdMaxPedido, T::Number)},
         {}});
    t.push_back(
        {Tbl::T_Seguranca,
         {text(Fld::IdUsuario, 2), words(Fld::Usuario, 10), text(Fld::Senha), text(Fld::Autorizacao, 15)},
         {on({Fld::IdUsuario}, true)}});
    t.push_back(
        {Tbl::T_IdPedidosExcluidos, {of(Fld::IdPedidoExcluido, T::Integer)}, {on({Fld::IdPedidoExcluido})}});
    return t;
}

std::vector<Table> buildAdded()
{
    return {{Tbl::T_FalhasLogin,
             {of(Fld::Falhas, T::Integer), of(Fld::DataFalha, T::Date), of(Fld::HoraFalha, T::Time)},
             {}}};
}

QString columnSql(const Field& f, bool server)
{
    QString sql = f.name + QLatin1Char(' ');
    const QString zeroDate = QStringLiteral("TEXT DEFAULT '") + QString::fromLatin1(DbText::ZeroDate) + QLatin1Char('\'');
    const QString zeroTime = QStringLiteral("TEXT DEFAULT '") + QString::fromLatin1(DbText::ZeroTime) + QLatin1Char('\'');
    // On the server text compares byte by byte, as on the file, whatever
    // the database's locale: codes and dates sort the same on both.
    const QString text = server ? QStringLiteral("TEXT COLLATE \"C\"") : QStringLiteral("TEXT");
    switch (f.type) {
    case T::Text:
        sql += text;
        break;
    case T::Integer:
    case T::Money:
    case T::YesNo:
        sql += server ? QStringLiteral("BIGINT DEFAULT 0") : QStringLiteral("INTEGER DEFAULT 0");
        break;
    case T::Number:
        sql += server ? QStringLiteral("DOUBLE PRECISION DEFAULT 0") : QStringLiteral("REAL DEFAULT 0");
        break;
    case T::Date:
        sql += server ? text + zeroDate.mid(4) : zeroDate;
        break;
    case T::Time:
        sql += server ? text + zeroTime.mid(4) : zeroTime;
        break;
    }
    return sql;
}

} // namespace

const Field* Table::field(const QString& fieldName) const
{
    for (const Field& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const std::vector<Table>& tables()
{
    static const std::vector<Table> all = build();
    return all;
}

const std::vector<Table>& added()
{
    static const std::vector<Table> all = buildAdded();
    return all;
}

const Table* table(const QString& name)
{
    for (const auto* list : {&tables(), &added()})
        for (const Table& t : *list)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return &t;
    return nullptr;
}

QString wordOrder(const QString& column)
{
    return column + QStringLiteral(" COLLATE ") + QString::fromLatin1(WordCollation);
}

namespace {

void createTable(Database& db, const Table& t, bool ifMissing)
{
    const bool server = db.isServer();
    QStringList columns;
    // The row id the file engine gives every row, for Recordset.
    if (server)
        columns << QStringLiteral("rowid BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    for (const Field& f : t.fields)
        columns << columnSql(f, server);
    const QString missing = ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString();
    db.execute(QStringLiteral("CREATE TABLE ") + missing + t.name + QStringLiteral(" (") +
               columns.join(QStringLiteral(", ")) + QStringLiteral(");"));
    int n = 0;
    for (const Index& index : t.indexes) {
        db.execute(QStringLiteral("CREATE %1INDEX %5ix_%2_%3 ON %2 (%4);")
                       .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), t.name, QString::number(++n),
                            index.columns.join(QStringLiteral(", ")), missing));
    }
}

} // namespace

void create(Database& db)
{
    const bool server = db.isServer();
    Transaction transaction(db);
    if (server) {
        // The word order the file's connections register, for any ORDER BY
        // naming it; deterministic, so equal means the same text.
        db.execute(QStringLiteral("CREATE COLLATION IF NOT EXISTS %1 (provider = icu, locale = 'pt-BR');")
                       .arg(QString::fromLatin1(WordCollation)));
    }
    for (const Table& t : tables())
        createTable(db, t, false);
    transaction.commit();
}

void addMissing(Database& db)
{
    Transaction transaction(db);
    for (const Table& t : added())
        createTable(db, t, true);
    transaction.commit();
}

QStringList missingTables(Database& db)
{
    QSet<QString> present;
    const Sql names = db.isServer() ? Sql("SELECT table_name AS name FROM information_schema.tables "
                                          "WHERE table_schema = current_schema();")
                                    : Sql("SELECT name FROM sqlite_master WHERE type = 'table';");
    for (const QueryRow& r : Query(db, names))
        present.insert(r.text(QStringLiteral("name")).toLower());
    QStringList missing;
    for (const Table& t : tables())
        if (!present.contains(t.name.toLower()))
            missing << t.name;
    return missing;
}

bool removeDeclaredCollation(Database& db)
{
    if (db.isServer())
        return false;
    const QRegularExpression declared(
        QStringLiteral("\\s+COLLATE\\s+[\"'`\\[]?%1[\"'`\\]]?(?=[\\s,)])").arg(QString::fromLatin1(WordCollation)),
        QRegularExpression::CaseInsensitiveOption);
    const Query tables(db, Sql("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql LIKE ?;",
                               {QStringLiteral("%COLLATE%") + QString::fromLatin1(WordCollation) + QLatin1Char('%')}));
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

} // namespace Schema
