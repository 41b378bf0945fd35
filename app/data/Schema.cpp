#include "Schema.h"

#include "Database.h"
#include "Transaction.h"

namespace Schema {
namespace {

using T = FieldType;

Field text(const char* name, int length = 0, bool words = false)
{
    return Field{QString::fromLatin1(name), T::Text, length, words};
}
Field words(const char* name, int length = 0) { return text(name, length, true); }
Field of(const char* name, T type) { return Field{QString::fromLatin1(name), type, 0, false}; }
Index on(std::initializer_list<const char*> columns, bool unique = false)
{
    Index index;
    for (const char* c : columns)
        index.columns << QString::fromLatin1(c);
    index.unique = unique;
    return index;
}

std::vector<Table> build()
{
    std::vector<Table> t;
    t.push_back({"T_Abertas",
                 {text("IdMesa", 3), text("IdPedido", 6), text("IdGarcom", 2), of("DataAbertura", T::Date),
                  of("HoraAbertura", T::Time), of("HoraUltimoPedido", T::Time), of("Diferenca", T::Time),
                  of("Total", T::Money), of("Abatimento", T::Money), words("resp"), of("Impressao", T::YesNo)},
                 {on({"IdMesa"}, true), on({"IdPedido"})}});
    t.push_back({"T_Pedidos",
                 {text("IdPedido", 6), of("IdOrdem", T::Integer), text("IdProduto", 3), of("Qtde", T::Number),
                  of("VlUnitario", T::Money), words("resp")},
                 {on({"IdPedido", "IdOrdem"}), on({"IdProduto"})}});
    t.push_back({"T_Caixa",
                 {text("IdPedido", 6), text("IdMesa", 3), text("IdGarcom", 2), text("IdUsuario", 2),
                  of("Consumo", T::Money), of("ValorGarcom", T::Money), text("StatusGarcom", 1),
                  of("ValorCover", T::Money), text("StatusCover", 1), of("DataAbertura", T::Date),
                  of("HoraAbertura", T::Time), of("DataEncerramento", T::Date), of("HoraEncerramento", T::Time)},
                 {on({"DataEncerramento", "HoraEncerramento"}), on({"IdPedido"}), on({"IdGarcom"}),
                  on({"IdMesa"}), on({"IdUsuario"})}});
    t.push_back({"T_Vendas1",
                 {of("DataVenda", T::Date), of("Horavenda", T::Time), text("IdProduto", 3), of("Digito", T::Integer),
                  of("Qtde", T::Number)},
                 {on({"DataVenda", "IdProduto"}), on({"IdProduto"})}});
    t.push_back({"T_Vendas2",
                 {text("IdProduto", 3), of("Digito", T::Integer), words("Descricao", 35), of("Qtde", T::Number)},
                 {on({"IdProduto"})}});
    t.push_back({"T_Nota", {of("IdOrdem", T::Number), text("Linha1"), text("Linha2")}, {on({"IdOrdem"})}});
    t.push_back({"T_Produtos",
                 {of("IdOrdem", T::Integer), text("IdProduto", 3), of("Digito", T::Integer), words("Descricao", 35),
                  of("Preco", T::Money), of("Estoque", T::Number), of("Vendas", T::Number)},
                 {on({"IdProduto"}, true), on({"Digito"}), on({"IdOrdem"})}});
    t.push_back({"T_Grupos",
                 {of("IdGrupo", T::Integer), of("Digito", T::Integer), words("Descricao", 25)},
                 {on({"Digito"}), on({"IdGrupo"})}});
    t.push_back({"T_Garcons",
                 {of("IdOrdem", T::Integer), of("IdGarcom", T::Integer), words("Nome", 35), text("CPF", 14),
                  text("Telefone", 14)},
                 {on({"IdGarcom"}), on({"IdOrdem"})}});
    t.push_back({"T_Parametros",
                 {of("IdParametro", T::Integer), text("NomeFantasia", 28), text("Endereco1", 40),
                  text("Endereco2", 40), text("Frase1", 35), text("Frase2", 35), of("MargemEsquerda", T::Number),
                  of("LinhasBranco", T::Number), of("PercGarcom", T::Number), of("PercCover", T::Money),
                  of("MesaStatus", T::Integer), text("Fabricante", 10), text("FoneFabricante", 14),
                  of("IdMaxPedido", T::Number)},
                 {}});
    t.push_back({"T_Seguranca",
                 {text("IdUsuario", 2), words("Usuario", 10), text("Senha"), text("Autorizacao", 15)},
                 {on({"IdUsuario"}, true)}});
    t.push_back({"T_IdPedidosExcluidos", {of("IdPedidoExcluido", T::Integer)}, {on({"IdPedidoExcluido"})}});
    return t;
}

QString columnSql(const Field& f)
{
    QString sql = f.name + QLatin1Char(' ');
    switch (f.type) {
    case T::Text:
        sql += QStringLiteral("TEXT");
        if (f.sortsAsWords)
            sql += QStringLiteral(" COLLATE ") + QString::fromLatin1(WordCollation);
        break;
    case T::Integer:
    case T::Money:
    case T::YesNo:
        sql += QStringLiteral("INTEGER DEFAULT 0");
        break;
    case T::Number:
        sql += QStringLiteral("REAL DEFAULT 0");
        break;
    case T::Date:
        sql += QStringLiteral("TEXT DEFAULT '") + QString::fromLatin1(DbText::ZeroDate) + QLatin1Char('\'');
        break;
    case T::Time:
        sql += QStringLiteral("TEXT DEFAULT '") + QString::fromLatin1(DbText::ZeroTime) + QLatin1Char('\'');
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

const Table* table(const QString& name)
{
    for (const Table& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

void create(Database& db)
{
    Transaction transaction(db);
    for (const Table& t : tables()) {
        QStringList columns;
        for (const Field& f : t.fields)
            columns << columnSql(f);
        db.execute(QStringLiteral("CREATE TABLE ") + t.name + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                   QStringLiteral(");"));
        int n = 0;
        for (const Index& index : t.indexes) {
            db.execute(QStringLiteral("CREATE %1INDEX ix_%2_%3 ON %2 (%4);")
                           .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), t.name, QString::number(++n),
                                index.columns.join(QStringLiteral(", "))));
        }
    }
    transaction.commit();
}

} // namespace Schema
