// Runs a fuzz target without libFuzzer: every file of the given folders, then seeded mutations
// of them (bit flips, truncations, byte insertions), so that the test build keeps every decoder
// honest on hostile input.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Supplied by the one fuzz target linked with this file, whose own checks call std::abort when
// they fail.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void Run(const Bytes& input) { LLVMFuzzerTestOneInput(input.data(), input.size()); }

// Takes the input by value, so the seed stays intact for its next mutation. One to four edits are
// applied on top of each other, and the result may be empty.
Bytes Mutate(Bytes input, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits; ++i) {
    switch (random() % 4) {
      case 0:
        if (!input.empty()) input[random() % input.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        break;
      case 1:
        // The remainder is below the current size, so a cut drops at least one byte: 10 bytes
        // become 0 to 9.
        if (!input.empty()) input.resize(random() % input.size());
        break;
      case 2:
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(input.empty() ? 0 : random() % input.size()),
                     static_cast<std::uint8_t>(random()));
        break;
      default:
        if (input.size() > 1) {
          const std::size_t from = random() % input.size();
          input.insert(input.end(), input.begin() + static_cast<std::ptrdiff_t>(from), input.end());
        }
        break;
    }
  }
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  // Starts with one empty input, so a run without folders still exercises the target.
  std::vector<Bytes> seeds{{}};
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    // With the error code, a folder that cannot be opened yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(argv[i], error))
      if (entry.is_regular_file()) seeds.push_back(ReadFile(entry.path()));
  }
  // The fixed seed makes a failure repeatable as long as the files are read in the same order.
  std::mt19937 random(20261223);
  std::size_t runs = 0;
  for (const Bytes& seed : seeds) {
    Run(seed);
    ++runs;
    // Each seed counts 301 runs, itself and 300 mutations, so two seeds make 602.
    for (int i = 0; i < 300; ++i, ++runs) Run(Mutate(seed, random));
  }
  std::printf("%zu inputs from %zu seeds ran without a fault\n", runs, seeds.size());
  return 0;
}
