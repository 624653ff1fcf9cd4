#pragma once
// The frame the process inspection, the article inspection and the rework screens share: a
// borderless window on the designs' grey, opened at 120, 120 twips of the panel, the clock that
// a one-second timer keeps, the grid with its wrapper, and the end of a save as the worker is
// told it. Labels that act on a touch use the toolkit's onTouch, as every screen does.
//
// A screen builds its fields around these and ends its constructor with load() (a screen that
// covers the panel then fills it, the process inspection fits it); from then on the clock runs,
// also while the screen is hidden, until Unload().
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>

#include "rules/quality/QualitySave.h"

class QDateEdit;
class QFont;
class QLabel;
class QTimer;
class clsSpread;

namespace mes::spread {
class SpreadView;
}

class QualityFrame : public QWidget {
  Q_OBJECT
 public:
  ~QualityFrame() override;

  // Stops the clock and unloads the screen: the next use builds it afresh, with empty labels
  // and an empty grid.
  virtual void Unload();

  // Controls, named as on the designs.
  QLabel* lblDate = nullptr;  // "yyyy-MM-dd", Timer1
  QLabel* lblTime = nullptr;  // "HH:mm:ss", Timer1
  mes::spread::SpreadView* ss = nullptr;
  QTimer* Timer1 = nullptr;  // the clock, every second from the load on

 protected:
  // The window of formName (its navigator key and name) with that caption, widthTwips by
  // heightTwips; it adopts itself as the navigator's instance.
  QualityFrame(const QString& formName, const QString& caption, int widthTwips, int heightTwips,
               QWidget* parent);

  // The clock at the top right of the window, in that face, where the screen has no top bar.
  void clockAtTop(const QFont& face);
  // The grid at that place (twips); its touches and edits reach ss_Click and ss_Change.
  void placeGrid(int left, int top, int width, int height);
  // The load, at the end of the constructor: the clock shown and started, the day pickers on
  // today and closed, the grid bound to CS1 and laid out by layGrid.
  void load(std::initializer_list<QDateEdit*> dayPickers, const std::function<void()>& layGrid);
  // Tells the worker how the save ended where nothing has told it yet; true when it was saved.
  static bool tellSaved(mes::quality::SaveOutcome outcome);

  // A touch on a cell, and a change of one (typed, or set by the screen).
  virtual void ss_Click(int col, int row) = 0;
  virtual void ss_Change(int col, int row) = 0;

  clsSpread* CS1 = nullptr;
};
