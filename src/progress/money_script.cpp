/*
 * Loads the coin count from its preference at Start, or stores the configured count when there is
 * none, and writes it back after AddMoney; both end in CheckMoney so that the label follows.
 */
#include "progress/money_script.h"

#include <limits>
#include <string>

#include "platform/storage/preferences.h"
#include "platform/core/run_static.h"
#include "platform/ui/ui_text.h"

namespace cc {
namespace {
RunStatic<Ref<MoneyScript>> instance;
}

MoneyScript* MoneyScript::Instance() { return instance.Get().get(); }

void MoneyScript::Awake() { instance = Ref<MoneyScript>(this); }

void MoneyScript::Start() {
  if (PlayerPrefs::HasKey(kMoneyKey))
    money = PlayerPrefs::GetInt(kMoneyKey);
  else
    PlayerPrefs::SetInt(kMoneyKey, money);
  // A negative count, whether stored or configured, becomes zero in the store as well.
  if (money < 0) {
    money = 0;
    PlayerPrefs::SetInt(kMoneyKey, 0);
  }
  CheckMoney();
}

// The test subtracts from the limit because adding first could overflow: any count above
// 2147481647 becomes 2147483647.
void MoneyScript::AddMoney() {
  // The count stops at the top of its range instead of wrapping to a negative one.
  money = money > std::numeric_limits<std::int32_t>::max() - kCoinsPerAdd ? std::numeric_limits<std::int32_t>::max()
                                                                          : money + kCoinsPerAdd;
  PlayerPrefs::SetInt(kMoneyKey, money);
  CheckMoney();
}

void MoneyScript::CheckMoney() {
  if (moneytxt) moneytxt->text = std::to_string(money);
}

}  // namespace cc
