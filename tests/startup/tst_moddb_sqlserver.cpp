// The data access on the SQL Server road, proven without a server: the terminal's own connection
// and save code run through Qt's ODBC driver and FreeTDS against a TDS peer on 127.0.0.1 that
// records what arrives. Text must arrive as Unicode (NVARCHAR) whatever the database's collation,
// a save must run inside one transaction, and the login must arrive as configured.
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "TdsPeer.h"
#include "TestSupport.h"
#include "data/ModBas.h"
#include "data/ModDB.h"
#include "data/ModFN.h"
#include "data/OdbcStatement.h"
#include "production/RunFixture.h"
#include "toolkit/SpreadView.h"
#include "toolkit/clsSpread.h"
#include "toolkit/clsChart.h"
#include "rules/production/ProductionTexts.h"
#include "rules/production/RunCloseOut.h"
#include "rules/workorders/WorkOrderActions.h"

using namespace mes;
using Peer = test::TdsPeer;
using test::connectTerminal;
using test::oneTransaction;

namespace {

QByteArray utf16le(const QString& s) {
  return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// The server's answer to a save's read of its run's row: the run is there and has not ended.
std::optional<Peer::Reply> openRun(const Peer::Event& e) {
  if (e.kind != Peer::Event::Rpc || !e.text.contains(QLatin1String("SELECT Op_Seq_sub, Edate FROM P_SANGSAN_MASTER")))
    return std::nullopt;
  Peer::Reply r;
  r.columns = QStringList{QStringLiteral("Op_Seq_sub"), QStringLiteral("Edate")};
  r.rows = {{e.params.value(0).text, QString()}};
  return r;
}

QList<Peer::Event> calls(const QList<Peer::Event>& events) {
  QList<Peer::Event> out;
  for (const auto& e : events)
    if (e.kind == Peer::Event::Rpc) out.append(e);
  return out;
}

}  // namespace

class TstModDBSqlServer : public QObject {
  Q_OBJECT

