#include "AuditModel.h"

#include "Audit.h"
#include "Clock.h"
#include "DbError.h"
#include "Format.h"

#include <algorithm>

namespace {

const QString Title = QStringLiteral("Registro de Auditoria");

} // namespace

AuditModel::AuditModel(Database& db, const Clock& clock, const UserContext& user)
    : m_db(db), m_clock(clock), m_user(user)
{
}

std::optional<Notice> AuditModel::refusal(const UserContext& user)
{
    if (user.administrator())
        return std::nullopt;
    return Notice{Notice::Kind::Information,
                  QStringLiteral("Só o Administrador pode ver o Registro de Auditoria."), Title};
}

std::optional<Notice> AuditModel::open()
{
    m_filter = AuditFilter{};
    m_filter.from = m_filter.to = m_clock.today();
    m_fromHour.clear();
    m_toHour.clear();
    return refresh();
}

void AuditModel::setPeriod(QDate from, QDate to)
{
    m_filter.from = from;
    m_filter.to = to;
}

void AuditModel::setHours(const QString& from, const QString& to)
{
    m_fromHour = from.trimmed();
    m_toHour = to.trimmed();
}

void AuditModel::setUser(const QString& code)
{
    m_filter.user = code.trimmed();
}

void AuditModel::setTable(const QString& code)
{
    m_filter.table = code.trimmed();
}

void AuditModel::setAction(const QString& action)
{
    m_filter.action = action;
}

QStringList AuditModel::actions()
{
    return AuditAction::all();
}

std::optional<Notice> AuditModel::refresh()
{
    // Checked where it acts: the screen may have been reached without it.
    if (std::optional<Notice> refused = refusal(m_user))
        return refused;
    AuditFilter filter = m_filter;
    filter.fromHour.reset();
    filter.toHour.reset();
    if (m_fromHour != m_toHour) {
        const std::optional<QTime> a =
            Format::parseTime(m_fromHour.isEmpty() ? QStringLiteral("00:00") : m_fromHour);
        const std::optional<QTime> b =
            Format::parseTime(m_toHour.isEmpty() ? QStringLiteral("23:59:59") : m_toHour);
        if (!a || !b)
            return Notice{Notice::Kind::Information, QStringLiteral("Digite as horas como 00:00."), Title};
        filter.fromHour = a;
        // The minute typed is included whole.
        filter.toHour = b->second() == 0 && m_toHour.size() <= 5 ? b->addSecs(59) : *b;
    }
    std::vector<AuditRow> rows;
    std::vector<UserTotals> totals;
    try {
        AuditStore(m_db).rows(filter, [&](const AuditRow& r) {
            rows.push_back(r);
            auto t = std::find_if(totals.begin(), totals.end(), [&](const UserTotals& u) {
                return u.code == r.userCode && u.name == r.userName;
            });
            if (t == totals.end())
                t = totals.insert(totals.end(), UserTotals{r.userCode, r.userName, {}, {}});
            if (AuditAction::takesBack(r.action))
                t->takenBack += r.before - r.after;
            if (AuditAction::discounts(r.action))
                t->discounted += r.after - r.before;
        });
    } catch (const DbError& e) {
        return Notice{Notice::Kind::Information,
                      QStringLiteral("Ocorreram erros, confira os dados solicitados\r\n\r\n") + e.numbered(),
                      Title};
    }
    m_rows = std::move(rows);
    m_totals = std::move(totals);
    return std::nullopt;
}

QString AuditModel::heading(int column)
{
    static const QStringList headings = {
        QStringLiteral("Seq."),    QStringLiteral("Data e hora"), QStringLiteral("Usuário"),
        QStringLiteral("Ação"),    QStringLiteral("Mesa"),        QStringLiteral("Pedido"),
        QStringLiteral("Produto"), QStringLiteral("Qtde"),        QStringLiteral("Antes"),
        QStringLiteral("Depois"),  QStringLiteral("Texto"),       QStringLiteral("Terminal")};
    return headings.value(column);
}

QString AuditModel::text(int r, int column) const
{
    const AuditRow& a = row(r);
    switch (column) {
    case Sequence:
        return QString::number(a.sequence);
    case When:
        return Format::date(a.date) + QLatin1Char(' ') + Format::time(a.time);
    case User:
        return a.userCode + QLatin1Char(' ') + a.userName;
    case Action:
        return a.action;
    case Table:
        return a.table;
    case Order:
        return a.order;
    case Product:
        return a.product;
    case Quantity:
        return a.quantity == 0 ? QString() : QString::number(a.quantity);
    case Before:
        return a.before.isZero() && a.after.isZero() ? QString() : Format::money(a.before);
    case After:
        return a.before.isZero() && a.after.isZero() ? QString() : Format::money(a.after);
    case Text:
        return a.text;
    case Terminal:
        return a.terminal;
    default:
        return {};
    }
}

QString AuditModel::caption() const
{
    if (m_filter.from == m_filter.to)
        return Title + QStringLiteral(" de ") + Format::date(m_filter.from);
    return Title + QStringLiteral(" de ") + Format::date(m_filter.from) + QStringLiteral(" até ") +
           Format::date(m_filter.to);
}
