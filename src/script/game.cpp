#include "script/game.h"

namespace candil {

void PlayerInput::Set(const Text& typed_line) {
  typed = typed_line;
  line = UpperCase(typed_line);
}

void IncludeStack::Push(const Text& name) {
  for (int i = 6; i > 0; --i) slots_[i] = slots_[i - 1];
  slots_[0] = name;
}

Text IncludeStack::Pop() {
  Text top = slots_[0];
  for (int i = 0; i < 6; ++i) slots_[i] = slots_[i + 1];
  return top;
}

uint8_t MemoryWindow::Read(uint16_t address) const {
  if (screen_ != nullptr) {
    // Bytes 64,000 and above are not shown, but still read back what was written.
    // Through the const view: the mutable one counts as a change of the screen, and a
    // loop of reads would redraw the whole picture once per byte.
    const Screen& shown = *screen_;
    return address < Screen::kPixels ? shown.pixels()[address] : spill_[address - Screen::kPixels];
  }
  return data_[address];
}

void MemoryWindow::Write(uint16_t address, uint8_t value) {
  if (screen_ != nullptr) {
    if (address < Screen::kPixels) {
      screen_->SetPixel(address, value);
    } else {
      // Marked as a change of the last block: whoever tells states apart by the marks
      // (the explorer's memory hash) must see these bytes change too.
      block_changed_[kBlocks - 1] = ChangeClock::Tick();
      spill_[address - Screen::kPixels] = value;
    }
    return;
  }
  block_changed_[address / kBlock] = ChangeClock::Tick();
  data_[address] = value;
}

}  // namespace candil
