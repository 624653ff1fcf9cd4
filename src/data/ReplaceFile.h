#pragma once
// How a file of the home is rewritten: never in place. The new content goes into a file of its
// own beside the old one, and takes the old one's name only once every byte of it is written
// and on the disk; a full disk, a size limit or a failing disk at any point leaves the old file
// whole, and says why in the system's words.
#include <QByteArray>
#include <QString>

namespace mes {

// The error number the plant's terminal gave a file it could not open or write ("Path/File access
// error"), so that such an entry in the error log carries its time line like every other failure.
constexpr qint64 kFileFailure = 75;

enum class FileAccess {
  AsBefore,   // the mode of the file it replaces (the process's default for a new file)
  OwnerOnly,  // readable and writable by its owner alone, whatever it had
};

// Replaces (or creates) the file at path with content; false with the system's words for the
// failure in why (when given). A file replaced by a copy running as root keeps its owner and
// group, so that a start as root leaves the panel's user a file it can still read and write.
bool replaceFile(const QString& path, const QByteArray& content, FileAccess access = FileAccess::AsBefore,
                 QString* why = nullptr);

}  // namespace mes
