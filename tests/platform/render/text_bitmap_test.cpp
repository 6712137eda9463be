// Texts drawn into pictures with the bundled font: plate digits and letters.
#include "platform/render/text_bitmap.h"

#include <gtest/gtest.h>

namespace cc {
namespace {

// Share of the picture's pixels that are mostly ink.
float InkShare(const Bitmap& bitmap) {
  int ink = 0;
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x) ink += bitmap.Pixel(x, y).r < 0.5f ? 1 : 0;
  return static_cast<float>(ink) / static_cast<float>(bitmap.width * bitmap.height);
}

TEST(TextBitmap, DrawsEachGlyphInkOnPaperCentredAndDistinct) {
  auto one = RenderTextBitmap("1");
  auto eight = RenderTextBitmap("8");
  auto letter = RenderTextBitmap("W");
  ASSERT_TRUE(one.ok()) << one.error();
  ASSERT_TRUE(eight.ok() && letter.ok());
  const Bitmap& picture = *eight.value();
  EXPECT_EQ(picture.width, 64);
  EXPECT_EQ(picture.height, 96);
  EXPECT_EQ(picture.rgba.size(), 64u * 96u * 4u);
  EXPECT_EQ(picture.Pixel(0, 0), Color::White());  // paper at the corners
  EXPECT_EQ(picture.Pixel(63, 95), Color::White());
  EXPECT_GT(InkShare(*one.value()), 0.03f);
  EXPECT_GT(InkShare(picture), InkShare(*one.value()));  // an 8 takes more ink than a 1
  EXPECT_NE(one.value()->rgba, letter.value()->rgba);
  // A glyph is centred: ink on both halves.
  int left = 0, right = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 64; ++x)
      if (picture.Pixel(x, y).r < 0.5f) (x < 32 ? left : right)++;
  EXPECT_GT(left, 0);
  EXPECT_NEAR(static_cast<float>(left) / static_cast<float>(right), 1.0f, 0.3f);
}

TEST(TextBitmap, ColoursSizesAndTextsItCannotDraw) {
  TextBitmapStyle style;
  style.width = 40;
  style.height = 26;
  style.ink = Color::Blue();
  style.paper = Color::Clear();
  auto mark = RenderTextBitmap("UZ", style);
  ASSERT_TRUE(mark.ok());
  EXPECT_EQ(mark.value()->Pixel(0, 0), Color::Clear());
  bool blue = false;
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 40; ++x) blue = blue || (mark.value()->Pixel(x, y).b > 0.9f && mark.value()->Pixel(x, y).a > 0.9f);
  EXPECT_TRUE(blue);

  EXPECT_FALSE(RenderTextBitmap("").ok());
  style.width = 0;
  EXPECT_FALSE(RenderTextBitmap("1", style).ok());
  EXPECT_TRUE(RenderTextBitmap("\xff\xfe""7").ok());  // broken UTF-8 around a digit still draws the digit
}

}  // namespace
}  // namespace cc
