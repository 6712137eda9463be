#pragma once
// The separate coin counter, kept under its own preference key "Money".

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Text;

class MoneyScript : public Component {
 public:
  static constexpr const char* kMoneyKey = "Money";
  static constexpr std::int32_t kCoinsPerAdd = 2000;

  // The counter created last.
  static MoneyScript* Instance();

  std::int32_t money = 0;  // the configured value is the starting count
  Ref<Text> moneytxt;

  void Awake() override;
  void Start() override;

  void AddMoney();
  void CheckMoney();
};

}  // namespace cc
