#pragma once
// candil --map FILE GAME_DIR: the locations of base.i and the exits of SALIDASN, SALIDASS,
// SALIDASE and SALIDASO, laid out by Graphviz and written as FILE.svg, FILE.png or FILE.dot.
// Exits a script changes while playing cannot be known from the files; the legend says so.

#include <string>
#include <vector>

#include "core/game_folder.h"
#include "core/world_model.h"

namespace candil {

struct MapEdge {
  int64_t from, to;
  char direction;  // 'N', 'S', 'E' or 'O', as the exit sections are named
};

struct WorldMap {
  std::vector<std::string> labels;  // location 1 first: "1: the first words of its text"
  std::vector<MapEdge> edges;       // to a location outside 1..L too: the map shows it
  std::string legend;
};

WorldMap BuildWorldMap(const WorldModel& world);

// The map in Graphviz's format `format` ("svg", "png", "dot"). Throws std::runtime_error.
std::string RenderWorldMap(const WorldMap& map, const std::string& format);

// The whole tool; returns the exit status, with the message on `error`.
int DrawWorldMap(const GameFolder& game, const std::string& out, std::string* error);

}  // namespace candil
