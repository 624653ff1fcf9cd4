// The box label: its ZPL bytes against the printer's worked example, the font switch, the
// escapes that keep a value from commanding the printer, the counts as the printer reads them,
// and the whole label received on a pseudo-terminal with the port closed on every path.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTest>

#include "PtyPrinter.h"
#include "TestSupport.h"
#include "rules/reports/ReportTexts.h"
#include "data/LabelPort.h"
#include "data/Modini.h"
#include "rules/reports/BoxLabel.h"
#include "rules/reports/MoveTicket.h"

using namespace mes;
using namespace mes::reports;
using namespace mes::reports::text;
using mes::test::PtyPrinter;

namespace {

// Both goldens begin with these bytes, the large one as they stand and the small one with a line
// feed after each of its two items; prints() checks that every large label it receives starts with
// them.
const QByteArray kHead =
    "\x10" "CT~~CD,~CC^~CT~"
    "^XA~TA000~JSN^LT0^MNW^MTT^PON^PMN^LH0,0^JMA^PR2,2~SD15^JUS^LRN^CI0^XZ";

// The printer's worked example, large package: 32 items without separators.
const QByteArray kLargeGolden =
    kHead +
    "^XA^MMT^PW799^LL0759^LS0^FO22,30^GB765,715,8^FS^FT44,99^A0N,73,72^FH\\^FDVRO CORP^FS"
    "^FO25,112^GB755,0,3^FS^FO25,467^GB755,0,3^FS^FO25,522^GB755,0,3^FS^FO25,678^GB550,0,3^FS"
    "^FO25,181^GB755,0,3^FS^FT55,367^A0N,34,33^FH\\^FDNO^FS^FT35,723^A0N,34,33^FH\\^FDQTY / BOX^FS"
    "^FT602,511^A0N,34,33^FH\\^FDJUDGMENT^FS^FT165,511^A0N,34,33^FH\\^FDDELIVERY LOT NO^FS"
    "^FT39,316^A0N,34,33^FH\\^FDPART^FS^FT35,163^A0N,34,33^FH\\^FDCONTROL NUMBER^FS"
    "^FO123,184^GB0,286,3^FS^FO303,115^GB0,67,3^FS^FO183,682^GB0,59,3^FS^FO575,470^GB0,267,3^FS"
    "^BY4,3,92^FT230,380^BCN,,N,N^FD>;20240315001001^FS^FT325,165^A0N,50,35^FH\\^FD88610-2S000^FS"
    "^FT290,255^A0N,80,60^FH\\^FDVR12345^FS^FT210,450^A0N,80,35^FH\\^FDBRKT ASSY-FRT^FS"
    "^FT95,630^A0N,90,50^FH\\^FDL0315A1^FS^FT335,720^A0N,35,35^FH\\^FD100^FS^PQ3,0,1,Y^XZ";

// The same data as a small-package label: every item ends with a line feed.
const QByteArray kSmallGolden =
    "\x10" "CT~~CD,~CC^~CT~\n"
    "^XA~TA000~JSN^LT0^MNW^MTT^PON^PMN^LH0,0^JMA^PR2,2~SD15^JUS^LRN^CI0^XZ\n"
    "^XA\n^MMT\n^PW799\n^LL0759\n^LS0\n^FO22,30^GB765,715,8^FS\n"
    "^FT44,99^A0N,73,72^FH\\^FDVRO CORP^FS\n^FO25,112^GB755,0,3^FS\n^FO25,467^GB755,0,3^FS\n"
    "^FO25,522^GB755,0,3^FS\n^FO25,678^GB550,0,3^FS\n^FO25,181^GB755,0,3^FS\n"
    "^FT55,367^A0N,34,33^FH\\^FDNO^FS\n^FT35,723^A0N,34,33^FH\\^FDQTY / BOX^FS\n"
    "^FT602,511^A0N,34,33^FH\\^FDJUDGMENT^FS\n^FT165,511^A0N,34,33^FH\\^FDDELIVERY LOT NO^FS\n"
    "^FT39,316^A0N,34,33^FH\\^FDPART^FS\n^FT35,163^A0N,34,33^FH\\^FDCONTROL NUMBER^FS\n"
    "^FO123,184^GB0,286,3^FS\n^FO303,115^GB0,67,3^FS\n^FO183,682^GB0,59,3^FS\n"
    "^FO575,470^GB0,267,3^FS\n^BY4,3,92^FT270,380^BCN,,N,N\n^FD>;20240315001001^FS\n"
    "^FT325,165^A0N,50,35^FH\\^FD88610-2S000^FS\n^FT290,255^A0N,80,60^FH\\^FDVR12345^FS\n"
    "^FT210,450^A0N,80,35^FH\\^FDBRKT ASSY-FRT^FS\n^FT95,630^A0N,90,50^FH\\^FDL0315A1^FS\n"
    "^FT335,720^A0N,35,35^FH\\^FD100^FS\n^PQ3,0,1,Y^XZ\n";

// The example's ship part number has 7 characters and keeps the large font, while its product name
// has 13 and takes the small one; both goldens show this at x 290 and x 210.
BoxLabelFields example() {
  BoxLabelFields f;
  f.runNo = "20240315001001";
  f.pumbun = "88610-2S000";
  f.shipPumbun = "VR12345";
  f.productName = "BRKT ASSY-FRT";
  f.lot = "L0315A1";
  f.qtyPerBox = "100";
  f.count = "3";
  return f;
}

// The port a test hands the label port: records how it was set and whether it was left open,
// and can refuse every write as a printer line that has gone away.
struct PortLog {
  // Counts calls of the factory: 0 proves a request was refused before any port was built, and 1
  // means the print made a single port.
  int made = 0;
  // Raised by a TestPort destroyed while still open; every print test expects it to stay 0.
  int leftOpen = 0;
  // The start values differ from 9600 8N1, so a match in wholeLabelOnTheLine shows the values were
  // copied from a destroyed port rather than left from this struct.
  qint32 baud = 0;
  QSerialPort::DataBits dataBits = QSerialPort::Data5;
  QSerialPort::Parity parity = QSerialPort::EvenParity;
  QSerialPort::StopBits stopBits = QSerialPort::TwoStop;
};

// The port the factory hands out: it reports its settings and open state to a PortLog when
// destroyed, and can refuse every write.
class TestPort : public QSerialPort {
 public:
  TestPort(const QString& name, PortLog& log, bool failWrites)
      : QSerialPort(name), log_(log), failWrites_(failWrites) {
    ++log_.made;
  }
  // Runs when the label port drops the port, so isOpen here tells whether it was closed first, and
  // the settings logged are those of the last port destroyed.
  ~TestPort() override {
    if (isOpen()) ++log_.leftOpen;
    log_.baud = baudRate();
    log_.dataBits = dataBits();
    log_.parity = parity();
    log_.stopBits = stopBits();
  }

