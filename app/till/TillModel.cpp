#include "TillModel.h"

#include "Audit.h"
#include "Clock.h"
#include "DbError.h"
#include "Fields.h"
#include "Format.h"
#include "Rights.h"
#include "Transaction.h"

#include <algorithm>

namespace {

const QString NothingToDelete = QStringLiteral("Não há registro(s) selecionado(s) para excluir.");
const QString CannotDelete = QStringLiteral("Impossível Excluir Registro(s)");

// The same closed order however often the list is read.
QString rowKey(const QString& order, const QString& table, const QString& closedOn, const QString& closedAt)
{
    return order + u'|' + table + u'|' + closedOn + u'|' + closedAt;
}

QString rowKey(const QueryRow& r)
{
    return rowKey(r.text(Fld::IdPedido), r.text(Fld::IdMesa), r.text(Fld::DataEncerramento),
                  r.text(Fld::HoraEncerramento));
}

QString rowKey(const TillCashRow& r)
{
    return rowKey(r.text(TillCashRow::Order), r.text(TillCashRow::Table), r.text(TillCashRow::ClosedOn),
                  r.text(TillCashRow::ClosedAt));
}

QTime hourOf(const QString& text)
{
    const std::optional<QTime> t = Format::parseTime(text);
    if (!t)
        throw DbError(DbError::BadValue, QStringLiteral("Hora inválida: ") + text);
    return *t;
}

} // namespace

// ---- TillModel -----------------------------------------------------------------

TillModel::TillModel(Database& db, const Clock& clock, const UserContext& user)
    : m_db(db), m_clock(clock), m_user(user)
{
}

Notice TillModel::failure(int number, const QString& description)
{
    return {Notice::Kind::Information,
            QStringLiteral("Ocorreram erros confira os dados digitados\r\n\r\n") + QString::number(number) +
                QStringLiteral(" - ") + description,
            QStringLiteral("Aviso")};
}

TillModel::Notices TillModel::open()
{
    const QDate today = m_clock.today();
    const QString now = Format::hourMinute(m_clock.now());
    m_mode = Mode::Cash;
    m_cash.from = m_cash.to = today;
    m_products.from = m_products.to = today;
    m_cash.startHour = m_cash.endHour = now;
    m_products.startHour = m_products.endHour = now;
    Notices notices = refreshCashMovement();
    for (const Notice& n : buildProductSales())
        notices.push_back(n);
    return notices;
}

void TillModel::close()
{
    TillStore(m_db).clearProductSales();
}

// ---- Cash movement -------------------------------------------------------

const std::vector<TillColumn>& TillModel::cashColumns()
{
    static const std::vector<TillColumn> columns = {
        {QStringLiteral("Pedido"), Fld::IdPedido},
        {QStringLiteral("Mesa"), Fld::IdMesa},
        {QStringLiteral("Garçom"), Fld::IdGarcom},
        {QStringLiteral("Usuário"), Fld::IdUsuario},
        {QStringLiteral("Consumo R$"), Fld::Consumo, TillColumn::Kind::Amount},
        {QStringLiteral("Garçom R$"), Fld::ValorGarcom, TillColumn::Kind::Amount},
        {QStringLiteral("Pg"), Fld::StatusGarcom},
        {QStringLiteral("Cover R$"), Fld::ValorCover, TillColumn::Kind::Amount},
        {QStringLiteral("Pg"), Fld::StatusCover},
        {QStringLiteral("Data Aber"), Fld::DataAbertura},
        {QStringLiteral("Hora Abert"), Fld::HoraAbertura},
        {QStringLiteral("Data Encer"), Fld::DataEncerramento},
        {QStringLiteral("Hora Encer"), Fld::HoraEncerramento},
    };
    return columns;
}

int TillModel::maxLength(Box box)
{
    switch (box) {
    case Box::Order:
        return 6;
    case Box::Table:
        return 3;
    case Box::Waiter:
    case Box::User:
        return 2;
    }
    return 0;
}

QString TillModel::normalised(Box box, const QString& text)
{
    const int width = maxLength(box);
    if (text.size() < width)
        return text;
    const int value = text.toInt();
    auto within = [&](int least, int most) { return Format::code(qBound(least, value, most), width); };
    switch (box) {
    case Box::Order:
        return value < 1 ? Format::code(1, width) : text;
    case Box::Table:
        return value < 1 || value > 200 ? within(1, 200) : text;
    case Box::Waiter:
        return value > 24 ? within(0, 24) : text;
    case Box::User:
        return value > 10 ? within(0, 10) : text;
    }
    return text;
}

