// The registration screen driven as a worker drives it while a registration's COMMIT answer is
// lost: on the embedded database (the COMMIT held past the panel's wait inside SQLite, then carried
// out or rolled back) and on the TDS stand-in through FreeTDS (carried out and the connection
// dropped, carried out and its answer held past the time-out, or not carried out). The worker
// answers the reconnection question with Retry or Cancel and goes on registering; whatever he
// registers between, the orders the panel stored are the registrations it told him were saved.
#include <QRegularExpression>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <memory>

#include "TdsPeer.h"
#include "TestSupport.h"
#include "TouchFixture.h"
#include "data/DbScript.h"
#include "data/ModBas.h"
#include "rules/workorders/WorkOrderRegistration.h"
#include "rules/workorders/WorkOrderTexts.h"
#include "screens/Screens.h"
#include "screens/workorders/frm_S_Jakup.h"
#include "toolkit/HeldInput.h"
#include "toolkit/ToolkitDialogs.h"

using namespace mes;
using Peer = mes::test::TdsPeer;
Q_DECLARE_METATYPE(mes::test::TdsPeer::LostCommit)

namespace {

const QString kQuestion = QStringLiteral("데이터베이스와의 접속이 끊여졌습니다.\n재시도 하시겠습니까?");
const QString kSqlServer = QStringLiteral("SQL Server");
const QString kSQLite = QStringLiteral("SQLite");
// The demo's last order of its day; the panel's own come after it.
const QString kDemoLast = QStringLiteral("20261212006");

// The products of 사출 on 사출기 1호 the worker registers, by the letter a case names them with.
QString pumbunOf(QChar product) {
  return product == u'X' ? QStringLiteral("82315-SD100") : QStringLiteral("82316-SD100");
}

// The database file as another program sees it: the checks, another panel's order, the end of
// the day's runs.
class Store {
 public:
  explicit Store(const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    db.open();
  }
  ~Store() { QSqlDatabase::removeDatabase(kName); }
  QList<QVariantList> rows(const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(QSqlDatabase::database(kName));
    q.prepare(sql);
    for (const QVariant& v : binds) q.addBindValue(v);
    if (!q.exec()) qWarning() << sql << q.lastError().text();
    QList<QVariantList> out;
    while (q.next()) {
      QVariantList row;
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
      out << row;
    }
    return out;
  }

 private:
  static inline const QString kName = QStringLiteral("outside");
};

// The registration screen on 사출기 1호, opened as the main screen's 작업등록 opens it when it is
// not open.
frm_S_Jakup* registrationScreen() {
  if (frm_S_Jakup::isLoaded() && frm_S_Jakup::instance()->isVisible()) return frm_S_Jakup::instance();
  // A closed screen is gone once its events are done; the next is built afresh.
  if (!QTest::qWaitFor([] { return !frm_S_Jakup::isLoaded(); })) return nullptr;
  return qobject_cast<frm_S_Jakup*>(Navigator::open(
      workorders::kRegistrationScreen,
      workorders::RegistrationHandOver{"P10", "사출", "E101", "사출기 1호 (350톤)"}));
}

// The worker touches the product's row.
bool choose(frm_S_Jakup* f, const QString& pumbun) {
  const int col = f->ss->GetColFromID(workorders::pcol::kPumbun);
  for (int row = 1; row <= f->ss->MaxRows(); ++row) {
    if (f->ss->sheet()->text(col, row) != pumbun) continue;
    test::clickCell(f->ss, col, row);
    return f->ss->ActiveRow() == row;
  }
  return false;
}

}  // namespace

class TstRegistrationLostCommit : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void toldSavedExactlyWhenStored_data();
  void toldSavedExactlyWhenStored();
};

void TstRegistrationLostCommit::initTestCase() {
  registerScreens();
  installInputGate();
}

