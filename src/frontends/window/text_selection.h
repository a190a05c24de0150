#pragma once
// What the mouse selects on the screen: the characters from the cell where the drag
// began to the cell under the mouse, in reading order, as a desktop terminal selects
// them (the rows between are taken whole, whatever the columns).

#include <string>

#include "console/screen.h"

namespace candil {

struct CellPoint {
  int row = 0, column = 0;  // 1-based
  bool operator==(const CellPoint&) const = default;
};

class TextSelection {
 public:
  void Start(CellPoint at) { anchor_ = point_ = at; }
  void Extend(CellPoint to) { point_ = to; }
  void Clear() { anchor_ = point_ = CellPoint{}; }
  bool active() const { return anchor_.row != 0; }
  // A click that never left its cell selects nothing.
  bool empty() const { return !active() || anchor_ == point_; }
  // The selected characters as UTF-8: each row's part with its trailing blanks
  // removed, the rows apart by '\n'.
  std::string Text(const Screen& screen) const;
  // Shows the selection on `shown` (a copy of the screen the window draws): reverse
  // colours on the text screen, white on the graphics screen, whose cells have no
  // background of their own.
  void Highlight(Screen& shown) const;

 private:
  CellPoint First() const;
  CellPoint Last() const;

  CellPoint anchor_, point_;
};

}  // namespace candil
