#pragma once
// The screen steps that some sections of base.i take while it is read: the title line,
// the text colour, the switch to the graphics screen and the key pause.

#include "console/console_writer.h"
#include "console/frontend.h"
#include "console/screen.h"
#include "core/world_loader.h"

namespace candil {

class ScreenWorldSetup : public WorldSetupSteps {
 public:
  ScreenWorldSetup(Screen& screen, Frontend& frontend)
      : screen_(screen), frontend_(frontend), writer_(screen) {}

  void ShowTitleAtTop(const TitleLineState& title) override;
  void ShowTitleAtBottom(const TitleLineState& title) override;
  void ApplyTextColour(Number text_colour, Number graphics_mode) override;
  void SwitchToGraphics() override;
  void KeyPause() override;

 private:
  void SetColours(Number foreground, Number background);

  Screen& screen_;
  Frontend& frontend_;
  ConsoleWriter writer_;
};

}  // namespace candil
