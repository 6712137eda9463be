/*
 * Turns UTF-8 text into a bitmap through stb_truetype. The font is loaded once and kept for later
 * calls; the text becomes code points, then glyphs, which are measured to choose scale and
 * starting position. Glyphs are first gathered into a coverage grid, and only at the end is that
 * grid blended from paper to ink. Load, size and missing-glyph failures come back as a failed
 * result.
 */
#include "platform/render/text_bitmap.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/content_file.h"

#ifndef CC_UI_FONT
#define CC_UI_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace cc {
namespace {

struct LoadedFont {
  // info keeps pointing into this buffer, so the bytes must live as long as it and must not be
  // resized after stbtt_InitFont.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  bool ok = false;
  std::string error;
};

// The bold face beside the UI font when it is installed, else the UI font itself.
std::filesystem::path FontFile() {
  std::filesystem::path regular(CC_UI_FONT);
  std::filesystem::path bold = regular;
  // "DejaVuSans.ttf" becomes "DejaVuSans-Bold.ttf" in the same folder.
  bold.replace_filename(regular.stem().string() + "-Bold" + regular.extension().string());
  std::error_code missing;
  return std::filesystem::exists(bold, missing) ? bold : regular;
}

const LoadedFont& Font() {
  // Runs on the first call only; a failed load is kept too, so later calls report the same error
  // without reading the file again.
  static const LoadedFont font = [] {
    LoadedFont loaded;
    const std::filesystem::path file = FontFile();
    ContentFileRead read = ReadContentFile(file, 64 << 20);
    loaded.bytes.assign(read.text.begin(), read.text.end());
    if (loaded.bytes.empty()) {
      loaded.error = "the font " + file.string() + " cannot be read" + (read.error.empty() ? "" : " (" + read.error + ")");
      return loaded;
    }
    const int offset = stbtt_GetFontOffsetForIndex(loaded.bytes.data(), 0);
    if (offset < 0 || stbtt_InitFont(&loaded.info, loaded.bytes.data(), offset) == 0) {
      loaded.error = "the font " + file.string() + " is not a TrueType font";
      return loaded;
    }
    loaded.ok = true;
    return loaded;
  }();
  return font;
}

// Code points of UTF-8 text; a broken sequence becomes U+FFFD.
std::vector<int> CodePoints(std::string_view text) {
  std::vector<int> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one,
    // such as a stray continuation byte.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
      points.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The shift strips the length bits: for C3 A9 the mask is 0x1F, leaving 3, and the next byte's
    // six bits make it 0xE9.
    int point = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      valid = valid && (next >> 6) == 2;
      point = (point << 6) | (next & 0x3F);
    }
    points.push_back(valid ? point : 0xFFFD);
    // A broken sequence skips just its first byte, so E2 41 42 yields U+FFFD and then both
    // letters.
    i += valid ? static_cast<std::size_t>(length) : 1;
  }
  return points;
}

Color Mix(Color paper, Color ink, float t) {
  return {paper.r + (ink.r - paper.r) * t, paper.g + (ink.g - paper.g) * t, paper.b + (ink.b - paper.b) * t,
          paper.a + (ink.a - paper.a) * t};
}

}  // namespace

Result<BitmapPtr> RenderTextBitmap(std::string_view utf8, const TextBitmapStyle& style) {
  const LoadedFont& font = Font();
  if (!font.ok) return Result<BitmapPtr>::Fail(font.error);
  if (style.width <= 0 || style.height <= 0 || style.width > 4096 || style.height > 4096)
    return Result<BitmapPtr>::Fail("a text picture needs a size from 1 to 4096 pixels");
  std::vector<int> glyphs;
  for (const int point : CodePoints(utf8)) {
    const int glyph = stbtt_FindGlyphIndex(&font.info, point);
    // Glyph 0 is the font's "missing" glyph, so characters it lacks are dropped instead of drawn
    // as boxes.
    if (glyph != 0) glyphs.push_back(glyph);
  }
  if (glyphs.empty()) return Result<BitmapPtr>::Fail("the font draws none of \"" + std::string(utf8) + "\"");

  // Capital height fills the picture; a wide text is narrowed to fit.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (stbtt_GetCodepointBox(&font.info, 'H', &x0, &y0, &x1, &y1) == 0 || y1 <= 0) y1 = 1;
  // Font units to pixels: at the default style capitals come out 0.86 * 96 = 82.56 pixels tall.
  float scale = style.fill * static_cast<float>(style.height) / static_cast<float>(y1);
  auto advanceOf = [&](std::size_t i) {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font.info, glyphs[i], &advance, &bearing);
    float width = static_cast<float>(advance);
    // Kerning belongs to the pair, so the last glyph has none. Measuring and drawing share this
    // function, which keeps the centring exact.
    if (i + 1 < glyphs.size()) width += static_cast<float>(stbtt_GetGlyphKernAdvance(&font.info, glyphs[i], glyphs[i + 1]));
    return width;
  };
  float units = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) units += advanceOf(i);
  const float widest = 0.94f * static_cast<float>(style.width);
  float squeeze = 1;
  // Narrows horizontally only. At width 64 the limit is 60.16 pixels, so a text 120.32 wide gets
  // 0.5 and keeps its height.
  if (units * scale > widest) squeeze = widest / (units * scale);

  std::vector<float> coverage(static_cast<std::size_t>(style.width) * static_cast<std::size_t>(style.height), 0);
  // Rows grow downwards, so the baseline lies below the middle: (96 + 82.56) / 2 = 89.28 puts the
  // capitals' top at 6.72, with equal margins.
  const float baseline = (static_cast<float>(style.height) + static_cast<float>(y1) * scale) / 2;
  float pen = (static_cast<float>(style.width) - units * scale * squeeze) / 2;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    int w = 0, h = 0, dx = 0, dy = 0;
    // The pen's fraction goes to the rasteriser and its whole part to left, so spacing isn't
    // rounded to full pixels.
    const float shift = pen - std::floor(pen);
    unsigned char* pixels = stbtt_GetGlyphBitmapSubpixel(&font.info, scale * squeeze, scale, shift, 0, glyphs[i], &w, &h,
                                                         &dx, &dy);
    const int left = static_cast<int>(std::floor(pen)) + dx;
    const int top = static_cast<int>(std::lround(baseline)) + dy;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int px = left + x, py = top + y;
        if (px < 0 || py < 0 || px >= style.width || py >= style.height) continue;
        float& cell = coverage[static_cast<std::size_t>(py) * static_cast<std::size_t>(style.width) + static_cast<std::size_t>(px)];
        // Neighbouring glyph boxes may overlap; taking the larger value stops one glyph's empty
        // corner from erasing another's ink.
        cell = std::max(cell, pixels[y * w + x] / 255.0f);
      }
    stbtt_FreeBitmap(pixels, nullptr);
    pen += advanceOf(i) * scale * squeeze;
  }

  auto bitmap = Bitmap::Filled(style.width, style.height, style.paper);
  for (int y = 0; y < style.height; ++y)
    for (int x = 0; x < style.width; ++x) {
      const float t = coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(style.width) + static_cast<std::size_t>(x)];
      if (t > 0) bitmap->SetPixel(x, y, Mix(style.paper, style.ink, t));
    }
  return Result<BitmapPtr>::Ok(std::move(bitmap));
}

}  // namespace cc
