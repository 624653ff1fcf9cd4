/*
 * Turns one box-label click into ZPL bytes for the serial label printer. printBoxLabel checks the
 * count and quantity through plainInteger and isLabelCount and the run number through
 * isLabelRunNo, then reads the product's names and the run's lot. It fills BoxLabelFields, and
 * composeBoxLabel assembles the label from those fields. Every text field passes through field,
 * zplFieldData and toCp949, so escaping happens before encoding. The finished bytes go to
 * LabelPort::send while the busy pointer shows.
 */
#include "BoxLabel.h"

#include <QStringList>
#include <cmath>
#include <iconv.h>

#include "data/AppContext.h"
#include "data/BusyPointer.h"
#include "data/Prompts.h"
#include "data/LabelPort.h"
#include "data/ModDB.h"
#include "data/Quantity.h"
#include "rules/reports/ReportTexts.h"

namespace mes::reports {

using namespace text;

namespace {

// Longest shipping part number or product name that still takes the large font.
constexpr int kLargeFontChars = 9;

// When iconv cannot open a UTF-8 to CP949 converter, the text goes out as Latin-1 instead. ASCII
// code points are copied as single bytes. Every other character is converted from its own UTF-8
// bytes; a failed conversion, or input left over, appends one '?'.
QByteArray toCp949(const QString& text) {
  QByteArray out;
  iconv_t cd = iconv_open("CP949", "UTF-8");
  if (cd == iconv_t(-1)) return text.toLatin1();
  // One character at a time, so that a character CP949 lacks costs only itself.
  const QList<uint> ucs = text.toUcs4();
  for (uint c : ucs) {
    if (c < 0x80) {
      out.append(char(c));
      continue;
    }
    QByteArray in = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1).toUtf8();
    char buf[8];
    char* inp = in.data();
    size_t inLeft = size_t(in.size());
    char* outp = buf;
    size_t outLeft = sizeof buf;
    // Resets the converter's shift state before each character, so a failed character leaves no
    // state behind for the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0)
      out.append('?');
    else
      out.append(buf, int(sizeof buf - outLeft));
  }
  iconv_close(cd);
  return out;
}

// Counts code points rather than UTF-16 units, so a character outside the BMP counts once against
// kLargeFontChars.
qsizetype characters(const QString& s) { return s.toUcs4().size(); }

// The head ends in ^FD, the escaped CP949 value follows it, and ^FS closes the field.
QByteArray field(const char* head, const QString& value) {
  return QByteArray(head) + zplFieldData(value) + QByteArrayLiteral("^FS");
}

}  // namespace

