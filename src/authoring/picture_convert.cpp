/*
 * Turns a PNG or GIF into an indexed picture in the form the game's loaders take. ConvertPicture
 * drives it: ReadPicture decodes the input to plain RGB, PrepareIndexedImage scales it, rounds its
 * colours to 6 bits and fits them into the palette, and WriteGif87a or WritePcx encodes the
 * result. Both writers build the whole file in memory and hand it to WriteNamedOutput last, so a
 * failure in an earlier step writes nothing. Errors travel as exceptions raised by Fail, which
 * ConvertPicture turns into a message and an exit status.
 */
#include "authoring/picture_convert.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "console/screen.h"
#include "console/screen_rgb.h"
#include "core/named_outputs.h"
#include "core/own_messages.h"

namespace candil {

namespace {

// With keep_text_colours the picture's own colours start at this index, which leaves them 256 - 16
// = 240 entries.
constexpr int kTextColours = 16;

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which a plain char above 127 can be, hence the cast
  // to unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Gives the extension with its dot and in lower case: "A.GIF" gives ".gif", and "12" gives an
// empty string.
std::string ExtensionOf(const std::string& path) {
  return Lower(std::filesystem::path(path).extension().string());
}

// Being noreturn lets ReadPicture end in a call to it without a return value.
[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }

RgbImage ReadPng(const std::string& in) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, in.c_str())) {
    Fail(Fill(Tr("{}: not a PNG picture ({})"), {in, png.message}));
  }
  // Asking for plain RGB makes libpng convert every kind of PNG, grey, paletted or with alpha, to
  // three bytes a pixel.
  png.format = PNG_FORMAT_RGB;
  RgbImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  // Transparent parts stand on black, the colour the screen is cleared to.
  png_color black{0, 0, 0};
  // A row stride of 0 means rows packed without padding, which is the layout PNG_IMAGE_SIZE
  // allowed for and the later steps index by.
  if (!png_image_finish_read(&png, &black, image.rgb.data(), 0, nullptr)) {
    std::string message = png.message;
    png_image_free(&png);
    Fail(Fill(Tr("{}: not a PNG picture ({})"), {in, message}));
  }
  return image;
}

RgbImage ReadGif(const std::string& in) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(in.c_str(), &error);
  if (gif == nullptr) Fail(Fill(Tr("{}: not a GIF picture ({})"), {in, GifErrorString(error)}));
  // Closes the file on every way out, including the exceptions thrown by Fail below.
  std::unique_ptr<GifFileType, void (*)(GifFileType*)> closer(gif, [](GifFileType* g) {
    int ignored = 0;
    DGifCloseFile(g, &ignored);
  });
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
    Fail(Fill(Tr("{}: not a GIF picture ({})"), {in, GifErrorString(gif->Error)}));
  }
  // The first image on its logical screen, which the background colour fills; DGifSlurp
  // has put interlaced rows in their order already.
  const SavedImage& first = gif->SavedImages[0];
  // The image's own colour table goes before the global one, and the background index is looked up
  // in the same table.
  const ColorMapObject* map = first.ImageDesc.ColorMap ? first.ImageDesc.ColorMap : gif->SColorMap;
  if (map == nullptr) Fail(Fill(Tr("{}: the GIF picture has no colours"), {in}));
  RgbImage image;
  // Large enough for both the logical screen and the image, so no raster pixel lands outside the
  // buffer. An image 100 wide at column 250 of a 320-wide screen gives a width of 350.
  image.width = std::max(gif->SWidth, first.ImageDesc.Left + first.ImageDesc.Width);
  image.height = std::max(gif->SHeight, first.ImageDesc.Top + first.ImageDesc.Height);
  image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0);
  auto colour = [&](int index, uint8_t* out) {
    // An index outside the table leaves the pixel as it was: black in the background pass, the
    // background colour in the image pass.
    if (index < 0 || index >= map->ColorCount) return;
    out[0] = map->Colors[index].Red;
    out[1] = map->Colors[index].Green;
    out[2] = map->Colors[index].Blue;
  };
  for (int p = 0; p < image.width * image.height; ++p) {
    colour(gif->SBackGroundColor, &image.rgb[3 * static_cast<std::size_t>(p)]);
  }
  for (int y = 0; y < first.ImageDesc.Height; ++y) {
    for (int x = 0; x < first.ImageDesc.Width; ++x) {
      const int to = (first.ImageDesc.Top + y) * image.width + first.ImageDesc.Left + x;
      colour(first.RasterBits[y * first.ImageDesc.Width + x],
             &image.rgb[3 * static_cast<std::size_t>(to)]);
    }
  }
  return image;
}

