#pragma once
// A small plant for the production tests: product P made of M1 (2 per unit) and M2 (0.29 per
// unit), material lots around the day 2024-01-05, a few employees, and a run of P started on
// equipment E01 the way the main screen's start stores it.
#include <QDateTime>
#include <QStringList>

namespace mes::test {

inline const QDateTime kFixtureNow(QDate(2024, 1, 5), QTime(14, 30, 12));
inline const QString kRun = QStringLiteral("20240105001001");
inline const QString kOrder = QStringLiteral("20240105003001");

inline const QStringList kPlant = {
    "INSERT INTO B_CAR VALUES ('C1', '준중형'), ('CM', '공용')",
    "INSERT INTO B_PROCESS VALUES ('P100', '조립'), ('P200', '검사')",
    "INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, ipaddress) VALUES "
    "('E01', '조립 1호', '10.0.0.1'), ('E02', '조립 2호', '10.0.0.1')",
    "INSERT INTO B_EQUIPMENT_TIME VALUES ('E01', 'P100', 'P'), ('E01', 'P200', 'P')",
    "INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, eono, product_name, standard, car_code, "
    "type, product_type_code, unit_code, use_yn, GongJung_Test_Yn) VALUES "
    "('P',  'P-100', 'A', '도어 ASSY', 'LH', 'C1', '완제품', 'FG', 'EA', '1', '1'),"
    "('M1', 'M1-PN', '',  '클립',      '',   'CM', '원자재', 'RM', 'EA', '1', '0'),"
    "('M2', 'M2-PN', '',  '수지',      '',   'CM', '원자재', 'RM', 'KG', '1', '0'),"
    "('M3', 'M3-PN', '',  '구형 수지', '',   'CM', '원자재', 'RM', 'KG', '0', '0'),"
    "('M4', 'M4-PN', '',  '모델 없음', '',   'ZZ', '원자재', 'RM', 'EA', '1', '0')",
    "INSERT INTO B_BOM VALUES ('N1', NULL, 'P', 1), ('N2', 'N1', 'M1', 2), "
    "('N3', 'N1', 'M2', 0.29), ('N4', 'N1', 'M4', 1), ('N9', NULL, 'M3', 1)",
    // Lots: receipts (IPGO_SU) and issues (CULGO_SU) per lot.
    "INSERT INTO S_PRODUCT_STORE (PRODUCT_CODE, lot_no, IPGO_SU, CULGO_SU, REG_DATE) VALUES "
    "('M1', 'L-A', 150, 0, '2024-01-02'),"
    "('M1', 'L-B', 100, 0, '2024-01-03'),"
    "('M1', 'L-F', 50,  0, '2024-01-06'),"   // received tomorrow
    "('M1', 'L-Z', 40,  0, '2024-01-02'), ('M1', 'L-Z', 0, 40, '2024-01-04'),"  // used up
    "('M1', 'L-N', 10,  0, '2024-01-02'), ('M1', 'L-N', 0, 15, '2024-01-04'),"  // overdrawn
    "('M1', '0',   999, 0, '2024-01-02'),"   // stock without a lot
    "('M1', 'L10', 5,   0, '2024-01-01'), ('M1', 'L9', 7, 0, '2024-01-01'),"
    "('M1', 'L-C', 80,  0, '2024-01-05'), ('M1', 'L-C', 0, 30.5, '2024-01-05'),"
    "('M2', 'L-X', 20,  0, '2024-01-02'), ('M2', 'L-Y', 50, 0, '2024-01-02'),"
    "('M2', 'L-A', 5,   0, '2024-01-02'),"
    "('M3', 'L-Q', 10,  0, '2024-01-02')",
    "INSERT INTO B_EMPLOYEE (employee_no, employee_name, out_date) VALUES "
    "('E0001', '김민수', ''), ('E0002', '김민지', ''), ('E0003', '이서연', ''),"
    "('E0009', '김퇴사', '2023-01-01'), ('E0010', '김공백', NULL), ('E0011', '박공백', '  '),"
    "('E[1]', '최_밑줄', '')",
};

// An order and its run as the start of a run leaves them: order end_yn '2', a run row with its
// start moment, no end, 0 minutes and no quantities (numbers quoted, as the start writes them).
inline QStringList startedRun(const QString& equipment = QStringLiteral("E01"),
                              const QString& endYn = QStringLiteral("2")) {
  return {
      QStringLiteral(
          "INSERT INTO B_JAKUPJISI_MASTER (prod_no, seq, process_code, jisi_date, equipment_code, "
          "product_code, order_qty, end_yn, Juya_Gubun, Jakup_Num) VALUES "
          "('20240105003', '%1', 'P100', '2024-01-05', '%2', 'P', 500, '%3', '0', 'J-7')")
          .arg(kOrder, equipment, endYn),
      QStringLiteral(
          "INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, "
          "Equipment_Code, Product_Code, JisiQty, Qty, Bad_Qty, Sdate, Stime, Edate, Etime, Min, "
          "JISI_DATE, jakup_Date, employee_Su, employee_No, Last_date, Last_time, User_id) VALUES "
          "('20240105003', '%1', '20240105001', '%2', 'P100', '%3', 'P', '500', '0', '0', "
          "'2024-01-05', '13:45', '', '', '0', '2024-01-05', '2024-01-05', '2', 'E0001', "
          "'2024-01-05', '134500', '')")
          .arg(kOrder, kRun, equipment),
  };
}

}  // namespace mes::test