TillModel::Notices TillModel::typeBox(Box box, const QString& text)
{
    const QString shown = normalised(box, text);
    switch (box) {
    case Box::Order:
        m_cash.order = shown;
        break;
    case Box::Table:
        m_cash.table = shown;
        break;
    case Box::Waiter:
        m_cash.waiter = shown;
        break;
    case Box::User:
        m_cash.user = shown;
        break;
    }
    return refreshCashMovement();
}

TillModel::Notices TillModel::typeHour(Hour hour, const QString& text)
{
    constexpr int Full = 5;
    QString* changed = nullptr;
    const QString* other = nullptr;
    switch (hour) {
    case Hour::CashStart:
        changed = &m_cash.startHour;
        other = &m_cash.endHour;
        break;
    case Hour::CashEnd:
        changed = &m_cash.endHour;
        other = &m_cash.startHour;
        break;
    case Hour::ProductStart:
        changed = &m_products.startHour;
        other = &m_products.endHour;
        break;
    case Hour::ProductEnd:
        changed = &m_products.endHour;
        other = &m_products.startHour;
        break;
    }
    *changed = text;
    if (text.size() != Full || other->isEmpty())
        return {};
    if (hour == Hour::CashStart || hour == Hour::CashEnd)
        return refreshCashMovement();
    return buildProductSales();
}

TillModel::Notices TillModel::setCashDate(int which, QDate date)
{
    (which == 0 ? m_cash.from : m_cash.to) = date;
    return refreshCashMovement();
}

TillModel::Notices TillModel::setStatus(WaiterStatus status)
{
    m_cash.status = status;
    return refreshCashMovement();
}

TillModel::Notices TillModel::dayView()
{
    m_cash.from = m_cash.to = m_clock.today();
    return refreshCashMovement();
}

TillModel::Notices TillModel::monthView()
{
    const QDate today = m_clock.today();
    m_cash.from = QDate(today.year(), today.month(), 1);
    m_cash.to = today;
    return refreshCashMovement();
}

std::optional<HourSpan> TillModel::hoursOf(const QString& start, const QString& end)
{
    if (start == end)
        return std::nullopt;
    return HourSpan{hourOf(start), hourOf(end)};
}

QString TillModel::periodCaption(const QString& same, const QString& from, QDate a, QDate b)
{
    if (a == b)
        return same + Format::date(a);
    return from + Format::date(a) + QStringLiteral(" até ") + Format::date(b);
}

TillModel::Notices TillModel::refreshCashMovement()
{
    m_cashCaption = periodCaption(QStringLiteral("Movimento do Caixa de "),
                                  QStringLiteral("Movimento do Caixa de "), m_cash.from, m_cash.to);
    try {
        CashFilter filter{m_cash.from,  m_cash.to,    hoursOf(m_cash.startHour, m_cash.endHour),
                          m_cash.order, m_cash.table, m_cash.waiter,
                          m_cash.user,  m_cash.status};
        m_cashWhere = TillStore::cashCondition(filter);
        m_listed = filter;
        TillStore store(m_db);
        const CashTotals totals = store.cashTotals(m_cashWhere);
        const PaymentSums paid = PaymentsStore(m_db).sums(m_cashWhere);
        // The list on screen stays until the new one is whole.
        std::vector<TillCashRow> rows;
        rows.reserve(size_t(qMax(0, totals.count)));
        store.cashRecords(filter, [&rows](const Statement& s) { rows.emplace_back(s); });
        m_cashRows = std::move(rows);
        m_totals = totals;
        m_paymentSums = paid;
    } catch (const DbError& e) {
        return {failure(e.number(), e.description())};
    }
    return {};
}

const TillCashRow& TillModel::cashRow(int row) const
{
    if (!m_cashRows || row < 0 || row >= int(m_cashRows->size()))
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("Não há registro atual"));
    return (*m_cashRows)[size_t(row)];
}

