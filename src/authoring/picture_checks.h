#pragma once
// candil --check on pictures: each picture a location or a script command shows is decoded
// by the game's own loaders on a scratch screen, so that whatever would stop the game is
// found, and its header is read for what would only look wrong.

#include <string_view>

#include "authoring/check_findings.h"
#include "core/files.h"
#include "core/text.h"

namespace candil {

// One showing of a picture: who names it and how the game shows it.
struct PictureUse {
  Text file;     // the file that names it: base.i for a location, else the script file
  int line = 0;  // 0 for a location picture (the name comes from its number)
  Text who;      // "location 3", "CARGAi+": the start of every finding
  Text name;     // as the game opens it (".gif" already added where the game adds it)
  bool gif = true;
  bool upper_part = true;  // the location display and CARGAi-: rows 0 to 99 only
  int text_colour = 7;     // the palette index the text below the picture is drawn in
};

// Reports every fault of the picture; false (and nothing reported) when it is missing,
// which each caller words for itself.
bool CheckPicture(const GameFolder& folder, const PictureUse& use, const ReportFinding& report);

// The findings for a picture's bytes (the file exists).
void CheckPictureBytes(std::string_view bytes, const PictureUse& use, const ReportFinding& report);

}  // namespace candil
