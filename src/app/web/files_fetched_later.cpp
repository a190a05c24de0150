#include "app/web/files_fetched_later.h"

#include <emscripten.h>

#include <string>

// clang-format off
EM_JS(int, candil_js_file_pending, (const char* name), {
  return Module.candilHost.filePending(UTF8ToString(name)) ? 1 : 0;
});
EM_ASYNC_JS(void, candil_js_fetch_file, (const char* name), {
  await Module.candilHost.fetchFile(UTF8ToString(name));
});
// clang-format on

namespace candil {

std::unique_ptr<SourceFile> FilesFetchedLater::Open(const DosPath& path) const {
  // The page names what it has still to fetch as the game's folder holds it, ASCII
  // letters lower-cased, folders joined by "/": the DOS way of matching a name.
  std::string name;
  for (const std::string& part : path) {
    if (!name.empty()) name += '/';
    for (char c : part) name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // Asked first without waiting: every other open goes on without a trip to the page.
  if (candil_js_file_pending(name.c_str()) != 0) candil_js_fetch_file(name.c_str());
  return FolderTree::Open(path);
}

}  // namespace candil
