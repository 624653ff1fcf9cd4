#pragma once
// The quantity rules of the terminal, in one place:
//  - number text (labels, cells) is read the way the plant types it and written without an
//    exponent, to 15 significant digits;
//  - a quantity is rounded to 6 decimals before anything else is done with it, so that a
//    product like 100 x 0.29 (28.999999999999996 in binary) counts as 29;
//  - a label read as a whole number rounds halves to even;
//  - a save cuts a quantity down to a whole number;
//  - a bound quantity keeps 6 decimals, whole numbers go in as integers;
//  - a bound price (an inspection's prorated price and what is totalled with it) keeps the 15
//    significant digits its number text shows.
#include <QString>
#include <QVariant>
#include <optional>

namespace mes::qty {

// Number text without an exponent: 15 significant digits, written out in full.
QString plainNumber(double value);
// Reads a number as the plant's screens type it: blanks around it allowed, C locale; nullopt for
// anything that is not a finite number.
std::optional<double> parseNumber(const QString& text);

double round6(double quantity);
// A save's whole quantity: rounded to 6 decimals, then cut down.
qint64 wholeQuantity(double quantity);
// A label's whole number, halves to even; nullopt when the text is no number or too large for
// the quantity columns.
std::optional<qint64> labelWhole(const QString& text);
// A quantity as it is bound: whole numbers as integers, others rounded to 6 decimals.
QVariant quantityValue(double quantity);
// A price as it is bound: 15 significant digits, a whole number as an integer.
QVariant priceValue(double value);
// Whether a keyed quantity is one a plant could hold. The keypads take any number of digits;
// past this a figure is a slip of the finger, and far past it no longer converts to a whole
// number at all.
bool plausibleKeyed(double quantity);
constexpr double kLargestKeyed = 1e12;
// The largest magnitude a whole quantity may have and still fit the quantity columns exactly.
constexpr double kLargestWhole = 9.0e15;

}  // namespace mes::qty
