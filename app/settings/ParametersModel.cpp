#include "ParametersModel.h"

#include "AppState.h"
#include "Format.h"
#include "ParametersStore.h"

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

void SaveParameters(Database& db, AppValues& state, const ParameterBoxes& b)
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

    ParametersStore(db).write(row);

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
