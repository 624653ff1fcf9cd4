#pragma once
// A bound on the text a box keeps, counted in UTF-16 code units: what SQL Server's nvarchar(n)
// counts under the plant's collation (one not ending in _SC), so a text within the bound always
// fits its column. A box's text is saved into a column of so many characters, and SQL Server
// fails the whole save for a longer text instead of storing part of it; a scanner or a paste can
// bring any length. The cut keeps whole characters: a character of two code units (an emoji, a
// rare Hanja) that would be cut in half is left out whole, since half of it is no character
// (SQLite stores it as U+FFFD, SQL Server as half a character).
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace mes {

// From now on the box keeps at most `length` code units: what is typed, pasted, scanned or
// committed by the on-screen keyboard past the bound is cut where it went in, and what the box
// held before stays (as a line box cuts an insertion at its maximum length).
void setMaxLength(QPlainTextEdit* box, int length);
// The line box's own maximum length, which cuts an insertion at the bound, with no character cut
// in half.
void setMaxLength(QLineEdit* box, int length);

// The text's first `length` code units at most, ending before a character that would be cut in
// half.
QString leftWhole(const QString& text, qsizetype length);

}  // namespace mes
