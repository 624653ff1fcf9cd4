#pragma once
// What a grid's columns are, as plain values: the cell types and alignments the grid wrapper
// understands. Rules that deliver a grid's rows name its columns with these; the grid wrapper
// shows them.
#include <QString>

namespace mes::spread {

// Cell types, numbered as the screens pass them to SetColType.
enum CellType : int {
  TypeDate = 0,
  TypeEdit = 1,
  TypeStaticText = 5,
  TypeTime = 6,
  TypeButton = 7,
  TypeCombo = 8,
  TypePicture = 9,
  TypeCheckBox = 10,
  TypeCurrency = 12,
  TypeNumber = 13,
};

// Horizontal alignment 0 left, 1 right, 2 centre; vertical 0 top, 1 bottom, 2 centre.
enum Align : int { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };
enum VAlign : int { AlignTop = 0, AlignBottom = 1, AlignMiddle = 2 };

}  // namespace mes::spread
