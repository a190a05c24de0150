#include "core/own_messages.h"

#if defined(CANDIL_NLS) && __has_include(<libintl.h>)
#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

#include "core/installed_place.h"
#define CANDIL_HAS_GETTEXT 1
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdlib>
#endif

namespace candil {

#ifdef CANDIL_HAS_GETTEXT
namespace {

constexpr const char* kDomain = "candil";

bool HasCatalogue(const std::filesystem::path& locale_dir) {
  std::error_code ec;
  return std::filesystem::is_directory(locale_dir / "es" / "LC_MESSAGES", ec);
}

// An installed program finds its catalogues from its own place, wherever its package was
// moved or unpacked; one run from its build tree finds the ones built there; the
// compiled-in folder is the last resort.
std::filesystem::path LocaleDir() {
  const std::filesystem::path found =
      InstalledOrBuildFolder(kLocaleFromBinary, CANDIL_BUILD_LOCALEDIR, HasCatalogue);
  return found.empty() ? std::filesystem::path(CANDIL_INSTALL_LOCALEDIR) : found;
}

// Only LC_MESSAGES follows the player's locale: a decimal comma in LC_NUMERIC would
// reach the game's number texts. The catalogue is asked for UTF-8 whatever LC_CTYPE is.
void OpenCatalogue() {
  static const bool opened = [] {
    std::setlocale(LC_MESSAGES, "");
    bindtextdomain(kDomain, LocaleDir().c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    return true;
  }();
  (void)opened;
}

}  // namespace

std::string Tr(const char* english) {
  OpenCatalogue();
  return dgettext(kDomain, english);
}

std::filesystem::path OwnMessagesFolder() { return LocaleDir(); }
#elif defined(__EMSCRIPTEN__)
// The browser build's libc maps no catalogue file, so the page, which loads the same
// catalogues (catalogue.js, made from po/ when the site is made), translates; a page
// without one leaves the English.
// clang-format off
EM_JS(char*, candil_js_tr, (const char* english), {
  const text = UTF8ToString(english);
  const translated = Module.candilTr ? Module.candilTr(text) : text;
  const size = lengthBytesUTF8(translated) + 1;
  const copy = _malloc(size);
  stringToUTF8(translated, copy, size);
  return copy;
});
// clang-format on

std::string Tr(const char* english) {
  char* translated = candil_js_tr(english);
  std::string out = translated;
  std::free(translated);
  return out;
}
#else
std::string Tr(const char* english) { return english; }
#endif

#ifndef CANDIL_HAS_GETTEXT
std::filesystem::path OwnMessagesFolder() { return {}; }
#endif

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  auto next = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' &&
        next != values.end()) {
      out += *next++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace candil
