// The terminal's own address: the last one the resolver lists that is not loopback.
#include <QTest>

#include "TestSupport.h"
#include "data/ModIP.h"

using namespace mes;

class TstModIP : public QObject {
  Q_OBJECT
 private slots:
  void pick_data();
  void pick();
  void failures();
  void overrideKey();
};

void TstModIP::pick_data() {
  QTest::addColumn<QStringList>("resolved");
  QTest::addColumn<QStringList>("interfaces");
  QTest::addColumn<QString>("expected");
  QTest::newRow("one") << QStringList{"10.1.1.5"} << QStringList{} << "10.1.1.5";
  QTest::newRow("last of several") << QStringList{"10.1.1.5", "192.0.2.7", "10.9.9.9"} << QStringList{} << "10.9.9.9";
  QTest::newRow("loopback skipped") << QStringList{"10.1.1.5", "127.0.1.1"} << QStringList{} << "10.1.1.5";
  QTest::newRow("only loopback: interfaces")
      << QStringList{"127.0.1.1"} << QStringList{"127.0.0.1", "10.2.2.2", "10.3.3.3"} << "10.3.3.3";
  QTest::newRow("no network at all") << QStringList{"127.0.1.1"} << QStringList{"127.0.0.1"} << "127.0.1.1";
}

void TstModIP::pick() {
  QFETCH(QStringList, resolved);
  QFETCH(QStringList, interfaces);
  QFETCH(QString, expected);
  QCOMPARE(pickAddress(resolved, interfaces), expected);
}

void TstModIP::failures() {
  test::Env env;
  HostLookup h;
  h.hostName = [] { return std::optional<QString>(); };
  h.lastError = [] { return 22; };
  setHostLookup(h);
  QCOMPARE(gfGetLocalIP(), QString());
  QCOMPARE(env.prompts.asked.last().text, QString("Windows Sockets Error  22"));
  QCOMPARE(env.prompts.asked.last().title, QString("VORAD_VORNA"));

  h.hostName = [] { return std::optional<QString>("panel-7"); };
  h.resolve = [](const QString&) { return std::optional<QStringList>(); };
  setHostLookup(h);
  QCOMPARE(gfGetLocalIP(), QString());
  QCOMPARE(env.prompts.asked.last().text, QString("Winsock.dll is not responding."));

  h.resolve = [](const QString& name) {
    return name == "panel-7" ? std::optional<QStringList>(QStringList{"10.4.4.4", "10.5.5.5"}) : std::nullopt;
  };
  setHostLookup(h);
  QCOMPARE(gfGetLocalIP(), QString("10.5.5.5"));
  QCOMPARE(env.prompts.asked.size(), 2);
  setHostLookup(systemHostLookup());
}

void TstModIP::overrideKey() {
  test::Env env;
  env.writeFile("conf.ini", "[WORK_INFO]\r\nIPADDRESS=10.10.1.21\r\n");
  QCOMPARE(gfGetLocalIP(), QString("10.10.1.21"));
}

QTEST_GUILESS_MAIN(TstModIP)
#include "tst_modip.moc"