 private slots:
  void textArrivesAsUnicode_data();
  void textArrivesAsUnicode();
  void numbersKeepTheirTypes();
  void endOfRunWithKoreanText_data();
  void endOfRunWithKoreanText();
  void serverErrorRollsBackTheSave_data();
  void serverErrorRollsBackTheSave();
  void newRunNumberedUnderTheOrderRow_data();
  void newRunNumberedUnderTheOrderRow();
  void loginArrivesAsConfigured_data();
  void loginArrivesAsConfigured();
  void closingBraceIsRefusedBeforeConnecting_data();
  void closingBraceIsRefusedBeforeConnecting();
  void resultsReadBack();
  void siteChoiceSwitchesBeforeItsReads_data();
  void siteChoiceSwitchesBeforeItsReads();
  void executorReadsWhatQtReads_data();
  void executorReadsWhatQtReads();
  void serverGoneIsALostConnection();
};

void TstModDBSqlServer::textArrivesAsUnicode_data() {
  QTest::addColumn<int>("collation");
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QString>("declared");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<bool>("isNull");
  const QString hangul = QStringLiteral("설비 점검");
  const QString longText = QString(4001, QChar(0xC124));
  for (const auto& [name, c] : {std::pair{"Latin1", Peer::Collation::Latin1},
                                std::pair{"Korean", Peer::Collation::Korean}}) {
    const int ci = int(c);
    QTest::addRow("%s: Korean", name) << ci << QVariant(hangul) << "NVARCHAR(4000)" << hangul << false;
    QTest::addRow("%s: movement kind", name)
        << ci << QVariant(QStringLiteral("재공품추가")) << "NVARCHAR(4000)" << "재공품추가" << false;
    QTest::addRow("%s: quotes and comment marks", name)
        << ci << QVariant(QStringLiteral("O'Neil -- x; 'y'")) << "NVARCHAR(4000)"
        << "O'Neil -- x; 'y'" << false;
    QTest::addRow("%s: beyond the Korean code page", name)
        << ci << QVariant(QStringLiteral("Ø ① 😀")) << "NVARCHAR(4000)" << "Ø ① 😀" << false;
    QTest::addRow("%s: NUL left out", name)
        << ci << QVariant(QStringLiteral("LOT") + QChar(0) + QStringLiteral("-7")) << "NVARCHAR(4000)"
        << "LOT-7" << false;
    QTest::addRow("%s: empty", name) << ci << QVariant(QStringLiteral("")) << "NVARCHAR" << "" << false;
    QTest::addRow("%s: null text stays empty text", name)
        << ci << QVariant(QString()) << "NVARCHAR" << "" << false;
    QTest::addRow("%s: NULL", name) << ci << QVariant() << "NVARCHAR" << "" << true;
    QTest::addRow("%s: longer than 4000", name) << ci << QVariant(longText) << "NVARCHAR(MAX)" << longText << false;
  }
}

void TstModDBSqlServer::textArrivesAsUnicode() {
  QFETCH(int, collation);
  QFETCH(QVariant, value);
  QFETCH(QString, declared);
  QFETCH(QString, expected);
  QFETCH(bool, isNull);
  test::Env env;
  Peer peer{Peer::Collation(collation)};
  QVERIFY(connectTerminal(peer));
  peer.clear();
  QVERIFY(gfExecSQL(SqlStatement(QStringLiteral("UPDATE P_SANGSAN_MASTER SET Sangsan_Bigo = ? "
                                                "WHERE Op_Seq_sub = ?"),
                                 {value, QStringLiteral("20261212001001")}),
                    QStringLiteral("frm_S_dayReport")));
  const auto sent = calls(peer.events());
  QCOMPARE(sent.size(), 1);
  QCOMPARE(sent[0].proc, QStringLiteral("sp_executesql"));
  QCOMPARE(sent[0].text, QStringLiteral("UPDATE P_SANGSAN_MASTER SET Sangsan_Bigo = @P1 WHERE Op_Seq_sub = @P2"));
  const QStringList declarations = sent[0].declaration.split(QLatin1Char(','));
  QCOMPARE(declarations.size(), 2);
  QVERIFY2(declarations[0].startsWith(QStringLiteral("@P1 ") + declared, Qt::CaseInsensitive),
           qPrintable(sent[0].declaration));
  QVERIFY2(declarations[1].startsWith(QStringLiteral("@P2 NVARCHAR"), Qt::CaseInsensitive),
           qPrintable(sent[0].declaration));
  QCOMPARE(sent[0].params.size(), 2);
  const Peer::Param& p = sent[0].params[0];
  QVERIFY2(p.type == 0xE7 || p.type == 0x63, qPrintable(QString::number(p.type, 16)));  // NVARCHAR, NTEXT
  QCOMPARE(p.isNull, isNull);
  if (!isNull) QCOMPARE(p.bytes, utf16le(expected));
  QCOMPARE(sent[0].params[1].bytes, utf16le(QStringLiteral("20261212001001")));
}

void TstModDBSqlServer::numbersKeepTheirTypes() {
  test::Env env;
  Peer peer;
  QVERIFY(connectTerminal(peer));
  peer.clear();
  QVERIFY(gfExecSQL(SqlStatement(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET Qty = ?, Bad_Qty = ?, "
                                                "employee_Su = ? WHERE seq = ?"),
                                 {qlonglong(120), 0.25, 3, QStringLiteral("20261212001001")}),
                    QString()));
  const auto sent = calls(peer.events());
  QCOMPARE(sent.size(), 1);
  QCOMPARE(sent[0].declaration.toUpper(),
           QStringLiteral("@P1 BIGINT,@P2 FLOAT,@P3 INT,@P4 NVARCHAR(4000)"));
  QCOMPARE(sent[0].params[0].bytes, QByteArray::fromHex("7800000000000000"));
  double d = 0;
  std::memcpy(&d, sent[0].params[1].bytes.constData(), sizeof d);
  QCOMPARE(d, 0.25);
  QCOMPARE(sent[0].params[2].bytes, QByteArray::fromHex("03000000"));
}

void TstModDBSqlServer::endOfRunWithKoreanText_data() {
  QTest::addColumn<closeout::RunOnScreen>("run");
  QTest::addColumn<QStringList>("products");  // every product whose ledger the end posts
  QTest::newRow("finished product") << test::finishedScreen()
                                    << QStringList{"FG-1002", "SF-1002", "RM-3001", "RM-3002"};
  QTest::newRow("waits for inspection")
      << test::inspectedScreen() << QStringList{"SF-1001", "RM-3001", "RM-3002"};
}

