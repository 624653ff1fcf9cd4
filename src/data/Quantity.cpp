/*
 * Converts between quantities held as doubles and their text and bound values: plainNumber writes
 * 15 significant digits without an exponent, parseNumber reads C-locale text, and round6 runs
 * before every whole-number cut and binding.
 */
#include "data/Quantity.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace mes::qty {

QString plainNumber(double value) {
  if (value == 0) value = 0;  // no "-0"
  const QString shortest = QString::number(value, 'g', 15);
  if (!shortest.contains(QLatin1Char('e'))) return shortest;
  // Very small or very large: the same 15 digits written out in full, as number text never
  // carries an exponent.
  const double rounded = shortest.toDouble();
  // For 1e-7, the 'g' text is "1e-07", so the magnitude is -7 and 21 decimals are written;
  // chopping the trailing zeros leaves "0.0000001".
  const int magnitude = int(std::floor(std::log10(std::fabs(rounded))));
  QString full = QString::number(rounded, 'f', std::max(0, 14 - magnitude));
  if (full.contains(QLatin1Char('.'))) {
    while (full.endsWith(QLatin1Char('0'))) full.chop(1);
    if (full.endsWith(QLatin1Char('.'))) full.chop(1);
  }
  return full;
}

std::optional<double> parseNumber(const QString& text) {
  bool ok = false;
  const double d = QLocale(QLocale::C).toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

double round6(double quantity) { return std::round(quantity * 1e6) / 1e6; }

// Rounding first keeps 28.999999999999996 from being cut to 28; floor cuts negatives downward, so
// -2.5 becomes -3.
qint64 wholeQuantity(double quantity) { return qint64(std::floor(round6(quantity))); }

std::optional<qint64> labelWhole(const QString& text) {
  const std::optional<double> v = parseNumber(text);
  if (!v || std::fabs(*v) > kLargestWhole) return std::nullopt;
  return qint64(std::nearbyint(*v));  // the default rounding mode: halves to even
}

QVariant priceValue(double value) {
  const double v = plainNumber(value).toDouble();
  // Reading plainNumber's text back drops digits past the 15th before the whole-number test.
  if (v == std::floor(v) && std::fabs(v) < 1e15) return QVariant(qint64(v));
  return QVariant(v);
}

bool plausibleKeyed(double quantity) {
  return std::isfinite(quantity) && std::fabs(quantity) <= kLargestKeyed;
}

QVariant quantityValue(double quantity) {
  const double r = round6(quantity);
  if (r == std::floor(r) && std::fabs(r) < kLargestWhole) return QVariant(qlonglong(r));
  return QVariant(r);
}

}  // namespace mes::qty
