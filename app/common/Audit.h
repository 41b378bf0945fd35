#pragma once

#include "AuditStore.h"

#include <QString>
#include <QStringList>

class Clock;
class Database;
class UserContext;

// What the audit trail names each action it records.
namespace AuditAction {
inline const QString TakenBack = QStringLiteral("Estorno");
inline const QString LineRemoved = QStringLiteral("Item excluído");
inline const QString TypedPrice = QStringLiteral("Preço digitado");
inline const QString Discount = QStringLiteral("Desconto");
inline const QString Deduction = QStringLiteral("Abatimento");
inline const QString Responsible = QStringLiteral("Responsável");
inline const QString Closing = QStringLiteral("Encerramento");
inline const QString Transfer = QStringLiteral("Transferência");
inline const QString Merge = QStringLiteral("Junção de mesas");
inline const QString BillPrinted = QStringLiteral("Nota impressa");
inline const QString BillReprinted = QStringLiteral("Nota reimpressa");
inline const QString CashDeleted = QStringLiteral("Caixa excluído");
inline const QString SalesDeleted = QStringLiteral("Vendas excluídas");
inline const QString WriteOff = QStringLiteral("Baixa de comissão");
inline const QString Stock = QStringLiteral("Estoque alterado");
inline const QString Price = QStringLiteral("Preço alterado");
inline const QString UserCreated = QStringLiteral("Usuário criado");
inline const QString UserDeleted = QStringLiteral("Usuário excluído");
inline const QString Rights = QStringLiteral("Direitos alterados");
inline const QString Password = QStringLiteral("Senha alterada");
inline const QString LoginRefused = QStringLiteral("Login recusado");
inline const QString Lockout = QStringLiteral("Login bloqueado");
inline const QString Parameters = QStringLiteral("Parâmetros alterados");
inline const QString Backup = QStringLiteral("Cópia de segurança");
inline const QString Restore = QStringLiteral("Restauração");

// Every action, in the order the screen offers them.
const QStringList& all();
// The actions whose amounts went down by what was taken back.
bool takesBack(const QString& action);
// The actions whose amounts went up by what was given off the bill.
bool discounts(const QString& action);
} // namespace AuditAction

// Writes audit rows for the user at the keyboard, stamped by the clock
// and this terminal's host name. Inside the caller's transaction, so the
// action and its row land together.
class Audit
{
public:
    Audit(Database& db, const Clock& clock, const UserContext& user);

    AuditRow record(const AuditEvent& event) const;
    // This terminal, as rows name it.
    static QString terminal();

private:
    Database& m_db;
    const Clock& m_clock;
    const UserContext& m_user;
};
