#include "core/folder_tree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "core/errors.h"
#include "core/open_beneath.h"
#include "support/error_code_of.h"
#include "support/scratch_folder.h"

namespace candil {
namespace {

namespace fs = std::filesystem;
using testing::CodeOf;

// A game folder full of traps, beside files that the game must never reach: every case
// runs with the kernel's confined lookup and with the walk that stands in for it.
class HostileFolderTest : public ::testing::TestWithParam<BeneathWay> {
 protected:
  void SetUp() override {
    top_ = scratch_.path();
    root_ = top_ / "juego";
    fs::create_directories(root_ / "Sub");
    fs::create_directories(top_ / "secreta");
    Put(top_ / "secreto.txt", "fuera");
    Put(top_ / "secreta" / "x.i", "fuera");
    Put(root_ / "dentro.txt", "dentro");
    Put(root_ / "Sub" / "Hondo.txt", "hondo");
    Link("fuera", top_ / "x");  // absolute, dangling
    Link("fuera_rel", "../x");  // relative, dangling, out
    Link("afuera", top_ / "secreto.txt");
    Link("absoluto", root_ / "dentro.txt");  // absolute, even pointing inside
    Link("arriba", "..");
    Link("enlace", "dentro.txt");
    Link("Sub/vuelta", "../dentro.txt");
    Link("atajo", "Sub");
    Link("bucle", "bucle");
    Link("colgando", "nada.txt");  // dangling inside
    ASSERT_EQ(mkfifo((root_ / "tubo").c_str(), 0666), 0);
    // Tests run as root; where they do not, the device case is left out.
    has_device_ = mknod((root_ / "nulo").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    // A hang is the fault these tests look for: end the run instead of waiting forever.
    alarm(20);
  }
  void TearDown() override { alarm(0); }
  static void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void Link(const std::string& name, const fs::path& target) {
    fs::create_symlink(target, root_ / name);
  }
  FolderTree Tree() const { return FolderTree(root_, false, GetParam()); }
  static DosPath P(const Text& name) { return SplitDosName(name); }

  testing::ScratchFolder scratch_;
  fs::path top_, root_;
  bool has_device_ = false;
};

// What reading a name gives: the file's bytes, no file at all, or an error.
using Outcome = std::variant<std::string, std::monostate, ErrorCode>;

Outcome ReadOutcome(const FolderTree& tree, const DosPath& path) {
  try {
    std::unique_ptr<SourceFile> file = tree.Open(path);
    if (!file) return std::monostate{};
    return file->ReadAll();
  } catch (const RunTimeError& e) {
    return e.code();
  }
}

TEST_P(HostileFolderTest, ReadsStayInsideAndTakeOnlyRegularFiles) {
  const FolderTree tree = Tree();
  const std::pair<const char*, Outcome> cases[] = {
      {"DENTRO.TXT", std::string("dentro")},
      {"sub\\hondo.TXT", std::string("hondo")},
      {"enlace", std::string("dentro")},           // a relative link inside works
      {"SUB\\VUELTA", std::string("dentro")},      // and may climb while it stays inside
      {"atajo\\hondo.txt", std::string("hondo")},  // a folder link inside too
      {"colgando", std::monostate{}},
      {"nada.txt", std::monostate{}},
      {"fuera", ErrorCode::kBadFileName},
      {"fuera_rel", ErrorCode::kBadFileName},
      {"afuera", ErrorCode::kBadFileName},
      {"absoluto", ErrorCode::kBadFileName},
      {"arriba\\secreto.txt", ErrorCode::kBadFileName},
      // The same refusal whatever exists outside: nothing there is looked at.
      {"arriba\\secreta\\x.i", ErrorCode::kBadFileName},
      {"arriba\\nada\\x.i", ErrorCode::kBadFileName},
      {"ARRIBA\\SECRETA\\X.I", ErrorCode::kBadFileName},
      {"bucle", ErrorCode::kBadFileName},
      {"tubo", ErrorCode::kPathFileAccessError},
      {"sub", ErrorCode::kPathFileAccessError},
      {"nada\\x.i", ErrorCode::kPathNotFound},
      {"dentro.txt\\x.i", ErrorCode::kPathNotFound},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadOutcome(tree, P(name)), expected);
  }
  if (has_device_) {
    EXPECT_EQ(ReadOutcome(tree, P("NULO")), Outcome(ErrorCode::kPathFileAccessError));
  }
}

TEST_P(HostileFolderTest, WritesStayInsideAndNeverBlock) {
  const FolderTree tree = Tree();
  const std::pair<const char*, ErrorCode> refused[] = {
      {"fuera", ErrorCode::kBadFileName},        {"FUERA_REL", ErrorCode::kBadFileName},
      {"afuera", ErrorCode::kBadFileName},       {"arriba\\nuevo.txt", ErrorCode::kBadFileName},
      {"tubo", ErrorCode::kPathFileAccessError}, {"sub", ErrorCode::kPathFileAccessError},
      {"nada\\x.txt", ErrorCode::kPathNotFound},
  };
  for (bool append : {false, true}) {
    for (const auto& [name, code] : refused) {
      SCOPED_TRACE(std::string(name) + (append ? " append" : " output"));
      EXPECT_EQ(CodeOf([&, name = name] { tree.OpenForWriting(P(name), append); }), code);
      EXPECT_EQ(CodeOf([&, name = name] { tree.Replace(P(name), "x"); }), code) << "replace";
    }
  }
  EXPECT_FALSE(fs::exists(top_ / "x"));
  EXPECT_FALSE(fs::exists(top_ / "nuevo.txt"));
  std::ifstream secret(top_ / "secreto.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "fuera");

  // A link that dangles inside is followed to create its target, inside.
  ASSERT_TRUE(tree.OpenForWriting(P("COLGANDO"), false).valid());
  EXPECT_TRUE(fs::is_regular_file(root_ / "nada.txt"));
  // A new name keeps its case; an existing one is matched.
  tree.Replace(P("sub\\NUEVO.I"), "1");
  EXPECT_TRUE(fs::is_regular_file(root_ / "Sub" / "NUEVO.I"));
  tree.Replace(P("sub\\nuevo.i"), "2");
  EXPECT_EQ(ReadOutcome(tree, P("SUB\\NUEVO.I")), Outcome(std::string("2")));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "Sub"), {}), 3);
}

