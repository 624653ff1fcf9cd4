#include "LabelPort.h"

#include <QSerialPort>
#include <termios.h>

#include "data/Modini.h"

namespace mes {

LabelPort::LabelPort(QString name, Factory factory)
    : name_(std::move(name)), factory_(std::move(factory)) {}

QString LabelPort::portName() const {
  if (!name_.isEmpty()) return name_;
  const QString configured =
      profile::readString(confPath(), kLabelPortSection, kLabelPortKey, kDefaultLabelPort);
  return configured.isEmpty() ? kDefaultLabelPort : configured;
}

int LabelPort::writeTimeoutMs(qsizetype bytes) {
  // Ten bits a byte at 9600 baud, twice over, and two seconds for the printer to answer.
  return int(2000 + bytes * 10 * 1000 * 2 / 9600);
}

LabelPort::Result LabelPort::send(const QByteArray& bytes, QString* error) {
  const QString name = portName();
  std::unique_ptr<QSerialPort> port =
      factory_ ? factory_(name) : std::make_unique<QSerialPort>(name);
  port->setPortName(name);
  port->setBaudRate(QSerialPort::Baud9600);
  port->setDataBits(QSerialPort::Data8);
  port->setParity(QSerialPort::NoParity);
  port->setStopBits(QSerialPort::OneStop);
  port->setFlowControl(QSerialPort::NoFlowControl);

  auto fail = [&](Result r) {
    if (error) *error = port->errorString();
    // Closed on every path: a port left open after a failure refuses every later label.
    if (port->isOpen()) port->close();
    return r;
  };

  if (!port->open(QIODevice::WriteOnly)) return fail(Result::OpenFailed);

  if (port->write(bytes) != bytes.size()) return fail(Result::WriteFailed);
  // write() only fills Qt's buffer: wait until the line has taken every byte before closing,
  // or the end of the label is lost.
  const int timeout = writeTimeoutMs(bytes.size());
  while (port->bytesToWrite() > 0) {
    if (!port->waitForBytesWritten(timeout)) return fail(Result::WriteFailed);
  }
  // The driver's own queue must drain too before the descriptor goes.
  if (::tcdrain(int(port->handle())) != 0) return fail(Result::WriteFailed);
  port->close();
  return Result::Sent;
}

}  // namespace mes
