#pragma once

#include "Config.h"
#include "Notice.h"

#include <optional>

// The owner's recovery sheet on the screen and on paper. Each sheet has a
// new code, shown while it is on the screen and kept nowhere: the copies
// made from then on open with it.
class RecoverySheetModel
{
public:
    explicit RecoverySheetModel(Config& config) : m_config(config) {}

    // A new code, its wrapped key stored in the configuration. A notice when
    // it could not be made; the sheet is then empty.
    std::optional<Notice> make();
    // What the sheet says; empty before make().
    QString text() const { return m_text; }
    // The sheet on the report printer, or as a PDF in the PDF folder.
    Notice print() const;

    // Below the sheet on the screen.
    static QString shownOnceText()
    {
        return QStringLiteral("Imprima esta folha (F1) ou copie o código agora: ele não será mostrado de "
                              "novo. Faça uma cópia de segurança em seguida.");
    }
    static QString printedText() { return QStringLiteral("Folha de recuperação impressa."); }

private:
    Config& m_config;
    QString m_text;
};
