#include "picker/game_library.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "core/folder_tree.h"
#include "progress/progress_keeper.h"
#include "records/game_record.h"
#include "screenshot/png_picture.h"
#include "session/game_opening.h"
#include "support/zip_writer.h"

namespace candil {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = CANDIL_SOURCE_DIR;
const fs::path kWindowGames = kSource / "tests/frontends/window/games";
const fs::path kPictures = CANDIL_FIXTURES_DIR;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under `root` with its bytes, to show that looking wrote nothing.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    files[fs::relative(entry.path(), root).string()] =
        entry.is_regular_file() ? ReadAll(entry.path()) : "<folder>";
  }
  return files;
}

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "candil-library-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Where the games' autosaves are looked for: never the real player's folder.
    setenv("XDG_DATA_HOME", (root_ / "datos").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(root_);
  }

  fs::path Game(const std::string& name, const fs::path& from) {
    fs::create_directories(root_ / name);
    fs::copy(from, root_ / name, fs::copy_options::recursive);
    return root_ / name;
  }
  void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // dibujo's base.i shows 1.gif at its first location; "PCX" makes it 1, a PCX file.
  fs::path GameWithPicture(const std::string& name, const fs::path& picture, bool pcx) {
    fs::path game = Game(name, kWindowGames / "dibujo");
    std::string world = ReadAll(game / "base.i");
    if (pcx) world.replace(world.find("GIF"), 3, "PCX");
    Put(game / "base.i", world);
    fs::remove(game / "1.gif");
    fs::copy_file(picture, game / (pcx ? "1" : "1.gif"));
    return game;
  }

  // The files of `folder` packed into `zip`, under `inside` ("" or "name/").
  static void Pack(const fs::path& folder, const fs::path& zip, const std::string& inside) {
    std::vector<testing::ZipEntry> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        entries.push_back(
            {inside + fs::relative(entry.path(), folder).string(), ReadAll(entry.path())});
      }
    }
    testing::WriteZip(zip, entries);
  }

  fs::path root_;
};

TEST_F(LibraryTest, ListsEveryGameOnceWithItsTitleAndPictureAndWritesNothing) {
  Game("b_dibujo", kWindowGames / "dibujo");
  const fs::path cueva = Game("a_cueva", kWindowGames / "texto");
  // A base.i cut inside its sections, and a first picture the loader refuses.
  const fs::path broken = Game("c_rota", kWindowGames / "texto");
  Put(broken / "base.i", ReadAll(broken / "base.i").substr(0, 120));
  const fs::path refused = Game("d_mala", kWindowGames / "dibujo");
  Put(refused / "1.gif", "GIF89a not the old kind");
  fs::create_directories(root_ / "vacia" / "sub");
  Put(root_ / "notas.txt", "no es un juego");
  // A game whose base.i is written in capitals, as DOS wrote names.
  const fs::path capitals = Game("e_mayusculas", kWindowGames / "texto");
  fs::rename(capitals / "base.i", capitals / "BASE.I");
  // Games in a .zip, in a folder of the archive or at its top; an archive that is none,
  // and one without a game.
  Pack(kWindowGames / "texto", root_ / "f_cueva.zip", "cueva/");
  Pack(kWindowGames / "dibujo", root_ / "g_dibujo.ZIP", "");
  Put(root_ / "h_rota.zip", "PK not really an archive");
  testing::WriteZip(root_ / "i_sin_juego.zip", {{"LEEME.TXT", "nada"}});
  const auto before = Snapshot(root_);

  // The library twice, and one of its games named on its own: each listed once.
  const std::vector<LibraryGame> games = FindGames({cueva, root_, root_ / "vacia", root_});

  struct Expected {
    std::string folder;
    std::string title;
    bool picture;
  };
  const Expected expected[] = {
      {"a_cueva", "La cueva del candil Prueba de ventana", false},
      {"b_dibujo", "b_dibujo", true},
      {"c_rota", "c_rota", false},
      {"d_mala", "d_mala", false},
      {"e_mayusculas", "La cueva del candil Prueba de ventana", false},
      {"f_cueva.zip", "La cueva del candil Prueba de ventana", false},
      {"g_dibujo.ZIP", "g_dibujo", true},
  };
  ASSERT_EQ(games.size(), std::size(expected));
  for (std::size_t i = 0; i < games.size(); ++i) {
    SCOPED_TRACE(expected[i].folder);
    EXPECT_EQ(games[i].source.filename(), expected[i].folder);
    EXPECT_EQ(games[i].source_name, expected[i].folder);  // what tells namesakes apart
    EXPECT_EQ(games[i].title, expected[i].title);
    EXPECT_EQ(games[i].thumbnail.empty(), !expected[i].picture);
    EXPECT_FALSE(games[i].autosave_waiting);
  }
  EXPECT_EQ(Snapshot(root_), before);
}

