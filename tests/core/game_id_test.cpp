/*
 * Checks how a game's name and bytes become its id, and how that id becomes the folders that hold
 * the player's files. The id tests are pure comparisons of strings. The folder tests depend on
 * HOME and XDG_DATA_HOME, which belong to the whole process, so they run in a fixture that puts
 * both back afterwards.
 */
#include "core/game_id.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace candil {
namespace {

TEST(GameIdTest, NameIsReducedAndTheHashCut) {
  const std::string hash = "0123ABCDef456789";
  // Each name shows one reduction: case is folded, blanks and underscores go, inner hyphens stay,
  // a path or URL gives its last part without .zip, and a name with nothing left becomes juego. Of
  // the hash, the first eight digits are kept in lower case.
  const std::pair<const char*, const char*> cases[] = {
      {"juego", "juego-0123abcd"},
      {"Mi Juego_2", "mijuego2-0123abcd"},
      {"La-Cueva.ZIP", "la-cueva-0123abcd"},
      {"/home/ana/juegos/cueva/", "cueva-0123abcd"},
      {"https://example.org/a/cueva.zip", "cueva-0123abcd"},
      {"a\xc3\xb1o", "ao-0123abcd"},  // UTF-8 letters are not ASCII letters
      {"--x", "x-0123abcd"},          // never a name that reads as an option
      {"", "juego-0123abcd"},
      {"\xc3\xb1.zip", "juego-0123abcd"},
  };
  for (const auto& [name, id] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GameIdFrom(name, hash), id);
  }
}

TEST(GameIdTest, HashesBaseWithSha256) {
  // The SHA-256 of "abc" begins ba7816bf; of nothing, e3b0c442.
  EXPECT_EQ(GameId("cueva", "abc"), "cueva-ba7816bf");
  EXPECT_EQ(GameId("cueva", ""), "cueva-e3b0c442");
  EXPECT_NE(GameId("cueva", "abc"), GameId("cueva", "abd"));
}

TEST(GameIdTest, SourceNameIsTheLastPartOfTheAbsolutePath) {
  EXPECT_EQ(SourceNameOf("/a/b/cueva"), "cueva");
  EXPECT_EQ(SourceNameOf("/a/b/cueva/"), "cueva");
  EXPECT_EQ(SourceNameOf("/a/b/cueva/."), "cueva");
  EXPECT_EQ(SourceNameOf("/a/b/cueva.zip"), "cueva.zip");
  EXPECT_EQ(SourceNameOf("."), std::filesystem::current_path().filename().string());
}

// An empty optional means that the variable was unset, which TearDown must restore by unsetting
// it, not by setting it to "". The values are copied into strings because a later setenv may
// invalidate the pointer that getenv gave.
class PlayerFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = getenv("XDG_DATA_HOME")) saved_data_ = v;
    if (const char* v = getenv("HOME")) saved_home_ = v;
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", saved_data_);
    Restore("HOME", saved_home_);
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> saved_data_, saved_home_;
};

TEST_F(PlayerFolderTest, FollowsXdgDataHomeOrFallsBackToHome) {
  setenv("HOME", "/home/ana", 1);
  setenv("XDG_DATA_HOME", "/scratch/data", 1);
  EXPECT_EQ(PlayerFolder("cueva-0123abcd"), "/scratch/data/candil/partidas/cueva-0123abcd");
  EXPECT_EQ(GameWritesFolder("cueva-0123abcd"),
            "/scratch/data/candil/partidas/cueva-0123abcd/juego");
  EXPECT_EQ(CandilFilesFolder("cueva-0123abcd"),
            "/scratch/data/candil/partidas/cueva-0123abcd/candil");
  // The XDG rules ignore a relative value, and an empty one is unset.
  for (const char* ignored : {"", "relative/data"}) {
    SCOPED_TRACE(ignored);
    setenv("XDG_DATA_HOME", ignored, 1);
    EXPECT_EQ(PlayerFolder("cueva-0123abcd"),
              "/home/ana/.local/share/candil/partidas/cueva-0123abcd");
  }
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(PlaceOf("cueva-0123abcd").writes_folder,
            "/home/ana/.local/share/candil/partidas/cueva-0123abcd/juego");
}

TEST_F(PlayerFolderTest, RefusesWhatNoGameIdCanBe) {
  setenv("XDG_DATA_HOME", "/scratch/data", 1);
  // As path parts, the empty string would name the shared partidas folder itself, and .. or ../x
  // would climb out of it.
  for (const char* bad : {"", "..", "../x", "a/b", "-x", "a b"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(PlayerFolder(bad), std::invalid_argument);
  }
}

}  // namespace
}  // namespace candil
