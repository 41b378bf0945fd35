#pragma once

#include "Money.h"
#include "Notice.h"

#include <QString>
#include <optional>

class Database;
struct AppValues;
class AppState;

// The parameters screen's boxes as texts, and its picture-set choice.
struct ParameterBoxes
{
    QString businessName, address1, address2, phrase1, phrase2;
    QString leftMargin, blankLines, servicePercent, cover;
    int mesaStatus = 0; // 0 the map's first picture set, 1 the second
};

// The rules of the parameters screen, without its widgets.
namespace ParametersModel {

inline constexpr int MaxMargin = 5;
inline constexpr int MaxBlankLines = 20;
// Only the whole part is limited (it is printed before the "%"), as on the bill.
inline constexpr Money MaxCover = Money::fromCents(25599);

// The application title a cleared business name gives.
inline const QString UnnamedBusiness = QStringLiteral("MARELUNA");

// A box of digits read as a whole number: empty or no digits is 0.
int wholeNumber(const QString& text);
// What a margin or blank-lines box shows once left: its number, at most max.
QString bounded(const QString& text, int max);
// A percentage or cover box left empty shows "0".
QString zeroWhenEmpty(const QString& text);

// The cover box read as an amount (comma decimal) from 0 to 255,00;
// nullopt for anything else.
std::optional<Money> cover(const QString& text);
// The cover as its box shows it: 2,5; 15; 0.
QString coverText(Money amount);
// Said when the cover box is left with a value it cannot take.
Notice coverRefusal();

// The first row of T_Parametros as the boxes show it (empty boxes when there
// is no row); the state's cover takes the stored one.
ParameterBoxes LoadParameters(Database& db, AppValues& state);

// Writes the row from the boxes, each read as its box is when left, and
// copies it into the program's state. The cover must pass cover().
void SaveParameters(Database& db, AppState& state, const ParameterBoxes& boxes);

} // namespace ParametersModel