void TstRegistrationLostCommit::toldSavedExactlyWhenStored_data() {
  QTest::addColumn<QString>("driver");
  QTest::addColumn<Peer::LostCommit>("lost");
  QTest::addColumn<QString>("answer");
  // What the worker does, in turn: "X" or "Y" registers that product, "X!" registers it with its
  // COMMIT answer lost; "day" ends the day (every order so far ran and ended) and begins the
  // next; "other" is another panel under the same login registering X under the next number.
  QTest::addColumn<QStringList>("steps");
  using Lost = Peer::LostCommit;
  const struct {
    const char* name;
    QStringList steps;
  } cases[] = {
      {"X lost, another panel's X, Y, X again", {"X!", "other", "Y", "X"}},
      {"X lost, run and ended, X the next day", {"X!", "day", "X"}},
  };
  const struct {
    QString driver;
    Lost lost;
    const char* name;
  } losses[] = {
      // The embedded database answers every call it ends: its COMMIT is lost only to a wait that
      // gives it up.
      {kSQLite, Lost::Held, "carried out after the wait"},
      {kSQLite, Lost::NotCarriedOut, "rolled back after the wait"},
      {kSqlServer, Lost::Dropped, "carried out, the connection dropped"},
      {kSqlServer, Lost::Held, "carried out, its answer held past the time-out"},
      {kSqlServer, Lost::NotCarriedOut, "not carried out, the connection dropped"},
  };
  for (const auto& l : losses)
    for (const QString& answer : {Answer::Retry, Answer::Cancel})
      for (const auto& c : cases)
        QTest::addRow("%s, %s, %s: %s", qPrintable(l.driver), l.name, qPrintable(answer), c.name)
            << l.driver << l.lost << answer << c.steps;
}

