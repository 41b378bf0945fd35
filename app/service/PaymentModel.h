#pragma once

#include "Money.h"
#include "Notice.h"
#include "PaymentsStore.h"

#include <QString>
#include <optional>
#include <vector>

// What one key of the payment step did.
struct PaymentStep
{
    std::optional<Notice> notice; // a refusal, the step unchanged
    bool accepted = false;        // a payment was taken
    bool complete = false;        // the payments cover the total: the table may close
};

// The payment step of a closing, without widgets: the total to pay, the
// payments taken so far by type, and the split into equal parts. Cash may
// pass what is left (the change); any other type may not.
class PaymentModel
{
public:
    static constexpr int MaxParts = 20;

    explicit PaymentModel(Money total);

    Money total() const { return m_total; }
    const std::vector<Payment>& payments() const { return m_payments; }
    Money settled() const { return settledBy(m_payments); }
    Money remaining() const;
    bool complete() const { return remaining().isZero(); }
    // The change of the last payment, when it was cash handed over above what was left.
    Money change() const;

    PaymentType type() const { return m_type; }
    void choose(PaymentType type) { m_type = type; }

    // The amount the box offers: the part being paid of a split, else the rest.
    Money proposed() const;
    // Parts of the split, 0 without one; the part now offered, counted from 1.
    int parts() const { return m_parts; }
    int part() const;

    // The amount box was accepted with this text; empty takes what is offered.
    PaymentStep pay(const QString& typed);
    // Divides what is left into this many equal parts, the last taking the
    // cents that remain.
    PaymentStep split(const QString& typed);
    Notice splitPrompt() const;
    // Drops the last payment taken; false when there is none.
    bool undo();

private:
    Money partAmount() const;

    Money m_total;
    std::vector<Payment> m_payments;
    PaymentType m_type = PaymentType::Cash;
    int m_parts = 0;
    // The payments taken before the split, and what it divided.
    size_t m_splitFrom = 0;
    Money m_splitAmount;
};
