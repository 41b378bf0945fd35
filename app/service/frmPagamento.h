#pragma once

#include "Form.h"
#include "PaymentModel.h"

#include <array>
#include <functional>

class QLabel;
class QLineEdit;

// The payment step of closing a table, drawn from its PaymentModel: keys
// only. Once the payments cover the total the window closes and hands them
// to the table screen, after one more Enter when there is change to give
// back; Esc leaves with nothing paid.
class frmPagamento : public Form
{
    Q_OBJECT
public:
    static constexpr int ListedPayments = 6;
    using Paid = std::function<void(const std::vector<Payment>&)>;

    frmPagamento(const QString& tableCode, Money total, Paid paid, QWidget* opener);

    const PaymentModel& model() const { return m_model; }

protected:
    bool handleKey(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets(const QString& tableCode);
    void draw();
    void accept();
    void split();
    void settle(const PaymentStep& step);
    // The payments go to the table screen as the window closes.
    void handOver();

    PaymentModel m_model;
    Paid m_paid;
    bool m_handedOver = false;

    QLabel* lblTotal = nullptr;
    QLabel* lblPago = nullptr;
    QLabel* lblFalta = nullptr;
    QLabel* lblParte = nullptr;
    QLabel* lblValor = nullptr;
    QLineEdit* txtValor = nullptr;
    QLabel* lblTroco = nullptr;
    std::array<QLabel*, PaymentTypes::Count> lblTipo{};
    std::array<QLabel*, ListedPayments> lblPagamento{};
};
