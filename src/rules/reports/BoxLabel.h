#pragma once
// The box label of a production run: the ZPL text the serial label printer takes, composed as a
// pure function, and the print that reads the product, checks the row and hands the bytes to
// the label port.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace mes {
class LabelPort;
}

namespace mes::reports {

enum class PackageSize { Small, Large };

// What the label shows, as it goes onto the label (before escaping).
struct BoxLabelFields {
  QString runNo;        // the run number, the Code 128 data: 14 digits
  QString pumbun;       // part number ("NULL" when the master holds none)
  QString shipPumbun;   // shipping part number (likewise)
  QString productName;  // likewise
  QString lot;          // the first 7 characters of the run's lot
  QString qtyPerBox;    // plain integer text, or empty
  QString count;        // number of labels as plain integer text; empty lets the printer print one
};

// The 32 items of the label. The large label joins them without a separator, the small one
// ends every item with a line feed. Values are escaped for ^FH\ and encoded as CP949, the
// printer's code page for text from this plant's terminals.
QByteArray composeBoxLabel(PackageSize size, const BoxLabelFields& fields);

// A value ready to stand in a ^FH\ field: backslash, caret, tilde and every control byte
// (0x00-0x1F, DEL) go as hex escapes so that no product name or lot can end the label or send
// the printer a command; then CP949 bytes (a character CP949 cannot hold goes as "?").
QByteArray zplFieldData(const QString& value);

// Code 128 subset C takes pairs of digits, and the barcode is laid out for 14 of them.
bool isLabelRunNo(const QString& runNo);

// The most labels one ^PQ takes.
constexpr qint64 kMostLabels = 99'999'999;

// A print count the printer takes: empty (the printer prints one) or 1 to kMostLabels, as
// plainInteger gives it.
bool isLabelCount(const QString& count);

// A count or quantity from the list as the printer reads it: digits without grouping.
// Empty (or a null value) stays empty; a number that is not a whole non-negative one gives
// nullopt. "1,000" and 1000.0 both give "1000".
std::optional<QString> plainInteger(const QVariant& value);

// One click on a label button of the production list's row.
struct BoxLabelRequest {
  PackageSize size = PackageSize::Large;
  QString runNo;        // 생산실적순번
  QString productCode;  // product_code
  QVariant qtyPerBox;   // 소포장수량 / 대포장수량, value or text
  QVariant count;       // 소출력수 / 대출력수, the cell's value (its text hides a fraction)
};

// Prints the label: refuses a count of 0, and a count with a fraction or past kMostLabels,
// reads the product and the run's lot (its first 7 characters go under "DELIVERY LOT NO"),
// composes the label and sends it through the port. Every refusal or failure is told to the
// worker (a failed read has been reported by the data access already). True when the printer
// took the whole label.
bool printBoxLabel(const BoxLabelRequest& request, LabelPort& port);

}  // namespace mes::reports
