#pragma once
// What the production entry screen reads and writes in the database, without the window:
// the run it loads, the reads of its timer ticks, its title and its single-column saves.
#include <QString>
#include <optional>

#include "data/ModDB.h"

namespace mes::dayreport {

// The screen's caption, the location its reads and saves give the error log, and its name,
// the location of its transactions.
inline const QString kCaption = QStringLiteral("생산실적입력");
inline const QString kFormName = QStringLiteral("frm_S_dayReport");

// One run joined to its work order, its product, model, worker and process: every value the
// screen shows or keeps of it, as text (NULL as empty text).
struct RunRecord {
  QString seq;              // the work order's seq
  QString jakupNum;         // work number
  QString jisiDate;         // order day
  QString opSeqSub;         // the run
  QString juya;             // "주간" or "야간"
  QString processCode;      // the order's process
  QString processName;
  QString equipmentCode;    // the order's equipment
  QString productCode;
  QString carName;
  QString pumbun;
  QString productName;
  QString standard;
  QString remaining;        // order quantity less the order's stored good and bad quantities
  QString okQty;            // the run's stored good and bad quantities
  QString badQty;
  QString crewSize;
  QString workerName;
  QString workerNo;
  QString startDate;
  QString startTime;
  QString resumeDate;       // StopDate / StopTime: the moment of the last resume
  QString resumeTime;
  QString endTime;
  QString storedMinutes;    // Min: the minutes the run stored at its last stop
  QString productKind;      // the product's type ("완제품" = finished product)
  QString productTypeCode;
  QString sangsanBigo;
  QString equipmentHistory;
  QString equipmentBigo;
  QString temperature;
  QString humidity;
  QString dewPoint;
};

// The run on that equipment whose order is running or waits for inspection; nullopt when there
// is none or the read failed (the failure has been reported by then).
std::optional<RunRecord> loadRun(const QString& run, const QString& equipment);
// Its query, every field in RunRecord's order.
SqlStatement runQuery(const QString& run, const QString& equipment);

// The title: the first process the equipment is set up for and the equipment's name,
// "process (equipment)".
QString loadTitle(const QString& equipment);

// A number read from the database as the screen shows it: no exponent, no grouping, no
// trailing zeros ("100", "2.5"); other text as it stands.
QString numberText(const QVariant& v);

// The reads of the screen's timer ticks. A database that fails during the ticks is reported
// once, as the error handler reports it (one box and one log entry), and not again while the
// failure lasts: later failures are neither shown nor logged (a tick a second would fill the log),
// and no tick reopens a closed connection (the handler's own
// reconnection question, or the next command, does). The first read that works again ends it.
class TickReader {
 public:
  explicit TickReader(QString location) : location_(std::move(location)) {}
  // True when the query ran; rs then holds its rows.
  bool read(const SqlStatement& st, Recordset& rs);
  bool failing() const { return failing_; }

 private:
  QString location_;
  bool failing_ = false;
};

// The minutes the run stored at its last stop: 0 with no row or NULL; nullopt when the read
// failed, so that the screen keeps the minutes it read last rather than count from the start.
std::optional<qint64> readStoredMinutes(TickReader& reader, const QString& run);
SqlStatement storedMinutesQuery(const QString& run);

struct OrderTotals {
  qint64 good = 0;
  qint64 bad = 0;
};
// The summed good and bad quantities of every run of the order; 0 and 0 after a failed read.
OrderTotals readOrderTotals(TickReader& reader, const QString& orderSeq);
SqlStatement orderTotalsQuery(const QString& orderSeq);

// The most characters each typed field keeps: the length of the columns it is saved in. On SQL
// Server a longer text fails the whole save (the run's end among them) instead of being stored.
inline constexpr int kLotLength = 100;      // the run's lot: the run's, the ledgers' and the lot history's lot_no
inline constexpr int kRemarkLength = 500;   // Sangsan_Bigo, Equipment_History, Equipment_bigo
inline constexpr int kReadingLength = 100;  // Temperature, Humidity, DewPoint

// The single-column saves of the open run. Each must hit the run's one row: with no run, or a
// run deleted meanwhile, the save fails instead of reporting success.
SqlStatement runTextUpdate(const QString& column, const QString& text, const QString& run);
SqlStatement crewSizeUpdate(qint64 crewSize, const QString& run);

}  // namespace mes::dayreport
