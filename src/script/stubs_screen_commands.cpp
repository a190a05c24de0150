// Placeholders until the screen, side-file, external and picture commands land.
// DELETE this file when implementing them.
#include "script/commands.h"
#include "script/picture_display.h"

namespace candil {
void CommandTextMode(Game&) {}
void CommandClearText(Game&) {}
void CommandChangeColour(Game&) {}
void CommandPause(Game&) {}
void CommandKeyJump(Game&) {}
void CommandReadLine(Game&) {}
void CommandRun(Game&) {}
void CommandSideInput(Game&) {}
void CommandSideClose(Game&) {}
void CommandSideAppend(Game&) {}
void CommandSideWrite(Game&) {}
void CommandPicture(Game&, bool, bool) {}
void ShowGifPicture(Game&, const Text&, int) {}
void ShowPcxPicture(Game&, const Text&, int) {}
}  // namespace candil
