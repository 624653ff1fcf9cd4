#pragma once
// What the download tests share: every event of the engine as one line of a log, in order.
#include <QStringList>

#include "rules/startup/DownLoadEngine.h"

namespace mes::test {

// "DLECode 4", "StatusChange cancelled.", "DLComplete", ... as the engine raises them.
inline QStringList* recordEvents(DownLoadEngine& e, QStringList& log) {
  auto text = [&log](const char* name) {
    return [&log, name](const QString& v) { log << QString::fromLatin1(name) + QLatin1Char(' ') + v; };
  };
  auto number = [&log](const char* name) {
    return [&log, name](qint32 v) { log << QString::fromLatin1(name) + QLatin1Char(' ') + QString::number(v); };
  };
  QObject::connect(&e, &DownLoadEngine::DLComplete, &e, [&log] { log << QStringLiteral("DLComplete"); });
  QObject::connect(&e, &DownLoadEngine::DLError, &e, text("DLError"));
  QObject::connect(&e, &DownLoadEngine::DLECode, &e, number("DLECode"));
  QObject::connect(&e, &DownLoadEngine::RecievedBytes, &e, number("RecievedBytes"));
  QObject::connect(&e, &DownLoadEngine::Percent, &e, number("Percent"));
  QObject::connect(&e, &DownLoadEngine::StatusChange, &e, text("StatusChange"));
  QObject::connect(&e, &DownLoadEngine::Rate, &e, text("Rate"));
  QObject::connect(&e, &DownLoadEngine::TimeLeft, &e, text("TimeLeft"));
  QObject::connect(&e, &DownLoadEngine::ConnectionState, &e, text("ConnectionState"));
  return &log;
}

// The events of a probe that went through, after the ones given.
inline QStringList probeDone() {
  return {"StatusChange Initiating Connection.", "StatusChange Connection Accepted, Retrieving File Information.",
          "StatusChange Retrieving File Information Complete!"};
}

}  // namespace mes::test
