// Play's kept manifest of a game's files: taken while every file it names has the size
// and time it had, worked out afresh as soon as one does not.
#include "core/game_files_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/folder_tree.h"
#include "script/script_references.h"
#include "support/scratch_folder.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Rewrites `path` with `bytes` and puts its old modification time back: what only a
// look at the bytes can tell.
void RewriteKeepingTime(const fs::path& path, const std::string& bytes) {
  const fs::file_time_type time = fs::last_write_time(path);
  WriteFile(path, bytes);
  fs::last_write_time(path, time);
}

struct CacheCase {
  const char* name;
  std::function<void(const fs::path& game, const fs::path& cache)> change;
  bool kept;  // the kept manifest is given, not the files' as they are now
};

class GameFilesCacheTest : public ::testing::TestWithParam<CacheCase> {};

TEST_P(GameFilesCacheTest, KeptOnlyWhileEveryFileIsAsItWas) {
  testing::ScratchFolder scratch;
  const fs::path game = scratch.path() / "juego";
  const fs::path cache = scratch.path() / "candil" / "game-files.cache";
  WriteFile(game / "base.i", "NUMERO\r\n2, 0\r\n");
  WriteFile(game / "aventura.i", "CARGAi-, \"sala\"\r\nCARGA, \"falta.i\"\r\n");
  WriteFile(game / "sala.gif", "GIF87a uno");
  const ScriptTableScanner scanner;
  const FolderTree source(game);
  const std::string first = CachedGameManifest(source, scanner, nullptr, cache);
  ASSERT_EQ(first, FingerprintGame(source, scanner).manifest);
  ASSERT_TRUE(fs::exists(cache));

  GetParam().change(game, cache);
  const std::string now = FingerprintGame(source, scanner).manifest;
  const std::string second = CachedGameManifest(source, scanner, nullptr, cache);
  if (GetParam().kept) {
    EXPECT_EQ(second, first);
  } else {
    EXPECT_EQ(second, now);
    // And kept anew: the start after this one takes it.
    EXPECT_EQ(CachedGameManifest(source, scanner, nullptr, cache), now);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GameFilesCacheTest,
    ::testing::Values(
        // The bytes are not read while the stamps hold: a change that keeps the size and
        // the time is not seen (which is why the tools never use this).
        CacheCase{"a picture changed behind its time",
                  [](const fs::path& game, const fs::path&) {
                    RewriteKeepingTime(game / "sala.gif", "GIF87a dos");
                  },
                  true},
        CacheCase{"a picture changed",
                  [](const fs::path& game, const fs::path&) {
                    WriteFile(game / "sala.gif", "GIF87a dos");
                    fs::last_write_time(game / "sala.gif", fs::last_write_time(game / "sala.gif") +
                                                               std::chrono::seconds(5));
                  },
                  false},
        CacheCase{"the script grew keeping its time",
                  [](const fs::path& game, const fs::path&) {
                    RewriteKeepingTime(
                        game / "aventura.i",
                        "CARGAi-, \"sala\"\r\nCARGA, \"falta.i\"\r\nCARGA, \"otro.i\"\r\n");
                  },
                  false},
        CacheCase{
            "a missing include appeared",
            [](const fs::path& game, const fs::path&) { WriteFile(game / "falta.i", "\r\n"); },
            false},
        CacheCase{"a picture went",
                  [](const fs::path& game, const fs::path&) { fs::remove(game / "sala.gif"); },
                  false},
        CacheCase{"the cache is junk",
                  [](const fs::path&, const fs::path& cache) { WriteFile(cache, "F x y\n\n"); },
                  false},
        CacheCase{"the cache is cut short",
                  [](const fs::path& game, const fs::path& cache) {
                    std::ifstream in(cache, std::ios::binary);
                    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
                    WriteFile(cache, bytes.substr(0, bytes.find("M ")));
                    WriteFile(game / "sala.gif", "GIF87a tres");
                  },
                  false},
        CacheCase{"the cache is a folder",
                  [](const fs::path&, const fs::path& cache) {
                    fs::remove(cache);
                    fs::create_directories(cache);
                  },
                  false}),
    [](const ::testing::TestParamInfo<CacheCase>& info) {
      std::string name;
      for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
      return name;
    });

}  // namespace
}  // namespace candil