void TstModDBSqlServer::endOfRunWithKoreanText() {
  QFETCH(closeout::RunOnScreen, run);
  QFETCH(QStringList, products);
  test::Env env;
  Peer peer;
  QVERIFY(connectTerminal(peer));
  peer.setScript(openRun);
  peer.clear();
  const closeout::Outcome out = closeout::saveEnd(run);
  QVERIFY2(out.saved, qPrintable(out.message));

  const auto sent = oneTransaction(peer.events(), QStringLiteral("commit"));
  QVERIFY(!sent.isEmpty());
  QByteArrayList textValues;
  for (const auto& call : sent) {
    QCOMPARE(call.proc, QStringLiteral("sp_executesql"));
    // Not one text goes out in the client's bytes.
    QVERIFY2(!call.declaration.contains(QLatin1String("VARCHAR"), Qt::CaseSensitive) ||
                 !call.declaration.contains(QRegularExpression(QStringLiteral("(^|[^N])VARCHAR"))),
             qPrintable(call.declaration));
    for (const auto& p : call.params) {
      QVERIFY2(p.type != 0xA7 && p.type != 0xAF && p.type != 0x23,
               qPrintable(call.text + QLatin1Char(' ') + QString::number(p.type, 16)));
      if (p.type == 0xE7) textValues.append(p.bytes);
    }
  }
  // The order row first, then the run row, each held until the commit, then the run's defect
  // rows for its bad quantity, then the updates and the ledgers.
  QVERIFY2(sent[0].text.contains(QLatin1String("FROM B_JAKUPJISI_MASTER WITH (UPDLOCK, HOLDLOCK)")),
           qPrintable(sent[0].text));
  QVERIFY2(sent[1].text.contains(QLatin1String("FROM P_SANGSAN_MASTER WITH (UPDLOCK, HOLDLOCK)")),
           qPrintable(sent[1].text));
  QVERIFY2(sent[2].text.contains(QLatin1String("FROM P_BADQTY PBAD WITH (UPDLOCK, HOLDLOCK)")), qPrintable(sent[2].text));
  QVERIFY(sent[3].text.contains(QLatin1String("UPDATE B_JAKUPJISI_MASTER")));
  QVERIFY(sent[4].text.contains(QLatin1String("UPDATE P_SANGSAN_MASTER")));
  // The worker's Korean remark and the movement kinds arrive as UTF-16.
  QVERIFY(textValues.contains(utf16le(run.productionRemark)));
  QVERIFY(textValues.contains(utf16le(run.equipmentHistory)));
  QVERIFY(textValues.contains(utf16le(stock::kind::kMaterialIssue)));

  // Every ledger statement is preceded, inside the transaction, by its product's lock.
  QStringList locked;
  QSet<QString> posted;
  for (const auto& call : sent) {
    const bool lock = call.text.contains(QLatin1String("sp_getapplock")) ||
                      call.text.contains(QLatin1String("UPDLOCK"));
    const bool ledger = !lock && (call.text.contains(QLatin1String("_PRODUCT_STORE")));
    for (const QString& product : products) {
      const bool names = std::any_of(call.params.cbegin(), call.params.cend(), [&](const Peer::Param& p) {
        return p.text.contains(product, Qt::CaseInsensitive);
      });
      if (!names) continue;
      if (lock) locked.append(product);
      if (ledger) {
        QVERIFY2(locked.contains(product), qPrintable(product + QStringLiteral(" posted unlocked: ") + call.text));
        posted.insert(product);
      }
    }
  }
  for (const QString& product : products) QVERIFY2(posted.contains(product), qPrintable(product));
}

