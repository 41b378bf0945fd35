#include "RecoverySheetModel.h"

#include "RecoverySheet.h"
#include "printer/Printers.h"

#include <memory>

std::optional<Notice> RecoverySheetModel::make()
{
    try {
        m_text = RecoverySheet::text(RecoverySheet::renew(m_config), m_config);
    } catch (const ConfigError& e) {
        m_text.clear();
        return Notice{Notice::Kind::Warning, e.message()};
    }
    return std::nullopt;
}

Notice RecoverySheetModel::print() const
{
    const auto failed = [](const QString& why) {
        return Notice{
            Notice::Kind::Warning,
            Printers::explained(QStringLiteral("A folha de recuperação não pôde ser impressa."), why)};
    };
    if (m_text.isEmpty())
        return failed({});
    QString why;
    std::unique_ptr<Printer> printer = Printers::open(QStringLiteral("Recuperacao"), &why);
    if (!printer)
        return failed(why);
    printer->setFontName(QStringLiteral("Courier new"));
    printer->setFontSize(11);
    for (const QString& line : m_text.split(QLatin1Char('\n')))
        printer->print({line});
    if (!printer->endDocument()) {
        why = printer->errorString();
        printer->killDocument();
        return failed(why);
    }
    return {Notice::Kind::Information, printedText()};
}
