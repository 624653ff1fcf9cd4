// The move ticket: the run's checks and the work table's one record per ticket in one
// transaction, the tag as a PDF (one A4 landscape page, two tags side by side, the fields of this
// run only), and the barcode numbers drawn inside a save.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "TestSupport.h"
#include "rules/reports/ReportTexts.h"
#include "data/BusyPointer.h"
#include "data/ModDB.h"
#include "rules/reports/MoveTicket.h"
#include "screens/reports/MoveTicketPrint.h"

using namespace mes;
using namespace mes::reports;
using namespace mes::reports::text;

namespace {

QStringList runsSql() {
  return {
      "INSERT INTO P_SANGSAN_MASTER (Op_Seq_sub, Product_Code, Qty, Bad_Qty, lot_no, Edate) "
      "VALUES ('20240315001001', 'P1001', 300, 2, 'L0315A1', '2024-03-15')",
      "INSERT INTO P_SANGSAN_MASTER (Op_Seq_sub, Product_Code, Qty, Bad_Qty, lot_no, Edate) "
      "VALUES ('20240316002001', 'P2002', 40, 0, '0', '2024-03-16')",
      "INSERT INTO P_SANGSAN_MASTER (Op_Seq_sub, Product_Code, Qty, lot_no) "
      "VALUES ('20240317003001', 'P1001', 12, NULL)",
      "INSERT INTO P_SANGSAN_MASTER (Op_Seq_sub, Product_Code, Qty, lot_no) "
      "VALUES ('20240317003002', 'P1001', NULL, NULL)",
  };
}

MoveTicketRow firstRow() {
  MoveTicketRow r;
  r.runNo = "20240315001001";
  r.processName = "프레스";
  r.carName = "SORENTO";
  r.okQty = 300.0;
  r.endDate = "2024-03-15";
  r.productCode = "P1001";
  r.pumbun = "88610-2S000";
  r.productName = "BRKT ASSY-FRT";
  r.employeeName = "김철수";
  return r;
}

MoveTicketRow secondRow() {
  MoveTicketRow r;
  r.runNo = "20240316002001";
  r.processName = "용접";
  r.carName = "K5";
  r.okQty = QVariant("1,200");
  r.endDate = "2024-03-16";
  r.productCode = "P2002";
  r.pumbun = "O'RING-77";
  r.productName = "WASHER";
  r.employeeName = "O'Neil 박";
  return r;
}

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

struct Word {
  QString text;
  double xMin, yMin;
};

// The words of the page with their places in points, as poppler reads them.
QList<Word> words(const QString& pdf) {
  const QString html = run("pdftotext", {"-bbox", pdf, "-"});
  static const QRegularExpression re(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
  QList<Word> out;
  for (auto m = re.globalMatch(html); m.hasNext();) {
    const auto w = m.next();
    QString text = w.captured(3);
    text.replace("&amp;", "&").replace("&apos;", "'").replace("&#39;", "'").replace("&quot;", "\"");
    out.append({text, w.captured(1).toDouble(), w.captured(2).toDouble()});
  }
  return out;
}

int countOf(const QString& text, const QString& what) { return int(text.count(what)); }

// A run whose every value fills its box, so that a text set to its box's full width shows.
TicketData crowdedTicket() {
  MoveTicketRow r = firstRow();
  r.carName = "아반떼 하이브리드 스포츠";
  r.pumbun = "88610-2S000-ABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789";
  r.employeeName = "김철수 박영희 이민호 최지우";
  r.okQty = 123456789012.0;
  return ticketData(r, "L0315A1-20240315-PRESS-LINE-01");
}

// The page as poppler paints it, in grey, and the twips of the tag's layout on it.
struct Page {
  static constexpr double kDpi = 400;
  QImage image;
  static int px(double twips) { return int(twips * kDpi / 1440.0); }
  bool dark(int x, int y) const { return qGray(image.pixel(x, y)) < 128; }
  // Whether any dark pixel lies in the rectangle (twips).
  bool inkIn(const QRectF& r) const {
    for (int y = px(r.top()); y <= px(r.bottom()); ++y)
      for (int x = px(r.left()); x <= px(r.right()); ++x)
        if (dark(x, y)) return true;
    return false;
  }
  // The runs of rows (in twips, top and bottom) holding ink between columns left and right.
  QList<QPair<double, double>> inkRows(double left, double right, double top, double bottom) const {
    QList<QPair<double, double>> runs;
    bool inRun = false;
    for (int y = px(top); y <= px(bottom); ++y) {
      bool ink = false;
      for (int x = px(left); x <= px(right) && !ink; ++x) ink = dark(x, y);
      const double t = y * 1440.0 / kDpi;
      if (ink && !inRun) runs.append({t, t});
      if (ink) runs.last().second = t;
      inRun = ink;
    }
    return runs;
  }
};

Page rendered(const QString& pdf) {
  const QString prefix = pdf + "-page";
  run("pdftoppm", {"-r", QString::number(Page::kDpi), "-gray", "-singlefile", pdf, prefix});
  return {QImage(prefix + ".pgm")};
}

// The boxes of the left tag as laid out; the right tag's stand 7937 twips further right.
const QList<QRect> kFrames{
    {300, 800, 1410, 750},   {300, 1550, 1410, 750},  {300, 2300, 1410, 750},
    {300, 3050, 1410, 750},  {300, 3800, 1410, 775},  {300, 4575, 1410, 725},
    {1710, 800, 2280, 750},  {3990, 800, 1410, 750},  {5400, 800, 2250, 750},
    {1710, 1550, 5945, 750}, {1710, 2300, 5945, 750}, {1710, 3050, 5945, 750},
    {1710, 3800, 3135, 775}, {1710, 4575, 3135, 725}, {4845, 3800, 795, 1505},
    {5640, 3800, 2010, 1500}};
constexpr int kRightTag = 7937;
// Half the frame line's width and the blur of its edge: where a box's inside begins.
constexpr double kLineEdge = 7.5 + 5;
// The least clear space between a text and a line, or between two texts (1 pt).
constexpr double kClear = 20;

}  // namespace

class TstMoveTicket : public QObject {
  Q_OBJECT
 private slots:
  void dates_data() {
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero padded, closing blank") << "2024-03-05" << QString::fromUtf8("2024년 03월 05일 ");
    QTest::newRow("with a time behind") << "2024-12-31 10:00" << QString::fromUtf8("2024년 12월 31일 ");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not a day") << "2024-02-30" << "";
  }
  void dates() {
    QFETCH(QString, day);
    QFETCH(QString, text);
    QCOMPARE(ticketDate(day), text);
  }

