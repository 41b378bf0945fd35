/*
 * Checks the constant lists Tbl::all() and Fld::all() against the tables and fields that
 * Schema::tables() declares, and the field names also against a list typed out by hand. The
 * comparisons are made on sets, so neither order nor repetition counts in them, and a separate
 * test looks for repeated names. No database is opened.
 */
#include "Fields.h"
#include "Schema.h"

#include <QSet>
#include <QTest>

// The name constants and the schema name the same tables and fields.
class TestFields : public QObject
{
    Q_OBJECT

    static QSet<QString> schemaTables()
    {
        QSet<QString> names;
        for (const Schema::Table& t : Schema::tables())
            names.insert(t.name);
        return names;
    }
    static QSet<QString> schemaFields()
    {
        // A field name that occurs in several tables ends up here once, as IdProduto does, which
        // both T_Pedidos and T_Produtos have.
        QSet<QString> names;
        for (const Schema::Table& t : Schema::tables())
            for (const Schema::Field& f : t.fields)
                names.insert(f.name);
        return names;
    }
    // Drops order and duplicates but keeps case, since QString compares case-sensitively.
    static QSet<QString> setOf(const QStringList& list) { return QSet<QString>(list.begin(), list.end()); }

private slots:
    void everyNameOnce()
    {
        // A set swallows repeats, so the two sizes differ as soon as a name is listed twice. The
        // set comparisons in the other tests would not notice that.
        QCOMPARE(setOf(Tbl::all()).size(), Tbl::all().size());
        QCOMPARE(setOf(Fld::all()).size(), Fld::all().size());
    }

    // Compared with exact case: the constants are what the stores write.
    void constantsAreTheSchemasNames()
    {
        QCOMPARE(setOf(Tbl::all()), schemaTables());
        QCOMPARE(setOf(Fld::all()), schemaFields());
        // A table added to or removed from both the constants and the schema passes the set
        // comparison. The fixed count makes such a change fail here until the number is adjusted
        // too.
        QCOMPARE(Tbl::all().size(), 12);
    }

    // The delivered files have these names; a constant spelt anew would not find its column.
    void namesOfTheDeliveredFile()
    {
        // Written as literals and not through Fld, because constants compared with themselves
        // would pass in any spelling. The uneven case, as in Horavenda beside HoraAbertura, is
        // deliberate data and must stay.
        const QStringList delivered = {"IdMesa",
                                       "IdPedido",
                                       "IdGarcom",
                                       "DataAbertura",
                                       "HoraAbertura",
                                       "HoraUltimoPedido",
                                       "Diferenca",
                                       "Total",
                                       "Abatimento",
                                       "resp",
                                       "Impressao",
                                       "IdOrdem",
                                       "IdProduto",
                                       "Qtde",
                                       "VlUnitario",
                                       "IdUsuario",
                                       "Consumo",
                                       "ValorGarcom",
                                       "StatusGarcom",
                                       "ValorCover",
                                       "StatusCover",
                                       "DataEncerramento",
                                       "HoraEncerramento",
                                       "DataVenda",
                                       "Horavenda",
                                       "Digito",
                                       "Descricao",
                                       "Linha1",
                                       "Linha2",
                                       "Preco",
                                       "Estoque",
                                       "Vendas",
                                       "IdGrupo",
                                       "Nome",
                                       "CPF",
                                       "Telefone",
                                       "IdParametro",
                                       "NomeFantasia",
                                       "Endereco1",
                                       "Endereco2",
                                       "Frase1",
                                       "Frase2",
                                       "MargemEsquerda",
                                       "LinhasBranco",
                                       "PercGarcom",
                                       "PercCover",
                                       "MesaStatus",
                                       "Fabricante",
                                       "FoneFabricante",
                                       "IdMaxPedido",
                                       "Usuario",
                                       "Senha",
                                       "Autorizacao",
                                       "IdPedidoExcluido"};
        // Fails in both directions: on a delivered name without a constant and on a constant that
        // was not delivered.
        QCOMPARE(setOf(Fld::all()), setOf(delivered));
        // The sets only show that a spelling occurs somewhere in the list. These lines tie single
        // constants to their values, so two swapped values would show.
        QCOMPARE(Fld::Horavenda, QStringLiteral("Horavenda"));
        QCOMPARE(Fld::resp, QStringLiteral("resp"));
        QCOMPARE(Tbl::T_IdPedidosExcluidos, QStringLiteral("T_IdPedidosExcluidos"));
    }
};

QTEST_GUILESS_MAIN(TestFields)
#include "tst_fields.moc"