void TstRegistrationLostCommit::toldSavedExactlyWhenStored() {
  QFETCH(QString, driver);
  QFETCH(Peer::LostCommit, lost);
  QFETCH(QString, answer);
  QFETCH(QStringList, steps);
  test::Env env;
  // The lost answer outlasts the driver's time-out, and the panel's wait, in three seconds or so:
  // long enough that no other call of a busy machine outlasts it too.
  gDBTimeout = 2;
  std::unique_ptr<Peer> peer;
  QString file;
  if (driver == kSqlServer) {
    peer = std::make_unique<Peer>();
    file = env.path(QStringLiteral("store.sqlite"));
    QString error;
    QVERIFY2(applySqlScripts(file, {test::schemaFile(), test::demoFile()}, env.clock.now().date(), &error),
             qPrintable(error));
    peer->useStore(file);
    QVERIFY(test::connectTerminal(*peer));
  } else {
    QVERIFY(env.openDb(QStringLiteral("QSQLITE"), true));
    file = env.path(QStringLiteral("MES_TEST.sqlite"));
  }
  Store store(file);
  const auto closeScreen = qScopeGuard([] {
    if (frm_S_Jakup::isLoaded()) delete frm_S_Jakup::instance();
  });

  // "product|day" of every registration the panel told saved, and the numbers of another panel's.
  QStringList told, others;
  static const QRegularExpression earlier(QStringLiteral("지시번호 (\\d{11}) \\(품번 ([^)]+)\\)"));
  for (const QString& step : steps) {
    const QDate today = env.clock.now().date();
    if (step == QLatin1String("day")) {
      store.rows(QStringLiteral("UPDATE B_JAKUPJISI_MASTER SET end_yn = '4', Qty = 1, Bad_Qty = 0 "
                                "WHERE prod_no > ?"),
                 {kDemoLast});
      env.clock.set(QDateTime(today.addDays(1), QTime(9, 30, 5)));
      continue;
    }
    if (step == QLatin1String("other")) {
      // The day's next number, as another panel draws it.
      const QString day = today.toString(QStringLiteral("yyyyMMdd"));
      const QString last = store.rows(QStringLiteral("SELECT MAX(prod_no) FROM B_JAKUPJISI_MASTER WHERE prod_no LIKE ?"),
                                      {day + QLatin1Char('%')})
                               .value(0).value(0).toString();
      const QString number = day + QStringLiteral("%1").arg(last.mid(8).toInt() + 1, 3, 10, QLatin1Char('0'));
      store.rows(QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, "
                                "equipment_code, cproduct_code, product_code, pumbun, palette_code, Plan_Qty, "
                                "order_qty, end_yn, employee_Su, employee, employee_No, Bom_Code, Juya_Gubun, "
                                "jisi_time, sunbun, last_date, last_time, user_id) VALUES (?, ?, 'P10', ?, "
                                "'E101', 'SF-1001', 'SF-1001', '82315-SD100', '', 0, 1, '1', 1, '', '', '', '1', "
                                "'', '1', ?, ?, '')"),
                 {number, number + QStringLiteral("001"), today.toString(Qt::ISODate), today.toString(Qt::ISODate),
                  env.clock.now().addSecs(2).toString(QStringLiteral("HHmmss"))});
      others << number;
      env.clock.set(env.clock.now().addSecs(5));
      continue;
    }
    const QString pumbun = pumbunOf(step.at(0));
    const bool lose = step.endsWith(QLatin1Char('!'));
    const QPointer<frm_S_Jakup> f = registrationScreen();
    QVERIFY(f);
    QVERIFY(choose(f, pumbun));
    if (lose) {
      if (peer) peer->loseCommit(1, lost);
      else
        QVERIFY(test::Env::holdNextCommit(dbWaitLimit() + std::chrono::milliseconds(300),
                                          lost != Peer::LostCommit::NotCarriedOut));
      env.prompts.answer(answer);
    }
    const qsizetype from = env.prompts.asked.size();
    test::touch(f->cmdSave);
    QStringList boxes, notices;
    for (qsizetype i = from; i < env.prompts.asked.size(); ++i) {
      const PromptRequest& r = env.prompts.asked[i];
      boxes << r.text;
      if (r.kind != dialog::Notice) continue;
      notices << r.text;
      if (r.text == workorders::text::kSaved) told << pumbun + QLatin1Char('|') + today.toString(Qt::ISODate);
      if (const auto m = earlier.match(r.text); m.hasMatch()) {
        // The number told is the stored order of that product.
        QCOMPARE(store.rows(QStringLiteral("SELECT pumbun FROM B_JAKUPJISI_MASTER WHERE prod_no = ?"),
                            {m.captured(1)})
                     .value(0).value(0).toString(),
                 m.captured(2));
        told << m.captured(2) + QLatin1Char('|') +
                    QDate::fromString(m.captured(1).left(8), QStringLiteral("yyyyMMdd")).toString(Qt::ISODate);
      }
    }
    // The loss was met, and asked about; nothing else was lost.
    QVERIFY2(boxes.contains(kQuestion) == lose, qPrintable(boxes.join(QStringLiteral(" / "))));
    if (lose) {
      // Brought back by Retry, the registration is read for at once and told as it is; otherwise
      // it is told failed, and read for before the next one.
      const bool saved = answer == Answer::Retry && lost != Peer::LostCommit::NotCarriedOut;
      QCOMPARE(notices, QStringList{saved ? workorders::text::kSaved : workorders::text::kSaveFailed});
      QCOMPARE(f && f->isVisible(), !saved);
    }
    env.clock.set(env.clock.now().addSecs(5));
  }

  QStringList stored;
  for (const QVariantList& r : store.rows(QStringLiteral("SELECT prod_no, pumbun || '|' || jisi_date "
                                                         "FROM B_JAKUPJISI_MASTER WHERE prod_no > ?"),
                                          {kDemoLast}))
    if (!others.contains(r.value(0).toString())) stored << r.value(1).toString();
  stored.sort();
  told.sort();
  QCOMPARE(stored, told);
}

QTEST_MAIN(TstRegistrationLostCommit)
#include "tst_registrationlostcommit.moc"