 protected:
  // With failWrites_ set, every write returns -1 with an error string and hands nothing to
  // QSerialPort, so none of the refused label reaches the pty.
  qint64 writeData(const char* data, qint64 size) override {
    if (failWrites_) {
      setErrorString(QStringLiteral("line gone"));
      return -1;
    }
    return QSerialPort::writeData(data, size);
  }

 private:
  // Refers to the test's PortLog, which therefore has to outlive every port the factory makes.
  PortLog& log_;
  // Copied when the port is built, so changing the flag affects only ports made after the change.
  bool failWrites_;
};

// Both arguments are captured by reference: log and failWrites must outlive the LabelPort, and a
// change to failWrites reaches the next port made, which writeFailureLeavesTheNextLabelWorking
// relies on.
LabelPort::Factory factoryFor(PortLog& log, const bool& failWrites) {
  return [&log, &failWrites](const QString& name) -> std::unique_ptr<QSerialPort> {
    // A new TestPort on each call; log.made counts them.
    return std::make_unique<TestPort>(name, log, failWrites);
  };
}

// The demo-like rows a label reads: the example's product and its run.
QStringList labelFixture() {
  // P1001 with run 20240315001001 feeds the example; P-EMPTY with run 20240315001002 has empty or
  // NULL texts and a NULL lot; P-CTRL builds CR, LF, a caret sequence and ESC into its product
  // name with SQLite's char().
  return {
      "INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, culha_pumbun) "
      "VALUES ('P1001', '88610-2S000', 'BRKT ASSY-FRT', 'VR12345')",
      "INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, culha_pumbun) "
      "VALUES ('P-EMPTY', '', NULL, '')",
      "INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, product_name, culha_pumbun) "
      "VALUES ('P-CTRL', 'X', 'BRKT' || char(13, 10) || '^XZ' || char(27), 'Y')",
      "INSERT INTO P_SANGSAN_MASTER (Op_Seq_sub, Product_Code, Qty, lot_no) "
      "VALUES ('20240315001001', 'P1001', 300, 'L0315A1-X')",
      "INSERT INTO P_SANGSAN_MASTER (Op_Seq_sub, Product_Code, Qty, lot_no) "
      "VALUES ('20240315001002', 'P-EMPTY', 300, NULL)",
  };
}

// The count "3" gives ^PQ3 in the goldens, and qtyPerBox 100 gives the ^FD100 field; the large
// size is the default, so kHead prefixes the result.
BoxLabelRequest exampleRequest(PackageSize size = PackageSize::Large) {
  BoxLabelRequest r;
  r.size = size;
  r.runNo = "20240315001001";
  r.productCode = "P1001";
  r.qtyPerBox = 100;
  r.count = "3";
  return r;
}

}  // namespace

