// The administrator's SQL Server scripts under db/mssql against the embedded schema every test
// builds: no SQL Server runs here, so the scripts are read and held to the SQLite schema they
// must mirror, table for table, column for column and index for index.
#include <QRegularExpression>
#include <algorithm>
#include <QTest>

#include "TestSupport.h"
#include "data/ModDB.h"

using namespace mes;

namespace {

using test::mssqlScript;
using test::mssqlTables;
using Column = test::MssqlColumn;
using Tables = test::MssqlTables;

struct Index {
  QString table;
  QStringList keys;
  bool unique = false;
};

// The batches of a script: the texts between its GO lines.
QStringList scriptBatches(const QString& text) {
  static const QRegularExpression go(QStringLiteral(R"(^GO\s*$)"), QRegularExpression::MultilineOption);
  return text.split(go);
}

// One batch of the index script that builds an index: its place in the script, the index, and
// the index whose absence guards the batch (IF NOT EXISTS ... name = N'...').
struct Batch {
  int at = 0;
  QString name;
  Index index;
  QString guard;
};

QList<Batch> tsqlBatches(const QString& text) {
  QList<Batch> out;
  static const QRegularExpression index(
      QStringLiteral(R"(CREATE (UNIQUE )?INDEX (\w+) ON dbo\.(\w+) \(([^)]*)\))"));
  static const QRegularExpression guard(
      QStringLiteral(R"(^IF NOT EXISTS \(SELECT 1 FROM sys\.indexes WHERE name = N'(\w+)')"),
      QRegularExpression::MultilineOption);
  const QStringList batches = scriptBatches(text);
  for (int at = 0; at < batches.size(); ++at) {
    const auto m = index.match(batches[at]);
    if (!m.hasMatch()) continue;
    QStringList keys = m.captured(4).split(QLatin1Char(','));
    for (QString& k : keys) k = k.trimmed().remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    out.append(Batch{at, m.captured(2), Index{m.captured(3), keys, !m.captured(1).isEmpty()},
                     guard.match(batches[at]).captured(1)});
  }
  return out;
}

// The indexes the script sets up, each built when it is missing under its own name (a batch
// guarded by another name is left out, so a copy that kept its model's name shows as missing).
QMap<QString, Index> tsqlIndexes(const QString& text) {
  QMap<QString, Index> out;
  for (const Batch& b : tsqlBatches(text))
    if (b.guard == b.name) out.insert(b.name, b.index);
  return out;
}

// The check script's expectation lists: (table, column, kind) and (name, table, keys, unique).
QMap<QString, QMap<QString, QString>> checkColumns(const QString& text) {
  QMap<QString, QMap<QString, QString>> out;
  static const QRegularExpression row(QStringLiteral(R"(\(N'(\w+)', N'(\w+)', '(\w+)'\))"));
  for (auto i = row.globalMatch(text); i.hasNext();) {
    const auto m = i.next();
    out[m.captured(1)].insert(m.captured(2), m.captured(3));
  }
  return out;
}

QMap<QString, Index> checkIndexes(const QString& text) {
  QMap<QString, Index> out;
  static const QRegularExpression row(QStringLiteral(R"(\(N'(\w+)', N'(\w+)', N'([\w,]+)', ([01])\))"));
  for (auto i = row.globalMatch(text); i.hasNext();) {
    const auto m = i.next();
    out.insert(m.captured(1), Index{m.captured(2), m.captured(3).split(QLatin1Char(',')),
                                    m.captured(4) == QLatin1String("1")});
  }
  return out;
}

struct SqliteColumn {
  QString name;
  QString type;
  bool primaryKey = false;
};

QStringList rowsOf(const QString& sql, int field) {
  Recordset rs;
  gfOpenRS(SqlStatement(sql), rs, QString());
  QStringList out;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out.append(rs.text(field));
  return out;
}

QStringList sqliteTables() {
  return rowsOf(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                               "LIKE 'sqlite_%' ORDER BY name"),
                0);
}

QList<SqliteColumn> sqliteColumns(const QString& table) {
  Recordset rs;
  gfOpenRS(SqlStatement(QStringLiteral("PRAGMA table_info(%1)").arg(table)), rs, QString());
  QList<SqliteColumn> out;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    out.append({rs.text(QStringLiteral("name")), rs.text(QStringLiteral("type")),
                rs.value(QStringLiteral("pk")).toInt() > 0});
  return out;
}

QMap<QString, Index> sqliteIndexes() {
  QMap<QString, Index> out;
  Recordset rs;
  gfOpenRS(SqlStatement(QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master "
                                       "WHERE type = 'index' AND sql IS NOT NULL")),
           rs, QString());
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    const QString name = rs.text(0);
    Index ix;
    ix.table = rs.text(1);
    ix.unique = rs.text(2).contains(QLatin1String("UNIQUE"));
    ix.keys = rowsOf(QStringLiteral("PRAGMA index_info(%1)").arg(name), 2);
    out.insert(name, ix);
  }
  return out;
}

}  // namespace