QString TillModel::cashText(int row, int column) const
{
    const TillColumn& c = cashColumns().at(size_t(column));
    const TillCashRow& r = cashRow(row);
    const TillCashRow::Column k = TillCashRow::column(c.field);
    if (c.kind == TillColumn::Kind::Amount)
        return Format::pattern(r.money(k), "Fixed");
    if (k == TillCashRow::OpenedOn || k == TillCashRow::ClosedOn)
        return Format::date(r.date(k));
    return r.text(k);
}

std::vector<TillModel::PaymentLine> TillModel::paymentLines() const
{
    std::vector<PaymentLine> lines;
    for (PaymentType type : PaymentTypes::All)
        lines.push_back({PaymentTypes::label(type), m_paymentSums.of(type)});
    lines.push_back({QStringLiteral("Troco"), m_paymentSums.change});
    lines.push_back({QStringLiteral("Dinheiro esperado no caixa"), m_paymentSums.expectedCash()});
    return lines;
}

QString TillModel::totalText(int i) const
{
    switch (i) {
    case 0:
        return Format::money(m_totals.consumption);
    case 1:
        return Format::money(m_totals.commission);
    case 2:
        return Format::money(m_totals.cover);
    default:
        return QString::number(m_totals.count);
    }
}

TillSelection TillModel::selection() const
{
    return {m_cash.from, m_cash.to, m_cash.waiter, m_totals.commission, m_totals.cover, m_totals.count};
}

void TillModel::reloadStatuses()
{
    if (!m_cashRows)
        return;
    // The marks are all that a write-off changes; rows that no longer meet
    // the paid filter stay listed until the next refresh.
    CashFilter any = m_listed;
    any.status = WaiterStatus::All;
    std::vector<TillCashRow>& rows = *m_cashRows;
    // The listed rows by the hash of what tells them apart, so that the
    // marks stream past them instead of being held.
    std::vector<std::pair<size_t, int>> byKey;
    byKey.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        byKey.emplace_back(qHash(rowKey(rows[i])), int(i));
    std::sort(byKey.begin(), byKey.end());
    // All marks are read before any is shown: a failed read changes nothing.
    // The few distinct marks are kept once each.
    struct Change
    {
        int row;
        int waiter;
        int cover;
    };
    std::vector<Change> changes;
    QStringList marks;
    auto mark = [&marks](const QString& text) {
        qsizetype i = marks.indexOf(text);
        if (i < 0) {
            i = marks.size();
            marks << text;
        }
        return int(i);
    };
    TillStore(m_db).cashMarks(TillStore::cashCondition(any), [&](const QueryRow& r) {
        const QString key = rowKey(r);
        const size_t hash = qHash(key);
        auto at = std::lower_bound(byKey.begin(), byKey.end(), std::pair<size_t, int>(hash, -1));
        for (; at != byKey.end() && at->first == hash; ++at)
            if (rowKey(rows[size_t(at->second)]) == key)
                changes.push_back(
                    {at->second, mark(r.text(Fld::StatusGarcom)), mark(r.text(Fld::StatusCover))});
    });
    for (const Change& c : changes)
        rows[size_t(c.row)].setMarks(marks[c.waiter], marks[c.cover]);
}

// ---- Product sales ---------------------------------------------------------

const std::vector<TillColumn>& TillModel::productColumns()
{
    static const std::vector<TillColumn> columns = {
        {QStringLiteral("Cód."), Fld::IdProduto},
        {QStringLiteral("Descrição do Produto"), Fld::Descricao},
        {QStringLiteral("Qtde."), Fld::Qtde, TillColumn::Kind::Units},
    };
    return columns;
}

TillModel::Notices TillModel::setProductDate(int which, QDate date)
{
    (which == 0 ? m_products.from : m_products.to) = date;
    return buildProductSales();
}

TillModel::Notices TillModel::setByGroup(bool byGroup)
{
    m_products.byGroup = byGroup;
    if (m_productRows)
        sortProductSales(*m_productRows, byGroup);
    return {};
}

void TillModel::sortProductSales(std::vector<ProductSale>& rows, bool byGroup)
{
    std::sort(rows.begin(), rows.end(), [byGroup](const ProductSale& a, const ProductSale& b) {
        if (byGroup && a.digit != b.digit)
            return a.digit < b.digit;
        if (a.units != b.units)
            return a.units > b.units;
        return a.code < b.code;
    });
}