// Scaled down by averaging the source pixels each new pixel covers.
RgbImage ScaledToFit(const RgbImage& image) {
  // The smaller ratio keeps the proportions: 640x200 has ratios 0.5 and 1, so it becomes 320x100.
  // A very thin picture still keeps one pixel each way.
  const double scale = std::min(static_cast<double>(Screen::kWidth) / image.width,
                                static_cast<double>(Screen::kHeight) / image.height);
  RgbImage out;
  out.width = std::max(1, static_cast<int>(image.width * scale));
  out.height = std::max(1, static_cast<int>(image.height * scale));
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    // Each window starts where the one before ended, so when shrinking no source row is skipped or
    // counted twice. From 500 rows to 200 the first windows are 0 to 1, 2 to 4 and 5 to 6. The
    // lower limit of y0 + 1 keeps a window from being empty, which would divide by zero below.
    const int y0 = y * image.height / out.height;
    const int y1 = std::max(y0 + 1, (y + 1) * image.height / out.height);
    for (int x = 0; x < out.width; ++x) {
      const int x0 = x * image.width / out.width;
      const int x1 = std::max(x0 + 1, (x + 1) * image.width / out.width);
      for (int c = 0; c < 3; ++c) {
        long sum = 0;
        for (int sy = y0; sy < y1; ++sy) {
          for (int sx = x0; sx < x1; ++sx) sum += image.rgb[3 * (sy * image.width + sx) + c];
        }
        const long count = static_cast<long>(y1 - y0) * (x1 - x0);
        // Adding half the count rounds to the nearest value: 10 and 11 average to (21 + 1) / 2 =
        // 11.
        out.rgb[3 * (y * out.width + x) + c] = static_cast<uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return out;
}

// A colour of 6-bit channels packed as r << 12 | g << 6 | b.
using Colour6 = uint32_t;

// Rounds to the nearest of 64 levels: 2 becomes 0, 3 becomes 1, 128 becomes 32 and 255 becomes 63.
uint8_t SixBits(uint8_t v) { return static_cast<uint8_t>((v * 63 + 127) / 255); }
// Channel 0 is red, 1 green and 2 blue, taken from shifts of 12, 6 and 0.
int Channel(Colour6 c, int channel) { return static_cast<int>((c >> (12 - 6 * channel)) & 63); }

// Median cut: the box of colours with the widest channel is split at its weighted median
// until there are `wanted` boxes; each box gives the weighted mean of its colours.
std::vector<Colour6> MedianCut(const std::vector<std::pair<Colour6, long>>& colours,
                               std::size_t wanted) {
  using Box = std::vector<std::pair<Colour6, long>>;
  // Each box's widest channel, found once when the box is made: looking again at every
  // box for every split would cost minutes on a photograph.
  struct Extent {
    int channel = 0;
    int width = 0;
  };
  auto widest = [](const Box& box) {
    Extent extent;
    for (int c = 0; c < 3; ++c) {
      int low = 63, high = 0;
      for (const auto& entry : box) {
        low = std::min(low, Channel(entry.first, c));
        high = std::max(high, Channel(entry.first, c));
      }
      if (high - low > extent.width) extent = {c, high - low};
    }
    return extent;
  };
  std::vector<Box> boxes{colours};
  // Runs parallel to boxes: each split replaces one entry and appends one, so an index means the
  // same box in both.
  std::vector<Extent> extents{widest(boxes[0])};
  while (boxes.size() < wanted) {
    std::size_t split = 0;
    for (std::size_t i = 1; i < boxes.size(); ++i) {
      if (extents[i].width > extents[split].width) split = i;
    }
    // A width of 0 in the widest box means no box holds two different colours, so the palette may
    // come out shorter than asked for.
    if (extents[split].width == 0) break;
    const int channel = extents[split].channel;
    Box& box = boxes[split];
    // Sorting along the widest channel makes the cut below separate low values from high ones.
    std::sort(box.begin(), box.end(), [channel](const auto& a, const auto& b) {
      return Channel(a.first, channel) < Channel(b.first, channel);
    });
    // Walks to the first colour at which the running count reaches half the total. Counts of 5, 1,
    // 1, 1 cut after the first colour, as 5 * 2 is not below 8. Counts of 1, 1, 6 would run to the
    // last one, so the cut moves back and leaves the 6 alone in the upper box.
    long total = 0, half = 0;
    for (const auto& entry : box) total += entry.second;
    std::size_t at = 0;
    while (at + 1 < box.size() && (half += box[at].second) * 2 < total) ++at;
    if (at + 1 == box.size()) --at;  // both halves keep a colour
    Box upper(box.begin() + static_cast<long>(at) + 1, box.end());
    box.resize(at + 1);
    extents[split] = widest(box);
    extents.push_back(widest(upper));
    // This comes last because growing the vector may move its elements, after which the reference
    // to the split box is no longer valid.
    boxes.push_back(std::move(upper));
  }
  std::vector<Colour6> palette;
  for (const Box& box : boxes) {
    long sums[3] = {0, 0, 0}, total = 0;
    for (const auto& [colour, count] : box) {
      for (int c = 0; c < 3; ++c) sums[c] += Channel(colour, c) * count;
      total += count;
    }
    Colour6 mean = 0;
    for (int c = 0; c < 3; ++c) {
      // Rounded to nearest: three uses of 10 and one of 13 give (43 + 2) / 4 = 11. A mean never
      // exceeds 63, so it cannot spill into the next channel's bits.
      mean |= static_cast<Colour6>((sums[c] + total / 2) / total) << (12 - 6 * c);
    }
    palette.push_back(mean);
  }
  return palette;
}

// Squared distance over the three 6-bit channels, at most 3 * 63 * 63 = 11907, so the starting
// value is always beaten. On a tie the lower index wins.
std::size_t Nearest(const std::vector<Colour6>& palette, Colour6 colour) {
  std::size_t best = 0;
  int best_distance = 1 << 30;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    int distance = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = Channel(palette[i], c) - Channel(colour, c);
      distance += d * d;
    }
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return best;
}

}  // namespace

