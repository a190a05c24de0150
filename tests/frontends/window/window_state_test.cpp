#include "frontends/window/window_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace candil {
namespace {

class WindowStateTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // The process id keeps test processes running side by side out of each other's files.
  std::filesystem::path folder_ =
      std::filesystem::path(::testing::TempDir()) / ("window_state_" + std::to_string(getpid()));
  // Built from folder_, so it must be declared after it. Nothing creates the inner folder
  // beforehand: writing the state has to.
  std::filesystem::path file_ = folder_ / "candil" / "window.ini";
};

TEST_F(WindowStateTest, WhatIsWrittenIsReadBack) {
  EXPECT_EQ(ReadWindowState(file_), std::nullopt);  // a first run
  const WindowState state{-20, 35, 960, 720, true, true};
  ASSERT_TRUE(WriteWindowState(file_, state));
  EXPECT_EQ(ReadWindowState(file_), state);
  EXPECT_FALSE(std::filesystem::exists(file_.string() + ".new"));
  // A file from before the window told of F1 keeps its place; F1 is still to be told.
  std::ofstream(file_, std::ios::trunc) << "x = 1\ny = 2\nwidth = 640\nheight = 480\n";
  EXPECT_EQ(ReadWindowState(file_), (WindowState{1, 2, 640, 480, false, false}));
}

// A file cut short or edited by hand opens the window as on a first run.
TEST_F(WindowStateTest, AFileNotAllThereIsNoPlace) {
  std::filesystem::create_directories(file_.parent_path());
  for (const char* text :
       {"", "x = 1\ny = 2\nwidth = 640\n", "x = 1\ny = 2\nwidth = 0\nheight = 5\n",
        "x = a\ny = 2\nwidth = 640\nheight = 480\n", "\x01\x02garbage"}) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // it is read.
    std::ofstream(file_, std::ios::trunc) << text;
    EXPECT_EQ(ReadWindowState(file_), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace candil
