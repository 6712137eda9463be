#pragma once
// The asset pack service: the state of the app's downloadable data packs. On the desktop a pack
// is a folder of the game's content directory named after the pack (the pack named like the
// content directory itself is the whole directory); one that is there and readable is
// Completed, one that is missing NotInstalled, one that cannot be read Failed. The answer comes
// from the SDK's worker, on the main thread at the start of a later frame.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

enum class AssetPackStatus { Unknown, Pending, Downloading, Completed, Failed, NotInstalled };
std::string_view ToString(AssetPackStatus status);

struct AssetPackState {
  std::string name;
  AssetPackStatus status = AssetPackStatus::Unknown;
};

class AssetPackService {
 public:
  // The build setting naming the pack that holds the game's data.
  static constexpr const char* kDataPackSetting = "assets.dataPack";

  static void GetAssetPackStateAsync(std::vector<std::string> packNames,
                                     std::function<void(std::vector<AssetPackState>)> onStates);
  // What the worker reads for one pack (any thread).
  [[nodiscard]] static AssetPackStatus ReadStatus(const std::filesystem::path& contentDirectory, std::string_view packName);
};

}  // namespace cc