void TstModDBSqlServer::serverErrorRollsBackTheSave_data() {
  QTest::addColumn<bool>("end");         // the end of the run, else its stop
  QTest::addColumn<QString>("failOn");   // the call the peer refuses
  QTest::addColumn<int>("error");        // its server error; 0: it touches no row instead
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("late");        // the error follows a first result of the call
  QTest::newRow("stop: deadlock victim at the run row")
      << false << "UPDATE P_SANGSAN_MASTER" << 1205
      << "Transaction (Process ID 57) was deadlocked on lock resources with another process and "
         "has been chosen as the deadlock victim. Rerun the transaction."
      << false;
  QTest::newRow("end: a ledger lock not granted")
      << true << "sp_getapplock" << 50000
      << "stock ledger lock of S_PRODUCT_STORE:RM-3001 not granted (-1)" << true;
  QTest::newRow("end: deadlock victim in a posting")
      << true << "INSERT INTO S_PRODUCT_STORE" << 1205 << "chosen as the deadlock victim" << false;
  QTest::newRow("stop: the order moved on meanwhile")
      << false << "UPDATE B_JAKUPJISI_MASTER" << 0 << "" << false;
}

void TstModDBSqlServer::serverErrorRollsBackTheSave() {
  QFETCH(bool, end);
  QFETCH(QString, failOn);
  QFETCH(int, error);
  QFETCH(QString, message);
  QFETCH(bool, late);
  test::Env env;
  Peer peer;
  QVERIFY(connectTerminal(peer));
  peer.clear();
  peer.setScript([&](const Peer::Event& e) -> std::optional<Peer::Reply> {
    if (e.kind != Peer::Event::Rpc || !e.text.contains(failOn)) return openRun(e);
    Peer::Reply r;
    r.error = error;
    r.errorAfterFirstResult = late;
    r.message = message;
    r.rowCount = 0;
    return r;
  });
  const closeout::Outcome out =
      end ? closeout::saveEnd(test::finishedScreen()) : closeout::saveStop(test::finishedScreen());
  QVERIFY(!out.saved);
  QCOMPARE(out.message, production::text::kSaveFailed);
  // Rolled back, never committed; the refused call was the last one sent.
  const auto sent = oneTransaction(peer.events(), QStringLiteral("rollback"));
  QVERIFY(!sent.isEmpty());
  QVERIFY(sent.last().text.contains(failOn));
  for (const auto& e : peer.events())
    QVERIFY(e.kind != Peer::Event::Transaction || e.transaction != QLatin1String("commit"));
  QByteArray log;
  for (const QString& f : QDir(env.home()).entryList({QStringLiteral("*.err")}))
    log += env.readFile(f);
  if (error) {
    // The server's own words reach the error box and the log with its number.
    QCOMPARE(env.prompts.asked.size(), 1);
    QVERIFY(env.prompts.asked[0].text.contains(message.right(20)));
    QVERIFY(log.contains(QStringLiteral("ERR NO(%1)").arg(error).toUtf8()));
  } else {
    // A missed row count is the save's own failure to tell: no box, the location logged.
    QVERIFY(env.prompts.asked.isEmpty());
    QVERIFY(log.contains("ERR LOCATION : frm_S_dayReport"));
  }
}

void TstModDBSqlServer::newRunNumberedUnderTheOrderRow_data() {
  QTest::addColumn<bool>("further");  // the continue-input's further run, else a start
  QTest::newRow("start") << false;
  QTest::newRow("continue-input") << true;
}

