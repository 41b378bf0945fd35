#pragma once

#include "Money.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Pix keys and the static BR Code a bill carries (the EMV merchant-presented
// QR code payload).
namespace Pix {

enum class KeyKind
{
    Cpf,
    Cnpj,
    Phone,
    Email,
    Random
};

// A key as typed, in the form the payload carries: a CPF or CNPJ as its
// digits, a phone as +55 and its digits, an e-mail and a random key in
// small letters. Empty when it is none of them (a check digit wrong, a
// phone without +55 ...).
struct Key
{
    KeyKind kind;
    QString text;
};
std::optional<Key> parseKey(const QString& typed);
// The refusal when a key is typed that is no key; the empty text when it is one.
QString keyRefusal(const QString& typed);

bool checkCnpj(const QString& digits);

inline constexpr int NameLength = 25;
inline constexpr int CityLength = 15;
inline constexpr int ReferenceLength = 25;

// Name and city as the payload may carry them: no accents, printable
// ASCII, cut to their limits.
QString payloadText(const QString& text, int limit);

struct Charge
{
    QString key; // as parseKey() gives it
    QString name;
    QString city;
    Money amount;      // zero: the payer types it
    QString reference; // letters and digits; empty gives "***"
};
QString payload(const Charge& charge);

// The code a bill of this total carries for the business's receiver; empty
// when its key is unset or no key.
QString forBill(const QString& key, const QString& name, const QString& city, Money total,
                const QString& orderNumber);

// CRC-16/CCITT-FALSE (polynomial 1021, start FFFF), four capital hex digits.
QString crc16(const QByteArray& data);

} // namespace Pix