class TstBoxLabel : public QObject {
  Q_OBJECT
 private slots:
  void golden_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("large, no separators") << int(PackageSize::Large) << kLargeGolden;
    QTest::newRow("small, a line feed after each item") << int(PackageSize::Small) << kSmallGolden;
  }
  // composeBoxLabel is fed the fields directly, with no database or port, and must match the
  // golden byte for byte.
  void golden() {
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    const QByteArray got = composeBoxLabel(PackageSize(size), example());
    QCOMPARE(got, expected);
  }

  // 849 + 32: each of the 32 small-label items ends with a line feed, and the small barcode
  // position x 270 has as many digits as the large one's x 230.
  void lengths() {
    QCOMPARE(kLargeGolden.size(), 849);
    QCOMPARE(kSmallGolden.size(), 849 + 32);
  }

  void fontSwitch_data() {
    QTest::addColumn<QString>("ship");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("shipItem");
    QTest::addColumn<QByteArray>("nameItem");
    // At 9 characters the ship part number keeps 80,60 at x 290 and the name 80,45 at x 385; at 10
    // they become 70,50 at x 230 and 80,35 at x 210.
    QTest::newRow("9 characters keep the large fonts")
        << "VR1234567" << "BRKT-FRT1" << QByteArray("^FT290,255^A0N,80,60^FH\\^FDVR1234567^FS")
        << QByteArray("^FT385,450^A0N,80,45^FH\\^FDBRKT-FRT1^FS");
    QTest::newRow("10 characters switch to the small fonts")
        << "VR12345678" << "BRKT-FRT12" << QByteArray("^FT230,255^A0N,70,50^FH\\^FDVR12345678^FS")
        << QByteArray("^FT210,450^A0N,80,35^FH\\^FDBRKT-FRT12^FS");
    // Characters are counted, not bytes: 9 Hangul syllables are 18 bytes in CP949.
    QTest::newRow("9 Hangul characters keep the large font")
        << "NULL" << QString::fromUtf8("브라켓어셈블리앞쪽")
        << QByteArray("^FT290,255^A0N,80,60^FH\\^FDNULL^FS")
        << QByteArray("^FT385,450^A0N,80,45^FH\\^FD") +
               zplFieldData(QString::fromUtf8("브라켓어셈블리앞쪽")) + "^FS";
    // The escapes lengthen the bytes, not the text the label shows.
    QTest::newRow("escapes do not count") << "A^B^C^D^E" << "x"
        << QByteArray("^FT290,255^A0N,80,60^FH\\^FDA\\5EB\\5EC\\5ED\\5EE^FS")
        << QByteArray("^FT385,450^A0N,80,45^FH\\^FDx^FS");
  }
  // The label is split on line feeds, and item 0 is the one that starts with 0x10, so item 27 is
  // the ship part number and item 28 the product name.
  void fontSwitch() {
    QFETCH(QString, ship);
    QFETCH(QString, name);
    QFETCH(QByteArray, shipItem);
    QFETCH(QByteArray, nameItem);
    BoxLabelFields f = example();
    f.shipPumbun = ship;
    f.productName = name;
    const QList<QByteArray> items = composeBoxLabel(PackageSize::Small, f).split('\n');
    QCOMPARE(items.at(27), shipItem);
    QCOMPARE(items.at(28), nameItem);
  }

  // Every field sits after ^FH\, so a backslash starts a hex escape on the printer; this is why
  // the backslash itself is sent as \5C, and the caret as \5E and the tilde as \7E.
  void escapes_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << "L0315A1" << QByteArray("L0315A1");
    QTest::newRow("a caret cannot end the label") << "A^XZ" << QByteArray("A\\5EXZ");
    QTest::newRow("a tilde cannot reset the printer") << "~JR" << QByteArray("\\7EJR");
    QTest::newRow("a backslash is not a hex escape") << "X\\41" << QByteArray("X\\5C41");
    QTest::newRow("apostrophe and quote as they are") << "O'BRIEN \"A\"" << QByteArray("O'BRIEN \"A\"");
    QTest::newRow("Hangul as CP949") << QString::fromUtf8("한글") << QByteArray("\xC7\xD1\xB1\xDB");
    // The emoji is two UTF-16 units yet becomes a single '?'.
    QTest::newRow("a character CP949 lacks") << QString::fromUtf8("A\U0001F600B") << QByteArray("A?B");
    QTest::newRow("empty") << "" << QByteArray();
    // A control byte raw in a field would end a line or start an escape on the printer.
    QTest::newRow("CR LF cannot break the field") << "A\r\n^XZ" << QByteArray("A\\0D\\0A\\5EXZ");
    QTest::newRow("ESC, TAB and ETX") << "\x1b" "1\t2\x03" << QByteArray("\\1B1\\092\\03");
    QTest::newRow("NUL, US and DEL") << QString(QChar(0)) + "\x1f\x7f" << QByteArray("\\00\\1F\\7F");
  }
  void escapes() {
    QFETCH(QString, value);
    QFETCH(QByteArray, bytes);
    QCOMPARE(zplFieldData(value), bytes);
  }

  // No control byte at all survives into a field: every C0 control and DEL goes as \XX.
  void noControlByteSurvives() {
    QString all;
    for (ushort c = 0; c < 0x20; ++c) all += QChar(c);
    all += QChar(0x7F);
    const QByteArray got = zplFieldData(all);
    QCOMPARE(got.size(), all.size() * 3);
    for (char b : got) QVERIFY2(uchar(b) >= 0x20 && uchar(b) != 0x7F, got.toHex().constData());
  }

  // Only exactly 14 ASCII digits pass; wrong length, letters, a caret or an empty value fail.
  void runNumbers_data() {
    QTest::addColumn<QString>("runNo");
    QTest::addColumn<bool>("ok");
    QTest::newRow("14 digits") << "20240315001001" << true;
    QTest::newRow("13 digits") << "2024031500100" << false;
    QTest::newRow("15 digits") << "202403150010011" << false;
    QTest::newRow("a letter") << "2024031500100A" << false;
    QTest::newRow("a caret") << "2024031500^XZ1" << false;
    QTest::newRow("empty") << "" << false;
    // Digits of another script fail even though Unicode counts them as digits.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٢٠٢٤٠٣١٥٠٠١٠٠١") << false;
  }
  void runNumbers() {
    QFETCH(QString, runNo);
    QFETCH(bool, ok);
    QCOMPARE(isLabelRunNo(runNo), ok);
  }

  void plainIntegers_data() {
    QTest::addColumn<QVariant>("value");
    // plainInteger gives an optional string; value_or turns an absent result into "invalid", while
    // null and empty input give a present empty string.
    QTest::addColumn<QString>("plain");  // "invalid" for nullopt
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("empty text") << QVariant(QString()) << "";
    // Zero passes here; printBoxLabel refuses a count of 0 with its own message, as in
    // prints_data.
    QTest::newRow("zero") << QVariant("0") << "0";
    QTest::newRow("grouped text") << QVariant("1,000") << "1000";
    QTest::newRow("double 1000") << QVariant(1000.0) << "1000";
    QTest::newRow("int 12") << QVariant(12) << "12";
    QTest::newRow("a fraction") << QVariant(2.5) << "invalid";
    QTest::newRow("negative") << QVariant("-1") << "invalid";
    QTest::newRow("not a number") << QVariant("3^XZ") << "invalid";
  }
  void plainIntegers() {
    QFETCH(QVariant, value);
    QFETCH(QString, plain);
    const auto got = plainInteger(value);
    QCOMPARE(got.value_or("invalid"), plain);
  }

  // Counts and refusals through the print, on a pty.
  void prints_data() {
    QTest::addColumn<QString>("runNo");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QVariant>("count");
    QTest::addColumn<QString>("message");    // empty: printed
    QTest::addColumn<QByteArray>("lastItem");
    QTest::addColumn<QByteArray>("contains");
    const QByteArray none;
    // The double 1000.0 goes out as ^PQ1000; the run's stored lot_no is 'L0315A1-X', yet the field
    // must read L0315A1.
    QTest::newRow("count 1000 as a plain integer")
        << "20240315001001" << "P1001" << QVariant(1000.0) << ""
        << QByteArray("^PQ1000,0,1,Y^XZ") << QByteArray("^FDL0315A1^FS");
    QTest::newRow("count shown grouped") << "20240315001001" << "P1001" << QVariant("1,000")
        << "" << QByteArray("^PQ1000,0,1,Y^XZ") << none;
    // An empty count leaves nothing before the first comma of ^PQ.
    QTest::newRow("empty count leaves the quantity to the printer")
        << "20240315001001" << "P1001" << QVariant("") << "" << QByteArray("^PQ,0,1,Y^XZ")
        << none;
    // Empty or NULL product texts print as NULL, but the NULL lot prints as an empty ^FD^FS.
    QTest::newRow("empty values print NULL, no lot yet")
        << "20240315001002" << "P-EMPTY" << QVariant("1") << ""
        << QByteArray("^PQ1,0,1,Y^XZ")
        << QByteArray("^FH\\^FDNULL^FS^FT290,255^A0N,80,60^FH\\^FDNULL^FS^FT385,450^A0N,80,45"
                      "^FH\\^FDNULL^FS^FT95,630^A0N,90,50^FH\\^FD^FS");
    QTest::newRow("count 0 refused") << "20240315001001" << "P1001" << QVariant("0")
        << kLargeCountZero << none << none;
    QTest::newRow("a product missing from the master")
        << "20240315001001" << "P-GONE" << QVariant("1") << kProductMissing + "P-GONE" << none
        << none;
    QTest::newRow("run number of 13 digits") << "2024031500100" << "P1001" << QVariant("1")
        << kBadRunNo + "2024031500100" << none << none;
    QTest::newRow("a count that is no integer") << "20240315001001" << "P1001"
        << QVariant("1^XZ") << kBadCount << none << none;
    // A printer takes 1 to 99,999,999 labels at one ^PQ.
    QTest::newRow("count 99,999,999, the most a printer takes")
        << "20240315001001" << "P1001" << QVariant(99999999.0) << ""
        << QByteArray("^PQ99999999,0,1,Y^XZ") << none;
    QTest::newRow("count 100,000,000 refused") << "20240315001001" << "P1001"
        << QVariant(100000000.0) << kBadCount << none << none;
    QTest::newRow("count 9e15 refused") << "20240315001001" << "P1001" << QVariant(9e15)
        << kBadCount << none << none;
    QTest::newRow("count 2.5 refused") << "20240315001001" << "P1001" << QVariant(2.5)
        << kBadCount << none << none;
    QTest::newRow("control bytes in the master escaped")
        << "20240315001001" << "P-CTRL" << QVariant("1") << "" << QByteArray("^PQ1,0,1,Y^XZ")
        << QByteArray("^FDBRKT\\0D\\0A\\5EXZ\\1B^FS");
  }
  // The printer, log and failWrites are declared before the LabelPort, so they are destroyed after
  // it and the port's destructor can still report to the log.
  void prints() {
    QFETCH(QString, runNo);
    QFETCH(QString, product);
    QFETCH(QVariant, count);
    QFETCH(QString, message);
    QFETCH(QByteArray, lastItem);
    QFETCH(QByteArray, contains);
    test::Env env;
    QVERIFY(env.openDb("QSQLITE", false, labelFixture()));
    PtyPrinter printer(env.home());
    QVERIFY(printer.ready());
    PortLog log;
    const bool failWrites = false;
    LabelPort port(printer.port(), factoryFor(log, failWrites));

    BoxLabelRequest r = exampleRequest();
    r.runNo = runNo;
    r.productCode = product;
    r.count = count;
    const bool printed = printBoxLabel(r, port);

    // A refusal must show exactly one prompt with the error title, build no port, and put no byte
    // on the line within the 300 ms wait.
    QCOMPARE(printed, message.isEmpty());
    if (!message.isEmpty()) {
      QCOMPARE(env.prompts.asked.size(), 1);
      QCOMPARE(env.prompts.asked.first().text, message);
      QCOMPARE(env.prompts.asked.first().title, kErrorTitle);
      QCOMPARE(log.made, 0);  // refused before the port is touched
      QCOMPARE(printer.received(1, 300), QByteArray());
      return;
    }
    QVERIFY(env.prompts.asked.isEmpty());
    // Waits until at least 800 bytes have arrived; the extra moment in received() collects the
    // rest of the label before the checks.
    const QByteArray got = printer.received(800);
    QVERIFY2(got.endsWith(lastItem), got.right(40).constData());
    if (!contains.isEmpty()) QVERIFY(got.contains(contains));
    // exampleRequest defaults to the large size, so the header arrives without line feeds.
    QVERIFY(got.startsWith(kHead));
    QCOMPARE(log.leftOpen, 0);
  }

  void wholeLabelOnTheLine_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("large") << int(PackageSize::Large) << kLargeGolden;
    QTest::newRow("small") << int(PackageSize::Small) << kSmallGolden;
  }
  // The example run from the database to the line: every byte arrives (0x10 and the line
  // feeds unchanged) even though the port is closed right after the write, on 9600 8N1.
  void wholeLabelOnTheLine() {
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    test::Env env;
    QVERIFY(env.openDb("QSQLITE", false, labelFixture()));
    PtyPrinter printer(env.home());
    QVERIFY(printer.ready());
    // The port comes from conf.ini.
    QVERIFY(profile::writeString(confPath(), kLabelPortSection, kLabelPortKey, printer.port()));
    PortLog log;
    const bool failWrites = false;
    // An empty name makes the label port take the name from conf.ini, written just above.
    LabelPort port({}, factoryFor(log, failWrites));
    QCOMPARE(port.portName(), printer.port());

    QVERIFY(printBoxLabel(exampleRequest(PackageSize(size)), port));
    // Exact equality with the golden shows the raw pty passes 0x10 and the line feeds unchanged,
    // even though the port closes right after the write.
    QCOMPARE(printer.received(expected.size()), expected);
    // One print builds one port, and the 9600 8N1 checks read that port's settings at its
    // destruction.
    QCOMPARE(log.made, 1);
    QCOMPARE(log.leftOpen, 0);
    QCOMPARE(log.baud, qint32(QSerialPort::Baud9600));
    QCOMPARE(log.dataBits, QSerialPort::Data8);
    QCOMPARE(log.parity, QSerialPort::NoParity);
    QCOMPARE(log.stopBits, QSerialPort::OneStop);
  }

  // A read that fails is logged under the screen the label is printed from, as every other
  // call of the production list is; nothing reaches the port.
  void failedReadNamesTheScreen() {
    test::Env env;
    QVERIFY(env.openDb("QSQLITE", false, labelFixture()));
    // Dropping the product table makes the label's read fail before any port is made.
    QVERIFY(env.exec("DROP TABLE B_PRODUCT_MASTER"));
    PortLog log;
    const bool failWrites = false;
    LabelPort port(env.path("no-such-tty"), factoryFor(log, failWrites));
    QVERIFY(!printBoxLabel(exampleRequest(), port));
    QCOMPARE(env.prompts.asked.size(), 1);
    QCOMPARE(log.made, 0);
    // The error log file is read from the test home; its entry must name the list caption as its
    // location.
    const QString entry = QString::fromUtf8(env.readFile("202612.err"));
    QVERIFY2(entry.contains("ERR LOCATION : " + kListCaption + " / "), qPrintable(entry));
  }

  void portNameDefault() {
    test::Env env;
    // With no name given and no port configured in this fresh environment, the label port falls
    // back to /dev/ttyS8.
    QCOMPARE(LabelPort().portName(), QString("/dev/ttyS8"));
  }

  // A failed write closes the port and says so; the next label goes out whole.
  void writeFailureLeavesTheNextLabelWorking() {
    test::Env env;
    QVERIFY(env.openDb("QSQLITE", false, labelFixture()));
    PtyPrinter printer(env.home());
    QVERIFY(printer.ready());
    PortLog log;
    bool failWrites = true;
    LabelPort port(printer.port(), factoryFor(log, failWrites));

    // The refused write must show kCheckPrinter and still leave the port closed.
    QVERIFY(!printBoxLabel(exampleRequest(), port));
    QCOMPARE(env.prompts.asked.size(), 1);
    QCOMPARE(env.prompts.asked.first().text, kCheckPrinter);
    QCOMPARE(log.leftOpen, 0);

    // Only ports made from now on accept writes.
    failWrites = false;
    QVERIFY(printBoxLabel(exampleRequest(), port));
    QCOMPARE(env.prompts.asked.size(), 1);
    // The pty file holds exactly one large label, so nothing of the failed attempt reached the
    // line.
    QCOMPARE(printer.received(kLargeGolden.size()), kLargeGolden);
    QCOMPARE(log.leftOpen, 0);
  }

  // A port that cannot be opened: the printer message, nothing sent, and nothing left behind.
  void portThatDoesNotOpen() {
    test::Env env;
    QVERIFY(env.openDb("QSQLITE", false, labelFixture()));
    PortLog log;
    const bool failWrites = false;
    LabelPort port(env.path("no-such-tty"), factoryFor(log, failWrites));
    QVERIFY(!printBoxLabel(exampleRequest(), port));
    QCOMPARE(env.prompts.asked.size(), 1);
    QCOMPARE(env.prompts.asked.first().text, kCheckPrinter);
    // The port is built once, but its open fails; it must not be left open, and only the printer
    // message is shown.
    QCOMPARE(log.made, 1);
    QCOMPARE(log.leftOpen, 0);
  }
};

// Runs the test class without a GUI application; the class needs none for SQLite, QProcess or
// QSerialPort.
QTEST_GUILESS_MAIN(TstBoxLabel)
#include "tst_boxlabel.moc"
