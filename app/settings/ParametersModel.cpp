#include "ParametersModel.h"

#include "AppState.h"
#include "Audit.h"
#include "Format.h"
#include "ParametersStore.h"
#include "Platform.h"
#include "Transaction.h"

namespace ParametersModel {

int wholeNumber(const QString& text)
{
    // The boxes take digits only and at most two of them.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}

QString bounded(const QString& text, int max)
{
    return QString::number(qMin(wholeNumber(text), max));
}

QString zeroWhenEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

std::optional<Money> cover(const QString& text)
{
    // A full stop is the decimal comma, as in the deduction box: "2.5" is 2,50.
    const std::optional<Money> amount = Format::parseMoneyCommaOrPoint(zeroWhenEmpty(text));
    if (!amount || *amount < Money() || *amount > MaxCover)
        return std::nullopt;
    return amount;
}

QString coverText(Money amount)
{
    QString text = Format::pattern(amount, "##0.0000");
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

Notice coverRefusal()
{
    return {Notice::Kind::Information,
            QStringLiteral("O Cover Artístico deve ser um valor de 0 a 255,99 (por exemplo 2,50).")};
}

ParameterBoxes LoadParameters(Database& db, AppValues& state)
{
    ParameterBoxes b;
    const std::optional<StoredParameters> stored = ParametersStore(db).read();
    if (!stored)
        return b;
    const Parameters& p = stored->settings;
    b.businessName = p.businessName;
    b.address1 = p.address1;
    b.address2 = p.address2;
    b.phrase1 = p.phrase1;
    b.phrase2 = p.phrase2;
    b.leftMargin = QString::number(p.leftMargin);
    b.blankLines = QString::number(p.blankLines);
    b.servicePercent = QString::number(stored->servicePercent);
    b.cover = coverText(stored->cover);
    b.mesaStatus = stored->mesaStatus == 0 ? 0 : 1;
    state.CoverAmount = stored->cover;
    return b;
}

// What a save changed, field by field, for the audit trail; empty when nothing.
namespace {

QString changes(const StoredParameters& a, const StoredParameters& b)
{
    QStringList out;
    auto compare = [&](const char* label, const QString& x, const QString& y) {
        if (x != y)
            out << QString::fromUtf8(label) + QStringLiteral(": ") + x + QStringLiteral(" → ") + y;
    };
    const Parameters& p = a.settings;
    const Parameters& q = b.settings;
    compare("nome", p.businessName, q.businessName);
    compare("endereço 1", p.address1, q.address1);
    compare("endereço 2", p.address2, q.address2);
    compare("frase 1", p.phrase1, q.phrase1);
    compare("frase 2", p.phrase2, q.phrase2);
    compare("margem", QString::number(p.leftMargin), QString::number(q.leftMargin));
    compare("linhas", QString::number(p.blankLines), QString::number(q.blankLines));
    compare("serviço", QString::number(a.servicePercent), QString::number(b.servicePercent));
    compare("couvert", Format::money(a.cover), Format::money(b.cover));
    compare("mapa", QString::number(a.mesaStatus), QString::number(b.mesaStatus));
    return out.join(QStringLiteral("; "));
}

} // namespace

void SaveParameters(Database& db, AppState& state, const ParameterBoxes& b)
{
    StoredParameters row;
    Parameters& p = row.settings;
    p.businessName = b.businessName;
    p.address1 = b.address1;
    p.address2 = b.address2;
    p.phrase1 = b.phrase1;
    p.phrase2 = b.phrase2;
    // A box closed without being left is read as if it had been.
    p.leftMargin = qMin(wholeNumber(b.leftMargin), MaxMargin);
    p.blankLines = qMin(wholeNumber(b.blankLines), MaxBlankLines);
    row.servicePercent = wholeNumber(b.servicePercent);
    row.cover = cover(b.cover).value_or(Money());
    row.mesaStatus = b.mesaStatus == 0 ? 0 : 1;

    Transaction transaction(db);
    const std::optional<StoredParameters> before = ParametersStore(db).read();
    ParametersStore(db).write(row);
    if (const QString changed = changes(before.value_or(StoredParameters()), row); !changed.isEmpty())
        Audit(db, Platform::clock(), state)
            .record({AuditAction::Parameters,
                     {},
                     {},
                     {},
                     0,
                     before ? before->cover : Money(),
                     row.cover,
                     changed});
    transaction.commit();

    AppValues& s = state;
    // The supplier's two belong to their own form.
    p.supplier = s.Settings.supplier;
    p.supplierPhone = s.Settings.supplierPhone;
    s.Settings = p;
    if (s.Settings.businessName.isEmpty())
        s.Settings.businessName = UnnamedBusiness;
    s.ServicePercent = row.servicePercent;
    s.CoverAmount = row.cover;
}

} // namespace ParametersModel
