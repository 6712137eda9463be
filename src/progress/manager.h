#pragma once
// The progress manager: the one live holder of the save record. Every part of the game reads
// and changes money, car ownership and tuning ownership through Manager::Instance() and its
// record, saves the whole record after its change (SaveData) and refreshes the money texts
// (UpdateUI).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/base/result.h"
#include "progress/datas.h"

namespace cc {

class Text;
struct SaveRecordRead;

class Manager : public Component {
 public:
  // The live manager, or none. A manager whose scene is gone no longer counts.
  static Manager* Instance();

  // Preference keys of the scrambled record and of the plain record of earlier versions.
  static constexpr const char* encryptedKey = "EncryptedDataKey";
  static constexpr const char* oldKey = "DataKey";
  // An unreadable stored record is moved here before the reset overwrites it.
  static constexpr const char* kBackupSuffix = ".corrupt";
  // The setting holding the 75-character scrambling key; missing or empty, the built-in key.
  static constexpr const char* kCryptoKeySetting = "save.cryptoKey";
  // More money than this in a stored record is taken as tampering.
  static constexpr std::int64_t kMoneyCeiling = 1'000'000'000'000;
  // Redeemed by the players of earlier versions who had any promo code.
  static constexpr const char* kLegacyPromoCode = "KITOBXONLAR527";

  // The current save record; before the first load, the configured record of the scene.
  std::optional<Datas> myData = Datas{};
  std::vector<Ref<Text>> MoneyText;
  std::int32_t whatPromo = 0;
  std::vector<PromoCodes> promoCodesList = {{"SUNGATE", 1'200'000}, {"GIFTS555", 777'000'000}};

  void Awake() override;
  void Start() override;

  void LoadData();
  void SaveData();
  void AddMoney(std::int64_t amount);
  void UnlockCar(std::int32_t index);
  void ActivatePromoCode(std::string_view code);
  void UpdateUI();
  void SaveCarInfo();

 private:
  void ResetToDefault();
  void EnsureTuningData();
  std::string Encrypt(std::string json) const;
  Result<std::string> Decrypt(std::string_view stored) const;
  // The stored scrambled record read back, and whether it was written under another key than
  // the configured one and must be stored again.
  struct ScrambledRead;
  Result<ScrambledRead> ReadScrambled(const std::string& stored) const;
  void LoadScrambled(const std::string& stored, ScrambledRead decoded);
  // The migration of a record of an earlier version; false when it could not be read.
  bool MigrateLegacy();
  void AdoptRecord(SaveRecordRead read);
  // Keeps the text of `key` under a backup key of its own and logs where it went.
  void BackUpUnreadable(const char* key, const std::string& text, const std::string& reason);
};

}  // namespace cc
