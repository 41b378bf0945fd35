#include "PreparationWarning.h"

#include "printer/PreparationSender.h"

PreparationWarning::PreparationWarning(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblPreparo"));
    setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    setText(QStringLiteral("⚠ IMPRESSORA DE PREPARO SEM RESPOSTA"));
    hide();
    if (PreparationSender* sender = PreparationSender::current()) {
        connect(sender, &PreparationSender::failingChanged, this, &PreparationWarning::show);
        show(sender->failing());
    }
}

void PreparationWarning::show(const QStringList& failing)
{
    setToolTip(failing.join(QLatin1Char('\n')) + QStringLiteral("\nOs pedidos aguardam na fila."));
    setVisible(!failing.isEmpty());
}
