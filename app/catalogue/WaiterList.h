#pragma once

#include "Reply.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

class Database;

// The 25 waiter slots as the waiter screen works on them, without widgets:
// name, CPF and telephone of each, the open tables each serves and the
// commission of a period. Row 0 is the house and cannot be changed. A
// name or telephone erased by hand comes back; a waiter goes only through
// deleteWaiter(). A CPF is punctuated as it is typed, checked once whole,
// and does not stay in its box when wrong or taken. Nothing is written
// before save(). Database failures arrive as DbError.
class WaiterList
{
public:
    static constexpr int Rows = 25;
    enum Field : int
    {
        Name,
        Cpf,
        Phone
    };

    struct Row
    {
        QString code; // "00"-"24"
        QString name;
        QString cpf;
        QString phone;
        QString commission;
        QString tables;
    };

    explicit WaiterList(Database& db) : m_db(db) {}

    // Reads the rows and the open tables; the period is today to today.
    void load(QDate today);

    const Row& row(int r) const { return m_rows[size_t(r)]; }
    // The house row takes no typing.
    static bool locked(int r) { return r == 0; }
    int currentRow() const { return m_currentRow; }
    bool cpfValid() const { return m_cpfValid; }
    QDate from() const { return m_from; }
    QDate to() const { return m_to; }

    // The commission period (both days included); the column is read again.
    void setPeriod(QDate from, QDate to);
    // Each named waiter's service charge in the period; the house is left out.
    void showCommissions();

    // Every key typed: erasing ones leave a CPF's punctuation alone.
    void keyTyped(bool erasing) { m_erasing = erasing; }
    // A name or telephone as typed, before its rules run on leaving.
    void type(int r, Field field, const QString& text);
    // A CPF box changed: the punctuation is added (row(r).cpf shows it),
    // and once 14 characters long it is checked and searched for in the
    // other rows.
    Reply typeCpf(int r, const QString& text);
    void enter(int r, Field field);
    Reply leave(int r, Field field);
    // The box that has the focus counts as left (closing the screen).
    Reply settle();

    // The house and a waiter serving open tables are refused; otherwise asks.
    Reply deleteWaiter();
    Reply answer(bool yes);

    // Writes every named row that changed; a CPF or telephone without a name is not written.
    void save();

private:
    struct Stored
    {
        QString name;
        QString cpf;
        QString phone;
    };

    QString& box(int r, Field field);

    Database& m_db;
    std::array<Row, Rows> m_rows{};
    std::array<Stored, Rows> m_loaded{};
    QDate m_from;
    QDate m_to;
    int m_currentRow = 0;
    QString m_focusValue;
    std::optional<Field> m_focused;
    bool m_erasing = false;
    bool m_cpfValid = false;
    bool m_loading = false;
    bool m_deleteAsked = false;
};