class TstMssqlScripts : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    env_ = std::make_unique<test::Env>();
    QVERIFY(env_->openDb());
  }
  void cleanup() { env_.reset(); }
  void schemaHasEveryTableAndColumn();
  void columnTypesFollowTheirKind_data();
  void columnTypesFollowTheirKind();
  void indexScriptMatchesEmbeddedIndexes();
  void everyRunKeyHasItsStandIn();
  void checkScriptKnowsEveryColumnAndIndex();
  void lookedUpCodesSeekUnderTheirCollation();
  void grantsNameEveryTable();

 private:
  std::unique_ptr<test::Env> env_;
};

void TstMssqlScripts::schemaHasEveryTableAndColumn() {
  const Tables tsql = mssqlTables(mssqlScript(QStringLiteral("schema.sql")));
  QVERIFY(!tsql.isEmpty());
  const QStringList tables = sqliteTables();
  for (const QString& t : tables) {
    QVERIFY2(tsql.contains(t), qPrintable(t + QStringLiteral(" missing")));
    const auto cols = sqliteColumns(t);
    for (const SqliteColumn& c : cols)
      QVERIFY2(tsql[t].contains(c.name), qPrintable(t + QLatin1Char('.') + c.name));
    // Nothing the embedded schema lacks: a statement tested here must find the same columns.
    QCOMPARE(tsql[t].size(), cols.size());
  }
  QCOMPARE(tsql.size(), tables.size());
}

void TstMssqlScripts::columnTypesFollowTheirKind_data() {
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("column");
  QTest::addColumn<QString>("type");
  // Codes and keys; Korean texts; whole days; days that may be empty; clock times;
  // quantities; counts; identity.
  QTest::newRow("order key") << "B_JAKUPJISI_MASTER" << "seq" << "varchar(30)";
  QTest::newRow("run key") << "P_SANGSAN_MASTER" << "Op_Seq_sub" << "varchar(30)";
  QTest::newRow("product type") << "B_PRODUCT_MASTER" << "type" << "nvarchar(100)";
  QTest::newRow("movement kind") << "S_PRODUCT_STORE" << "CULGO_TYPE" << "nvarchar(100)";
  QTest::newRow("run remark") << "P_SANGSAN_MASTER" << "Sangsan_Bigo" << "nvarchar(500)";
  QTest::newRow("typed lot") << "P_SANGSAN_MASTER" << "lot_no" << "nvarchar(100)";
  QTest::newRow("printed ticket value") << "S_DATAREPORT1" << "Qty" << "nvarchar(100)";
  QTest::newRow("order day") << "B_JAKUPJISI_MASTER" << "jisi_date" << "char(10)";
  QTest::newRow("ledger day") << "S_PRODUCT_STORE" << "REG_DATE" << "char(10)";
  QTest::newRow("end day, empty at start") << "P_SANGSAN_MASTER" << "Edate" << "varchar(10)";
  QTest::newRow("leaving day, empty while employed") << "B_EMPLOYEE" << "out_date" << "varchar(10)";
  QTest::newRow("clock time") << "P_SANGSAN_MASTER" << "Stime" << "varchar(8)";
  QTest::newRow("audit time") << "S_PRODUCT_STORE" << "last_time" << "varchar(8)";
  QTest::newRow("usage") << "B_BOM" << "usage" << "decimal(18,6)";
  QTest::newRow("balance") << "S_PRODUCT_STORE" << "JEGO_SU" << "decimal(18,6)";
  QTest::newRow("whole quantity") << "B_JAKUPJISI_MASTER" << "Qty" << "decimal(18,6)";
  QTest::newRow("minutes") << "P_SANGSAN_MASTER" << "Min" << "int";
  QTest::newRow("identity") << "S_PRODUCT_STORE" << "idx" << "int";
}

void TstMssqlScripts::columnTypesFollowTheirKind() {
  QFETCH(QString, table);
  QFETCH(QString, column);
  QFETCH(QString, type);
  const Tables tsql = mssqlTables(mssqlScript(QStringLiteral("schema.sql")));
  QVERIFY(tsql.value(table).contains(column));
  const Column c = tsql[table][column];
  QCOMPARE(c.type, type);
  if (type.contains(QLatin1String("char")))
    QVERIFY2(c.rest.startsWith(QLatin1String("COLLATE Korean_Wansung_CI_AS")), qPrintable(c.rest));
  if (column == QLatin1String("idx")) QVERIFY(c.rest.startsWith(QLatin1String("IDENTITY(1,1)")));
}

