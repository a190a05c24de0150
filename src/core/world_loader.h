#pragma once
// The loader of base.i: the section loop, the table creation rules and the pending
// graphics value. The screen steps that some sections call are given by the caller,
// so that the loader knows nothing of the screen.

#include "core/files.h"
#include "core/world_model.h"

namespace candil {

class WorldSetupSteps {
 public:
  virtual ~WorldSetupSteps() = default;
  virtual void ShowTitleAtTop(const TitleLineState& title) = 0;                // TITULO
  virtual void ShowTitleAtBottom(const TitleLineState& title) = 0;             // TITULOBAJO
  virtual void ApplyTextColour(Number text_colour, Number graphics_mode) = 0;  // INICIO
  virtual void SwitchToGraphics() = 0;  // the pending graphics value "NO"
  virtual void KeyPause() = 0;          // PAUSA
  // Told of every keyword field before its section is read, with the byte position
  // where the field began (a game checker places its reports by it).
  virtual void SectionStarts(const Text& /*keyword*/, std::size_t /*position*/) {}
};

// The steps of a world read without being shown: a game listed, checked or measured.
class UnseenWorldSetup : public WorldSetupSteps {
 public:
  void ShowTitleAtTop(const TitleLineState&) override {}
  void ShowTitleAtBottom(const TitleLineState&) override {}
  void ApplyTextColour(Number, Number) override {}
  void SwitchToGraphics() override {}
  void KeyPause() override {}
};

// Reads every section of `in` (base.i, already open) into `world`, calling `steps` at
// the moments the sections ask for, then runs the end-of-file steps that create the
// script-only tables and switch every built-in command on. Errors carry no place; the
// caller adds "in base.i line N" from `in`.
void LoadWorld(WorldModel& world, InputBytes& in, WorldSetupSteps& steps);

}  // namespace candil