// The order row is locked by its update before the run table's numbers are drawn, as every save
// locks the order before its run; the number, the machine's running orders and the order row
// stay locked until the commit.
void TstModDBSqlServer::newRunNumberedUnderTheOrderRow() {
  QFETCH(bool, further);
  test::Env env;
  Peer peer;
  QVERIFY(connectTerminal(peer));
  peer.clear();
  peer.setScript([](const Peer::Event& e) -> std::optional<Peer::Reply> {
    if (e.kind != Peer::Event::Rpc) return std::nullopt;
    Peer::Reply r;
    if (e.text.contains(QLatin1String("SELECT MAX(Op_Seq)"))) {
      r.columns = QStringList{"m"};
      r.rows = {{QStringLiteral("20261212004")}};
    } else if (e.text.contains(QLatin1String("SELECT MAX(idx)"))) {
      r.columns = QStringList{"m"};
      r.rows = {{QStringLiteral("7")}};
    } else if (e.text.contains(QLatin1String("prod_no,"))) {
      r.columns = QStringList{"prod_no", "process_code", "product_code", "order_qty", "jisi_date",
                              "employee_No", "employee_su", "equipment_code"};
      r.rows = {{"20261212001", "P10", "PA", "100", "2026-12-12", "1002", "1", "E1"}};
    } else {
      return std::nullopt;
    }
    return r;
  });
  workorders::OrderRow row;
  row.prodNo = QStringLiteral("20261212001");
  row.seq = QStringLiteral("20261212001001");
  row.equipmentCode = QStringLiteral("E1");
  row.orderDate = QStringLiteral("2026-12-12");
  const auto key = further ? workorders::continueRun(row.seq, {QStringLiteral("4"), QStringLiteral("7")})
                           : workorders::startNewRun(row);
  QCOMPARE(key, std::optional<QString>(QStringLiteral("20261212005001")));
  QStringList sent;
  for (const auto& call : oneTransaction(peer.events(), QStringLiteral("commit"))) sent << call.text;
  if (further) {
    // The order's values are read under its row's lock.
    QVERIFY(!sent.isEmpty());
    QVERIFY2(sent.takeFirst().contains(QLatin1String("From B_JAKUPJISI_MASTER WITH (UPDLOCK, HOLDLOCK)")),
             qPrintable(sent.join('\n')));
  }
  QCOMPARE(sent.size(), further ? 4 : 3);
  QVERIFY2(sent[0].contains(QLatin1String("UPDATE B_JAKUPJISI_MASTER")), qPrintable(sent[0]));
  QVERIFY2(sent[0].contains(QLatin1String("B_BUSY WITH (UPDLOCK, HOLDLOCK)")), qPrintable(sent[0]));
  if (further) {
    // The latest run, checked against the dialog's view under the order row's lock.
    QVERIFY2(sent[1].contains(QLatin1String("SELECT MAX(idx) FROM P_SANGSAN_MASTER")), qPrintable(sent[1]));
    sent.removeAt(1);
  }
  QVERIFY2(sent[1].contains(QLatin1String("FROM P_SANGSAN_MASTER WITH (UPDLOCK, HOLDLOCK)")), qPrintable(sent[1]));
  QVERIFY(sent[2].contains(QLatin1String("INSERT INTO P_SANGSAN_MASTER")));
}

void TstModDBSqlServer::loginArrivesAsConfigured_data() {
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("password");
  // Made-up passwords around the characters that matter.
  const QString pw = test::throwawaySecret();
  QTest::newRow("plain") << "mes_terminal" << pw;
  QTest::newRow("separators and an opening brace") << "mes;x=1" << pw + ";w=d{x";
  QTest::newRow("quotes and blanks") << "O'Neil \"t\"" << " " + pw + " with blanks ";
  QTest::newRow("Korean") << "현장단말" << "비밀" + pw + "번호!";
}

void TstModDBSqlServer::loginArrivesAsConfigured() {
  QFETCH(QString, user);
  QFETCH(QString, password);
  test::Env env;
  Peer peer;
  QVERIFY(connectTerminal(peer, user, password));
  const auto events = peer.events();
  QVERIFY(!events.isEmpty());
  QCOMPARE(events[0].kind, Peer::Event::Login);
  QCOMPARE(events[0].text, user);
  QCOMPARE(events[0].password, password);
  QCOMPARE(events[0].database, QStringLiteral("MES_VORNA"));
  QVERIFY(env.prompts.asked.isEmpty());
}

void TstModDBSqlServer::closingBraceIsRefusedBeforeConnecting_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("value");
  QTest::newRow("password") << "DBPWD" << test::throwawaySecret() + "}";
  QTest::newRow("login") << "DBUSER" << "mes}";
  QTest::newRow("database") << "DBNAME" << "MES}VORNA";
}

