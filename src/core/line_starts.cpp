/*
 * Records the offset after each line break once, in rising order, so that LineOf can find a line
 * by binary search.
 */
#include "core/line_starts.h"

#include <algorithm>

namespace candil {

LineStarts::LineStarts(std::string_view bytes, LineEnds ends) {
  starts_.push_back(0);
  if (ends == LineEnds::kCr) {
    for (std::size_t i = bytes.find('\r'); i != std::string_view::npos; i = bytes.find('\r', i + 1))
      starts_.push_back(i + 1);
    return;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    if (bytes[i] == '\r' || bytes[i] == '\n') starts_.push_back(i + 1);
  }
}

int LineStarts::LineOf(std::size_t position) const {
  return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), position) -
                          starts_.begin());
}

}  // namespace candil