  void quantities_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("double") << QVariant(300.0) << "300";
    QTest::newRow("grouped text") << QVariant("1,200") << "1200";
    QTest::newRow("fraction") << QVariant(2.5) << "2.5";
    QTest::newRow("null") << QVariant() << "";
  }
  void quantities() {
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(quantityText(value), text);
  }

  void refusals_data() {
    QTest::addColumn<QString>("runNo");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such run") << "20240399009001" << kRunNotEnded;
    QTest::newRow("good quantity not written") << "20240317003002" << kRunNotEnded;
    QTest::newRow("no lot yet") << "20240317003001" << kNoLot;
  }
  // A refused run writes nothing and puts nothing out; the last ticket's record stays.
  void refusals() {
    QFETCH(QString, runNo);
    QFETCH(QString, message);
    test::Env env;
    QVERIFY(env.openDb("QSQLITE", false, runsSql()));
    QVERIFY(env.exec("INSERT INTO S_DATAREPORT1 (idx, op_seq_sub) VALUES ('1', 'EARLIER')"));
    MoveTicketRow row = firstRow();
    row.runNo = runNo;
    PdfTicketOutput pdf(env.path("t.pdf"));
    QCOMPARE(printMoveTicket(row, pdf), TicketOutcome::NotMade);
    QCOMPARE(env.prompts.asked.size(), 1);
    QCOMPARE(env.prompts.asked.first().text, message);
    QCOMPARE(env.prompts.asked.first().title, kErrorTitle);
    QVERIFY(!QFile::exists(env.path("t.pdf")));
    QCOMPARE(env.scalar("SELECT group_concat(op_seq_sub) FROM S_DATAREPORT1").toString(),
             QString("EARLIER"));
  }