void TstModDBSqlServer::closingBraceIsRefusedBeforeConnecting() {
  QFETCH(QString, key);
  QFETCH(QString, value);
  test::Env env;
  Peer peer;
  QVERIFY(!connectTerminal(peer, key == QLatin1String("DBUSER") ? value : QStringLiteral("mes_terminal"),
                           key == QLatin1String("DBPWD") ? value : QString(),
                           key == QLatin1String("DBNAME") ? value : QStringLiteral("MES_VORNA")));
  QCOMPARE(peer.connections(), 0);
  QCOMPARE(env.prompts.asked.size(), 1);
  const QString box = env.prompts.asked[0].text;
  QVERIFY2(box.startsWith(QStringLiteral("데이타베이스를 OPEN 할수 없습니다.\nCAUSE - ")), qPrintable(box));
  QVERIFY2(box.contains(QStringLiteral("[DB_SETTING] ") + key), qPrintable(box));
  // The box names the setting, never its value.
  QVERIFY(!box.contains(value));
  QVERIFY(!gAdoCn().isOpen());
}

void TstModDBSqlServer::resultsReadBack() {
  test::Env env;
  Peer peer;
  QVERIFY(connectTerminal(peer));
  peer.setScript([](const Peer::Event& e) -> std::optional<Peer::Reply> {
    if (e.kind != Peer::Event::Rpc) return std::nullopt;
    Peer::Reply r;
    r.columns = QStringList{"product_name", "type", "memo"};
    r.rows = {{QStringLiteral("도어 트림 패널"), QStringLiteral("완제품"), QVariant()},
              {QStringLiteral("클립"), QString(QStringLiteral("x")).repeated(3000), QStringLiteral("")}};
    return r;
  });
  Recordset rs;
  QVERIFY(gfOpenRS(SqlStatement(QStringLiteral("SELECT product_name, type, memo FROM B_PRODUCT_MASTER "
                                               "WHERE car_code = ?"),
                                {QStringLiteral("CN7")}),
                   rs, QString()));
  QCOMPARE(rs.fieldNames(), (QStringList{"product_name", "type", "memo"}));
  QCOMPARE(rs.recordCount(), 2);
  QCOMPARE(rs.text(0), QStringLiteral("도어 트림 패널"));
  QCOMPARE(rs.text(1), QStringLiteral("완제품"));
  QVERIFY(rs.isNull(2));
  rs.moveNext();
  QCOMPARE(rs.text(1).size(), 3000);  // read in pieces
  QVERIFY(!rs.isNull(2));
  QCOMPARE(rs.text(2), QString());
}

namespace {

const SqlStatement kSiteRead(QStringLiteral("SELECT Amount FROM T_CHART WHERE seq = ?"), {1});
const QString kSiteReadSent = QStringLiteral("SELECT Amount FROM T_CHART WHERE seq = @P1");

// Reads kSiteRead as the named reader does, into a grid or chart of its own.
void readAs(const QString& reader) {
  if (reader == "fill" || reader == "refill") {
    spread::SpreadView ss;
    clsSpread cs;
    cs.Spr(&ss);
    cs.SetInit(0, 1);
    cs.SetColType(1, "Amount", {.argColID = "Amount"});
    if (reader == "fill")
      QCOMPARE(cs.SetbindRS(kSiteRead, QStringLiteral("frm_S_jakupjisi_list")), 1);
    else
      cs.fillSpread(kSiteRead);
    QCOMPARE(ss.MaxRows(), 1);
  } else if (reader == "static") {
    Recordset rs;
    QVERIFY(gfOpenStaticRS(kSiteRead, false, &rs));
    QCOMPARE(rs.recordCount(), 1);
  } else if (reader == "chart") {
    clsChart chart;
    QCOMPARE(chart.SetbindRS(kSiteRead, "Amount", "Amount", QStringLiteral("chart")), 0);
  } else {
    QCOMPARE(gfGetValue(kSiteRead, QString()).toString(), QStringLiteral("1"));
  }
}

// What reached the server, in order: batches and calls as their text.
QStringList sentTexts(const Peer& peer) {
  QStringList out;
  for (const auto& e : peer.events()) {
    if (e.kind != Peer::Event::Batch && e.kind != Peer::Event::Rpc) continue;
    // A fill is one plain call, never a server cursor.
    if (e.kind == Peer::Event::Rpc && e.proc != QLatin1String("sp_executesql")) out << "RPC " + e.proc;
    out << e.text.trimmed();
  }
  return out;
}

}  // namespace

