/*
 * Decodes a picture on a scratch screen with the game's decoders, reporting what would stop the
 * game as an error and what would only look wrong as a warning. CheckPicture takes the bytes from
 * the game folder and hands them to CheckPictureBytes, which runs one PictureChecker. The checker
 * branches by format, reads header fields from the raw bytes, decodes, and goes on to the warnings
 * only if decoding succeeded. Its last check reads the palette that decoding left on the scratch
 * screen, so it has to come after the decoder.
 */
#include "authoring/picture_checks.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "console/cp437.h"
#include "console/screen.h"
#include "core/errors.h"
#include "core/own_messages.h"
#include "pictures/gif_decoder.h"
#include "pictures/pcx_decoder.h"

namespace candil {

namespace {

// What the header of a GIF says, read as far as the first image descriptor.
struct GifHeader {
  int palette_size = 0;  // entries of the global colour table, 0 without one
  int width = 0, height = 0;
  // Left plus width and top plus height: one past the last column and row, which may lie outside
  // the logical screen.
  int right = 0, bottom = 0;  // of the first image
  bool interlaced = false;
  bool image_found = false;
};

// Little-endian: the bytes 0x40 0x01 give 320. A word that runs past the end reads as 0, so
// callers can ask for any header field of a short file.
int Word(std::string_view bytes, std::size_t at) {
  if (at + 1 >= bytes.size()) return 0;
  return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
}

uint8_t Byte(std::string_view bytes, std::size_t at) {
  return at < bytes.size() ? static_cast<uint8_t>(bytes[at]) : 0;
}

GifHeader ReadGifHeader(std::string_view bytes) {
  GifHeader header;
  header.width = Word(bytes, 6);
  header.height = Word(bytes, 8);
  const uint8_t flags = Byte(bytes, 10);
  // The signature takes 6 bytes and the screen descriptor 7; the global colour table, if bit 7 of
  // the flags announces one, comes next.
  std::size_t at = 13;
  if (flags & 0x80) {
    // The low three bits give the size: 7 means 2 << 7 = 256 entries, so 768 bytes to step over.
    header.palette_size = 2 << (flags & 7);
    at += 3 * static_cast<std::size_t>(header.palette_size);
  }
  while (at < bytes.size()) {
    const uint8_t block = Byte(bytes, at++);
    if (block == ',') {
      const int left = Word(bytes, at), top = Word(bytes, at + 2);
      header.right = left + Word(bytes, at + 4);
      header.bottom = top + Word(bytes, at + 6);
      header.interlaced = (Byte(bytes, at + 8) & 0x40) != 0;
      header.image_found = true;
      return header;
    }
    // Anything but an image or an extension ends the walk, with the image fields still at 0.
    if (block != '!') return header;
    // After the label come sub-blocks, each a length byte and its data, up to a length of 0. A
    // sub-block of 4 bytes moves the position on by 5; the increment after the loop passes the
    // closing 0.
    ++at;  // the extension's label
    while (at < bytes.size() && Byte(bytes, at) != 0) at += Byte(bytes, at) + 1u;
    ++at;
  }
  return header;
}

std::string Utf8(const Text& text) { return Cp437ToUtf8(text, false); }

// Refers to the caller's bytes, use and report without copying them, so it must not outlive them.
class PictureChecker {
 public:
  PictureChecker(std::string_view bytes, const PictureUse& use, const ReportFinding& report)
      : bytes_(bytes), use_(use), report_(report), name_(Utf8(use.name)) {}

  void Run() {
    if (use_.gif) {
      CheckGif();
    } else {
      CheckPcx();
    }
  }

 private:
  void Finding(bool error, const std::string& message) {
    report_(use_.file, use_.line, error, Utf8(use_.who) + ": " + message);
  }

  static std::string ConvertHint(const std::string& out, bool text_colours = false) {
    return Fill(Tr("convert it with candil --convert-picture PICTURE.png {}{}"),
                {out, text_colours ? " --keep-text-colours" : ""});
  }

  // Runs the game's own loader; false when it would stop the game.
  template <typename Decode>
  bool Decodes(Decode decode) {
    // Only these two exceptions become findings; any other goes on to the caller. After false the
    // screen may be half drawn, so callers stop there.
    try {
      decode(screen_);
      return true;
    } catch (const PictureRefused& refused) {
      Finding(true, Fill(Tr("{}: the game stops with \"{}\""), {name_, refused.what()}));
    } catch (const RunTimeError& e) {
      Finding(true, Fill(Tr("{} is cut short or damaged: the game stops with \"{}\""),
                         {name_, ErrorText(e.code())}));
    }
    return false;
  }