TEST_F(LibraryTest, AnAutosaveWaitingIsThatGamesOnly) {
  const fs::path left_off = Game("juegos/a_dejada", kWindowGames / "texto");
  Game("juegos/b_nueva", kWindowGames / "texto");  // the same base.i in another folder
  const fs::path autosave =
      AutosavePath(IdentifySource(FolderTree(left_off), left_off).candil_files_folder);
  Put(autosave, "snapshot");
  const std::vector<LibraryGame> games = FindGames({root_ / "juegos"});
  ASSERT_EQ(games.size(), 2u);
  EXPECT_TRUE(games[0].autosave_waiting);
  EXPECT_FALSE(games[1].autosave_waiting);
  EXPECT_TRUE(fs::is_regular_file(autosave));
}

TEST_F(LibraryTest, AFolderMissingOrWithoutGamesListsNothing) {
  fs::create_directories(root_ / "sin_juegos");
  EXPECT_TRUE(FindGames({root_ / "no_existe", root_ / "sin_juegos", root_ / "notas"}).empty());
}

// The thumbnail is the first location's picture as the screen showed it: each pixel the
// average of its 5 x 5 block of the upper 320 x 100 pixels, through the palette.
TEST_F(LibraryTest, ThumbnailAveragesTheFirstLocationPicture) {
  struct Case {
    const char* picture;
    bool pcx;
  };
  for (const Case& c : {Case{"im_256_upper", false}, Case{"im_256_pcx", true}}) {
    SCOPED_TRACE(c.picture);
    const fs::path picture = kPictures / (std::string(c.picture) + (c.pcx ? ".pcx" : ".gif"));
    const std::optional<LibraryGame> described =
        DescribeGame(GameWithPicture(c.picture, picture, c.pcx));
    ASSERT_TRUE(described);
    const LibraryGame& game = *described;
    ASSERT_EQ(game.thumbnail.size(), std::size_t{kThumbnailWidth * kThumbnailHeight * 3});

    const std::string screen = ReadAll(kPictures / (std::string(c.picture) + ".screen"));
    const std::string palette = ReadAll(kPictures / (std::string(c.picture) + ".palette"));
    ASSERT_EQ(screen.size(), 64000u);
    ASSERT_EQ(palette.size(), 768u);
    for (const auto& [tx, ty] : {std::pair{0, 0}, {31, 10}, {63, 19}, {17, 3}}) {
      for (int channel = 0; channel < 3; ++channel) {
        int sum = 0;
        for (int y = ty * 5; y < ty * 5 + 5; ++y) {
          for (int x = tx * 5; x < tx * 5 + 5; ++x) {
            const int v = static_cast<uint8_t>(
                palette[static_cast<uint8_t>(screen[y * 320 + x]) * 3 + channel]);
            sum += (v << 2) | (v >> 4);
          }
        }
        EXPECT_EQ(game.thumbnail[(ty * kThumbnailWidth + tx) * 3 + channel], sum / 25)
            << "pixel " << tx << "," << ty << " channel " << channel;
      }
    }
  }
}

TEST_F(LibraryTest, ABaseIFileNamesTheFolderThatHoldsIt) {
  const fs::path game = Game("juego", kWindowGames / "texto");
  Put(root_ / "mayus" / "BASE.I", "x");
  const std::pair<fs::path, fs::path> cases[] = {
      {game / "base.i", game},
      {root_ / "mayus" / "BASE.I", root_ / "mayus"},
      {game, game},                                              // a folder stays itself
      {game / "aventura.i", game / "aventura.i"},                // any other file too
      {root_ / "falta" / "base.i", root_ / "falta" / "base.i"},  // and what is not there
  };
  for (const auto& [given, folder] : cases) {
    EXPECT_EQ(GameFolderNamed(given), folder) << given;
  }
  const fs::path here = fs::current_path();
  fs::current_path(game);
  EXPECT_EQ(GameFolderNamed("base.i"), fs::path("."));
  fs::current_path(here);
}