TEST_P(HostileFolderTest, FoldersAreMadeOnlyInside) {
  const FolderTree tree = Tree();
  EXPECT_TRUE(tree.HasFolder(P("SUB")));
  EXPECT_TRUE(tree.HasFolder(P("atajo")));
  EXPECT_FALSE(tree.HasFolder(P("arriba")));
  tree.MakeFolders(P("sub\\nueva\\otra"));
  EXPECT_TRUE(fs::is_directory(root_ / "Sub" / "nueva" / "otra"));
  EXPECT_EQ(CodeOf([&] { tree.MakeFolders(P("arriba\\nueva")); }), ErrorCode::kBadFileName);
  EXPECT_FALSE(fs::exists(top_ / "nueva"));
}

INSTANTIATE_TEST_SUITE_P(Ways, HostileFolderTest,
                         ::testing::Values(BeneathWay::kBest, BeneathWay::kWalk),
                         [](const auto& info) {
                           return info.param == BeneathWay::kWalk ? "Walk" : "Kernel";
                         });

// Another program swaps a link to a file outside for the last part of the name, over
// and over, while the walk opens it: between looking at the part and opening it there
// is time for the swap, and the open must then refuse the link instead of following it.
TEST(OpenBeneathTest, ALinkSwappedInAtTheLastPartIsNeverFollowed) {
  testing::ScratchFolder scratch;
  const fs::path root = scratch.path() / "juego";
  fs::create_directories(root);
  std::ofstream(scratch.path() / "fuera.txt") << "fuera";
  std::ofstream(root / "x") << "dentro";
  fs::create_symlink("../fuera.txt", root / "enlace");
  const UniqueFd folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(folder.valid());

  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop.load()) ::renameat2(folder.get(), "x", folder.get(), "enlace", RENAME_EXCHANGE);
  });
  int caught = 0, outside = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (caught + outside < 20 && std::chrono::steady_clock::now() < deadline) {
    const int fd = OpenBeneath(folder.get(), "x", O_RDONLY, 0, BeneathWay::kWalk);
    if (fd == -ELOOP) ++caught;  // swapped in after the look: refused at the open
    if (fd < 0) continue;
    char bytes[8] = {};
    outside += ::read(fd, bytes, sizeof bytes) == 5 && std::string(bytes) == "fuera";
    ::close(fd);
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(outside, 0);
  EXPECT_GT(caught, 0) << "the swap never fell between the look and the open";
}

TEST(FolderTreeTest, AMissingRootReadsAsEmptyAndIsMadeAtTheFirstWrite) {
  const testing::ScratchFolder scratch;
  const fs::path root = scratch.path() / "partidas" / "juego";
  const FolderTree tree(root, true);
  EXPECT_EQ(tree.Open(SplitDosName("partida.i")), nullptr);
  EXPECT_FALSE(fs::exists(root));
  tree.Replace(SplitDosName("partida.i"), "1\r\n");
  EXPECT_EQ(tree.Open(SplitDosName("PARTIDA.I"))->ReadAll(), "1\r\n");
}

}  // namespace
}  // namespace candil
