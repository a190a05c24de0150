/*
 * Builds a map of a game world and checks it twice: as plain labels and edges, and as DOT text
 * that Graphviz parses again. One test takes the bundled adventure and compares the map with
 * counts made straight from the exit tables; the other sets up a two-location world by hand for
 * the awkward cases.
 */
#include "authoring/world_map.h"

#include <graphviz/cgraph.h>
#include <gtest/gtest.h>

#include <memory>

#include "authoring/world_reading.h"

namespace candil {
namespace {

int CountExits(const WorldModel& world) {
  int exits = 0;
  for (const auto& table : world.ExitTables) {
    for (int64_t i = 1; i <= world.location_count; ++i) {
      // An exit of 0 leads nowhere and is not counted. Contains comes first because a table need
      // not cover every location number.
      if (table.Contains(i) && table.at(i) != 0) ++exits;
    }
  }
  return exits;
}

TEST(WorldMapTest, BundledAdventureOneNodePerLocationOneEdgePerExit) {
  WorldModel world;
  ReadWorldForTool(GameFolder(CANDIL_EXAMPLES_DIR "/candil"), world);
  ASSERT_GT(world.location_count, 1);
  const WorldMap map = BuildWorldMap(world);
  EXPECT_EQ(static_cast<int64_t>(map.labels.size()), world.location_count);
  EXPECT_EQ(static_cast<int>(map.edges.size()), CountExits(world));
  EXPECT_EQ(map.labels[0].rfind("1: ", 0), 0u) << map.labels[0];

  // What Graphviz wrote, read back by Graphviz.
  const std::string dot = RenderWorldMap(map, "dot");
  // agclose as the deleter frees the parsed graph even when an assertion leaves the test early.
  std::unique_ptr<Agraph_t, int (*)(Agraph_t*)> graph(agmemread(dot.c_str()), agclose);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(agnnodes(graph.get()), world.location_count);
  EXPECT_EQ(agnedges(graph.get()), CountExits(world));
  // The note is part of the drawing but not a node, or the node count above would be off.
  EXPECT_NE(dot.find("cannot be known from the files"), std::string::npos);
}

TEST(WorldMapTest, LabelsAndExitsOutsideTheMap) {
  WorldModel world;
  world.location_count = 2;
  world.LocationTable.Create(1, 4);
  world.LocationTable.at(1) = "Una sala\r\nmuy grande con una puerta al norte.";
  world.LocationTable.at(2) = "C:\\";
  for (auto& table : world.ExitTables) table.Create(1, 2, 0);
  world.ExitTables[kNorth].at(1) = 2;
  world.ExitTables[kSouth].at(2) = 1;
  world.ExitTables[kEast].at(2) = 7;  // no such location
  const WorldMap map = BuildWorldMap(world);
  ASSERT_EQ(map.labels.size(), 2u);
  // The line break in the description becomes a single blank, and the long text is cut after a
  // whole word.
  EXPECT_EQ(map.labels[0], "1: Una sala muy grande con...");
  ASSERT_EQ(map.edges.size(), 3u);
  EXPECT_EQ(map.edges[2].to, 7);
  EXPECT_EQ(map.edges[2].direction, 'E');
  const std::string dot = RenderWorldMap(map, "dot");
  std::unique_ptr<Agraph_t, int (*)(Agraph_t*)> graph(agmemread(dot.c_str()), agclose);
  ASSERT_NE(graph, nullptr);
  // Two locations plus the unknown 7, which gets a node because an edge leads to it.
  EXPECT_EQ(agnnodes(graph.get()), 3);  // the missing location is drawn as such
  // The backslash must be doubled in DOT, where a single one before the closing quote would escape
  // it and leave the string open.
  EXPECT_NE(dot.find("C:\\\\"), std::string::npos) << dot;
  EXPECT_THROW(RenderWorldMap(map, "nonsense"), std::runtime_error);
}

}  // namespace
}  // namespace candil
