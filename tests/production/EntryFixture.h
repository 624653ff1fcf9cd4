#pragma once
// The defect and downtime codes of the fixture plant and what its run has stored of them.
#include <QHash>
#include <QStringList>

#include "TestSupport.h"
#include "production/ProductionFixture.h"
#include "rules/production/EntryGrids.h"

namespace mes::test {

// Defect codes B01 가스, B02 버 and ER999 재작업 for P100, B09 no longer; the run stored B01 (idx
// 17, 3) and B09 (5); another run stored B02. Downtime causes D01..D03; the run stored D01 (idx
// 17, 3 minutes) on the day before.
inline const QStringList kEntries = {
    "INSERT INTO B_PROCESSBAD VALUES ('B01', '가스'), ('B02', '버'), ('ER999', '재작업'), ('B09', '구 코드')",
    "INSERT INTO B_PROCESSBAD1 VALUES ('B01', 'P100'), ('B02', 'P100'), ('ER999', 'P100'), ('B09', 'P200')",
    "INSERT INTO P_BADQTY (idx, Prod_No, Seq, Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty, Bigo, "
    "Last_Date) VALUES (17, '', '', '20240105001', '20240105001001', 'B01', 3, '', '2024-01-04'), "
    "(18, '', '', '20240105001', '20240105001001', 'B09', 5, '', '2024-01-04'), "
    "(19, '', '', '20240105001', '20240105001002', 'B02', 7, '', '2024-01-04')",
    "INSERT INTO B_BIGADONG VALUES ('D01', '금형 교체'), ('D02', '자재 대기'), ('D03', '설비 고장')",
    "INSERT INTO P_BIGADONG (idx, Prod_No, Seq, Op_seq, Op_seq_sub, bigadong_code, employee_su, Min, "
    "Biga_date, Last_Date) VALUES (17, '', '', '20240105001', '20240105001001', 'D01', 2, 3, "
    "'2024-01-04', '2024-01-04')",
};

// The window's rows as it loaded them, with the quantities the worker keyed ("B02=1,B01=0").
inline QList<entry::Row> loadedRows(const SqlStatement& query, bool defects,
                                      const QString& keyed = QString()) {
  QHash<QString, QString> keys;
  for (const QString& k : keyed.split(',', Qt::SkipEmptyParts)) keys.insert(k.section('=', 0, 0), k.section('=', 1));
  Recordset rs;
  QList<entry::Row> rows;
  if (!gfOpenRS(query, rs, "test")) return rows;
  for (; !rs.eof(); rs.moveNext()) {
    const QString code = rs.text(defects ? 4 : 3);
    rows.append({code, keys.value(code, rs.text(defects ? 6 : 5)), defects ? rs.text(7) : QString()});
  }
  return rows;
}

// The run's stored rows of that table, "code=quantity" by code.
inline QString storedRows(test::Env& env, bool defects, const QString& run = kRun) {
  return env
      .scalar(defects ? "SELECT group_concat(ProcessBad_code || '=' || Bad_Qty) FROM (SELECT * FROM P_BADQTY "
                        "WHERE Op_seq_sub = ? ORDER BY ProcessBad_code, idx)"
                      : "SELECT group_concat(bigadong_code || '=' || Min) FROM (SELECT * FROM P_BIGADONG "
                        "WHERE Op_seq_sub = ? ORDER BY bigadong_code, idx)",
              {run})
      .toString();
}

inline entry::RunKeys runKeys(const QString& crew = QStringLiteral("3")) {
  return entry::RunKeys{test::kRun, QStringLiteral("P"), QStringLiteral("P100"), QStringLiteral("E01"), crew};
}

inline bool openPlant(test::Env& env, const QString& driver) {
  return env.openDb(driver, false, test::kPlant + test::startedRun() + kEntries);
}

}  // namespace mes::test