TillModel::Notices TillModel::buildProductSales()
{
    m_productCaption =
        periodCaption(QStringLiteral("Vendas de Produtos "), QStringLiteral("Vendas de Produtos de "),
                      m_products.from, m_products.to);
    try {
        m_salesWhere = TillStore::salesCondition(m_products.from, m_products.to,
                                                 hoursOf(m_products.startHour, m_products.endHour));
        std::vector<ProductSale> rows =
            TillStore(m_db).productSales(m_products.from, m_products.to, m_salesWhere);
        sortProductSales(rows, m_products.byGroup);
        m_productCount = int(rows.size());
        m_productRows = std::move(rows);
    } catch (const DbError& e) {
        return {failure(e.number(), e.description())};
    }
    return {};
}

const ProductSale& TillModel::productRow(int row) const
{
    if (!m_productRows || row < 0 || row >= int(m_productRows->size()))
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("Não há registro atual"));
    return (*m_productRows)[size_t(row)];
}

QString TillModel::productText(int row, int column) const
{
    const ProductSale& r = productRow(row);
    const QString& field = productColumns().at(size_t(column)).field;
    if (field == Fld::IdProduto)
        return r.code;
    if (field == Fld::Descricao)
        return r.description;
    return Stored::text(QVariant(r.units));
}

// ---- Deleting ----------------------------------------------------------------

std::optional<Notice> TillModel::deleteRefusal() const
{
    if (m_user.administrator())
        return std::nullopt;
    return Notice{Notice::Kind::Information,
                  m_mode == Mode::Cash
                      ? QStringLiteral("Só o Administrador pode excluir registros do Controle do Caixa.")
                      : QStringLiteral("Só o Administrador pode excluir registros de Vendas de Produtos."),
                  CannotDelete};
}

Notice TillModel::askDelete() const
{
    const bool cash = m_mode == Mode::Cash;
    if (const std::optional<Notice> refused = deleteRefusal())
        return *refused;
    const int n = cash ? m_totals.count : m_productCount;
    if (n == 0)
        return {Notice::Kind::Information, NothingToDelete, CannotDelete};
    const auto ask = [](const QString& text, const QString& title) {
        return Notice{Notice::Kind::Question, text, title};
    };
    if (cash)
        return n == 1 ? ask(QStringLiteral("Deseja realmente excluir o Movimento do Caixa selecionado?"),
                            QStringLiteral("Excluir Movimento do Caixa"))
                      : ask(QStringLiteral("Deseja realmente excluir os %1 Movimentos do Caixa selecionados?")
                                .arg(n),
                            QStringLiteral("Excluir Movimentos do Caixa"));
    return n == 1 ? ask(QStringLiteral("Deseja realmente excluir a(s) Venda(s) do Produto selecionado?"),
                        QStringLiteral("Excluir Venda(s) de Produto"))
                  : ask(QStringLiteral("Deseja realmente excluir as Vendas dos Produtos selecionados?"),
                        QStringLiteral("Excluir Vendas de Produtos"));
}

TillModel::Notices TillModel::confirmDelete()
{
    // Checked again where it acts: the question may have been answered by
    // another user, or reached without it.
    if (const std::optional<Notice> refused = deleteRefusal())
        return {*refused};
    const bool cash = m_mode == Mode::Cash;
    auto rebuild = [&]() { return cash ? refreshCashMovement() : buildProductSales(); };
    // The condition must be the one of the filters on screen: a list that
    // could not be brought up to date is not deleted.
    Notices notices = rebuild();
    if (!notices.empty())
        return notices;
    try {
        TillStore store(m_db);
        Transaction transaction(m_db);
        const int deleted =
            cash ? store.deleteCashRecords(m_cashWhere) : store.deleteSalesRecords(m_salesWhere);
        const QString period = cash ? m_cashCaption : m_productCaption;
        Audit(m_db, m_clock, m_user)
            .record({cash ? AuditAction::CashDeleted : AuditAction::SalesDeleted,
                     {},
                     {},
                     {},
                     deleted,
                     cash ? m_totals.consumption : Money(),
                     Money(),
                     period});
        transaction.commit();
    } catch (const DbError&) {
        // Goes on to show the list as it now is.
    }
    return rebuild();
}
