/*
 * Draws a cat's face as RGBA bytes at any positive size, without image files. For every pixel,
 * drawCatFace asks shade for a colour at the pixel's centre; shade measures the distance to each
 * shape and paints them in turn. Later shapes cover earlier ones, so the order of the paint calls
 * is the stacking order.
 */
#include "cat_face.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pounce_icon {
namespace {

struct Colour {
  float r, g, b;
};

constexpr Colour kFur{1.0f, 0.549f, 0.169f};
constexpr Colour kOutline{0.29f, 0.141f, 0.063f};
constexpr Colour kEar{0.965f, 0.62f, 0.6f};
constexpr Colour kEye{0.2f, 0.12f, 0.06f};
constexpr Colour kMuzzle{1.0f, 0.91f, 0.8f};
constexpr Colour kWhite{1.0f, 1.0f, 1.0f};

// Shapes are signed distances in icon units (the icon spans 0..1, y down): negative inside.
float circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

// An approximation, exact along the shorter axis and too small along the longer one. For the head,
// a point 0.04 beyond the side gives (1.1 - 1) * 0.35 = 0.035, so its outline is slightly wider
// there.
float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
  return (k - 1.0f) * std::min(rx, ry);
}

float segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  // Clamping t picks the nearest end for points beyond the line, which rounds the ends. The two
  // ends must differ, or this divides by zero.
  const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - t * dx, py - t * dy) - halfWidth;
}

// The largest of the three edge distances, negative only when the point is inside all of them.
// Corners must run clockwise on screen, or the normals point inward.
float triangle(float x, float y, const std::array<float, 6>& p) {
  float inside = -1e9f;
  for (int i = 0; i < 3; ++i) {
    const float ax = p[2 * i], ay = p[2 * i + 1];
    const float bx = p[(2 * i + 2) % 6], by = p[(2 * i + 3) % 6];
    const float nx = by - ay, ny = ax - bx;  // outward for clockwise corners (y down)
    inside = std::max(inside, ((x - ax) * nx + (y - ay) * ny) / std::hypot(nx, ny));
  }
  return inside;
}

struct Pixel {
  Colour c{0, 0, 0};
  float a = 0.0f;
  // Paints `colour` over what is there where the distance is negative, smoothed over a pixel.
  void paint(float distance, float pixel, Colour colour) {
    // Half a pixel inside gives full cover, the edge itself 0.5, and half a pixel outside none.
    const float cover = std::clamp(0.5f - distance / pixel, 0.0f, 1.0f);
    c.r += (colour.r - c.r) * cover;
    c.g += (colour.g - c.g) * cover;
    c.b += (colour.b - c.b) * cover;
    a += (1.0f - a) * cover;
  }
};

Pixel shade(float x, float y, float pixel) {
  Pixel p;
  // At least one pixel wide, so that the outline does not vanish in small icons; the minimum takes
  // over below 40 pixels.
  const float line = std::max(0.025f, pixel);
  const std::array<float, 6> leftEar{0.15f, 0.1f, 0.45f, 0.3f, 0.16f, 0.52f};
  const std::array<float, 6> rightEar{0.85f, 0.1f, 0.84f, 0.52f, 0.55f, 0.3f};
  const std::array<float, 6> leftInner{0.21f, 0.2f, 0.39f, 0.33f, 0.21f, 0.46f};
  const std::array<float, 6> rightInner{0.79f, 0.2f, 0.79f, 0.46f, 0.61f, 0.33f};
  const float head = ellipse(x, y, 0.5f, 0.58f, 0.4f, 0.35f);
  // Outline first: every fur shape grown by the line width.
  p.paint(std::min({head, triangle(x, y, leftEar), triangle(x, y, rightEar)}) - line, pixel,
          kOutline);
  // min joins the shapes into one, so no outline shows where the ears meet the head.
  p.paint(std::min({head, triangle(x, y, leftEar), triangle(x, y, rightEar)}), pixel, kFur);
  p.paint(triangle(x, y, leftInner), pixel, kEar);
  p.paint(triangle(x, y, rightInner), pixel, kEar);
  p.paint(ellipse(x, y, 0.5f, 0.74f, 0.2f, 0.14f), pixel, kMuzzle);
  for (float side : {-1.0f, 1.0f}) {
    p.paint(ellipse(x, y, 0.5f + side * 0.155f, 0.53f, 0.06f, 0.085f), pixel, kEye);
    // The shift of 0.02 is not multiplied by side, so both highlights sit to the right, as if lit
    // from one direction.
    p.paint(circle(x, y, 0.5f + side * 0.155f + 0.02f, 0.5f, 0.022f), pixel, kWhite);
    for (float dy : {-0.03f, 0.03f}) {
      // The factor 2.5 fans the whiskers out, from 0.06 apart at the muzzle to 0.15 at the tips.
      p.paint(segment(x, y, 0.5f + side * 0.22f, 0.74f + dy, 0.5f + side * 0.44f, 0.71f + dy * 2.5f,
                      line * 0.45f),
              pixel, kOutline);
    }
  }
  p.paint(triangle(x, y, {0.455f, 0.655f, 0.545f, 0.655f, 0.5f, 0.71f}), pixel, kEar);
  p.paint(segment(x, y, 0.5f, 0.71f, 0.5f, 0.77f, line * 0.4f), pixel, kOutline);
  return p;
}

}  // namespace

std::vector<std::uint8_t> drawCatFace(int size) {
  // Widening before multiplying keeps the byte count from overflowing int.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  const float pixel = 1.0f / static_cast<float>(size);
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (int row = 0; row < size; ++row) {
    for (int col = 0; col < size; ++col) {
      const Pixel p = shade((col + 0.5f) * pixel, (row + 0.5f) * pixel, pixel);
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(row) * size + col) * 4];
      out[0] = byte(p.c.r);
      out[1] = byte(p.c.g);
      out[2] = byte(p.c.b);
      out[3] = byte(p.a);
    }
  }
  return rgba;
}

}  // namespace pounce_icon
