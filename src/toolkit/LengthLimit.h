#pragma once
// A bound on the text a multi-line box keeps, as QLineEdit::setMaxLength bounds a line box. A
// box's text is saved into a column of so many characters, and SQL Server fails the whole save
// for a longer text instead of storing part of it; a scanner or a paste can bring any length.
class QPlainTextEdit;

namespace mes {

// From now on the box keeps at most `length` characters: what is typed, pasted, scanned or
// committed by the on-screen keyboard past the bound is cut where it went in, and what the box
// held before stays (as a line box cuts an insertion at its maximum length).
void setMaxLength(QPlainTextEdit* box, int length);

}  // namespace mes
