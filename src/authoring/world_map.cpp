/*
 * Turns the locations and exits of a loaded world into a graph and has Graphviz draw it.
 * DrawWorldMap checks the file's ending, loads the world and passes it through BuildWorldMap,
 * which yields plain labels and edges, and RenderWorldMap, which lays them out and renders them in
 * memory. The output is written only once rendering has succeeded. Loading and drawing errors
 * travel as exceptions up to DrawWorldMap, which turns them into a message and a status.
 */
#include "authoring/world_map.h"

#include <graphviz/gvc.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "authoring/world_reading.h"
#include "console/cp437.h"
#include "core/errors.h"
#include "core/named_outputs.h"
#include "core/own_messages.h"

namespace candil {

namespace {

constexpr std::size_t kLabelWords = 5;
// Index d goes with ExitTables[d], so the letters must stay in the order of those tables.
constexpr char kDirectionNames[] = {'N', 'S', 'E', 'O'};

// "1: Estás en la cocina, junto..." with line breaks as blanks.
std::string LabelOf(int64_t number, const Text& text) {
  std::string words;
  std::size_t count = 0;
  bool blank = true;
  for (char c : text) {
    const bool space = c == ' ' || c == '\r' || c == '\n' || c == '\t';
    // A word is counted at the first blank after it; `blank` starts true, so leading and repeated
    // blanks count nothing. "Go  to the old mill now" stops at the blank after "mill" and gives
    // "Go to the old mill...".
    if (space && !blank && ++count == kLabelWords) break;
    if (space) {
      if (!blank) words += ' ';
    } else {
      words += c;
    }
    blank = space;
  }
  if (count == kLabelWords) words += "...";
  while (!words.empty() && words.back() == ' ') words.pop_back();
  return std::to_string(number) + ": " + Cp437ToUtf8(words, false);
}

// Graphviz takes backslashes in labels as its own escapes (\N, \l); the game's texts
// mean them as they are.
std::string Escaped(const std::string& label) {
  std::string out;
  for (char c : label) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// For Graphviz calls that take a plain char*. The string must live through the call; Graphviz
// keeps its own copy of names and values.
char* Chars(std::string& text) { return text.data(); }

// One context for the whole run, never freed: Graphviz's text plugin keeps pointers into
// the first context's fonts, and a second context would use them after they are gone.
GVC_t* GraphvizContext() {
  static GVC_t* const context = gvContext();
  return context;
}

}  // namespace

WorldMap BuildWorldMap(const WorldModel& world) {
  WorldMap map;
  for (int64_t i = 1; i <= world.location_count; ++i) {
    // A location without a text still gets a label ("7: "), so that labels[i - 1] belongs to
    // location i; RenderWorldMap finds its nodes by that position.
    map.labels.push_back(
        LabelOf(i, world.LocationTable.Contains(i) ? world.LocationTable.at(i) : Text()));
  }
  for (int64_t i = 1; i <= world.location_count; ++i) {
    for (int d = 0; d < 4; ++d) {
      const IndexedTable<Number>& exits = world.ExitTables[static_cast<std::size_t>(d)];
      if (!exits.Contains(i)) continue;
      const int64_t to = RoundHalfEven(exits.at(i));
      // An exit of 0 leads nowhere and draws no edge.
      if (to != 0) map.edges.push_back({i, to, kDirectionNames[d]});
    }
  }
  map.legend =
      Tr("Exits that the script changes while playing cannot be known from the files: "
         "the map shows those of base.i");
  return map;
}

std::string RenderWorldMap(const WorldMap& map, const std::string& format) {
  GVC_t* const gvc = GraphvizContext();
  std::string name = "mapa";
  Agraph_t* graph = agopen(Chars(name), Agdirected, nullptr);
  // Closes the graph on each way out, the throws below included.
  std::unique_ptr<Agraph_t, int (*)(Agraph_t*)> closer(graph, agclose);
  std::string legend = Escaped(map.legend);
  auto set = [](void* object, std::string key, std::string value) {
    // agsafeset declares the attribute with an empty default when the graph does not have it yet;
    // plain agset would fail then.
    agsafeset(object, Chars(key), Chars(value), const_cast<char*>(""));
  };
  set(graph, "label", legend);
  set(graph, "labelloc", "b");
  set(graph, "fontsize", "10");
  std::vector<Agnode_t*> nodes;
  for (std::size_t i = 0; i < map.labels.size(); ++i) {
    std::string id = std::to_string(i + 1);
    Agnode_t* node = agnode(graph, Chars(id), 1);
    set(node, "shape", "box");
    set(node, "label", Escaped(map.labels[i]));
    nodes.push_back(node);
  }
  const auto count = static_cast<int64_t>(map.labels.size());
  for (std::size_t e = 0; e < map.edges.size(); ++e) {
    const MapEdge& edge = map.edges[e];
    Agnode_t* to = nullptr;
    if (edge.to >= 1 && edge.to <= count) {
      to = nodes[static_cast<std::size_t>(edge.to - 1)];
    } else {
      // The "?" keeps these ids apart from those of real locations. agnode returns the node that
      // already has the id, so two exits to a missing location 99 share one dashed box.
      std::string id = "?" + std::to_string(edge.to);
      to = agnode(graph, Chars(id), 1);
      set(to, "label", Fill(Tr("{}: no such location"), {std::to_string(edge.to)}));
      set(to, "style", "dashed");
    }
    // Each edge has its own name, so exits N and E from 1 to 2 stay two arrows; with a shared name
    // the second call would return the first edge.
    std::string id = "e" + std::to_string(e);
    Agedge_t* drawn =
        agedge(graph, nodes[static_cast<std::size_t>(edge.from - 1)], to, Chars(id), 1);
    set(drawn, "label", std::string(1, edge.direction));
  }
  if (gvLayout(gvc, graph, "dot") != 0)
    throw std::runtime_error(Tr("Graphviz could not lay out the map"));
  char* data = nullptr;
  unsigned int length = 0;
  const int rendered = gvRenderData(gvc, graph, format.c_str(), &data, &length);
  // Built from the length because a PNG holds zero bytes.
  std::string out = rendered == 0 && data != nullptr ? std::string(data, length) : std::string();
  if (data != nullptr) gvFreeRenderData(data);
  // The layout must be freed before the graph is closed, so this comes ahead of the throw below.
  gvFreeLayout(gvc, graph);
  if (rendered != 0) {
    throw std::runtime_error(Fill(Tr("Graphviz cannot write {} here"), {format}));
  }
  return out;
}

int DrawWorldMap(const GameFolder& game, const std::string& out, std::string* error) {
  // "mapa.SVG" becomes ".SVG", then "SVG", then "svg". A name without an ending leaves the format
  // empty and is refused with status 2 before the game is read.
  std::string format = std::filesystem::path(out).extension().string();
  if (!format.empty()) format.erase(0, 1);
  for (char& c : format) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (format != "svg" && format != "png" && format != "dot") {
    *error = Fill(Tr("{}: the map must end in .svg, .png or .dot"), {out});
    return 2;
  }
  // A RunTimeError carries its text in code page 437 and is converted; other messages are passed
  // on as they are.
  try {
    WorldModel world;
    ReadWorldForTool(game, world);
    const std::string drawn = RenderWorldMap(BuildWorldMap(world), format);
    if (!WriteNamedOutput(out, drawn)) {
      *error = Fill(Tr("{}: cannot be written"), {out});
      return 1;
    }
  } catch (const RunTimeError& e) {
    *error = Cp437ToUtf8(e.what(), false);
    return 1;
  } catch (const std::exception& e) {
    *error = e.what();
    return 1;
  }
  return 0;
}

}  // namespace candil