QByteArray zplFieldData(const QString& value) {
  QString escaped;
  escaped.reserve(value.size());
  for (QChar c : value) {
    // The command characters, and every control byte: a line end or an ESC from the master
    // data would otherwise reach the printer's parser raw.
    const char16_t u = c.unicode();
    // For example, "A^B" becomes "A\5EB" and a line feed becomes "\0A". Every escaped value is
    // below 0x80, so rightJustified always yields exactly two hex digits. Characters from 0x80 up
    // pass through to toCp949 unchanged.
    if (u == u'\\' || u == u'^' || u == u'~' || u < 0x20 || u == 0x7F) {
      escaped += QLatin1Char('\\');
      escaped += QString::number(uint(u), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    } else {
      escaped += c;
    }
  }
  return toCp949(escaped);
}

bool isLabelRunNo(const QString& runNo) {
  // Exactly 14 ASCII digits: "12345678901234" passes, while a 13-digit run or one containing a
  // letter fails.
  if (runNo.size() != 14) return false;
  for (QChar c : runNo)
    if (c < u'0' || c > u'9') return false;
  return true;
}

std::optional<QString> plainInteger(const QVariant& value) {
  // A null value and blank text both give empty text, which isLabelCount accepts and which the
  // printer treats as one label.
  if (value.isNull()) return QString();
  // A number cell's text carries thousands separators; its value is a number.
  QString text = value.toString().trimmed();
  if (text.isEmpty()) return QString();
  text.remove(u',');
  const std::optional<double> number = qty::parseNumber(text);
  // For example, "1,000" loses its comma, parses as 1000 and gives "1000". "2.5", "-3" and
  // anything above qty::kLargestWhole give nullopt.
  if (!number || *number < 0 || *number > qty::kLargestWhole || *number != std::floor(*number))
    return std::nullopt;
  return QString::number(qint64(*number));
}

bool isLabelCount(const QString& count) {
  // The count text is digits only by this point. toLongLong of "0" is 0, so a zero count is
  // rejected here as well.
  return count.isEmpty() || (count.toLongLong() >= 1 && count.toLongLong() <= kMostLabels);
}

QByteArray composeBoxLabel(PackageSize size, const BoxLabelFields& f) {
  const bool large = size == PackageSize::Large;
  QList<QByteArray> items;
  items.reserve(32);
  items << QByteArrayLiteral("\x10" "CT~~CD,~CC^~CT~")
        << QByteArrayLiteral(
               "^XA~TA000~JSN^LT0^MNW^MTT^PON^PMN^LH0,0^JMA^PR2,2~SD15^JUS^LRN^CI0^XZ")
        << "^XA" << "^MMT" << "^PW799" << "^LL0759" << "^LS0"
        << "^FO22,30^GB765,715,8^FS"
        << "^FT44,99^A0N,73,72^FH\\^FDVRO CORP^FS"
        << "^FO25,112^GB755,0,3^FS"
        << "^FO25,467^GB755,0,3^FS"
        << "^FO25,522^GB755,0,3^FS"
        << "^FO25,678^GB550,0,3^FS"
        << "^FO25,181^GB755,0,3^FS"
        << "^FT55,367^A0N,34,33^FH\\^FDNO^FS"
        << "^FT35,723^A0N,34,33^FH\\^FDQTY / BOX^FS"
        << "^FT602,511^A0N,34,33^FH\\^FDJUDGMENT^FS"
        << "^FT165,511^A0N,34,33^FH\\^FDDELIVERY LOT NO^FS"
        << "^FT39,316^A0N,34,33^FH\\^FDPART^FS"
        << "^FT35,163^A0N,34,33^FH\\^FDCONTROL NUMBER^FS"
        << "^FO123,184^GB0,286,3^FS"
        << "^FO303,115^GB0,67,3^FS"
        << "^FO183,682^GB0,59,3^FS"
        << "^FO575,470^GB0,267,3^FS"
        << (large ? "^BY4,3,92^FT230,380^BCN,,N,N" : "^BY4,3,92^FT270,380^BCN,,N,N")
        // No ^FH here: the barcode data is the run number's digits, checked before.
        << QByteArray("^FD>;") + f.runNo.toLatin1() + QByteArrayLiteral("^FS")
        << field("^FT325,165^A0N,50,35^FH\\^FD", f.pumbun)
        << (characters(f.shipPumbun) <= kLargeFontChars
                ? field("^FT290,255^A0N,80,60^FH\\^FD", f.shipPumbun)
                : field("^FT230,255^A0N,70,50^FH\\^FD", f.shipPumbun))
        << (characters(f.productName) <= kLargeFontChars
                ? field("^FT385,450^A0N,80,45^FH\\^FD", f.productName)
                : field("^FT210,450^A0N,80,35^FH\\^FD", f.productName))
        << field("^FT95,630^A0N,90,50^FH\\^FD", f.lot)
        << field("^FT335,720^A0N,35,35^FH\\^FD", f.qtyPerBox)
        << QByteArray("^PQ") + f.count.toLatin1() + QByteArrayLiteral(",0,1,Y^XZ");

  QByteArray out;
  for (const QByteArray& item : items) {
    out += item;
    // Only the small label separates items; the large one sends them back to back.
    if (!large) out += '\n';
  }
  return out;
}

bool printBoxLabel(const BoxLabelRequest& r, LabelPort& port) {
  const bool large = r.size == PackageSize::Large;
  const auto count = plainInteger(r.count);
  // Zero is tested before isLabelCount so that it gets its own size-specific message instead of
  // kBadCount.
  if (count && *count == QLatin1String("0")) {
    prompter().messageBox(large ? kLargeCountZero : kSmallCountZero, kErrorTitle,
                          PromptIcon::Critical);
    return false;
  }
  const auto qtyPerBox = plainInteger(r.qtyPerBox);
  if (!count || !qtyPerBox || !isLabelCount(*count)) {
    prompter().messageBox(kBadCount, kErrorTitle, PromptIcon::Critical);
    return false;
  }
  if (!isLabelRunNo(r.runNo)) {
    prompter().messageBox(kBadRunNo + r.runNo, kErrorTitle, PromptIcon::Critical);
    return false;
  }

  // The lot comes from the run itself: the list shows no lot column.
  const QVariantList product = gfGetRow(
      SqlStatement(QStringLiteral("\nSELECT COALESCE(B_PM.product_name,''), "
                                  "COALESCE(B_PM.pumbun,''), COALESCE(B_PM.culha_pumbun,''),"
                                  "\n  (SELECT COALESCE(P_SM.lot_no,'') FROM P_SANGSAN_MASTER P_SM"
                                  " WHERE P_SM.Op_Seq_sub = ?)"
                                  "\nFROM B_PRODUCT_MASTER B_PM"
                                  "\nWHERE B_PM.product_code = ?"),
                   {r.runNo, r.productCode}),
      kListCaption);
  // An empty row means the read failed and has already been reported to the worker.
  if (product.isEmpty()) return false;  // the read's failure has been reported
  if (product.size() < 3) {
    prompter().messageBox(kProductMissing + r.productCode, kErrorTitle, PromptIcon::Critical);
    return false;
  }
  // A product field the master leaves empty prints as the literal text "NULL".
  auto orNull = [](const QVariant& v) {
    const QString s = v.toString();
    return s.isEmpty() ? QStringLiteral("NULL") : s;
  };

  BoxLabelFields f;
  f.runNo = r.runNo;
  f.productName = orNull(product.at(0));
  f.pumbun = orNull(product.at(1));
  f.shipPumbun = orNull(product.at(2));
  // value(3) gives empty text if the lot column is absent. Otherwise the lot keeps its first 7
  // characters: "ABCDEFGHIJ" prints as "ABCDEFG".
  f.lot = product.value(3).toString().left(7);
  f.qtyPerBox = *qtyPerBox;
  f.count = *count;

  // About a second on the line at 9600 baud for one label.
  pointer::busy();
  const LabelPort::Result sent = port.send(composeBoxLabel(r.size, f));
  // The pointer is restored before any message box opens, whatever send returned.
  pointer::normal();
  if (sent != LabelPort::Result::Sent) {
    // The port is closed again by now, whatever failed.
    prompter().messageBox(kCheckPrinter, kProgramTitle, PromptIcon::Information);
    return false;
  }
  return true;
}

}  // namespace mes::reports
