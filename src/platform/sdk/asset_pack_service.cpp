#include "platform/sdk/asset_pack_service.h"

#include <fstream>
#include <memory>
#include <system_error>

#include "platform/base/content_file.h"
#include "platform/core/engine.h"
#include "platform/sdk/ads_sdk_system.h"

namespace cc {
namespace {

// A pack name is one plain folder name: nothing that could lead out of the content directory.
bool PlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// Only a regular file counts: opening a FIFO in its place would wait for ever.
bool Readable(const std::filesystem::path& file) {
  if (!IsRegularFile(file)) return false;
  std::ifstream in(file, std::ios::binary);
  char byte = 0;
  return in.is_open() && (in.read(&byte, 1) || in.eof());
}

}  // namespace

std::string_view ToString(AssetPackStatus status) {
  switch (status) {
    case AssetPackStatus::Pending: return "Pending";
    case AssetPackStatus::Downloading: return "Downloading";
    case AssetPackStatus::Completed: return "Completed";
    case AssetPackStatus::Failed: return "Failed";
    case AssetPackStatus::NotInstalled: return "NotInstalled";
    case AssetPackStatus::Unknown: break;
  }
  return "Unknown";
}

AssetPackStatus AssetPackService::ReadStatus(const std::filesystem::path& contentDirectory, std::string_view packName) {
  if (!PlainName(packName)) return AssetPackStatus::Unknown;
  std::filesystem::path root = contentDirectory.lexically_normal();
  // A trailing separator leaves no file name: "game/data/" becomes "game/data" here. Without this
  // step the pack "data" would not match the root and would be sought in "game/data/data".
  if (!root.has_filename()) root = root.parent_path();
  const std::filesystem::path pack = packName == root.filename().string() ? root : root / std::string(packName);
  std::error_code error;
  const auto status = std::filesystem::status(pack, error);
  // A missing path may also set the error code, so this test has to come before the error test;
  // otherwise a missing pack would report Failed.
  if (status.type() == std::filesystem::file_type::not_found) return AssetPackStatus::NotInstalled;
  if (error || status.type() != std::filesystem::file_type::directory) return AssetPackStatus::Failed;
  // Every file of the pack must open and read.
  std::filesystem::recursive_directory_iterator it(pack, error);
  if (error) return AssetPackStatus::Failed;
  for (const std::filesystem::recursive_directory_iterator end; it != end; it.increment(error)) {
    if (error) return AssetPackStatus::Failed;
    std::error_code typeError;
    // Links are not followed here, so a link to a folder does not pass as a folder; the
    // regular-file test below follows it and yields Failed.
    const auto type = it->symlink_status(typeError).type();
    if (typeError) return AssetPackStatus::Failed;
    if (type == std::filesystem::file_type::directory) continue;
    if (!it->is_regular_file(typeError) || typeError || !Readable(it->path())) return AssetPackStatus::Failed;
  }
  // A failed increment makes the iterator equal to end, so the loop exits without reaching its own
  // check and the error is caught here.
  if (error) return AssetPackStatus::Failed;
  return AssetPackStatus::Completed;
}

void AssetPackService::GetAssetPackStateAsync(std::vector<std::string> packNames,
                                              std::function<void(std::vector<AssetPackState>)> onStates) {
  AdsSdkSystem* sdk = AdsSdkSystem::Current();
  Engine* engine = Engine::Current();
  if (sdk == nullptr || engine == nullptr) return;
  // The worker reads the folders into `answer` (plain data); the notification stays on the main
  // thread and is run there once the answer is posted back.
  auto answer = std::make_shared<std::vector<AssetPackState>>();
  const std::uint64_t step = sdk->KeepStep([answer, onStates = std::move(onStates)](bool) {
    if (onStates) onStates(std::move(*answer));
  });
  const std::filesystem::path content = engine->contentDirectory();
  MainThreadDispatcher* dispatcher = &engine->dispatcher();
  sdk->worker().Schedule(engine->realTime(), [answer, content, packNames, dispatcher, sdk, step](std::mt19937&) {
    for (const std::string& name : packNames) answer->push_back({name, ReadStatus(content, name)});
    dispatcher->Post([sdk, step] { sdk->RunStep(step, false); });
  });
}

}  // namespace cc
