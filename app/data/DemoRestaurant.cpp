#include "DemoRestaurant.h"

#include "Database.h"
#include "DbError.h"
#include "Fields.h"
#include "Money.h"
#include "Recordset.h"
#include "Seeding.h"
#include "Transaction.h"

namespace DemoRestaurant {

namespace {

struct Product
{
    const char* code;
    const char* description;
    qint64 cents;
    double stock;
};

const char* const Groups[] = {"BEBIDAS", "CERVEJAS", "DRINQUES", "ENTRADAS", "PRATOS", "SOBREMESAS"};

const Product Products[] = {
    {"000", "ÁGUA MINERAL", 400, 120},        {"001", "ÁGUA COM GÁS", 450, 80},
    {"002", "REFRIGERANTE LATA", 600, 150},   {"003", "SUCO DE LARANJA", 900, 60},
    {"004", "SUCO DE MARACUJÁ", 900, 60},     {"005", "CAFÉ EXPRESSO", 500, 200},
    {"100", "CERVEJA LONG NECK", 950, 144},   {"101", "CHOPE 300 ML", 800, 300},
    {"102", "CERVEJA 600 ML", 1400, 96},      {"103", "CERVEJA SEM ÁLCOOL", 900, 48},
    {"200", "CAIPIRINHA DE LIMÃO", 1800, 80}, {"201", "CAIPIROSKA", 2000, 60},
    {"202", "BATIDA DE COCO", 1600, 40},      {"203", "DOSE DE CACHAÇA", 700, 100},
    {"300", "PORÇÃO DE FRITAS", 2200, 50},    {"301", "BOLINHO DE BACALHAU", 3400, 40},
    {"302", "PASTEL DE QUEIJO", 650, 120},    {"303", "CALABRESA ACEBOLADA", 2900, 30},
    {"304", "PÃO DE ALHO", 1200, 60},         {"400", "FILÉ À PARMEGIANA", 5800, 25},
    {"401", "FEIJOADA COMPLETA", 4900, 30},   {"402", "PICANHA NA CHAPA", 7900, 20},
    {"403", "FRANGO GRELHADO", 3900, 30},     {"404", "MOQUECA DE PEIXE", 7200, 15},
    {"405", "RISOTO DE COGUMELOS", 4600, 20}, {"406", "PRATO FEITO", 2800, 40},
    {"500", "PUDIM DE LEITE", 1200, 30},      {"501", "PETIT GÂTEAU", 2100, 20},
    {"502", "SORVETE DUAS BOLAS", 1400, 40},  {"503", "ROMEU E JULIETA", 1300, 25},
};

struct Waiter
{
    qint64 number;
    const char* name;
    const char* cpf;
    const char* phone;
};

const Waiter Waiters[] = {
    {1, "JOÃO DA SILVA", "529.982.247-25", "(11) 5555-0101"},
    {2, "MARIA SOUZA", "123.456.789-09", "(11) 5555-0102"},
    {3, "CARLOS PEREIRA", "987.654.321-00", "(11) 5555-0103"},
    {4, "ANA OLIVEIRA", "390.533.447-05", "(11) 5555-0104"},
    {5, "PEDRO SANTOS", "111.444.777-35", "(11) 5555-0105"},
};

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The one slot row of a key, opened for editing; a missing slot is an error.
Recordset slot(Database& db, const QString& select, const SqlValue& key)
{
    Recordset rs = db.openRecordset(Sql(select, {key}));
    if (rs.eof())
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("Falta a vaga do exemplo: ") + select);
    rs.edit();
    return rs;
}

} // namespace

void write(Database& db)
{
    Transaction transaction(db);
    Seeding::seedSlots(db);
    Seeding::seedParameters(db);
    Seeding::seedUsers(db);

    for (qint64 digit = 0; digit < qint64(std::size(Groups)); ++digit) {
        Recordset rs = slot(db, QStringLiteral("SELECT * FROM T_Grupos WHERE Digito = ?;"), digit);
        rs.set(Fld::Descricao, text(Groups[digit]));
        rs.update();
    }
    for (const Product& p : Products) {
        Recordset rs =
            slot(db, QStringLiteral("SELECT * FROM T_Produtos WHERE IdProduto = ?;"), text(p.code));
        rs.set(Fld::Descricao, text(p.description));
        rs.set(Fld::Preco, Money::fromCents(p.cents));
        rs.set(Fld::Estoque, p.stock);
        rs.update();
    }
    for (const Waiter& w : Waiters) {
        Recordset rs = slot(db, QStringLiteral("SELECT * FROM T_Garcons WHERE IdGarcom = ?;"), w.number);
        rs.set(Fld::Nome, text(w.name));
        rs.set(Fld::CPF, text(w.cpf));
        rs.set(Fld::Telefone, text(w.phone));
        rs.update();
    }
    {
        Recordset rs = db.openRecordset(Sql("SELECT * FROM T_Parametros;"));
        rs.edit();
        rs.set(Fld::NomeFantasia, QStringLiteral("CANTINA DO PORTO"));
        rs.set(Fld::Endereco1, QStringLiteral("RUA DAS FLORES, 120 - CENTRO"));
        rs.set(Fld::Endereco2, QStringLiteral("SÃO PAULO - SP - (11) 5555-0100"));
        rs.set(Fld::Frase1, QStringLiteral("OBRIGADO PELA PREFERÊNCIA"));
        rs.set(Fld::Frase2, QStringLiteral("VOLTE SEMPRE!"));
        rs.update();
    }
    transaction.commit();
}

} // namespace DemoRestaurant
