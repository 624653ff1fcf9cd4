#pragma once
// A terminal at 10.0.0.1 with a day of work on it: which rows the defect, downtime and
// production lists of that terminal show, and which process buttons it gets.
//
// Equipment: E1 is this terminal's (ipaddress), E2 serves it only through ipaddress2, E9 is
// another PC's. Product PA has a product type; PT's type is missing from the type table.
// Orders (today unless said): O1 사출 on E1 running, O2 도장 on E1 of yesterday still running,
// O3 조립 on E2, O4 사출 on E9, O5 조립 on E1 done, O6 도장 on E1 of yesterday done, O7 사출 on E1
// stopped. Runs: R1 of O1 (8 good, 2 bad), R2 of O2, R3 of O3, R4 of O4, R5 of O5 (product PT,
// 7 good, bad NULL), R7 of O7 (no quantities yet).
#include <QDate>
#include <QString>
#include <QStringList>

namespace mes::test::reports {

inline const QString kHere = QStringLiteral("10.0.0.1");
inline const QDate kToday(2026, 12, 12);
inline const QDate kYesterday(2026, 12, 11);

inline QStringList reportFixture() {
  const QString d = QStringLiteral("2026-12-12");
  const QString y = QStringLiteral("2026-12-11");
  QStringList sql = {
      "INSERT INTO B_PROCESS VALUES ('P10', '사출'), ('P20', '도장'), ('P30', '조립')",
      "INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, ipaddress, ipaddress2) VALUES"
      " ('E1', '사출기 1호', '10.0.0.1', ''), ('E2', '도장 부스', '10.0.0.9', '10.0.0.1'),"
      " ('E9', '남의 설비', '10.0.0.9', '')",
      "INSERT INTO B_CAR VALUES ('C1', '세단')",
      "INSERT INTO B_PRODUCT_TYPE (product_type_code, product_type_name) VALUES ('T1', '사출품')",
      "INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, eono, product_name, car_code, product_type_code)"
      " VALUES ('PA', 'PA-100', 'A', '패널', 'C1', 'T1'), ('PT', 'PT-100', '', '무형', 'C1', 'TX')",
      "INSERT INTO B_EMPLOYEE (employee_no, employee_name) VALUES ('1002', '이서연')",
      "INSERT INTO B_PROCESSBAD VALUES ('B01', '찍힘'), ('B02', '변형')",
      "INSERT INTO B_BIGADONG VALUES ('G01', '금형 교체')",
  };
  struct Order {
    const char *no, *process, *day, *equipment, *status;
  };
  const Order orders[] = {{"O1", "P10", "d", "E1", "2"}, {"O2", "P20", "y", "E1", "2"},
                          {"O3", "P30", "d", "E2", "2"}, {"O4", "P10", "d", "E9", "2"},
                          {"O5", "P30", "d", "E1", "4"}, {"O6", "P20", "y", "E1", "4"},
                          {"O7", "P10", "d", "E1", "5"}};
  for (const Order& o : orders)
    sql << QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, "
                          "equipment_code, product_code, order_qty, end_yn) VALUES "
                          "('%1', '%1-1', '%2', '%3', '%4', 'PA', 10, '%5')")
               .arg(o.no, o.process, o.day[0] == 'd' ? d : y, o.equipment, o.status);
  struct Run {
    const char *key, *order, *process, *day, *equipment, *product, *qty, *bad;
  };
  const Run runs[] = {{"R1", "O1", "P10", "d", "E1", "PA", "8", "2"},
                      {"R2", "O2", "P20", "y", "E1", "PA", "5", "0"},
                      {"R3", "O3", "P30", "d", "E2", "PA", "5", "0"},
                      {"R4", "O4", "P10", "d", "E9", "PA", "5", "0"},
                      {"R5", "O5", "P30", "d", "E1", "PT", "7", "NULL"},
                      {"R7", "O7", "P10", "d", "E1", "PA", "0", "0"}};
  for (const Run& r : runs)
    sql << QStringLiteral("INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq_sub, Process_Code, "
                          "Equipment_Code, Product_Code, JisiQty, Qty, Bad_Qty, JISI_DATE, jakup_Date, "
                          "employee_No, Edate) VALUES ('%2', '%2-1', '%1', '%3', '%5', '%6', 10, %7, %8, "
                          "'%4', '%4', '1002', '%4')")
               .arg(r.key, r.order, r.process, r.day[0] == 'd' ? d : y, r.equipment, r.product, r.qty, r.bad);
  // Defects: of today's run on this terminal (listed), of yesterday's running order, of the
  // run that is served through ipaddress2, of another PC's run, of a product without its type.
  sql << "INSERT INTO P_BADQTY (Op_seq_sub, ProcessBad_code, Bad_Qty, Process_Code, Bigo) VALUES"
         " ('R1', 'B01', 2, 'P10', '표면'), ('R2', 'B01', 1, 'P20', ''), ('R3', 'B02', 1, 'P30', ''),"
         " ('R4', 'B01', 1, 'P10', ''), ('R5', 'B02', 1, 'P30', '')";
  // Downtime: today's on R1 with a known and an unknown cause; yesterday's run's row saved again
  // today; a row of E2 (ipaddress2 only); a row of today's run R7 dated yesterday.
  sql << QStringLiteral("INSERT INTO P_BIGADONG (Op_seq_sub, bigadong_code, Min, EquipMent_Code, Biga_date) "
                        "VALUES ('R1', 'G01', 15, 'E1', '%1'), ('R1', 'GXX', 5, 'E1', '%1'),"
                        " ('R2', 'G01', 30, 'E1', '%1'), ('R3', 'G01', 10, 'E2', '%1'),"
                        " ('R7', 'G01', 20, 'E1', '%2')")
             .arg(d, y);
  return sql;
}

}  // namespace mes::test::reports
