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
  void systemLookupOfAnUnknownName();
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

// Both failures keep the empty address and their boxes; each is logged before its box, with the
// name that failed, the system's words and what the empty address does to the lists.
void TstModIP::failures() {
  test::Env env;
  QStringList logAtBox;
  // The log is read at the moment each box is asked, so the checks below prove the entry was
  // written before its box appeared.
  env.prompts.onAsk = [&](const PromptRequest&) { logAtBox << QString::fromUtf8(env.readFile("202612.err")); };
  const QString consequence = "ERR LOCATION : gfGetLocalIP / this panel's address is unknown: its lists show the "
                              "equipment without an address; give the host name an address or set [WORK_INFO] "
                              "IPADDRESS in " + env.path("conf.ini");
  // First failure: the host name cannot be read, so the expected log and box carry error 22 and
  // its text.
  HostLookup h;
  h.hostName = [] { return std::optional<QString>(); };
  h.lastError = [] { return 22; };
  h.lastErrorText = [] { return QString("Invalid argument"); };
  setHostLookup(h);
  QCOMPARE(gfGetLocalIP(), QString());
  QCOMPARE(env.prompts.asked.last().text, QString("Windows Sockets Error  22"));
  QCOMPARE(env.prompts.asked.last().title, QString("VORAD_VORNA"));
  QVERIFY2(logAtBox.last().contains("ERR NO(22) : the host name cannot be read (Invalid argument)     \r\n" +
                                    consequence),
           qPrintable(logAtBox.last()));

  // Second failure: the name is read but resolves to nothing; the log quotes the name with code -2
  // and the resolver's words.
  h.hostName = [] { return std::optional<QString>("panel-7"); };
  h.resolve = [](const QString&) { return std::optional<QStringList>(); };
  h.lastError = [] { return -2; };
  h.lastErrorText = [] { return QString("Name or service not known"); };
  setHostLookup(h);
  QCOMPARE(gfGetLocalIP(), QString());
  QCOMPARE(env.prompts.asked.last().text, QString("Winsock.dll is not responding."));
  QVERIFY2(logAtBox.last().contains("ERR NO(-2) : the host name \"panel-7\" does not resolve to an IPv4 address "
                                    "(Name or service not known)     \r\n" + consequence),
           qPrintable(logAtBox.last()));

  h.resolve = [](const QString& name) {
    return name == "panel-7" ? std::optional<QStringList>(QStringList{"10.4.4.4", "10.5.5.5"}) : std::nullopt;
  };
  setHostLookup(h);
  const QByteArray logged = env.readFile("202612.err");
  QCOMPARE(gfGetLocalIP(), QString("10.5.5.5"));
  QCOMPARE(env.prompts.asked.size(), 2);
  QCOMPARE(env.readFile("202612.err"), logged);
  // The system lookup is put back so that later tests run with it rather than with these fakes.
  setHostLookup(systemHostLookup());
}

// The system's own lookup of a name that does not resolve fails as the resolver does, with its
// words; the address is then empty.
void TstModIP::systemLookupOfAnUnknownName() {
  test::Env env;
  HostLookup h = systemHostLookup();
  // Only the host name is replaced; a name under the reserved .invalid domain cannot resolve, and
  // the log is checked only up to the opening parenthesis because the system's wording varies.
  h.hostName = [] { return std::optional<QString>("no-such-panel.invalid"); };
  setHostLookup(h);
  QCOMPARE(gfGetLocalIP(), QString());
  QCOMPARE(env.prompts.asked.last().text, QString("Winsock.dll is not responding."));
  const QString log = QString::fromUtf8(env.readFile("202612.err"));
  QVERIFY2(log.contains("the host name \"no-such-panel.invalid\" does not resolve to an IPv4 address ("), qPrintable(log));
  setHostLookup(systemHostLookup());
}

void TstModIP::overrideKey() {
  test::Env env;
  // An IPADDRESS under [WORK_INFO] in conf.ini is returned in place of any looked-up address.
  env.writeFile("conf.ini", "[WORK_INFO]\r\nIPADDRESS=10.10.1.21\r\n");
  QCOMPARE(gfGetLocalIP(), QString("10.10.1.21"));
}

QTEST_GUILESS_MAIN(TstModIP)
#include "tst_modip.moc"
