#pragma once
// The modal grid window every picker and entry window is built on: one grid laid out from its
// column table, a save and a close button, the row the worker touched, and an answer handed
// back as text. A window derived from it gives its Design, adds what else it shows (filters, a
// query button, labels), fills the grid with fill() and decides in save() what saving means:
//   - a picker reads chosenRow(), sets its answer and returns true: the window closes;
//   - an entry window writes its rows and returns false when that fails: the window stays open
//     with everything the worker keyed, and he may correct it or close.
// Touching a cell of a column declared `popup` or `keypad` opens the design's keypad; a non-empty entry
// goes through keyed(), which writes it into the cell. Keyed there or typed into an editable cell
// from a keyboard, every entry passes the window's one check, checkEntry(): an entry it refuses
// leaves the cell as it was, and the worker is told refusal().
//
//   class frm_S_bad_input : public mes::GridDialog {
//    public:
//     frm_S_bad_input() : GridDialog({.name = "frm_S_bad_input", .size = {9000, 9000}, ...}) {
//       fill(defectListQuery());
//     }
//    protected:
//     bool save() override { return saveDefects(*CS1); }  // false keeps the edits
//   };
// (Give the design inline or from a free function: a member named design() is the base's.)
//
// Screens ask such a window through the prompt seam (the window's name is the prompt kind) and
// read the answer with ask(); a choice of several values is one PickerAnswer text.
#include <QDialog>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "data/GridColumns.h"
#include "data/ModDB.h"
#include "data/Prompts.h"
#include "toolkit/Keypads.h"
#include "toolkit/Twips.h"

class QPushButton;
class clsSpread;
namespace mes::spread {
class SpreadView;
}

namespace mes {

class GridDialog : public QDialog {
  Q_OBJECT
 public:
  // What one window looks like; every geometry in twips of the window's design.
  struct Design {
    QString name = QString();   // the window's name: object name and prompt kind
    QString title = QString();  // the window's caption; empty: the name
    QSize size = QSize();
    QRect grid = QRect();
    QList<spread::Column> columns = {};
    spread::Look look = {};
    QString saveCaption = QStringLiteral("저장");
    QRect save = QRect();
    QString closeCaption = QStringLiteral("닫기");
    QRect close = QRect();
    unsigned background = kPickerBlue;  // a BGR colour number (or kInfoBackground)
    double fontSize = 16;               // the buttons' face, bold, in points
    bool centred = false;               // centred on the panel when it opens
    KeypadKind keypad = KeypadKind::Numeric;  // what a popup or keypad column's cell opens
  };

  explicit GridDialog(const Design& design, QWidget* parent = nullptr);
  ~GridDialog() override;

  // Saves (see save()); closes with the answer when that succeeds.
  void cmdSave_Click();
  // Closes without an answer; what was keyed and not saved is dropped.
  void Command14_Click() { reject(); }

  // Shows the window modally and gives back its answer.
  QString ask();
  // The answer; empty when the window was closed without one.
  QString answer() const { return answer_; }

  // The touched row (1-based), 0 when none is touched or the list is empty.
  int chosenRow() const;
  // The grid's cells by column id, to read.
  const clsSpread& cells() const { return *CS1; }

  mes::spread::SpreadView* ss = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* Command14 = nullptr;

 protected:
  // What saving means: true closes the window, false keeps it open as it is.
  virtual bool save() = 0;
  // The check of an entry for a cell of that column (ids as in the column table), keyed on a
  // keypad or typed: the value to write, or nullopt to refuse it. Every entry is taken as it is
  // unless the window says otherwise.
  virtual std::optional<QString> checkEntry(const QString& colId, const QString& entry) const;
  // What the worker is told when checkEntry refuses an entry for that column.
  virtual QString refusal(const QString& colId) const;
  // A keypad's entry for a cell: written into it when checkEntry takes it, else refused with a
  // notice.
  void keyed(const QString& colId, int row, const QString& entry);

  // Fills the grid from the query (errors logged under the window's name).
  void fill(const SqlStatement& query);
  void setAnswer(const QString& answer) { answer_ = answer; }
  // The buttons' face, for what the derived window adds beside them.
  QFont buttonFont() const;
  const Design& design() const { return design_; }

  clsSpread* CS1 = nullptr;

 private:
  void cellTouched(int col, int row);
  // An entry typed into a cell of that column, at its editor's commit.
  std::optional<QString> typed(int col, const QString& text);
  // Tells a typed entry's refusal still untold; false when there is none.
  bool tellRefusal();
  Design design_;
  QString answer_;
  QString untoldRefusal_;
};

}  // namespace mes