void TstModDBSqlServer::siteChoiceSwitchesBeforeItsReads_data() {
  QTest::addColumn<QString>("reader");
  QTest::addColumn<bool>("switches");
  QTest::newRow("grid fill") << "fill" << true;
  QTest::newRow("static query") << "static" << true;
  QTest::newRow("chart binder") << "chart" << true;
  // The reads the site choice does not name go on where the connection is.
  QTest::newRow("command read") << "value" << false;
  QTest::newRow("grid refill") << "refill" << false;
}

// The site choice changes the database name without reconnecting: the grid fill, the static
// query and the chart binder make it the connection's default database before their query, once
// per change, and a reconnection opens on it.
void TstModDBSqlServer::siteChoiceSwitchesBeforeItsReads() {
  QFETCH(QString, reader);
  QFETCH(bool, switches);
  test::Env env;
  Peer peer;
  peer.setScript([](const Peer::Event& e) -> std::optional<Peer::Reply> {
    if (!e.text.trimmed().startsWith(QLatin1String("SELECT"))) return std::nullopt;
    Peer::Reply r;
    r.columns = QStringList{"Amount"};
    r.rows = {{QStringLiteral("1")}};
    return r;
  });
  QVERIFY(connectTerminal(peer));
  QCOMPARE(peer.events().first().database, QStringLiteral("MES_VORNA"));
  // What one read sends; and what it should send, after the switch when the reader makes one.
  auto read = [&] {
    peer.clear();
    readAs(reader);
    return sentTexts(peer);
  };
  const QStringList alone{kSiteReadSent};
  auto after = [&](const QString& use) { return switches ? QStringList{use, kSiteReadSent} : alone; };
  // The name the connection opened on: nothing to switch.
  QCOMPARE(read(), alone);
  // The site choice; then no round trip while the name stays.
  gDBName = QStringLiteral("MES_VRO");
  QCOMPARE(read(), after("USE [MES_VRO]"));
  QCOMPARE(read(), alone);
  // A "]" in the name is doubled inside the brackets, so the name cannot end them.
  gDBName = QStringLiteral("MES]; DROP TABLE T_CHART; --");
  QCOMPARE(read(), after("USE [MES]]; DROP TABLE T_CHART; --]"));
  gDBName = QStringLiteral("MES_VORNA");
  QCOMPARE(read(), after("USE [MES_VORNA]"));
  // A reconnection opens on the current name and forgets where the old connection was.
  gDBName = QStringLiteral("MES_DIZAZIRI");
  peer.clear();
  QVERIFY(gfDBConnect());
  QCOMPARE(peer.events().first().kind, Peer::Event::Login);
  QCOMPARE(peer.events().first().database, QStringLiteral("MES_DIZAZIRI"));
  QCOMPARE(read(), alone);
  gDBName = QStringLiteral("MES_VORNA");
  QCOMPARE(read(), after("USE [MES_VORNA]"));
  QVERIFY2(env.prompts.asked.isEmpty(), qPrintable(env.prompts.asked.value(0).text));
}

void TstModDBSqlServer::executorReadsWhatQtReads_data() {
  QTest::addColumn<SqlStatement>("statement");
  QTest::newRow("products") << SqlStatement("SELECT * FROM B_PRODUCT_MASTER ORDER BY product_code");
  QTest::newRow("usages over a bound fraction")
      << SqlStatement("SELECT bom_code, product_code, usage FROM B_BOM WHERE usage > ? ORDER BY bom_code", {0.005});
  QTest::newRow("bound Korean name")
      << SqlStatement("SELECT employee_no, employee_name, out_date FROM B_EMPLOYEE WHERE employee_name = ?",
                      {QStringLiteral("이서연")});
  QTest::newRow("NULL, numbers, text") << SqlStatement("SELECT NULL AS n, 1.5 AS d, 'x' AS t, 42 AS i, ? AS b",
                                                       {qlonglong(9000000000LL)});
  QTest::newRow("no rows") << SqlStatement("SELECT product_code FROM B_PRODUCT_MASTER WHERE 1 = 0");
}

