/*
 * Fills a database with made-up restaurant trade for the benchmarks and keeps it as a cached
 * folder. prepare() builds the cache when it is absent, by running write() in a test environment,
 * and install() puts it into the environment to be measured. write() stores groups, waiters and
 * products, then the closed orders that closedYear() worked out in memory, and last the tables
 * still open, which serve() enters through OrderSession. The data follow from Seed, the clock and
 * the number of years, and one Random is passed along throughout, so an added or moved draw
 * changes what comes after it.
 */
#include "YearOfBusiness.h"

#include "AppState.h"
#include "Bill.h"
#include "CashStore.h"
#include "Code.h"
#include "Config.h"
#include "CopyData.h"
#include "Database.h"
#include "FakePlatform.h"
#include "GroupsStore.h"
#include "OrderSession.h"
#include "PaymentsStore.h"
#include "ProductsStore.h"
#include "TestEnvironment.h"
#include "Transaction.h"
#include "WaitersStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>

namespace YearOfBusiness {

namespace {

// Ten groups of ten bases with ten variants each. write() takes the group from p / 100, so more
// products would run past Groups.
constexpr int Products = 1000;
// Also the length of FirstNames, which is indexed by waiter number minus 1.
constexpr int Waiters = 24;
constexpr int Tables = 80;
// The average: an ordinary day draws 135 to 165 orders, and the current day has half of this, 75.
constexpr int OrdersPerDay = 150;
// The products sold every day, and how many others join them on each day:
// with about 900 lines a day, some 110 products sell on a day.
constexpr int Favourites = 40;
constexpr int DailyOthers = 70;
// Commissions are written off weekly: older records are paid.
constexpr int UnpaidDays = 7;

// A product's name is one base followed by one variant, and its price lies between the two limits
// in cents.
struct Group
{
    const char* name;
    std::array<const char*, 10> bases;
    std::array<const char*, 10> variants;
    qint64 lowCents, highCents;
};

// Indexed by the digit of the group, which is also the hundreds digit of its product codes. A base
// and its variant must fit in 35 characters with the blank between them, or write() throws.
const Group Groups[10] = {
    {"BEBIDAS",
     {"ÁGUA MINERAL", "REFRIGERANTE", "SUCO", "CHÁ GELADO", "ÁGUA DE COCO", "ENERGÉTICO", "CAFÉ",
      "CHOCOLATE QUENTE", "LIMONADA", "VITAMINA"},
     {"300 ML", "500 ML", "LATA", "GARRAFA", "JARRA", "COM GELO", "ZERO", "NATURAL", "DIET", "GRANDE"},
     400,
     1200},
    {"CERVEJAS",
     {"CERVEJA PILSEN", "CERVEJA LAGER", "CERVEJA IPA", "CERVEJA WEISS", "CERVEJA STOUT", "CERVEJA BOCK",
      "CERVEJA PALE ALE", "CERVEJA RED ALE", "CERVEJA WITBIER", "CERVEJA SEM ÁLCOOL"},
     {"LATA", "LONG NECK", "600 ML", "1 LITRO", "CHOPE 300 ML", "CHOPE 500 ML", "CANECA", "TORRE", "BALDE",
      "GARRAFA"},
     800,
     2500},
    {"DRINQUES",
     {"CAIPIRINHA", "CAIPIROSKA", "MOJITO", "NEGRONI", "GIN TÔNICA", "MARGARITA", "PINA COLADA",
      "COSMOPOLITAN", "APEROL SPRITZ", "BATIDA"},
     {"DE LIMÃO", "DE MORANGO", "DE MARACUJÁ", "DE KIWI", "DE ABACAXI", "DE UVA", "DE MANGA", "DE CAJU",
      "DE TANGERINA", "DE FRUTAS VERMELHAS"},
     1500,
     3500},
    {"VINHOS",
     {"VINHO TINTO", "VINHO BRANCO", "VINHO ROSÉ", "ESPUMANTE", "PROSECCO", "VINHO VERDE", "MALBEC",
      "CABERNET", "MERLOT", "CHARDONNAY"},
     {"TAÇA", "MEIA GARRAFA", "GARRAFA", "SAFRA 2018", "SAFRA 2019", "SAFRA 2020", "SAFRA 2021", "SAFRA 2022",
      "SAFRA 2023", "RESERVA"},
     2000,
     25000},
    {"ENTRADAS",
     {"BRUSCHETTA", "CARPACCIO", "SALADA", "CALDO", "SOPA", "CEVICHE", "TÁBUA DE FRIOS", "PÃO DE ALHO",
      "BOLINHO", "PASTEL"},
     {"DE QUEIJO", "DE CARNE", "DE FRANGO", "DE PALMITO", "DE CAMARÃO", "DE BACALHAU", "DE COGUMELOS",
      "DA CASA", "DE LEGUMES", "ESPECIAL"},
     1500,
     4500},
    {"PORÇÕES",
     {"PORÇÃO DE FRITAS", "PORÇÃO DE MANDIOCA", "PORÇÃO DE CALABRESA", "PORÇÃO DE FRANGO", "PORÇÃO DE PEIXE",
      "PORÇÃO DE CAMARÃO", "PORÇÃO DE POLENTA", "PORÇÃO DE ANÉIS", "PORÇÃO DE TORRESMO", "PORÇÃO DE ISCAS"},
     {"PEQUENA", "MÉDIA", "GRANDE", "COM QUEIJO", "COM BACON", "ACEBOLADA", "À PASSARINHO", "COM ALHO",
      "APIMENTADA", "MISTA"},
     2000,
     6000},
    {"PRATOS",
     {"FILÉ", "FRANGO", "PEIXE", "CAMARÃO", "LOMBO", "COSTELA", "BACALHAU", "SALMÃO", "PICANHA", "FRALDINHA"},
     {"À PARMEGIANA", "GRELHADO", "AO MOLHO MADEIRA", "À MILANESA", "NA MANTEIGA", "COM FRITAS",
      "AO ALHO E ÓLEO", "COM LEGUMES", "À MODA DA CASA", "NA BRASA"},
     3500,
     9900},
    {"MASSAS",
     {"ESPAGUETE", "TALHARIM", "PENNE", "LASANHA", "NHOQUE", "RAVIÓLI", "FETTUCCINE", "CANELONE", "RISOTO",
      "CAPELETTI"},
     {"À BOLONHESA", "AO SUGO", "QUATRO QUEIJOS", "AO PESTO", "CARBONARA", "AO FUNGHI", "COM CAMARÃO",
      "À PRIMAVERA", "ALFREDO", "À PUTANESCA"},
     3000,
     7500},
    {"GRELHADOS",
     {"ESPETO DE ALCATRA", "ESPETO DE FRANGO", "ESPETO DE CORAÇÃO", "ESPETO DE LINGUIÇA", "ESPETO DE QUEIJO",
      "HAMBÚRGUER", "CHEESEBÚRGUER", "LINGUIÇA TOSCANA", "ASINHA DE FRANGO", "MAMINHA"},
     {"SIMPLES", "DUPLO", "COM FAROFA", "COM VINAGRETE", "COM MANDIOCA", "COM ARROZ", "COM SALADA",
      "COM BATATA", "COM PÃO DE ALHO", "COMPLETO"},
     1200,
     6500},
    {"SOBREMESAS",
     {"PUDIM", "MOUSSE", "SORVETE", "TORTA", "PETIT GÂTEAU", "BROWNIE", "CHEESECAKE", "PAVÊ", "TAÇA", "AÇAÍ"},
     {"DE CHOCOLATE", "DE MORANGO", "DE MARACUJÁ", "DE LIMÃO", "DE DOCE DE LEITE", "DE COCO", "DE NOZES",
      "DE BAUNILHA", "DE CAFÉ", "DE FRUTAS"},
     900,
     3000},
};

const char* const FirstNames[Waiters] = {"JOÃO",   "MARIA",    "CARLOS",  "ANA",      "PEDRO",  "JULIANA",
                                         "LUCAS",  "FERNANDA", "RAFAEL",  "BEATRIZ",  "MARCOS", "CAMILA",
                                         "TIAGO",  "LETÍCIA",  "BRUNO",   "PATRÍCIA", "DIEGO",  "RENATA",
                                         "FELIPE", "LARISSA",  "GUSTAVO", "VANESSA",  "ANDRÉ",  "SIMONE"};
const char* const LastNames[8] = {"DA SILVA", "SOUZA", "PEREIRA",   "OLIVEIRA",
                                  "SANTOS",   "COSTA", "RODRIGUES", "ALMEIDA"};

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

class Random
{
public:
    // The standard fixes the sequence mt19937 gives for a seed, which is what makes the draws
    // repeatable.
    explicit Random(unsigned seed) : m_gen(seed) {}
    // 0 to n - 1; the same on every library, unlike the standard distributions.
    int below(int n) { return int(m_gen() % unsigned(n)); }
    // Both ends are included: between(2, 10) has nine outcomes. high must not be less than low, as
    // below() divides by the size of the range.
    int between(int low, int high) { return low + below(high - low + 1); }

private:
    std::mt19937 m_gen;
};

// Eleven digits with their two check digits, written as a CPF box shows them.
QString cpf(Random& random)
{
    std::array<int, 11> d{};
    for (int i = 0; i < 9; ++i)
        d[size_t(i)] = random.below(10);
    // The first check digit weighs the nine digits 10 down to 2; the second weighs ten, the first
    // check digit among them, 11 down to 2. A sum of 162 gives 1620 % 11 = 3, and a remainder of
    // 10 is written as 0.
    for (int check = 9; check <= 10; ++check) {
        int sum = 0;
        for (int i = 0; i < check; ++i)
            sum += d[size_t(i)] * (check + 1 - i);
        const int rest = (sum * 10) % 11;
        d[size_t(check)] = rest == 10 ? 0 : rest;
    }
    QString digits;
    for (int v : d)
        digits += QChar(u'0' + v);
    return digits.left(3) + u'.' + digits.mid(3, 3) + u'.' + digits.mid(6, 3) + u'-' + digits.mid(9);
}

// What one product sold in a day, summed over the orders. first is the earliest sale and means
// something only once quantity is above 0.
struct DaySale
{
    int quantity = 0;
    QTime first;
};

// closed and paid run in parallel: entry i of one belongs to entry i of the other, so they must
// grow together.
struct Day
{
    QDate date;
    std::vector<CashRecord> closed;
    // Beside each closed record, how its bill was paid.
    std::vector<std::vector<Payment>> paid;
    // By product code, those sold that day.
    std::vector<std::pair<int, DaySale>> sales;
};

// How a bill of the amount is paid: mostly cash handed over in notes, with
// its change, else a card or Pix, now and then half in cash and half by card.
std::vector<Payment> payments(Random& random, Money due)
{
    auto inNotes = [&random](Money amount) {
        constexpr qint64 Notes[] = {2, 5, 10, 20, 50, 100};
        const qint64 note = Notes[random.below(6)] * Money::Scale;
        // Rounds up to a whole number of one kind of note: 37.40 paid in twenties hands over 40,
        // and the caller books 2.60 as change. An amount that fits exactly stays as it is.
        return Money::fromRaw((amount.raw() + note - 1) / note * note);
    };
    // One roll shares out the bills: 50 in 100 cash, 15 debit, 15 credit, 13 Pix, 5 split and 2
    // other.
    const int roll = random.below(100);
    if (roll < 50) {
        const Money handed = inNotes(due);
        return {{PaymentType::Cash, handed, handed - due}};
    }
    if (roll < 65)
        return {{PaymentType::Debit, due, Money()}};
    if (roll < 80)
        return {{PaymentType::Credit, due, Money()}};
    if (roll < 93)
        return {{PaymentType::Pix, due, Money()}};
    if (roll < 98) {
        const Money cash = due.scaled(1, 2).rounded(0);
        // The card takes what the rounded cash part leaves, so the two always add up to the bill.
        return {{PaymentType::Cash, cash, Money()}, {PaymentType::Credit, due - cash, Money()}};
    }
    return {{PaymentType::Other, due, Money()}};
}

// The closed orders of the year with their sales, in memory, so that the
// stock written first covers what the year sells.
std::vector<Day> closedYear(Random& random, const std::array<Money, Products>& prices, QDate today, QTime now,
                            int servicePercent, int years)
{
    std::vector<int> all(Products);
    for (int i = 0; i < Products; ++i)
        all[size_t(i)] = i;
    // Shuffled with a generator of its own, so it takes no draws from random.
    std::shuffle(all.begin(), all.end(), std::mt19937(Seed));
    const std::vector<int> favourites(all.begin(), all.begin() + Favourites);
    const std::vector<int> others(all.begin() + Favourites, all.end());

    // The payments draw on their own numbers: the rest of the year is the
    // same as it was before they were written.
    Random paying(Seed + 2);
    std::vector<Day> year;
    year.reserve(size_t(daysOf(years)));
    qint64 order = 0;
    for (int d = 0; d < daysOf(years); ++d) {
        Day day;
        // Days run from the oldest to today, and order numbers therefore rise with the date.
        day.date = firstDay(today, years).addDays(d);
        const bool last = day.date == today;
        std::vector<int> menu = favourites;
        std::vector<int> rest = others;
        for (int k = 0; k < DailyOthers; ++k) {
            const int at = random.below(int(rest.size()));
            menu.push_back(rest[size_t(at)]);
            // The last product moves into the gap and the list shrinks by one, so a product joins
            // the day's menu at most once and nothing has to be shifted.
            rest[size_t(at)] = rest.back();
            rest.pop_back();
        }
        // Today's closed orders were all closed before the open tables came in.
        const int orders = last ? OrdersPerDay / 2 : random.between(OrdersPerDay - 15, OrdersPerDay + 15);
        // Minutes since midnight. A stay lasts up to 150 minutes, so at 16:00 the last opening is
        // 960 - 150 = 810, or 13:30. The clock must stand at 14:00 or later: at 13:00 the result,
        // 630, lies before the earliest opening of 660.
        const int latestOpening = last ? std::min(17 * 60, now.hour() * 60 - 150) : 22 * 60;
        std::array<DaySale, Products> sold{};
        for (int o = 0; o < orders; ++o) {
            const int opened = random.between(11 * 60, latestOpening);
            // Held to 23:59 because the record closes on the day it opened: 22:00 plus 150 minutes
            // would fall on the next.
            const int closed = std::min(opened + random.between(20, 150), 24 * 60 - 1);
            const int lines = random.between(2, 10);
            std::vector<int> chosen;
            Money consumption;
            // An order lists a product once, so a repeated draw is thrown away. With at most 10
            // lines out of a menu of 110 the loop soon ends.
            while (int(chosen.size()) < lines) {
                const int product = menu[size_t(random.below(int(menu.size())))];
                if (std::find(chosen.begin(), chosen.end(), product) != chosen.end())
                    continue;
                chosen.push_back(product);
                const int roll = random.below(10);
                // Six lines in ten are for one piece, three for two and one for three.
                const int quantity = roll < 6 ? 1 : roll < 9 ? 2 : 3;
                consumption += prices[size_t(product)] * quantity;
                // 1 to 15 minutes after the opening, and so before the closing, which is at least
                // 20 minutes away unless midnight cuts it short; openings end at 22:00.
                const QTime at = QTime(0, 0).addSecs(qint64(opened) * 60 + random.between(60, 900));
                DaySale& s = sold[size_t(product)];
                if (s.quantity == 0 || at < s.first)
                    s.first = at;
                s.quantity += quantity;
            }
            CashRecord r;
            r.orderNumber = zeroPadded(++order, 6);
            r.table = zeroPadded(random.between(1, Tables), 3);
            // One order in ten has waiter 0, written "00"; the number also goes into the
            // computation of the bill.
            const int waiter = random.below(10) == 0 ? 0 : random.between(1, Waiters);
            r.waiter = zeroPadded(waiter, 2);
            r.user = QStringLiteral("--");
            r.consumption = consumption;
            const Bill bill =
                Bill::compute(lines, consumption, waiter, servicePercent, Money(), Money(), Money());
            r.service = bill.service;
            // A day exactly 7 days back is already paid, one 6 days back is not. Waiter and cover
            // commissions get the same mark.
            const bool paid = day.date.daysTo(today) >= UnpaidDays;
            r.serviceStatus = paid ? QStringLiteral("X") : QStringLiteral("-");
            r.coverStatus = r.serviceStatus;
            r.openedOn = day.date;
            r.openedAt = QTime(0, 0).addSecs(qint64(opened) * 60);
            r.closedOn = day.date;
            r.closedAt = QTime(0, 0).addSecs(qint64(closed) * 60 + random.below(60));
            day.closed.push_back(r);
            // Pushed right after the record, which keeps the two lists in step. The payments cover
            // the whole bill, service included, not just the consumption.
            day.paid.push_back(payments(paying, bill.total.rounded(2)));
        }
        // Goes through the products by code, so the sales of a day come out sorted and without
        // those that sold nothing.
        for (int p = 0; p < Products; ++p)
            if (sold[size_t(p)].quantity > 0)
                day.sales.emplace_back(p, sold[size_t(p)]);
        year.push_back(std::move(day));
    }
    return year;
}

void expect(const Outcome& o, const char* what)
{
    // A refusal becomes an exception, which leaves write() before its commit instead of storing a
    // half-filled table.
    if (!o.done())
        throw std::runtime_error(std::string("the year's open tables: ") + what +
                                 " refused: " + (o.notice ? o.notice->text.toStdString() : std::string()));
}

// A table opened some time before now, its lines recorded one by one as the
// table screen records them, a minute or so apart.
void serve(Database& db, FixedClock& clock, Random& random, int table, const std::vector<int>& products,
           const std::array<int, Products>& digits)
{
    const QTime now = clock.time;
    // Grows with the order but is capped at 170: five lines take 11 to 61 minutes, and 500 lines
    // would take 135 to 185 without the cap.
    const int minutes = std::min(int(products.size()) / 4 + random.between(10, 60), 170);
    // The session takes its times from this clock, so it is set back to the opening and moved on
    // line by line.
    clock.time = now.addSecs(-qint64(minutes) * 60);
    OrderSession session(db, clock, table, app(), app());
    session.load();
    expect(session.openWithWaiter(zeroPadded(random.between(1, Waiters), 2)), "opening");
    // Divided by one more than the lines, so the last falls before now: 50 lines in 40 minutes
    // come 2400 / 51 = 47 seconds apart.
    const qint64 step = std::max<qint64>(1, qint64(minutes) * 60 / qint64(products.size() + 1));
    for (int p : products) {
        clock.time = clock.time.addSecs(step);
        expect(session.chooseProduct(zeroPadded(p, 3), digits[size_t(p)]), "product");
        expect(session.recordQuantity(QString::number(random.between(1, 3))), "quantity");
    }
    // Most tables give a name for the bill, as the screen asks once.
    if (random.below(4) != 0) {
        session.setResponsible(utf8(FirstNames[random.below(Waiters)]) + QStringLiteral(" E FAMÍLIA"));
        session.store();
    }
    // Put back so that the next table too counts its opening from the present and not from this
    // one's last line.
    clock.time = now;
}

} // namespace

QDate firstDay(QDate today, int years)
{
    // Today counts as one of the days, hence the minus 1: 365 days begin 364 days ago.
    return today.addDays(-(daysOf(years) - 1));
}

void copyProgramFolder(const QString& fromFolder, const QString& toFolder)
{
    // SQLite may keep committed changes in the -wal file, so the database is copied together with
    // the files beside it.
    const QStringList names = {QString::fromLatin1(Config::FileName), QStringLiteral("Dados.mdb"),
                               QStringLiteral("Dados.mdb-wal"), QStringLiteral("Dados.mdb-shm")};
    for (const QString& name : names) {
        const QString from = QDir(fromFolder).filePath(name);
        const QString to = QDir(toFolder).filePath(name);
        // Removed even when the source has no such file: an old -wal must not stay beside a new
        // database, and QFile::copy() does not overwrite.
        QFile::remove(to);
        if (QFileInfo::exists(from) && !QFile::copy(from, to))
            throw std::runtime_error(("cannot copy " + from + " to " + to).toStdString());
    }
}

void write(Database& db, FixedClock& clock, int years)
{
    const QDate today = clock.date;
    const QTime now = clock.time;
    Random random(Seed);
    // One transaction spans the whole fill: the many thousands of inserts share a commit, and an
    // exception on the way leaves none made.
    Transaction transaction(db);

    // The slots are read first and merely renamed, so whatever else their rows hold is written
    // back as it was.
    std::vector<GroupSlot> groups = GroupsStore(db).all();
    for (GroupSlot& g : groups)
        g.name = utf8(Groups[g.digit].name);
    GroupsStore(db).write(groups);

    std::vector<WaiterRow> waiters;
    for (int n = 1; n <= Waiters; ++n)
        waiters.push_back({n, utf8(FirstNames[n - 1]) + u' ' + utf8(LastNames[random.below(8)]), cpf(random),
                           QStringLiteral("(11) 5555-%1").arg(n + 100, 4, 10, QLatin1Char('0'))});
    WaitersStore(db).write(waiters);

    std::array<Money, Products> prices{};
    std::array<int, Products> digits{};
    std::vector<ProductSlotRow> catalogue;
    for (int p = 0; p < Products; ++p) {
        const Group& g = Groups[p / 100];
        // Code 347 is group 3, base 4 and variant 7: "PROSECCO SAFRA 2022".
        const QString name = utf8(g.bases[size_t(p % 100 / 10)]) + u' ' + utf8(g.variants[size_t(p % 10)]);
        if (name.size() > 35)
            throw std::runtime_error("product name longer than its field: " + name.toStdString());
        // Prices to the half real.
        prices[size_t(p)] =
            Money::fromCents(random.between(int(g.lowCents / 50), int(g.highCents / 50)) * 50);
        digits[size_t(p)] = p / 100;
        catalogue.push_back({zeroPadded(p, 3), name, prices[size_t(p)], 0, 0});
    }

    const int servicePercent = app().ServicePercent;
    // Worked out before the catalogue is stored, because the opening stock depends on what the
    // days sell. Nothing is written yet.
    const std::vector<Day> year = closedYear(random, prices, today, now, servicePercent, years);
    std::array<int, Products> yearSold{};
    for (const Day& day : year)
        for (const auto& [p, sale] : day.sales)
            yearSold[size_t(p)] += sale.quantity;
    // Enough stock that the year and the open tables leave some over.
    for (int p = 0; p < Products; ++p)
        catalogue[size_t(p)].stock = double(yearSold[size_t(p)] + 1600 + random.below(400));
    ProductsStore(db).writeSlots(catalogue);

    CashStore cash(db);
    PaymentsStore paid(db);
    ProductsStore products(db);
    qint64 orders = 0;
    for (const Day& day : year) {
        for (size_t i = 0; i < day.closed.size(); ++i) {
            const CashRecord& r = day.closed[i];
            cash.add(r);
            // The order number ties the payments to their cash record.
            paid.add(r.orderNumber, day.paid[i], r.closedOn, r.closedAt);
        }
        orders += qint64(day.closed.size());
        for (const auto& [p, sale] : day.sales)
            if (!products.sell(zeroPadded(p, 3), sale.quantity, day.date, sale.first))
                throw std::runtime_error("product slot missing");
    }
    db.execute(Sql(QStringLiteral("UPDATE T_Parametros SET IdMaxPedido = ?, NomeFantasia = ?, Endereco1 = ?, "
                                  "Endereco2 = ?, Frase1 = ?, Frase2 = ?;"),
                   {double(orders), QStringLiteral("CANTINA DO PORTO"),
                    QStringLiteral("RUA DAS FLORES, 120 - CENTRO"),
                    QStringLiteral("SÃO PAULO - SP - (11) 5555-0100"),
                    QStringLiteral("OBRIGADO PELA PREFERÊNCIA"), QStringLiteral("VOLTE SEMPRE!")}));
    // The settings in memory follow the row just written.
    app().Settings.businessName = QStringLiteral("CANTINA DO PORTO");

    // The tables open now: the two large orders, then 28 of about six lines.
    std::vector<int> tables;
    // The two large tables are left out here and put in front after the shuffle, so none is served
    // twice and the total comes to OpenTables.
    for (int t = 1; t <= Tables; ++t)
        if (t != FiftyLineTable && t != FiveHundredLineTable)
            tables.push_back(t);
    std::shuffle(tables.begin(), tables.end(), std::mt19937(Seed + 1));
    tables.resize(OpenTables - 2);
    tables.insert(tables.begin(), {FiveHundredLineTable, FiftyLineTable});
    for (int table : tables) {
        const int lines = table == FiveHundredLineTable ? 500
                          : table == FiftyLineTable     ? 50
                                                        : random.between(3, 9);
        std::vector<int> order;
        // Products are distinct within an order, so the number of lines must stay below Products;
        // 500 of 1000 still finds new ones quickly.
        while (int(order.size()) < lines) {
            const int p = random.below(Products);
            if (std::find(order.begin(), order.end(), p) == order.end())
                order.push_back(p);
        }
        serve(db, clock, random, table, order, digits);
    }
    transaction.commit();
}

namespace {

QString cacheFolder(const QString& cacheRoot, int years)
{
    // Version, seed and years are part of the name, so changing one starts a new cache. Altering
    // what write() produces calls for a new Version, or the old folder goes on being used.
    return QDir(cacheRoot).filePath(
        QStringLiteral("year-of-business-v%1-seed%2-%3y").arg(Version).arg(Seed).arg(years));
}

} // namespace

double prepare(const QString& cacheRoot, int years)
{
    const QString cache = cacheFolder(cacheRoot, years);
    // The database file stands for a complete cache, which holds because the folder gets its final
    // name only once it is filled. The return value is the seconds spent building, 0 here.
    if (QFileInfo::exists(QDir(cache).filePath(QStringLiteral("Dados.mdb"))))
        return 0;
    // The cache is a file whichever engine the run measures.
    const QByteArray server = qgetenv("TAVOLARIA_TEST_SERVER");
    // Unset before the environment starts and put back after the block has destroyed it.
    qunsetenv("TAVOLARIA_TEST_SERVER");
    QElapsedTimer timer;
    timer.start();
    {
        TestEnvironment env;
        env.start();
        write(app().Database, env.clock, years);
        // Closed before the copy, so that no connection is still writing to the files.
        app().Database.close();
        // Staged beside and renamed into place, so a run stopped half-way leaves no cache.
        QDir().mkpath(cacheRoot);
        // Made under cacheRoot because a rename needs both names on one file system.
        QTemporaryDir staging(QDir(cacheRoot).filePath(QStringLiteral("year-staging-XXXXXX")));
        copyProgramFolder(env.folder(), staging.path());
        // After the rename there is no staging folder left to remove. If it fails, automatic
        // removal stays on and clears the copy away.
        if (QDir().rename(staging.path(), cache))
            staging.setAutoRemove(false);
    }
    if (!server.isEmpty())
        qputenv("TAVOLARIA_TEST_SERVER", server);
    return double(timer.elapsed()) / 1000.0;
}

void install(TestEnvironment& env, const QString& cacheRoot, int years)
{
    const QString cache = cacheFolder(cacheRoot, years);
    // The data are about to be replaced underneath it, and the database is left closed for the
    // caller to open.
    app().Database.close();
    if (!env.onServer()) {
        copyProgramFolder(cache, env.folder());
        // The copied folder brings its own configuration, so the one in memory is read anew.
        app().config = Config::load(env.folder());
        return;
    }
    const Config cached = Config::load(cache);
    Database from;
    from.open(cached.databasePath(), cached.databasePassword);
    Database to;
    env.openOther(to);
    // Empties the test server's database of all it holds, so that the copy from the cached file
    // meets no tables or rows of an earlier run.
    to.execute(Sql("DROP SCHEMA public CASCADE;"));
    to.execute(Sql("CREATE SCHEMA public;"));
    CopyData::copy(from, to);
}

} // namespace YearOfBusiness