void TstMssqlScripts::indexScriptMatchesEmbeddedIndexes() {
  const auto tsql = tsqlIndexes(mssqlScript(QStringLiteral("indexes.sql")));
  const Tables tables = mssqlTables(mssqlScript(QStringLiteral("schema.sql")));
  const auto embedded = sqliteIndexes();
  QVERIFY(!embedded.isEmpty());
  for (auto it = embedded.cbegin(); it != embedded.cend(); ++it) {
    QVERIFY2(tsql.contains(it.key()), qPrintable(it.key() + QStringLiteral(" missing")));
    const Index& t = tsql[it.key()];
    QCOMPARE(t.table, it->table);
    QCOMPARE(t.keys, it->keys);
    QCOMPARE(t.unique, it->unique);
  }
  // An index the SQL Server set adds must still stand on real columns.
  for (auto it = tsql.cbegin(); it != tsql.cend(); ++it)
    for (const QString& k : it->keys)
      QVERIFY2(tables.value(it->table).contains(k), qPrintable(it.key() + QLatin1Char(' ') + k));
  // The numbers two terminals must never store twice, and a run's defect and downtime codes.
  QVERIFY(tsql.value(QStringLiteral("UX_B_JAKUPJISI_MASTER_seq")).unique);
  QVERIFY(tsql.value(QStringLiteral("UX_P_SANGSAN_MASTER_op_seq_sub")).unique);
  QVERIFY(tsql.value(QStringLiteral("UX_P_BADQTY_run_code")).unique);
  QVERIFY(tsql.value(QStringLiteral("UX_P_BIGADONG_run_code")).unique);
}

// Rows that a run's unique (run, code) key forbids keep the key from being built; the script then
// builds a plain index on the run in its place, so that an entry save never locks the whole
// table. No SQL Server runs here to show what the piece does; what can go wrong without a change
// to the piece is a table whose key it does not name, or names with other columns: every unique
// key that leads with the run and a code has its line in the piece's list, with the key's own
// columns, after the batch that builds the key, under a name no other index of the script has.
void TstMssqlScripts::everyRunKeyHasItsStandIn() {
  const QString script = mssqlScript(QStringLiteral("indexes.sql"));
  const QList<Batch> batches = tsqlBatches(script);
  QMap<QString, Batch> runKeys;  // by table
  for (const Batch& b : batches)
    if (b.index.unique && b.index.keys.size() > 1 &&
        b.index.keys.first().compare(QLatin1String("Op_seq_sub"), Qt::CaseInsensitive) == 0)
      runKeys.insert(b.index.table, b);
  QCOMPARE(runKeys.keys(), (QStringList{"P_BADQTY", "P_BIGADONG"}));

  const QStringList texts = scriptBatches(script);
  const auto piece = std::find_if(texts.cbegin(), texts.cend(),
                                  [](const QString& t) { return t.contains(QLatin1String("@runKeys TABLE")); });
  QVERIFY(piece != texts.cend());
  const int pieceAt = int(piece - texts.cbegin());
  static const QRegularExpression line(QStringLiteral(R"(\(N'(\w+)', N'(\w+)', N'(\w+)', N'(\w+)'\))"));
  QMap<QString, QStringList> listed;  // table -> unique key, stand-in, code
  for (auto i = line.globalMatch(*piece); i.hasNext();) {
    const auto m = i.next();
    listed.insert(m.captured(1), {m.captured(2), m.captured(3), m.captured(4)});
  }
  QCOMPARE(listed.keys(), runKeys.keys());
  for (auto it = runKeys.cbegin(); it != runKeys.cend(); ++it) {
    const QStringList& l = listed[it.key()];
    QCOMPARE(l[0], it->name);
    QCOMPARE(it->index.keys, (QStringList{"Op_seq_sub", l[2]}));
    QVERIFY2(it->at < pieceAt, qPrintable(it->name));
    for (const Batch& b : batches) QVERIFY2(b.name != l[1], qPrintable(l[1]));
  }
}

void TstMssqlScripts::checkScriptKnowsEveryColumnAndIndex() {
  const QString check = mssqlScript(QStringLiteral("check.sql"));
  const auto expected = checkColumns(check);
  const Tables tables = mssqlTables(mssqlScript(QStringLiteral("schema.sql")));
  for (auto t = tables.cbegin(); t != tables.cend(); ++t)
    for (auto c = t->cbegin(); c != t->cend(); ++c)
      QVERIFY2(expected.value(t.key()).contains(c.key()), qPrintable(t.key() + QLatin1Char('.') + c.key()));
  for (auto t = expected.cbegin(); t != expected.cend(); ++t)
    QCOMPARE(t->size(), tables.value(t.key()).size());

  // What the check looks for is what the index script creates.
  const auto checked = checkIndexes(check);
  const auto created = tsqlIndexes(mssqlScript(QStringLiteral("indexes.sql")));
  QCOMPARE(checked.keys(), created.keys());
  for (auto it = created.cbegin(); it != created.cend(); ++it) {
    QCOMPARE(checked[it.key()].table, it->table);
    QCOMPARE(checked[it.key()].keys, it->keys);
    QCOMPARE(checked[it.key()].unique, it->unique);
  }
}

