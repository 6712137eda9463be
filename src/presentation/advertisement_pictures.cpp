/*
 * Draws the advertisement boards' pictures in code and registers each under its name in the
 * texture library. For each table entry not yet registered, a fresh canvas gets a background, an
 * emblem chosen by the entry's position, two border bands and two lines of lettering, and then
 * hands over its pixels. Later drawing covers earlier drawing, so the order of the steps shapes
 * the picture.
 */
#include "presentation/advertisement_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/texture_library.h"

namespace cc {
namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 256;

// A 5 x 7 pixel font for the boards' slogans: capitals, digits and a few signs.
struct Glyph {
  char c;
  // Each row needs its full five characters, with '#' for ink: Words reads five from every row, so
  // a shorter string would be read past its end.
  const char* rows[7];
};
constexpr Glyph kFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
};

// The match is exact, so a lower-case letter has no glyph and leaves a gap in the text.
const Glyph* FindGlyph(char c) {
  for (const Glyph& glyph : kFont)
    if (glyph.c == c) return &glyph;
  return nullptr;  // a space, or a sign the boards never use
}

class Canvas {
 public:
  // Four bytes per pixel, stored row by row: 512 x 256 x 4 = 524288 bytes, all zero at first.
  Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight * 4) {}

  void Fill(Color c) { FillRect(0, 0, kWidth, kHeight, c); }
  // Clipped to the canvas, so a rectangle may start or end outside it: x0 = -20 with w = 34 fills
  // columns 0 to 13. A width or height of zero or less draws nothing.
  void FillRect(int x0, int y0, int w, int h, Color c) {
    for (int y = std::max(y0, 0); y < std::min(y0 + h, kHeight); ++y)
      for (int x = std::max(x0, 0); x < std::min(x0 + w, kWidth); ++x) Put(x, y, c);
  }
  // Visits only pixels of the canvas, so a disc may hang over its edge; comparing squared
  // distances avoids a square root.
  void Disc(float cx, float cy, float radius, Color c) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) Put(x, y, c);
  }
  // Capitals centred on `cy`, `scale` pixels per font pixel.
  void Words(std::string_view text, float cy, int scale, Color c) {
    // A character takes five font pixels and a gap of one.
    const int advance = 6 * scale;
    // The gap after the last character is not counted, which keeps the text centred. "CHOYXONA" at
    // scale 8 is 8 * 48 - 8 = 376 wide and starts at x = 68. Ten characters (472) still fit at
    // that scale; eleven (520) would start at x = -4 and lose their edges.
    const int width = static_cast<int>(text.size()) * advance - scale;
    int x = (kWidth - width) / 2;
    // Half the letter height is taken off the centre line: at scale 8 a centre of 102.4 gives 102
    // - 28 = 74.
    const int top = static_cast<int>(cy) - 7 * scale / 2;
    for (const char ch : text) {
      if (const Glyph* glyph = FindGlyph(ch))
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if (glyph->rows[row][col] == '#') FillRect(x + col * scale, top + row * scale, scale, scale, c);
      // Moves on even when no glyph was found, which is how a space gets its width.
      x += advance;
    }
  }
  // Empties the canvas, so it must be the last call; drawing afterwards would write into a buffer
  // that is gone.
  std::vector<std::uint8_t> Take() { return std::move(pixels_); }

 private:
  // Has no bounds check of its own and relies on FillRect and Disc to pass only pixels inside the
  // canvas. Pixel (3, 2) starts at byte (2 * 512 + 3) * 4 = 4108.
  void Put(int x, int y, Color c) {
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
    // Clamping first keeps the value within a byte; the fraction is dropped, so 0.45 becomes 114.
    p[0] = static_cast<std::uint8_t>(Clamp01(c.r) * 255);
    p[1] = static_cast<std::uint8_t>(Clamp01(c.g) * 255);
    p[2] = static_cast<std::uint8_t>(Clamp01(c.b) * 255);
    // Every drawn pixel is opaque; the colour's own alpha is ignored and nothing is blended.
    p[3] = 255;
  }
  std::vector<std::uint8_t> pixels_;
};

struct Advertisement {
  const char* name;
  const char* brand;
  const char* slogan;
  Color background, accent, lettering;
};

// The position in this table picks the emblem, so inserting or moving an entry changes the look of
// those after it.
constexpr Advertisement kAdvertisements[] = {
    {"ad_choyxona", "CHOYXONA", "KOK CHOY 24/7", {0.1f, 0.45f, 0.3f, 1}, {0.95f, 0.8f, 0.3f, 1}, {1, 1, 0.9f, 1}},
    {"ad_issiq_non", "ISSIQ NON", "TANDIRDAN!", {0.92f, 0.55f, 0.2f, 1}, {0.55f, 0.3f, 0.12f, 1}, {1, 1, 1, 1}},
    {"ad_qovun_cola", "QOVUN COLA", "SOVUQ ICHING", {0.98f, 0.85f, 0.2f, 1}, {0.2f, 0.6f, 0.25f, 1}, {0.15f, 0.3f, 0.1f, 1}},
    {"ad_tezkor", "TEZKOR", "KURYER 15 MIN", {0.12f, 0.3f, 0.7f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
    {"ad_osh_plov", "OSH PLOV", "HAR KUNI 12-00", {0.75f, 0.12f, 0.12f, 1}, {0.98f, 0.75f, 0.3f, 1}, {1, 0.95f, 0.85f, 1}},
    {"ad_samsa", "SAMSA", "3 DONA 9000", {0.4f, 0.18f, 0.5f, 1}, {0.95f, 0.7f, 0.35f, 1}, {1, 1, 1, 1}},
};

std::vector<std::uint8_t> Paint(const Advertisement& ad, int index) {
  Canvas canvas;
  canvas.Fill(ad.background);
  // Each product's own emblem, so the boards differ at a glance.
  switch (index % 3) {
    // Centred near (435, 64) with radius 70, so the disc reaches slightly past the canvas edge at
    // y = 0 and is clipped there.
    case 0: canvas.Disc(kWidth * 0.85f, kHeight * 0.25f, 70, ad.accent); break;
    case 1:
      // Stripes start at x = -20, 76, 172, 268, 364 and 460, each 34 wide.
      for (int stripe = 0; stripe < 6; ++stripe) canvas.FillRect(stripe * 96 - 20, 0, 34, kHeight, ad.accent);
      // Covers the middle with the background again, so the stripes show only in a margin of 40
      // pixels and do not run behind the lettering.
      canvas.FillRect(40, 40, kWidth - 80, kHeight - 80, ad.background);
      break;
    default: canvas.FillRect(0, kHeight - 60, kWidth, 60, ad.accent); break;
  }
  // Drawn after the emblem so that the bands run unbroken across the full width.
  canvas.FillRect(0, 0, kWidth, 10, ad.lettering);
  canvas.FillRect(0, kHeight - 10, kWidth, 10, ad.lettering);
  canvas.Words(ad.brand, kHeight * 0.4f, 8, ad.lettering);
  canvas.Words(ad.slogan, kHeight * 0.72f, 4, ad.lettering);
  return canvas.Take();
}

}  // namespace

void MakeAdvertisementPictures() {
  int index = 0;
  for (const Advertisement& ad : kAdvertisements) {
    // Names already registered are skipped before anything is painted, so calling this again does
    // not draw those pictures a second time.
    if (TextureLibrary::Find(ad.name) == nullptr) (void)TextureLibrary::Register(ad.name, kWidth, kHeight, Paint(ad, index));
    // Counts skipped entries too, so each board keeps the same emblem whichever ones were already
    // registered.
    ++index;
  }
}

}  // namespace cc