RgbImage ReadPicture(const std::string& in) {
  const std::string extension = ExtensionOf(in);
  if (extension == ".png") return ReadPng(in);
  if (extension == ".gif") return ReadGif(in);
  Fail(Fill(Tr("{}: give a .png or .gif picture"), {in}));
}

IndexedImage PrepareIndexedImage(const RgbImage& source, const ConvertOptions& options,
                                 bool for_pcx) {
  if (source.width <= 0 || source.height <= 0) Fail(Tr("the picture is empty"));
  const bool too_large = source.width > Screen::kWidth || source.height > Screen::kHeight;
  if (too_large && for_pcx && options.keep_size) {
    Fail(Tr("a PCX for the game is 320x200: the picture is larger; leave out --keep-size"));
  }
  // From here a PCX source is at most 320x200, because the larger one with keep_size was refused
  // above; the copy into the fixed-size output relies on that.
  const RgbImage image = too_large && !options.keep_size ? ScaledToFit(source) : source;

  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  std::vector<Colour6> colours(count);
  std::unordered_map<Colour6, long> uses;
  std::vector<std::pair<Colour6, long>> distinct;
  for (std::size_t p = 0; p < count; ++p) {
    colours[p] = static_cast<Colour6>(SixBits(image.rgb[3 * p])) << 12 |
                 static_cast<Colour6>(SixBits(image.rgb[3 * p + 1])) << 6 |
                 SixBits(image.rgb[3 * p + 2]);
    ++uses[colours[p]];
  }
  std::map<Colour6, std::size_t> index_of;
  // A second pass, since the use counts must be complete before they are copied. Each colour gets
  // its position in distinct, in order of first appearance.
  for (std::size_t p = 0; p < count; ++p) {
    if (index_of.emplace(colours[p], distinct.size()).second) {
      distinct.emplace_back(colours[p], uses[colours[p]]);
    }
  }
  const std::size_t first = options.keep_text_colours ? kTextColours : 0;
  const std::size_t room = 256 - first;
  std::vector<Colour6> palette;
  if (distinct.size() <= room) {
    // Copied in the same order, so the positions already in index_of are valid palette indices.
    for (const auto& entry : distinct) palette.push_back(entry.first);
  } else {
    palette = MedianCut(distinct, room);
    // The positions in distinct mean nothing in the reduced palette, so each colour is pointed at
    // its closest entry. Doing it per distinct colour avoids a search for every pixel.
    for (auto& [colour, index] : index_of) index = Nearest(palette, colour);
  }

  IndexedImage out;
  out.width = for_pcx ? Screen::kWidth : image.width;
  out.height = for_pcx ? Screen::kHeight : image.height;
  // A PCX larger than its picture keeps index 0 to the right of it and below.
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t p = static_cast<std::size_t>(y) * image.width + x;
      // Cannot exceed 255: the palette has at most 256 - first entries, so the highest sum is
      // first + 255 - first.
      out.pixels[static_cast<std::size_t>(y) * out.width + x] =
          static_cast<uint8_t>(first + index_of[colours[p]]);
    }
  }
  // Only the picture's entries are then overwritten: 10 colours with the text colours kept change
  // entries 16 to 25.
  out.palette = VgaStartPalette();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      out.palette[3 * (first + i) + c] = static_cast<uint8_t>(Channel(palette[i], c));
    }
  }
  return out;
}