  void runCancelledAsTheTicketBegins_data() { test::driverRows(); }
  // Another panel cancels the run the moment this panel's save begins (its hourglass shows): the
  // run is checked inside the save, so no tag comes out and the last ticket's record stays.
  void runCancelledAsTheTicketBegins() {
    QFETCH(QString, driver);
    test::Env env;
    QVERIFY(env.openDb(driver, false, runsSql()));
    QVERIFY(env.exec("INSERT INTO S_DATAREPORT1 (idx, op_seq_sub) VALUES ('1', 'EARLIER')"));
    const QString panel = QStringLiteral("other panel");
    {
      QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", panel);
      other.setDatabaseName(env.path("MES_TEST.sqlite"));
      QVERIFY(other.open());
      int cancels = 0;
      pointer::setShower([&](bool busy) {
        if (!busy || cancels++) return;
        QSqlQuery q(other);
        q.prepare("DELETE FROM P_SANGSAN_MASTER WHERE Op_Seq_sub = ?");
        q.addBindValue(firstRow().runNo);
        QVERIFY(q.exec());
      });
      PdfTicketOutput pdf(env.path("t.pdf"));
      const TicketOutcome outcome = printMoveTicket(firstRow(), pdf);
      pointer::setShower(nullptr);
      other.close();
      QCOMPARE(cancels, 1);
      QCOMPARE(outcome, TicketOutcome::NotMade);
      QVERIFY(!QFile::exists(env.path("t.pdf")));
    }
    QSqlDatabase::removeDatabase(panel);
    QCOMPARE(env.prompts.asked.size(), 1);
    QCOMPARE(env.prompts.asked.first().text, kRunNotEnded);
    QCOMPARE(env.scalar("SELECT group_concat(op_seq_sub) FROM S_DATAREPORT1").toString(),
             QString("EARLIER"));
  }

  // One A4 landscape page with the two tags side by side, every field of the run on both.
  void pdfOfOneTicket() {
    test::Env env;
    QVERIFY(env.openDb("QSQLITE", false, runsSql()));
    const QString file = env.path("t1.pdf");
    PdfTicketOutput pdf(file);
    QCOMPARE(printMoveTicket(firstRow(), pdf), TicketOutcome::Out);
    QVERIFY(env.prompts.asked.isEmpty());

    const QString info = run("pdfinfo", {file});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    // A4 across: Qt writes the page in whole points.
    QVERIFY2(info.contains(QRegularExpression("Page size:\\s+842 x 595 pts")), qPrintable(info));

    const QString text = run("pdftotext", {"-layout", file, "-"});
    QCOMPARE(countOf(text, "부품식별표"), 2);
    QCOMPARE(countOf(text, "*20240315001001*"), 2);
    QCOMPARE(countOf(text, "20240315001001"), 4);  // the barcode text and the run number
    QCOMPARE(countOf(text, "2024년 03월 15일"), 2);
    QCOMPARE(countOf(text, "L0315A1"), 2);
    QCOMPARE(countOf(text, "김철수"), 2);
    QCOMPARE(countOf(text, "88610-2S000"), 2);
    QCOMPARE(countOf(text, "SORENTO - CAR"), 2);
    QCOMPARE(countOf(text, "(주)VRO"), 4);
    QCOMPARE(countOf(text, "300"), 2);
    // Selected into the record but not on the tag.
    QCOMPARE(countOf(text, "BRKT ASSY-FRT"), 0);
    QCOMPARE(countOf(text, "프레스"), 0);

    // Side by side: the two titles on one line, a tag's width apart.
    QList<Word> titles;
    for (const Word& w : words(file))
      if (w.text == "부품식별표") titles << w;
    QCOMPARE(titles.size(), 2);
    QVERIFY(qAbs(titles[0].yMin - titles[1].yMin) < 0.5);
    QVERIFY(qAbs(qMin(titles[0].xMin, titles[1].xMin) - 15.0) < 3.0);
    QVERIFY(qAbs(qAbs(titles[1].xMin - titles[0].xMin) - 7937 / 20.0) < 3.0);

    // The work table holds this ticket's one record, both halves.
    QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_DATAREPORT1").toInt(), 1);
    QCOMPARE(env.scalar("SELECT idx || '|' || Car_Name || '|' || Car_Name3 || '|' || Qty || '|' "
                        "|| Jakup_Date || '|' || Lot_no || '|' || BarCode || '|' || op_seq_sub2 "
                        "|| '|' || employee_name2 || '|' || Product_code2 FROM S_DATAREPORT1")
                 .toString(),
             QString("1|SORENTO - CAR|SORENTO|300|2024년 03월 15일 |L0315A1|*20240315001001*|"
                     "20240315001001|김철수|P1001"));
  }

