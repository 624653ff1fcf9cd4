#pragma once
// Every use of "now" goes through one clock, so that tests can set the day and the time.
#include <QDateTime>
#include <optional>

namespace mes {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const { return fixed_ ? *fixed_ : QDateTime::currentDateTime(); }
  void set(const QDateTime& t) { fixed_ = t; }
  void advanceSecs(qint64 s) {
    if (fixed_) *fixed_ = fixed_->addSecs(s);
  }
  void release() { fixed_.reset(); }

  QString today() const { return now().toString(QStringLiteral("yyyy-MM-dd")); }
  QString hhmm() const { return now().toString(QStringLiteral("HH:mm")); }
  QString hhmmss() const { return now().toString(QStringLiteral("HHmmss")); }

 private:
  std::optional<QDateTime> fixed_;
};

}  // namespace mes