// giflib's writer, into memory: the file named on the command line is written whole at
// the end, through the descriptor opened before the process was confined.
int AppendGifBytes(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  return length;
}

void WriteGif87a(const IndexedImage& image, const std::string& out) {
  int error = 0;
  std::string bytes;
  // The string's address becomes UserData, through which AppendGifBytes finds it, so the string
  // must live until the file is closed.
  GifFileType* gif = EGifOpen(&bytes, AppendGifBytes, &error);
  if (gif == nullptr) Fail(Fill(Tr("{}: cannot be written ({})"), {out, GifErrorString(error)}));
  // The version must be set before anything is written; no extension is added that
  // would make giflib go back to 89a.
  EGifSetGifVersion(gif, false);
  GifColorType colours[256];
  // GIF tables hold 8-bit channels, so the 6-bit palette is widened.
  for (int i = 0; i < 256; ++i) {
    colours[i] = {WidenSixBits(image.palette[3 * i]), WidenSixBits(image.palette[3 * i + 1]),
                  WidenSixBits(image.palette[3 * i + 2])};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours);
  bool ok = map != nullptr &&
            EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<std::size_t>(image.width));
  for (int y = 0; ok && y < image.height; ++y) {
    // EGifPutLine wants a writable buffer and the image is const, so each row is copied first.
    std::copy_n(image.pixels.begin() + static_cast<long>(y) * image.width, image.width,
                row.begin());
    ok = EGifPutLine(gif, row.data(), image.width) == GIF_OK;
  }
  // Taken now because closing frees the GIF object. The map can be freed too, as giflib made its
  // own copy for the screen descriptor.
  const int put_error = gif->Error;
  GifFreeMapObject(map);
  // Closing also writes the end of the file into the string, so the bytes are complete only after
  // it.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  if (!ok) {
    Fail(Fill(Tr("{}: cannot be written ({})"),
              {out, GifErrorString(put_error ? put_error : error)}));
  }
  if (!WriteNamedOutput(out, bytes)) Fail(Fill(Tr("{}: cannot be written"), {out}));
}

void WritePcx(const IndexedImage& image, const std::string& out) {
  std::string bytes(128, '\0');
  auto word = [&](std::size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
  };
  bytes[0] = 0x0A;  // maker
  bytes[1] = 5;     // version: the 256-colour palette ends the file
  bytes[2] = 1;     // run-length code
  bytes[3] = 8;     // bits per pixel
  // The first column and row stay 0 and the last ones are stored, so a width of 320 is written as
  // 319.
  word(8, image.width - 1);
  word(10, image.height - 1);
  word(12, 320);
  word(14, 200);
  bytes[65] = 1;  // planes
  word(66, image.width);
  word(68, 1);  // a palette of colours
  // Runs stay within a row, as PCX readers expect. A value from 192 on goes as a run of
  // one: standard readers take 192 itself as a run header, the game's loader does not.
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = &image.pixels[static_cast<std::size_t>(y) * image.width];
    for (int x = 0; x < image.width;) {
      int run = 1;
      while (x + run < image.width && run < 63 && row[x + run] == row[x]) ++run;
      // The low six bits carry the length, hence runs of at most 63. Five pixels of 7 become 0xC5
      // 0x07, a single 7 stays 0x07, and a single 200 becomes 0xC1 0xC8.
      if (run > 1 || row[x] >= 0xC0) bytes += static_cast<char>(0xC0 | run);
      bytes += static_cast<char>(row[x]);
      x += run;
    }
  }
  // This marker byte stands before the 768 palette bytes, which end the file in 8-bit channels.
  bytes += '\x0C';
  for (uint8_t six : image.palette) bytes += static_cast<char>(WidenSixBits(six));
  if (!WriteNamedOutput(out, bytes)) Fail(Fill(Tr("{}: cannot be written"), {out}));
}

int ConvertPicture(const std::string& in, const std::string& out, const ConvertOptions& options,
                   std::string* error) {
  const std::string extension = ExtensionOf(out);
  try {
    // A PCX location picture is named by its number alone ("12"), as the game opens it.
    if (extension != ".gif" && extension != ".pcx" && !extension.empty()) {
      Fail(Fill(Tr("{}: the picture to write must end in .gif or .pcx, or have no extension "
                   "(a PCX)"),
                {out}));
    }
    // The extension was checked before the input is read, so what is not .gif here is .pcx or
    // none.
    const bool pcx = extension != ".gif";
    const IndexedImage image = PrepareIndexedImage(ReadPicture(in), options, pcx);
    if (pcx) {
      WritePcx(image, out);
    } else {
      WriteGif87a(image, out);
    }
  } catch (const std::exception& e) {
    *error = e.what();
    return 1;
  }
  return 0;
}

}  // namespace candil
