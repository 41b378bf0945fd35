/*
 * Keeps the definition of every table as plain data and turns it into CREATE TABLE and CREATE
 * INDEX statements. Two lists are built once and shared: tables() for the original tables, added()
 * for the later ones. create() runs both inside one transaction, while addMissing() first compares
 * the second list with the names in the engine's catalogue and makes just what is absent. Column
 * types, the row id column and the statements that must come first are asked of the database's
 * engine, so the lists themselves name no SQL type. Table names are compared without regard to
 * case throughout.
 */
#include "Schema.h"

#include "Database.h"
#include "DbError.h"
#include "Fields.h"
#include "Query.h"
#include "Transaction.h"

#include <QSet>

namespace Schema {
namespace {

using T = FieldType;

// The length stays in the Field as data: columnSql() does not put it in the declaration, so a
// column made from text(name, 3) is declared no differently from an unlimited one.
Field text(const QString& name, int length = 0, bool words = false)
{
    return Field{name, T::Text, length, words};
}
// Same as text(), but marks the column for sorting through wordOrder(). The mark changes nothing
// in the SQL that creates the table.
Field words(const QString& name, int length = 0)
{
    return text(name, length, true);
}
Field of(const QString& name, T type)
{
    return Field{name, type, 0, false};
}
// Column order matters: an index on (IdPedido, IdOrdem) also serves a search by IdPedido alone,
// but not one by IdOrdem alone. With unique set, the database refuses a second row with the same
// values.
Index on(const QStringList& columns, bool unique = false)
{
    return Index{columns, unique};
}

// The order of the fields is the order of the columns in the created table. The place of an index
// in its list becomes part of its name, so a new index goes at the end; put in the middle, it
// would shift the names of those after it between old and new databases.
std::vector<Table> build()
{
    std::vector<Table> t;
    // The unique index allows one row per IdMesa. IdPedido is indexed without uniqueness, so
    // several rows may hold the same value in it.
    t.push_back({Tbl::T_Abertas,
                 {text(Fld::IdMesa, 3), text(Fld::IdPedido, 6), text(Fld::IdGarcom, 2),
                  of(Fld::DataAbertura, T::Date), of(Fld::HoraAbertura, T::Time),
                  of(Fld::HoraUltimoPedido, T::Time), of(Fld::Diferenca, T::Time), of(Fld::Total, T::Money),
                  of(Fld::Abatimento, T::Money), words(Fld::resp), of(Fld::Impressao, T::YesNo)},
                 {on({Fld::IdMesa}, true), on({Fld::IdPedido})}});
    // The first index brings the lines of one order together, sorted by IdOrdem. It is not unique,
    // so two lines with the same number are accepted.
    t.push_back({Tbl::T_Pedidos,
                 {text(Fld::IdPedido, 6), of(Fld::IdOrdem, T::Integer), text(Fld::IdProduto, 3),
                  of(Fld::Qtde, T::Number), of(Fld::VlUnitario, T::Money), words(Fld::resp)},
                 {on({Fld::IdPedido, Fld::IdOrdem}), on({Fld::IdProduto})}});
    // The index on closing date and time lets a period be read in order; this works because dates
    // and times are stored as text. Each insert here also writes to five indexes.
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
    // IdGarcom is an integer in this table but text of two characters in T_Abertas and T_Caixa, so
    // a comparison between them meets two different types.
    t.push_back({Tbl::T_Garcons,
                 {of(Fld::IdOrdem, T::Integer), of(Fld::IdGarcom, T::Integer), words(Fld::Nome, 35),
                  text(Fld::CPF, 14), text(Fld::Telefone, 14)},
                 {on({Fld::IdGarcom}), on({Fld::IdOrdem})}});
    // No index guards this table against a second row. Seeding adds its row only when it finds
    // none.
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

// A new table belongs in this list and not in build(): missingTables() looks only at the build()
// list, so an entry there would make every existing database count as incomplete, and addMissing()
// would not create it.
std::vector<Table> buildAdded()
{
    std::vector<Table> t;
    t.push_back({Tbl::T_FalhasLogin,
                 {of(Fld::Falhas, T::Integer), of(Fld::DataFalha, T::Date), of(Fld::HoraFalha, T::Time)},
                 {}});
    // An order can have several payments, told apart by Seq; the unique index refuses a second row
    // with the same pair.
    t.push_back(
        {Tbl::T_Pagamentos,
         {text(Fld::IdPedido, 6), of(Fld::Seq, T::Integer), text(Fld::Tipo, 8), of(Fld::Valor, T::Money),
          of(Fld::Troco, T::Money), of(Fld::Data, T::Date), of(Fld::Hora, T::Time)},
         {on({Fld::IdPedido, Fld::Seq}, true)}});
    t.push_back({Tbl::T_Pix, {text(Fld::Chave, 77), text(Fld::Nome, 25), text(Fld::Cidade, 15)}, {}});

    // The screen always lists a period: the date index finds it, and the
    // user, table and action are picked out of its rows. Each further index
    // would be written by every audited action (bench_audit).
    t.push_back({Tbl::T_Auditoria,
                 {of(Fld::Sequencia, T::Integer), of(Fld::DataUtc, T::Date), of(Fld::HoraUtc, T::Time),
                  of(Fld::DataLocal, T::Date), of(Fld::HoraLocal, T::Time), text(Fld::Terminal),
                  text(Fld::IdUsuario, 2), text(Fld::Usuario), text(Fld::Acao), text(Fld::IdMesa, 3),
                  text(Fld::IdPedido, 6), text(Fld::IdProduto, 3), of(Fld::Qtde, T::Integer),
                  of(Fld::ValorAntes, T::Money), of(Fld::ValorDepois, T::Money), text(Fld::Texto),
                  text(Fld::Cadeia, 64)},
                 {on({Fld::Sequencia}, true), on({Fld::DataLocal, Fld::HoraLocal})}});
    t.push_back({Tbl::T_AuditoriaTopo,
                 {of(Fld::IdTopo, T::Integer), of(Fld::Sequencia, T::Integer), text(Fld::Cadeia, 64)},
                 {on({Fld::IdTopo}, true)}});
    t.push_back({Tbl::T_Estacoes,
                 {of(Fld::IdEstacao, T::Integer), words(Fld::Nome, 20), text(Fld::Impressora)},
                 {on({Fld::IdEstacao}, true)}});
    // Digito is unique here, so a digit leads to one station at most, while a station may serve
    // several digits.
    t.push_back({Tbl::T_GrupoEstacao,
                 {of(Fld::Digito, T::Integer), of(Fld::IdEstacao, T::Integer)},
                 {on({Fld::Digito}, true)}});
    t.push_back({Tbl::T_Preparo,
                 {text(Fld::IdPedido, 6), text(Fld::Abertura), text(Fld::IdProduto, 3),
                  of(Fld::IdEstacao, T::Integer), of(Fld::Qtde, T::Number)},
                 {on({Fld::IdPedido, Fld::IdProduto, Fld::IdEstacao})}});
    t.push_back({Tbl::T_FilaPreparo,
                 {of(Fld::IdEstacao, T::Integer), text(Fld::IdPedido, 6), text(Fld::Conteudo),
                  text(Fld::Reserva), text(Fld::ReservaEm), of(Fld::Enviando, T::YesNo)},
                 {}});
    t.push_back({Tbl::T_UltimoPreparo,
                 {text(Fld::IdPedido, 6), of(Fld::IdEstacao, T::Integer), text(Fld::Conteudo),
                  of(Fld::Envios, T::Integer)},
                 {on({Fld::IdPedido, Fld::IdEstacao})}});
    return t;
}

// Gives one column of the CREATE TABLE list, without a comma. Where the engine's integer type is
// INTEGER, a Money field called Total becomes "Total INTEGER DEFAULT 0". Money and YesNo share the
// integer column type, so the database cannot tell them from a plain Integer; only the Field can.
// Text gets no default and is null until something is written.
QString columnSql(const Field& f, const ColumnTypes& types)
{
    QString sql = f.name + QLatin1Char(' ');
    switch (f.type) {
    case T::Text:
        sql += types.text;
        break;
    case T::Integer:
    case T::Money:
    case T::YesNo:
        sql += types.integer + QStringLiteral(" DEFAULT 0");
        break;
    case T::Number:
        sql += types.real + QStringLiteral(" DEFAULT 0");
        break;
    case T::Date:
    case T::Time:
        // Dates and times are stored as text whose default is the zero value from DbText, so a row
        // inserted without one holds a comparable value and not null.
        sql += types.text + QStringLiteral(" DEFAULT '") +
               QString::fromLatin1(f.type == T::Date ? DbText::ZeroDate : DbText::ZeroTime) +
               QLatin1Char('\'');
        break;
    }
    return sql;
}

} // namespace

// Returns nullptr for an unknown name. The pointer leads into this table's own vector and lasts as
// long as that vector is unchanged.
const Field* Table::field(const QString& fieldName) const
{
    for (const Field& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Built on the first call, and only once even when several threads ask together. Since the list is
// never changed afterwards, references and pointers into it stay good until the program ends.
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

// Searches the original tables before the added ones and gives nullptr when neither has the name.
const Table* table(const QString& name)
{
    for (const auto* list : {&tables(), &added()})
        for (const Table& t : *list)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return &t;
    return nullptr;
}

// The column goes into the term as given, so a qualified name works too: "P.Descricao" gives
// "P.Descricao COLLATE PTBR".
QString wordOrder(const QString& column)
{
    return column + QStringLiteral(" COLLATE ") + QString::fromLatin1(WordCollation);
}

namespace {

// The tables there are, in lower case.
QSet<QString> presentTables(Database& db)
{
    QSet<QString> present;
    // The engine's catalogue query must return a column called name. Lower case is needed because
    // the tables are created with unquoted names, which PostgreSQL stores folded: T_Caixa comes
    // back as t_caixa.
    for (const QueryRow& r : Query(db, db.engine().tableNames()))
        present.insert(r.text(QStringLiteral("name")).toLower());
    return present;
}

// "name (rowid, columns...)" as the engine declares them.
QString definition(Database& db, const Table& t)
{
    const ColumnTypes types = db.engine().columnTypes();
    QStringList columns;
    // With an empty rowId no such column is declared; otherwise it comes first, ahead of the
    // table's own fields.
    if (!types.rowId.isEmpty())
        columns << types.rowId;
    for (const Field& f : t.fields)
        columns << columnSql(f, types);
    return t.name + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Both callers hold a transaction, so a table and its indexes are committed together. With
// ifMissing, each statement passes over a table or index whose name already exists.
void createTable(Database& db, const Table& t, bool ifMissing)
{
    const QString missing = ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString();
    db.execute(QStringLiteral("CREATE TABLE ") + missing + definition(db, t) + QLatin1Char(';'));
    int n = 0;
    for (const Index& index : t.indexes) {
        // Index names are counted from 1 within each table: the second index of T_Garcons gives
        // "CREATE INDEX ix_T_Garcons_2 ON T_Garcons (IdOrdem);". The five values are filled in by
        // a single arg() call, %5 being the optional IF NOT EXISTS.
        db.execute(QStringLiteral("CREATE %1INDEX %5ix_%2_%3 ON %2 (%4);")
                       .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), t.name,
                            QString::number(++n), index.columns.join(QStringLiteral(", ")), missing));
    }
}

} // namespace

// Meant for an empty database: the tables are made without IF NOT EXISTS, so one that is already
// there makes its statement fail, and the commit is not reached.
void create(Database& db)
{
    Transaction transaction(db);
    // These statements run inside the same transaction as the tables, so an engine may only list
    // ones it accepts there.
    for (const QString& statement : db.engine().beforeTables())
        db.execute(statement);
    for (const Table& t : tables())
        createTable(db, t, false);
    // A server's terminals may not make tables: every new database has them all.
    for (const Table& t : added())
        createTable(db, t, false);
    transaction.commit();
}

void addMissing(Database& db)
{
    // Called often, from several terminals at once: a look at the catalogue
    // first, so that only a file lacking a table runs its schema statements.
    const QSet<QString> present = presentTables(db);
    std::vector<const Table*> missing;
    for (const Table& t : added())
        if (!present.contains(t.name.toLower()))
            missing.push_back(&t);
    if (missing.empty())
        return;
    // IF NOT EXISTS does not settle the race by itself: on PostgreSQL two sessions creating the
    // same name at the same moment can still collide in the catalogue, and one of them gets an
    // error.
    try {
        Transaction transaction(db);
        for (const Table* t : missing)
            createTable(db, *t, true);
        transaction.commit();
    } catch (const DbError&) {
        // Another terminal made them in the meantime: nothing is missing then.
        const QSet<QString> now = presentTables(db);
        // The transaction object is already gone when the handler runs, so the second look at the
        // catalogue is made outside it. A table still absent means that the cause was something
        // else, such as a missing permission, and the first error goes on to the caller.
        for (const Table* t : missing)
            if (!now.contains(t->name.toLower()))
                throw;
    }
}

// Compares names only; a table that exists with other columns is not reported. Added tables are
// left out, because their absence is normal. An empty list means that all are there.
QStringList missingTables(Database& db)
{
    const QSet<QString> present = presentTables(db);
    QStringList missing;
    for (const Table& t : tables())
        if (!present.contains(t.name.toLower()))
            missing << t.name;
    return missing;
}

// Left to the engine, since the way to undo a declared collation differs between engines.
bool removeDeclaredCollation(Database& db)
{
    return db.engine().removeDeclaredCollation(db);
}

} // namespace Schema