TEST(PlayerLibraryFolderTest, FollowsXdgDataHomeElseTheHomeFolder) {
  struct Case {
    std::optional<std::string> data_home;
    std::optional<std::string> home;
    fs::path expected;
  };
  const Case cases[] = {
      {"/datos", "/home/ana", "/datos/candil/juegos"},
      {std::nullopt, "/home/ana", "/home/ana/.local/share/candil/juegos"},
      // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
      {"relativo", "/home/ana", "/home/ana/.local/share/candil/juegos"},
      {"", "/home/ana", "/home/ana/.local/share/candil/juegos"},
  };
  const auto set = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  const char* old_data = getenv("XDG_DATA_HOME");
  const char* old_home = getenv("HOME");
  const std::optional<std::string> saved_data =
      old_data ? std::optional<std::string>(old_data) : std::nullopt;
  const std::optional<std::string> saved_home =
      old_home ? std::optional<std::string>(old_home) : std::nullopt;
  for (const Case& c : cases) {
    set("XDG_DATA_HOME", c.data_home);
    set("HOME", c.home);
    EXPECT_EQ(PlayerLibraryFolder(), c.expected)
        << c.data_home.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
  set("XDG_DATA_HOME", saved_data);
  set("HOME", saved_home);
}

TEST(LibraryFoldersTest, TheFoldersGivenComeAfterThePlayersOwn) {
  setenv("XDG_DATA_HOME", "/datos", 1);
  const std::vector<fs::path> folders = LibraryFolders({"/uno", "dos"});
  ASSERT_GE(folders.size(), 3u);
  EXPECT_EQ(folders[folders.size() - 3], fs::path("/datos/candil/juegos"));
  EXPECT_EQ(folders[folders.size() - 2], fs::path("/uno"));
  EXPECT_EQ(folders.back(), fs::path("dos"));
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace candil

namespace candil {
namespace {

TEST_F(LibraryTest, ARecordNamesTheGameItsAuthorAndReleaseAndItsCoverIsThePicture) {
  const fs::path game = GameWithPicture("copia", kPictures / "im_256.gif", false);
  GameRecord record;
  record.title = "La cueva, edición de 1992";
  record.author = "Ana Pérez";
  record.year = "1992";
  record.release = "la primera";
  Put(game / "ficha.json", RecordJson(record, GameFingerprint{}));
  // A cover twice the thumbnail's shape in height: its middle is what shows, all red.
  RgbPicture cover{kThumbnailWidth, 2 * kThumbnailHeight, {}};
  for (int y = 0; y < cover.height; ++y) {
    for (int x = 0; x < cover.width; ++x) {
      const bool middle = y >= kThumbnailHeight / 2 && y < kThumbnailHeight * 3 / 2;
      cover.rgb.insert(cover.rgb.end(), {uint8_t(middle ? 255 : 0), 0, uint8_t(middle ? 0 : 255)});
    }
  }
  WritePngPicture(cover, game / "portada.png");
  Put(game / "extras" / "manual.txt", "Léeme");
  Put(game / "extras" / "mapa.pdf", "%PDF");
  fs::create_directory_symlink("/etc", game / "extras" / "fuera");
  const auto before = Snapshot(root_);

  const std::optional<LibraryGame> listed = DescribeGame(game);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->title, Utf8ToCp437("La cueva, edición de 1992"));
  EXPECT_EQ(Byline(*listed), Utf8ToCp437("Ana Pérez, 1992, la primera"));
  ASSERT_EQ(listed->thumbnail.size(), std::size_t{kThumbnailWidth * kThumbnailHeight * 3});
  for (std::size_t i = 0; i < listed->thumbnail.size(); i += 3) {
    ASSERT_EQ(listed->thumbnail[i], 255) << i;
    ASSERT_EQ(listed->thumbnail[i + 2], 0) << i;
  }
  EXPECT_EQ(listed->extras,
            (std::vector<fs::path>{game / "extras" / "manual.txt", game / "extras" / "mapa.pdf"}));
  EXPECT_EQ(Snapshot(root_), before);

  // A record that is no record, and a cover that is no PNG, are as if not there.
  Put(game / "ficha.json", "{\"title\": 3}");
  Put(game / "portada.png", "no es png");
  const std::optional<LibraryGame> plain = DescribeGame(game);
  ASSERT_TRUE(plain);
  EXPECT_EQ(Byline(*plain), "unknown release");

  // Without a record, a game whose fingerprint the known releases list is named by it.
  const std::optional<LibraryGame> bundled = DescribeGame(kSource / "examples" / "candil");
  ASSERT_TRUE(bundled);
  EXPECT_EQ(bundled->release, Utf8ToCp437("El último candil, la que acompaña a Candil"));
  EXPECT_FALSE(bundled->release_unknown);
  EXPECT_EQ(plain->thumbnail,
            DescribeGame(GameWithPicture("otra", kPictures / "im_256.gif", false))->thumbnail);
}

}  // namespace
}  // namespace candil