// The terminal sends every text as nvarchar. A varchar column under a SQL collation is converted
// before the compare, so its index is scanned whole instead of sought in; under a Windows
// collation the server still seeks. The scripts' own looked-up codes (the keys of every index
// and primary key) are varchar under Korean_Wansung_CI_AS, and the check names a plant's column
// that is under a SQL collation.
void TstMssqlScripts::lookedUpCodesSeekUnderTheirCollation() {
  const QString schema = mssqlScript(QStringLiteral("schema.sql"));
  const Tables tables = mssqlTables(schema);
  QMap<QString, QStringList> lookedUp;
  const auto indexes = tsqlIndexes(mssqlScript(QStringLiteral("indexes.sql")));
  for (const Index& ix : indexes) lookedUp[ix.table] << ix.keys;
  static const QRegularExpression primaryKey(
      QStringLiteral(R"(CREATE TABLE dbo\.(\w+) \((?:(?!\n\);).)*?PRIMARY KEY \(([^)]*)\))"),
      QRegularExpression::DotMatchesEverythingOption);
  int keys = 0;
  for (auto i = primaryKey.globalMatch(schema); i.hasNext(); ++keys) {
    const auto m = i.next();
    for (const QString& k : m.captured(2).split(QLatin1Char(','))) lookedUp[m.captured(1)] << k.trimmed();
  }
  QVERIFY(keys > 0);
  for (auto t = lookedUp.cbegin(); t != lookedUp.cend(); ++t)
    for (const QString& c : *t) {
      const Column col = tables.value(t.key()).value(c);
      const QString where = t.key() + QLatin1Char('.') + c;
      QVERIFY2(!col.type.isEmpty(), qPrintable(where));
      if (col.type.startsWith(QLatin1String("varchar")) || col.type.startsWith(QLatin1String("char")))
        QVERIFY2(col.rest.startsWith(QLatin1String("COLLATE Korean_Wansung_CI_AS")), qPrintable(where));
    }
  QVERIFY(!schema.contains(QLatin1String("COLLATE SQL_")));

  // The check's finding: char and varchar columns it looks up, under a SQL collation.
  const QString check = mssqlScript(QStringLiteral("check.sql"));
  static const QRegularExpression finding(
      QStringLiteral(R"(is a SQL collation.*?WHERE looked_up = 1 AND typ IN \(N'char', N'varchar'\) )"
                     R"(AND collation_name LIKE N'SQL\[_\]%')"),
      QRegularExpression::DotMatchesEverythingOption);
  QVERIFY(finding.match(check).hasMatch());
  // Looked up: a key of an index indexes.sql builds, or of the plant's primary key.
  static const QRegularExpression lookedUpBy(
      QStringLiteral(R"(CASE WHEN EXISTS \(SELECT 1 FROM @indexes x.*?is_primary_key = 1.*?AS looked_up)"),
      QRegularExpression::DotMatchesEverythingOption);
  QVERIFY(lookedUpBy.match(check).hasMatch());
}

void TstMssqlScripts::grantsNameEveryTable() {
  const QString grants = mssqlScript(QStringLiteral("grants.sql"));
  static const QRegularExpression grant(QStringLiteral(R"(^GRANT ([A-Z, ]+?)\s+ON dbo\.(\w+)\s)"),
                                        QRegularExpression::MultilineOption);
  QMap<QString, QString> rights;
  for (auto i = grant.globalMatch(grants); i.hasNext();) {
    const auto m = i.next();
    rights.insert(m.captured(2), m.captured(1));
  }
  for (const QString& t : sqliteTables())
    QVERIFY2(rights.value(t).contains(QLatin1String("SELECT")), qPrintable(t));
  // The records the terminal keeps; master data stays read-only.
  QVERIFY(rights.value(QStringLiteral("S_PRODUCT_STORE")).contains(QLatin1String("UPDATE")));
  QVERIFY(rights.value(QStringLiteral("B_JAKUPJISI_MASTER")).contains(QLatin1String("DELETE")));
  QCOMPARE(rights.value(QStringLiteral("B_PRODUCT_MASTER")), QStringLiteral("SELECT"));
  QVERIFY(!grants.contains(QLatin1String("db_owner")));
}

QTEST_MAIN(TstMssqlScripts)
#include "tst_mssqlscripts.moc"
