#pragma once
// The serial line of the box-label printer: 9600 baud, 8 data bits, no parity, one stop bit.
// The port is opened for one label and closed again on every path, so that a failed label
// never keeps the port from the next one. The port's name is a conf.ini setting.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QSerialPort;

namespace mes {

inline const QString kLabelPortSection = QStringLiteral("LABEL_PRINTER");
inline const QString kLabelPortKey = QStringLiteral("PORT");
// The label printer has always hung on the ninth serial port, which Linux counts from 0: ttyS8.
inline const QString kDefaultLabelPort = QStringLiteral("/dev/ttyS8");

class LabelPort {
 public:
  enum class Result { Sent, OpenFailed, WriteFailed };
  using Factory = std::function<std::unique_ptr<QSerialPort>(const QString& portName)>;

  // name: the port's name; empty means "[LABEL_PRINTER] PORT" of conf.ini, read at each label
  // so that a changed setting needs no restart. factory makes the port (tests look at its
  // settings); by default a plain QSerialPort.
  explicit LabelPort(QString name = {}, Factory factory = {});

  QString portName() const;
  // Opens the port, writes every byte and waits until the line has taken them, then closes.
  // error receives the port's own description of a failure.
  Result send(const QByteArray& bytes, QString* error = nullptr);

  // How long a label may take on the line; 9600 baud carries about 960 bytes a second.
  static int writeTimeoutMs(qsizetype bytes);

 private:
  QString name_;
  Factory factory_;
};

}  // namespace mes
