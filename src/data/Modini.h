#pragma once
// conf.ini: a profile file read and written key by key. Section and key names match without
// regard to case, a write changes one line in place (or adds it) and keeps every other byte,
// values are trimmed and cut to 254 characters on reading. A section named twice is the first
// of the two, for reading and writing alike, as the profile functions have it. QSettings cannot
// keep these rules (it drops comments, re-sorts, splits values at commas and cuts them at
// semicolons).
#include <QList>
#include <QString>
#include <optional>

namespace mes::profile {

constexpr int kMaxValueLength = 254;

// The value of the key, or nullopt when the file, the section or the key is missing or the file
// cannot be read; why, when given, then names the file and which of these it is.
std::optional<QString> find(const QString& path, const QString& section, const QString& key,
                            QString* why = nullptr);
QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue);
// Creates the file, the section or the key as needed and leaves the file readable by its owner
// only; false when it cannot write, with the system's reason in why when given. The file is
// replaced whole (see data/ReplaceFile.h): a write that fails leaves it as it was.
bool writeString(const QString& path, const QString& section, const QString& key,
                 const QString& value, QString* why = nullptr);
// Several keys in one rewrite, in order, each as writeString writes it. A file that would come
// out the same is not written again.
struct Setting {
  QString section, key, value;
};
bool writeStrings(const QString& path, const QList<Setting>& settings, QString* why = nullptr);

}  // namespace mes::profile

namespace mes {
QString confPath();      // conf.ini in the program folder
QString defaultsPath();  // the installed defaults the start-up copies into conf.ini
}  // namespace mes

// Copies the built-in settings from the defaults file into conf.ini (eight keys, then the
// database client when the defaults name one). A key missing from the defaults, or a write
// that fails, is skipped: the read then takes what conf.ini already holds, and the log says
// which file could not be written.
void gsWriteDefaultConfig();
// Reads conf.ini into the configuration variables; a DRIVER the terminal does not know is
// logged here, once a start, and told again by the connection's box.
void gsReadConfig();
