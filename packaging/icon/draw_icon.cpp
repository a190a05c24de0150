// Draws Candil's icon, an oil lamp with its flame, from one list of shapes: as a PNG of
// any size (each pixel sampled 4x4 times, so small sizes stay smooth) or as an SVG.
// The build runs it for every size the desktop wants, so no drawn file is kept.
//
//   draw_icon png SIZE FILE
//   draw_icon svg FILE

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kCanvas = 256;  // the shapes' own coordinates, one side of the square

// Channels run from 0 to 255 and alpha from 0 to 1. The colour is straight, so Render multiplies
// it by the coverage itself.
struct Colour {
  int r, g, b;
  double alpha = 1.0;
};

struct Point {
  double x, y;
};

// Polygons, ellipses, rings (a circle's outline) and rounded rectangles cover the lamp.
struct Shape {
  enum class Kind { kPolygon, kEllipse, kRing, kRoundedRect };
  Shape(Kind kind, Colour colour) : kind(kind), colour(colour) {}
  Kind kind;
  Colour colour;
  std::vector<Point> points;  // kPolygon
  Point centre{};             // kEllipse, kRing
  double rx = 0, ry = 0;      // kEllipse; kRing: rx radius, ry width of the outline
  Point corner{}, far{};      // kRoundedRect, with rx the corner radius
};

Shape Ellipse(Point centre, double rx, double ry, Colour colour) {
  Shape shape(Shape::Kind::kEllipse, colour);
  shape.centre = centre;
  shape.rx = rx;
  shape.ry = ry;
  return shape;
}

// Reuses Ellipse to place the fields, so the radius lands in rx and the outline's width in ry;
// only the kind then tells the two apart.
Shape Ring(Point centre, double radius, double width, Colour colour) {
  Shape shape = Ellipse(centre, radius, width, colour);
  shape.kind = Shape::Kind::kRing;
  return shape;
}

// `far` is the opposite corner, not a size. Each side must be at least twice the radius, or the
// clamp in Inside gets a lower bound above its upper one.
Shape RoundedRect(Point corner, Point far, double radius, Colour colour) {
  Shape shape(Shape::Kind::kRoundedRect, colour);
  shape.corner = corner;
  shape.far = far;
  shape.rx = radius;
  return shape;
}

Shape Polygon(std::vector<Point> points, Colour colour) {
  Shape shape(Shape::Kind::kPolygon, colour);
  shape.points = std::move(points);
  return shape;
}

// A flame: round at the bottom, drawn up to a point at the top.
Shape Flame(Point centre, double half_width, double half_height, Colour colour) {
  std::vector<Point> points;
  constexpr int kSteps = 72;
  for (int i = 0; i < kSteps; ++i) {
    // t runs once round from the tip. At t = 0 both sines are 0, which pinches the top to a point;
    // at t = pi only sin(t) is 0, so the bottom stays round. The product peaks near 0.77, so a
    // half_width of 20 reaches about 15.4 units to each side, a little below the centre.
    const double t = 2 * std::numbers::pi * i / kSteps;
    points.push_back({centre.x + half_width * std::sin(t) * std::sin(t / 2),
                      centre.y - half_height * std::cos(t)});
  }
  return Polygon(std::move(points), colour);
}