  // A second ticket is a page of its own run only, even with apostrophes in its names and a
  // lot of "0" (a run ended without a typed lot).
  void secondTicketShowsOnlyItsRun() {
    test::Env env;
    QVERIFY(env.openDb("QSQLITE", false, runsSql()));
    PdfTicketOutput first(env.path("t1.pdf"));
    QCOMPARE(printMoveTicket(firstRow(), first), TicketOutcome::Out);
    const QString file = env.path("t2.pdf");
    PdfTicketOutput second(file);
    QCOMPARE(printMoveTicket(secondRow(), second), TicketOutcome::Out);
    QVERIFY(env.prompts.asked.isEmpty());

    QVERIFY(run("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+1\\n")));
    const QString text = run("pdftotext", {"-layout", file, "-"});
    for (const char* old : {"20240315001001", "SORENTO", "L0315A1", "김철수", "88610-2S000"})
      QVERIFY2(!text.contains(QString::fromUtf8(old)), old);
    QCOMPARE(countOf(text, "O'RING-77"), 2);
    QCOMPARE(countOf(text, "*20240316002001*"), 2);
    QCOMPARE(countOf(text, "1200"), 2);
    QCOMPARE(countOf(text, "K5 - CAR"), 2);
    int workers = 0;
    for (const Word& w : words(file)) workers += w.text == "O'Neil";
    QCOMPARE(workers, 2);
    QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_DATAREPORT1").toInt(), 1);
    QCOMPARE(env.scalar("SELECT Lot_no || Lot_no2 || employee_name FROM S_DATAREPORT1").toString(),
             QString("00O'Neil 박"));
  }

  // The tag of a run kept again where the disk is full: the one kept earlier stays whole, and
  // the worker is not told of a tag that is not there; the log names the file and why.
  void ticketKeptAgainOnAFullDisk() {
    test::Env env;
    QVERIFY(env.openDb("QSQLITE", false, runsSql()));
    QVERIFY(QDir(env.home()).mkdir("tickets"));
    test::SmallFileSystem disk(env.path("tickets"), 256);
    if (!disk.mounted()) QSKIP(qPrintable(disk.why()));
    const QString file = env.path("tickets/t.pdf");
    PdfTicketOutput first(file);
    QCOMPARE(printMoveTicket(firstRow(), first), TicketOutcome::Out);
    const QByteArray kept = env.readFile("tickets/t.pdf");
    QVERIFY(kept.size() > 1000);
    QVERIFY(disk.fill());
    PdfTicketOutput again(file);
    QCOMPARE(printMoveTicket(firstRow(), again), TicketOutcome::NotMade);
    QCOMPARE(env.readFile("tickets/t.pdf"), kept);
    QCOMPARE(env.prompts.asked.size(), 1);
    QCOMPARE(env.prompts.asked.first().text, kTicketNotMade + file);
    const QString log = QString::fromUtf8(env.readFile("202612.err"));
    QVERIFY2(log.contains("ERR NO(75) : No space left on device"), qPrintable(log));
    QVERIFY2(log.contains("ERR LOCATION : PdfTicketOutput / " + file + " could not be written"), qPrintable(log));
  }

  // A work table that refuses the record: the failure is told and no tag comes out, and the
  // earlier record is not lost half way.
  void failedWritePrintsNothing() {
    test::Env env;
    QVERIFY(env.openDb("QSQLITE", false, runsSql()));
    QVERIFY(env.exec("INSERT INTO S_DATAREPORT1 (idx, op_seq_sub) VALUES ('1', 'EARLIER')"));
    QVERIFY(env.exec("CREATE TRIGGER no_ticket BEFORE INSERT ON S_DATAREPORT1 "
                     "BEGIN SELECT RAISE(ABORT, 'ticket refused'); END"));
    const QString file = env.path("t.pdf");
    PdfTicketOutput pdf(file);
    QCOMPARE(printMoveTicket(firstRow(), pdf), TicketOutcome::NotMade);
    QVERIFY(!QFile::exists(file));
    QVERIFY(env.prompts.asked.size() >= 1);
    QCOMPARE(env.prompts.asked.last().text, kSaveFailedTight);
    QCOMPARE(env.scalar("SELECT group_concat(op_seq_sub) FROM S_DATAREPORT1").toString(),
             QString("EARLIER"));
  }

  // A panel without a printer keeps the tag as a PDF in the program folder and says where.
  void noPrinterGivesAPdf() {
    if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("this machine has a printer");
    test::Env env;
    QVERIFY(env.openDb("QSQLITE", false, runsSql()));
    PrinterTicketOutput out(nullptr);
    QCOMPARE(printMoveTicket(firstRow(), out), TicketOutcome::Out);
    const QString file = env.path("tickets/부품식별표_20240315001001.pdf");
    QVERIFY(QFile::exists(file));
    QCOMPARE(env.prompts.asked.size(), 1);
    QVERIFY(env.prompts.asked.first().text.endsWith(file));
    QCOMPARE(countOf(run("pdftotext", {file, "-"}), "*20240315001001*"), 2);
  }

  // Every text keeps clear of the lines of the box it stands in: a model's name fitted to its
  // box does not touch the box's sides, and the run number stands apart from the barcode text
  // above it and from the frame below it.
  void textsKeepClearOfTheirBoxes() {
    test::Env env;
    const QString file = env.path("crowded.pdf");
    PdfTicketOutput pdf(file);
    QCOMPARE(pdf.output(crowdedTicket()), TicketOutcome::Out);
    const Page page = rendered(file);
    QVERIFY(!page.image.isNull());
    // The crowded values are there to be kept clear.
    QVERIFY(page.inkIn(QRectF(1710 + 200, 900, 1880, 400)));

    for (int shift : {0, kRightTag}) {
      for (QRect f : kFrames) {
        f.translate(shift, 0);
        const QRectF inside = QRectF(f).adjusted(kLineEdge, kLineEdge, -kLineEdge, -kLineEdge);
        const double band = kClear + 7.5 - kLineEdge;
        const QRectF sides[] = {
            {inside.left(), inside.top(), band, inside.height()},
            {inside.right() - band, inside.top(), band, inside.height()},
            {inside.left(), inside.top(), inside.width(), band},
            {inside.left(), inside.bottom() - band, inside.width(), band}};
        for (const QRectF& side : sides)
          QVERIFY2(!page.inkIn(side), qPrintable(QString("text against a line of the box at %1,%2")
                                                     .arg(f.x()).arg(f.y())));
      }
      // Above the frames, in the run number's columns: the barcode text, then the number.
      const auto rows = page.inkRows(5100 + shift, 7050 + shift, 100, 800 - kLineEdge);
      QCOMPARE(rows.size(), 2);
      QVERIFY2(rows[1].first - rows[0].second >= kClear,
               qPrintable(QString("barcode text to run number: %1").arg(rows[1].first - rows[0].second)));
      QVERIFY2(800 - 7.5 - rows[1].second >= kClear,
               qPrintable(QString("run number to the frame: %1").arg(800 - 7.5 - rows[1].second)));
    }
  }

  void previewOutcomes_data() {
    QTest::addColumn<bool>("printed");
    QTest::addColumn<TicketOutcome>("outcome");
    QTest::newRow("printed from the preview") << true << TicketOutcome::Out;
    QTest::newRow("preview closed") << false << TicketOutcome::Cancelled;
  }
  // A worker who closes the preview (or its print dialog) has printed nothing, and the ticket
  // says so rather than that it came out.
  void previewOutcomes() {
    QFETCH(bool, printed);
    QFETCH(TicketOutcome, outcome);
    test::Env env;
    QVERIFY(env.openDb("QSQLITE", false, runsSql()));
    struct WithPrinter : PrinterTicketOutput {
      using PrinterTicketOutput::PrinterTicketOutput;
      bool hasPrinter() const override { return true; }
    } out(nullptr);
    bool previewed = false;
    // The preview is accepted only after its print dialog was accepted and the pages sent;
    // rejected when the worker closes it.
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      if (!preview) return;
      previewed = true;
      answer.stop();
      printed ? preview->accept() : preview->reject();
    });
    answer.start(0);
    QCOMPARE(printMoveTicket(firstRow(), out), outcome);
    QVERIFY(previewed);
    QVERIFY(env.prompts.asked.isEmpty());
  }

  void barcodeNumbers_data() {
    QTest::addColumn<QStringList>("stored");  // barcode_seq|p_date
    QTest::addColumn<QString>("next");        // empty: the save fails
    QTest::newRow("first of the day") << QStringList{"202403140007|2024-03-14"} << "202403150001";
    QTest::newRow("after 0009") << QStringList{"202403150009|2024-03-15", "202403150003|2024-03-15"}
                                << "202403150010";
    QTest::newRow("the day's last number used")
        << QStringList{"202403159999|2024-03-15"} << "";
  }
  // Drawn inside the save that stores it, so two terminals never get the same number.
  void barcodeNumbers() {
    QFETCH(QStringList, stored);
    QFETCH(QString, next);
    test::Env env;
    QVERIFY(env.openDb("QSQLITE"));
    for (const QString& s : stored) {
      const QStringList f = s.split('|');
      QVERIFY(env.exec(QString("INSERT INTO S_BARCODE VALUES ('%1', '%2')").arg(f[0], f[1])));
    }
    QString drawn;
    const bool saved = gfExecSQLTx(kListCaption, [&](SqlTx& tx) -> std::optional<SqlList> {
      const auto n = lsNextBarcodeSeq(tx, QDate(2024, 3, 15));
      if (!n) return std::nullopt;
      drawn = *n;
      return SqlList{SqlStatement("INSERT INTO S_BARCODE (barcode_seq, p_date) VALUES (?, ?)",
                                  {*n, QString("2024-03-15")})};
    });
    QCOMPARE(saved, !next.isEmpty());
    QCOMPARE(drawn, next);
    QCOMPARE(env.scalar("SELECT COUNT(*) FROM S_BARCODE").toInt(),
             int(stored.size()) + (saved ? 1 : 0));
    if (!saved) QVERIFY(env.prompts.asked.last().text.contains("9999"));
  }
};

QTEST_MAIN(TstMoveTicket)
#include "tst_moveticket.moc"
