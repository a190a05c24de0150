#include "authoring/lsp_manual.h"

#include <vector>

#include "candil_manual.h"

namespace candil {

namespace {

// The manual's blocks: runs of lines between blank lines.
std::vector<std::string_view> Blocks(std::string_view text) {
  std::vector<std::string_view> blocks;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == '\n') ++at;
    std::size_t end = text.find("\n\n", at);
    if (end == std::string_view::npos) end = text.size();
    if (end > at) blocks.push_back(text.substr(at, end - at));
    at = end;
  }
  return blocks;
}

// The chapter that begins with the heading `heading` ("## 7."), to the next chapter.
std::string_view Chapter(std::string_view heading) {
  const std::string_view text = ManualText();
  std::size_t from = text.find("\n" + std::string(heading));
  if (from == std::string_view::npos) return {};
  std::size_t to = text.find("\n## ", from + 1);
  return text.substr(from + 1, to == std::string_view::npos ? text.npos : to - from - 1);
}

// How the manual writes a keyword in bold: its asterisks escaped.
std::string Bold(std::string_view keyword) {
  std::string bold = "**";
  for (char c : keyword) {
    if (c == '*') bold += '\\';
    bold += c;
  }
  return bold + "**";
}

bool IsExample(std::string_view block) { return block.starts_with("    "); }

using TableRow = std::pair<std::string_view, std::vector<std::string_view>>;

// The rows of the first tables of a chapter, up to the heading `until`: the first cell,
// then the others.
std::vector<TableRow> TableRows(std::string_view heading, std::string_view until) {
  std::vector<TableRow> rows;
  const std::string_view chapter = Chapter(heading);
  std::size_t at = 0;
  while (at < chapter.size()) {
    std::size_t end = chapter.find('\n', at);
    if (end == std::string_view::npos) end = chapter.size();
    const std::string_view row = chapter.substr(at, end - at);
    at = end + 1;
    if (!until.empty() && row.starts_with(until)) break;
    if (!row.starts_with("| `")) continue;
    const std::size_t first_end = row.find(" |", 2);
    if (first_end == std::string_view::npos) continue;
    std::vector<std::string_view> cells;
    std::size_t cell = first_end + 2;
    while (cell < row.size()) {
      std::size_t next = row.find('|', cell);
      if (next == std::string_view::npos) break;
      std::string_view value = row.substr(cell, next - cell);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
      cells.push_back(value);
      cell = next + 1;
    }
    if (!cells.empty()) rows.emplace_back(row.substr(2, first_end - 2), std::move(cells));
  }
  return rows;
}

// The registers' table; the masks' section after it has tables of its own.
std::vector<TableRow> RegisterRows() { return TableRows("## 8.", "### Las m"); }

}  // namespace

std::string_view ManualText() { return kCandilManual; }

std::string ManualOnCommand(std::string_view keyword) {
  const std::vector<std::string_view> blocks = Blocks(Chapter("## 7."));
  const std::string bold = Bold(keyword);
  const std::string code = "`" + std::string(keyword) + "`";
  // A paragraph of its own first, then one that names it in bold, then one that names
  // it as code (the commands without parameters share one).
  for (const std::string_view& wanted : {std::string_view(bold), std::string_view(code)}) {
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string_view block = blocks[i];
        if (IsExample(block) || block.starts_with("#")) continue;
        const bool found =
            pass == 0 ? block.starts_with(wanted) : block.find(wanted) != std::string_view::npos;
        if (!found) continue;
        std::string paragraph(block);
        if (i + 1 < blocks.size() && IsExample(blocks[i + 1])) {
          paragraph += "\n\n" + std::string(blocks[i + 1]);
        }
        return paragraph;
      }
    }
  }
  return {};
}

std::vector<std::string> ManualRegisterNames() {
  std::vector<std::string> names;
  for (const auto& [first, cells] : RegisterRows()) {
    for (std::size_t at = first.find('`'); at != std::string_view::npos;) {
      const std::size_t end = first.find('`', at + 1);
      if (end == std::string_view::npos) break;
      names.emplace_back(first.substr(at + 1, end - at - 1));
      at = first.find('`', end + 1);
    }
  }
  return names;
}

std::string ManualOnRegister(std::string_view name) {
  const std::string code = "`" + std::string(name) + "`";
  for (const auto& [first, cells] : RegisterRows()) {
    if (first.find(code) == std::string_view::npos || cells.size() < 3) continue;
    return code + " (" + std::string(cells[0]) + "): " + std::string(cells[1]) +
           ". Número de elemento: " + std::string(cells[2]) + ".";
  }
  return {};
}

std::string ManualOnSection(std::string_view keyword) {
  // The messages share one row of the table.
  const std::string code =
      "`" + std::string(keyword.starts_with("MSJ") ? std::string_view("MSJ0") : keyword) + "`";
  std::string help;
  for (const auto& [first, cells] : TableRows("## 4.", "### ")) {
    if (first.find(code) == std::string_view::npos || cells.size() < 2) continue;
    help = "**" + std::string(keyword) + "** " + std::string(cells[0]) + " — " +
           std::string(cells[1]) + ".";
    break;
  }
  if (help.empty()) return help;
  // The prose under the section's own heading, when it has one.
  const std::vector<std::string_view> blocks = Blocks(Chapter("## 4."));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (!blocks[i].starts_with("### ") || blocks[i].find(keyword) == std::string_view::npos) {
      continue;
    }
    for (std::size_t j = i + 1; j < blocks.size() && !blocks[j].starts_with("#"); ++j) {
      if (IsExample(blocks[j])) continue;
      help += "\n\n" + std::string(blocks[j]);
      break;
    }
    break;
  }
  return help;
}

}  // namespace candil