// The reading half of the executor against Qt's own reading, both on the SQLite ODBC driver
// (no SQL Server here to read from): the same fields, values and NULLs.
void TstModDBSqlServer::executorReadsWhatQtReads() {
  QFETCH(SqlStatement, statement);
  test::Env env;
  QVERIFY(env.openDb(QStringLiteral("SQLite3"), true));
  // Both run on the connection's own thread, as every statement of the terminal does.
  DbError qtErr, ownErr;
  Recordset qt, own;
  bool qtRead = false, ownRead = false;
  gAdoCn().withDatabase([&](QSqlDatabase& db) {
    qtRead = execStatement(db, statement, qtErr, nullptr, &qt);
    ownRead = odbc::execute(db, statement.text, statement.binds, ownErr, nullptr, &own);
  });
  QVERIFY(qtRead);
  QVERIFY2(ownRead, qPrintable(ownErr.description));
  QCOMPARE(own.fieldNames(), qt.fieldNames());
  QCOMPARE(own.recordCount(), qt.recordCount());
  for (int r = 0; r < qt.recordCount(); ++r) {
    for (int f = 0; f < qt.fieldCount(); ++f) {
      const QVariant a = qt.rows()[r][f], b = own.rows()[r][f];
      QCOMPARE(b.isNull(), a.isNull());
      QCOMPARE(b.toString(), a.toString());
    }
  }
  // Row counts and failures as Qt gives them.
  int qtRows = -1, ownRows = -1;
  const SqlStatement update("UPDATE B_EMPLOYEE SET out_date = out_date WHERE emp_power = ?", {QStringLiteral("A1B1")});
  bool qtUpdated = false, ownUpdated = false, ownFailed = false;
  gAdoCn().withDatabase([&](QSqlDatabase& db) {
    qtUpdated = execStatement(db, update, qtErr, &qtRows, nullptr);
    ownUpdated = odbc::execute(db, update.text, update.binds, ownErr, &ownRows, nullptr);
    ownFailed = !odbc::execute(db, QStringLiteral("SELECT nope FROM nowhere"), {}, ownErr, nullptr, &own);
  });
  QVERIFY(qtUpdated);
  QVERIFY(ownUpdated);
  QCOMPARE(ownRows, qtRows);
  QVERIFY(ownFailed);
  QVERIFY(ownErr.description.contains(QLatin1String("nowhere")));
  QVERIFY(ownErr.number != 0);
}

void TstModDBSqlServer::serverGoneIsALostConnection() {
  test::Env env;
  auto peer = std::make_unique<Peer>();
  QVERIFY(connectTerminal(*peer));
  // The server goes away under the open connection.
  peer.reset();
  const SqlStatement save(QStringLiteral("UPDATE P_SANGSAN_MASTER SET Sangsan_Bigo = ? WHERE Op_Seq_sub = ?"),
                          {QStringLiteral("x"), QStringLiteral("20261212001001")}, 1);
  // The save that finds it out meets a lost connection: the reconnection question, then the
  // driver's words, once.
  QVERIFY(!gfExecSQL(save, QStringLiteral("frm_S_dayReport")));
  QVERIFY(!gAdoCn().isOpen());
  QCOMPARE(env.prompts.asked.size(), 2);
  QCOMPARE(env.prompts.asked[0].buttons, PromptButtons::RetryCancel);
  QCOMPARE(env.prompts.asked[1].buttons, PromptButtons::Ok);
  // The same outage: a timer's read does not connect, a command's save tries and fails untold.
  QCOMPARE(readRows(SqlStatement(QStringLiteral("SELECT 1")), ReadPolicy::timer(), QStringLiteral("t")).status,
           ReadResult::Status::NoConnection);
  QVERIFY(execTx(QStringLiteral("frm_S_dayReport"), SqlList{save}).untold());
  QCOMPARE(env.prompts.asked.size(), 2);
  // A server there again: the worker's next command reconnects and saves, with nothing to answer.
  outage().workerPressed();
  Peer back;
  gServerIP = QStringLiteral("127.0.0.1,%1").arg(back.port());
  QVERIFY(gfExecSQL(save, QStringLiteral("frm_S_dayReport")));
  QCOMPARE(env.prompts.asked.size(), 2);
}

QTEST_MAIN(TstModDBSqlServer)
#include "tst_moddb_sqlserver.moc"
