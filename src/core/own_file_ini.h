#pragma once
// CLI11's reading of an INI file (candil.ini, the window's place) made to read Candil's
// own file as ReadOwnFile does: CLI11 opens the file by its path with a stream, which
// waits for ever on a FIFO and reads a device without end. Header only: the programs
// that read INI files link CLI11, the browser build never includes this.
//
// Installed on a CLI11 option made by set_config: the file is read when CLI11 asks for
// the option's value, and CLI11 then parses those bytes, not the file. What cannot be
// read is refused by `report` (once) and read as no file at all.

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/own_file.h"

namespace candil {

class OwnFileIni : public CLI::ConfigINI {
 public:
  static void InstallOn(CLI::App& app, CLI::Option* config, std::uint64_t limit,
                        std::function<void(const std::string&)> report) {
    auto formatter = std::make_shared<OwnFileIni>();
    app.config_formatter(formatter);
    config->transform(
        [formatter, limit, report = std::move(report)](std::string path) -> std::string {
          if (path.empty() || path == formatter->path_) return formatter->shown_;
          formatter->path_ = path;
          OwnFileRead read = ReadOwnFile(path, limit);
          // Not there: CLI11 says so where the file was asked for, and skips the default.
          formatter->shown_ = read.bytes || read.refusal.empty() ? path : std::string();
          formatter->bytes_ = read.bytes.value_or(std::string());
          if (!read.refusal.empty() && report) report(read.refusal);
          return formatter->shown_;
        },
        "", "own file");
  }

  std::vector<CLI::ConfigItem> from_config(std::istream&) const override {
    std::istringstream bytes(bytes_);
    return CLI::ConfigINI::from_config(bytes);
  }

 private:
  std::string path_;   // the file asked for last
  std::string shown_;  // what CLI11 was given for it: the path, or "" when refused
  std::string bytes_;
};

}  // namespace candil
