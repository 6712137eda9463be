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

#include "platform/component.h"
#include "platform/object.h"
#include "progress/datas.h"

namespace cc {

class Text;

class Manager : public Component {
 public:
  // The live manager, or none. A manager whose scene is gone no longer counts.
  static Manager* Instance();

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
};

}  // namespace cc