std::vector<Shape> LampShapes() {
  const Colour night{29, 37, 64};
  const Colour brass{200, 150, 60};
  const Colour dark_brass{138, 100, 32};
  const Colour shine{246, 214, 120, 0.85};
  const Colour glow{255, 190, 80, 0.22};
  const Colour outer_flame{242, 140, 30};
  const Colour inner_flame{255, 240, 160};
  const Point flame_foot{190, 132};
  // Back to front: a later shape covers an earlier one. The two glows add up where they overlap,
  // to 0.22 + 0.22 * 0.78, about 0.39. The body reaches down to y = 206 and so hides the top of
  // the foot, which starts at 198. The outer flame ends at 96 + 36 = 132, on flame_foot.
  return {
      RoundedRect({16, 16}, {240, 240}, 40, night),
      Ellipse({flame_foot.x, 98}, 44, 44, glow),
      Ellipse({flame_foot.x, 104}, 28, 28, glow),
      Ring({44, 168}, 20, 9, brass),
      Polygon({{140, 162},
               {flame_foot.x - 6, flame_foot.y},
               {flame_foot.x + 8, flame_foot.y + 4},
               {168, 190}},
              brass),
      RoundedRect({74, 198}, {142, 214}, 5, dark_brass),
      Ellipse({104, 176}, 70, 30, brass),
      Ellipse({88, 168}, 32, 9, shine),
      Ellipse({98, 154}, 32, 8, dark_brass),
      Flame({flame_foot.x, 96}, 20, 36, outer_flame),
      Flame({flame_foot.x, 110}, 10, 20, inner_flame),
  };
}

bool Inside(const Shape& shape, Point p) {
  switch (shape.kind) {
    case Shape::Kind::kPolygon: {
      bool inside = false;
      const auto& v = shape.points;
      // Counts the edges crossed by a ray going right from p; an odd count means inside. j starts
      // at the last point so that the closing edge is tested too.
      for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        // One end must be strictly above p.y and the other not, so a vertex shared by two edges is
        // not counted twice, and a level edge is skipped before its zero height could divide.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
          inside = !inside;
        }
      }
      return inside;
    }
    case Shape::Kind::kEllipse: {
      const double dx = (p.x - shape.centre.x) / shape.rx, dy = (p.y - shape.centre.y) / shape.ry;
      return dx * dx + dy * dy <= 1;
    }
    case Shape::Kind::kRing: {
      const double d = std::hypot(p.x - shape.centre.x, p.y - shape.centre.y);
      // The outline lies half on each side of the radius: radius 20 and width 9 cover distances
      // from 15.5 to 24.5.
      return std::abs(d - shape.rx) <= shape.ry / 2;
    }
    case Shape::Kind::kRoundedRect: {
      const double r = shape.rx;
      // (cx, cy) is the nearest point of the rectangle shrunk by r. For the background, 16 to 240
      // with r = 40, the point (20, 20) clamps to (56, 56), about 50.9 away, so it falls outside
      // the rounded corner.
      const double cx = std::clamp(p.x, shape.corner.x + r, shape.far.x - r);
      const double cy = std::clamp(p.y, shape.corner.y + r, shape.far.y - r);
      return p.x >= shape.corner.x && p.x <= shape.far.x && p.y >= shape.corner.y &&
             p.y <= shape.far.y && std::hypot(p.x - cx, p.y - cy) <= r;
    }
  }
  return false;
}

// Straight (not premultiplied) RGBA, the shapes laid one over the other in order.
std::vector<unsigned char> Render(const std::vector<Shape>& shapes, int size) {
  constexpr int kSamples = 4;
  std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4);
  // Shape units per pixel: at size 64 a pixel spans 4 units, and its samples along a side fall at
  // 0.5, 1.5, 2.5 and 3.5.
  const double scale = kCanvas / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;  // premultiplied while composing
      for (const Shape& shape : shapes) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            const Point p{(x + (sx + 0.5) / kSamples) * scale, (y + (sy + 0.5) / kSamples) * scale};
            hits += Inside(shape, p) ? 1 : 0;
          }
        }
        // Partial coverage acts as extra transparency: 8 hits of 16 with alpha 0.22 give 0.11.
        const double cover = shape.colour.alpha * hits / (kSamples * kSamples);
        r = shape.colour.r * cover + r * (1 - cover);
        g = shape.colour.g * cover + g * (1 - cover);
        b = shape.colour.b * cover + b * (1 - cover);
        a = cover + a * (1 - cover);
      }
      unsigned char* out = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      // Undoes the premultiplying, since PNG stores straight colour: red 200 at cover 0.5 is held
      // as 100 and divided back to 200. An untouched pixel has a = 0 and must not be divided.
      const auto channel = [a](double premultiplied) {
        return static_cast<unsigned char>(a > 0 ? std::lround(premultiplied / a) : 0);
      };
      out[0] = channel(r);
      out[1] = channel(g);
      out[2] = channel(b);
      out[3] = static_cast<unsigned char>(std::lround(a * 255));
    }
  }
  return rgba;
}