  void CheckGif() {
    const std::string_view signature = bytes_.substr(0, 6);
    if (signature != "GIF87a") {
      if (signature == "GIF89a") {
        Finding(true, Fill(Tr("{} is a GIF89a picture: the game stops with \"No es GIF87.\"; "
                              "save it non-interlaced as GIF87a (candil --convert-picture {} {})"),
                           {name_, name_, name_}));
      } else {
        Finding(true,
                Fill(Tr("{} is no GIF87a picture: the game stops with \"No es GIF87.\""), {name_}));
      }
      return;
    }
    const GifHeader header = ReadGifHeader(bytes_);
    if (!Decodes([&](Screen& screen) { DecodeGif(bytes_, screen, use_.upper_part ? 99 : 199); }))
      return;
    if (header.interlaced && use_.upper_part) {
      Finding(false, Fill(Tr("{} is interlaced: only every eighth row of its upper part is drawn; "
                             "save it non-interlaced as GIF87a (candil --convert-picture {} {})"),
                          {name_, name_, name_}));
    }
    // The image may reach beyond the logical screen: 320 pixels from column 10 on a 320-wide
    // screen make 330.
    const int width = std::max(header.width, header.right);
    const int height = std::max(header.height, header.bottom);
    if (width > Screen::kWidth || height > Screen::kHeight) {
      Finding(false,
              Fill(Tr("{} is {}x{}, larger than the 320x200 screen: the rest is cut off; "
                      "{}"),
                   {name_, std::to_string(width), std::to_string(height), ConvertHint(name_)}));
    }
    // A table of n entries sets colours 0 to n - 1, so text colour 7 needs at least 8 entries; a
    // picture without a global table counts as 0.
    if (header.palette_size <= use_.text_colour) {
      Finding(false,
              Fill(Tr("{} sets {} palette entries, too few for the text colour {}: the text keeps "
                      "the colour of the picture shown before; {}"),
                   {name_, std::to_string(header.palette_size), std::to_string(use_.text_colour),
                    ConvertHint(name_, true)}));
    } else {
      CheckTextColourSeen();
    }
  }

  void CheckPcx() {
    screen_.ShowGraphicsScreen();
    const int version = Byte(bytes_, 1);
    const int bits = Byte(bytes_, 3);
    const int planes = Byte(bytes_, 65);
    // The header holds the first and last column and row, both included: 319 - 0 + 1 = 320.
    const int width = Word(bytes_, 8) - Word(bytes_, 4) + 1;
    const int height = Word(bytes_, 10) - Word(bytes_, 6) + 1;
    if (!Decodes([&](Screen& screen) { DecodePcx(bytes_, screen, use_.upper_part ? 1 : 2); }))
      return;
    if (bits != 8 || planes != 1 || width != Screen::kWidth || height != Screen::kHeight) {
      Finding(false, Fill(Tr("{} is no 8-bit 320x200 PCX ({}x{}, {} bits, {} planes): the game "
                             "shows its bytes as 320x200 pixels all the same; {}"),
                          {name_, std::to_string(width), std::to_string(height),
                           std::to_string(bits), std::to_string(planes), ConvertHint(name_)}));
    }
    if (version != 5) {
      Finding(false, Fill(Tr("{} is a version {} PCX, without the 256-colour palette: the colours "
                             "of the picture shown before stay"),
                          {name_, std::to_string(version)}));
    } else {
      // Only a version 5 file is checked for this, since the colours of any other do not come from
      // the picture.
      CheckTextColourSeen();
    }
  }

  // Text on the graphics screen is the text colour on cells of colour 0.
  void CheckTextColourSeen() {
    const auto& palette = screen_.palette();
    const int c = use_.text_colour;
    // Colour 0 would always match itself, and an index above 255 would read past the palette's 768
    // bytes.
    if (c <= 0 || c > 255) return;
    if (palette[3 * c] == palette[0] && palette[3 * c + 1] == palette[1] &&
        palette[3 * c + 2] == palette[2]) {
      Finding(false, Fill(Tr("{} gives the text colour {} the colour of entry 0, the text's "
                             "background: the text cannot be read; {}"),
                          {name_, std::to_string(c), ConvertHint(name_, true)}));
    }
  }

  std::string_view bytes_;
  const PictureUse& use_;
  const ReportFinding& report_;
  std::string name_;
  Screen screen_;
};

}  // namespace

void CheckPictureBytes(std::string_view bytes, const PictureUse& use, const ReportFinding& report) {
  // The screen model is large; keep it off the stack.
  auto checker = std::make_unique<PictureChecker>(bytes, use, report);
  checker->Run();
}

bool CheckPicture(const GameFolder& folder, const PictureUse& use, const ReportFinding& report) {
  // Nothing is reported here, so that the caller can word the missing file itself.
  if (!folder.Exists(use.name)) return false;
  FileTable files{folder};
  files.Open(1, use.name, FileMode::kBinary);
  // The check runs before CloseAll, while channel 1 is still open.
  CheckPictureBytes(files.BinaryContents(1), use, report);
  files.CloseAll();
  return true;
}

}  // namespace candil
