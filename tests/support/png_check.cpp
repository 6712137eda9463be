// png-check FILE WIDTH HEIGHT: the picture test's judge. Passes when FILE is a PNG of exactly
// WIDTH x HEIGHT pixels in which something besides the background was drawn: enough pixels
// differ clearly from the most common colour.
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: png-check FILE WIDTH HEIGHT\n");
    return 2;
  }
  const int wantWidth = std::atoi(argv[2]);
  const int wantHeight = std::atoi(argv[3]);
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
  if (pixels == nullptr) {
    std::fprintf(stderr, "png-check: %s is not a readable picture (%s)\n", argv[1], stbi_failure_reason());
    return 1;
  }
  int status = 0;
  if (width != wantWidth || height != wantHeight) {
    std::fprintf(stderr, "png-check: %s is %dx%d, expected %dx%d\n", argv[1], width, height, wantWidth, wantHeight);
    status = 1;
  }
  const long count = static_cast<long>(width) * height;
  std::map<unsigned, long> histogram;
  for (long i = 0; i < count; ++i) {
    const unsigned char* p = pixels + i * 3;
    ++histogram[(unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2]];
  }
  unsigned background = 0;
  long backgroundCount = 0;
  for (const auto& [color, n] : histogram)
    if (n > backgroundCount) {
      background = color;
      backgroundCount = n;
    }
  // Pixels clearly unlike the background: text, a widget, a shape.
  long drawn = 0;
  for (long i = 0; i < count; ++i) {
    const unsigned char* p = pixels + i * 3;
    const int dr = std::abs(int{p[0]} - static_cast<int>((background >> 16) & 0xFF));
    const int dg = std::abs(int{p[1]} - static_cast<int>((background >> 8) & 0xFF));
    const int db = std::abs(int{p[2]} - static_cast<int>(background & 0xFF));
    if (dr + dg + db > 60) ++drawn;
  }
  stbi_image_free(pixels);
  constexpr long kMinimumDrawn = 200;
  std::printf("png-check: %dx%d, %zu colours, %ld pixels drawn over the background #%06x\n", width, height,
              histogram.size(), drawn, background);
  if (drawn < kMinimumDrawn) {
    std::fprintf(stderr, "png-check: the picture is (almost) one flat colour: nothing was drawn\n");
    status = 1;
  }
  return status;
}