bool WritePng(const std::string& file, int size, const std::vector<unsigned char>& rgba) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // No error handler was given, so a libpng error jumps back here with a nonzero value; ok turns
  // false and control goes on to the cleanup. The jump runs no destructors, so keep objects that
  // need them out of the block below.
  bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
  if (ok) {
    png_init_io(png, out);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
      png_write_row(png, &rgba[static_cast<std::size_t>(y) * size * 4]);
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  // fclose comes first so that the file is closed after a failure too; its result also catches
  // buffered bytes that could not be written.
  return std::fclose(out) == 0 && ok;
}

std::string SvgFill(const Colour& c) {
  std::string fill = "fill=\"rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                     std::to_string(c.b) + ")\"";
  if (c.alpha < 1) fill += " fill-opacity=\"" + std::to_string(c.alpha) + "\"";
  return fill;
}

bool WriteSvg(const std::string& file, const std::vector<Shape>& shapes) {
  std::ofstream out(file);
  // Shapes are written in their own units, so these sizes must stay equal to kCanvas.
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
         "viewBox=\"0 0 256 256\">\n";
  for (const Shape& s : shapes) {
    switch (s.kind) {
      case Shape::Kind::kPolygon:
        out << "  <polygon " << SvgFill(s.colour) << " points=\"";
        for (const Point& p : s.points) out << p.x << "," << p.y << " ";
        out << "\"/>\n";
        break;
      case Shape::Kind::kEllipse:
        out << "  <ellipse " << SvgFill(s.colour) << " cx=\"" << s.centre.x << "\" cy=\""
            << s.centre.y << "\" rx=\"" << s.rx << "\" ry=\"" << s.ry << "\"/>\n";
        break;
      case Shape::Kind::kRing:
        out << "  <circle fill=\"none\" stroke=\"rgb(" << s.colour.r << "," << s.colour.g << ","
            << s.colour.b << ")\" stroke-width=\"" << s.ry << "\" cx=\"" << s.centre.x << "\" cy=\""
            << s.centre.y << "\" r=\"" << s.rx << "\"/>\n";
        break;
      case Shape::Kind::kRoundedRect:
        // SVG wants a width and height, hence the subtraction: 74 to 142 becomes 68.
        out << "  <rect " << SvgFill(s.colour) << " x=\"" << s.corner.x << "\" y=\"" << s.corner.y
            << "\" width=\"" << s.far.x - s.corner.x << "\" height=\"" << s.far.y - s.corner.y
            << "\" rx=\"" << s.rx << "\"/>\n";
        break;
    }
  }
  out << "</svg>\n";
  // Flushing before the test brings out late write errors; a file that failed to open also gives
  // false here.
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::vector<Shape> shapes = LampShapes();
  if (args.size() == 3 && args[0] == "png") {
    const int size = std::stoi(args[1]);
    // The size limit keeps the pixel buffer to 4 MB at most. A size outside it ends like a failed
    // write, with status 1; status 2 is for wrong arguments.
    if (size > 0 && size <= 1024 && WritePng(args[2], size, Render(shapes, size))) return 0;
  } else if (args.size() == 2 && args[0] == "svg") {
    if (WriteSvg(args[1], shapes)) return 0;
  } else {
    std::cerr << "usage: draw_icon png SIZE FILE | draw_icon svg FILE\n";
    return 2;
  }
  std::cerr << "draw_icon: cannot write " << args.back() << "\n";
  return 1;
}
