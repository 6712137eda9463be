/*
 * Moves courier pay and costs through the save record and keeps the HUD texts and the rewarded-ad
 * button in step with them. Start loads the record and launches two coroutines: one binds the
 * buttons after a delay, the other refreshes the texts. The button handlers pass the player's
 * decision on to the order cycle, and adRewardAvailable_ links accepting, the ad reward,
 * cancelling and the payout.
 */
#include "courier/money_adder.h"

#include <algorithm>
#include <limits>

#include "analytics/analytics_data_collector.h"
#include "courier/courier_wander.h"
#include "platform/audio/audio_source.h"
#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "progress/manager.h"
#include "rewards/ad_button.h"

namespace cc {
namespace {

// Points into the manager's live record, so writes through it change that record; null without a
// manager or a loaded record.
Datas* Record() {
  Manager* manager = Manager::Instance();
  return manager != nullptr && manager->myData ? &*manager->myData : nullptr;
}

}  // namespace

void MoneyAdder::Start() {
  if (Manager* manager = Manager::Instance()) manager->LoadData();
  StartCoroutine(SetUp());
  StartCoroutine(RefreshLoop());
}

Routine MoneyAdder::SetUp() {
  co_await NextFrame();
  co_await WaitForSeconds(kSetUpDelay);
  courrierOurs = FindObjectOfType<CourierWander>();
  if (!courrierOurs) Log::Error("CourierWander не найден!");
  if (Button* accept = acceptOrderButton.get()) accept->onClick.AddListener(this, &MoneyAdder::OnAcceptPressed);
  if (Button* decline = declineOrderButton.get()) decline->onClick.AddListener(this, &MoneyAdder::OnDeclinePressed);
  if (Button* cancel = secondDecline.get()) cancel->onClick.AddListener(this, &MoneyAdder::OnCancelPressed);
  if (AdButton* ad = adButton.get()) ad->OnRewarded.AddListener(this, &MoneyAdder::OnAdRewarded);
}

Routine MoneyAdder::RefreshLoop() {
  for (;;) {
    // The first refresh comes after about 1 s and the set-up after 2 s, so UpdateMoney has to cope
    // with courrierOurs still being empty.
    co_await WaitForSeconds(kRefreshInterval);
    UpdateMoney();
  }
}

// The buttons are bound once, by the set-up; a disabled HUD lets go of them for good.
void MoneyAdder::OnDisable() { subscriptions().EndAll(); }

bool MoneyAdder::HasCycle() {
  if (courrierOurs) return true;
  // The flag is not reset, so the warning appears once and later presses are refused silently.
  if (!cycleMissingLogged_) {
    cycleMissingLogged_ = true;
    Log::Warning("CourierWander не найден: кнопки заказа не действуют");
  }
  return false;
}

void MoneyAdder::OnAcceptPressed() {
  if (!HasCycle()) return;
  // Read before AcceptOrder runs, so the ad is opened by the offer as it stood at the press.
  const bool offered = courrierOurs->offerShowing();
  if (offered) {
    adRewardAvailable_ = true;
    if (GameObject* ad = adButtonObject.get()) ad->SetActive(true);
  }
  courrierOurs->AcceptOrder();
}

void MoneyAdder::OnDeclinePressed() {
  if (!HasCycle()) return;
  if (courrierOurs->orderAccepted || courrierOurs->offerShowing()) EndAdOffer();
  courrierOurs->DeclineOrder();
}

void MoneyAdder::OnCancelPressed() {
  if (!HasCycle()) return;
  if (!courrierOurs->orderAccepted && !courrierOurs->offerShowing()) return;  // nothing to cancel
  EndAdOffer();
  courrierOurs->DeclineOrder();
  AnalyticsDataCollector::Instance().OnOrderCancelled();
}

void MoneyAdder::OnAdRewarded() {
  // The button is offered once per accepted order, until the pay is credited or the order ends.
  if (!adRewardAvailable_) return;
  // Clears the flag before paying out, so a second reward event for the same order returns early
  // above.
  EndAdOffer();
  RewardPlayer();
}

void MoneyAdder::EndAdOffer() {
  adRewardAvailable_ = false;
  if (GameObject* ad = adButtonObject.get()) ad->SetActive(false);
}

void MoneyAdder::ScoreKurrier(std::int32_t pay) {
  Datas* record = Record();
  if (record == nullptr) {
    Log::Error("ScoreKurrier: нет записи сохранения, оплата не зачислена");
    return;
  }
  std::int64_t sum = 0;
  // The sum saturates instead of wrapping: a balance at the 64-bit maximum plus a pay of 1 stays
  // at the maximum, and an overflow from a negative pay stops at the minimum.
  if (__builtin_add_overflow(record->moneyFinance, static_cast<std::int64_t>(pay), &sum))
    sum = pay > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  record->moneyFinance = sum;
  Manager::Instance()->SaveData();
  EndAdOffer();  // the pay is in: an ad watched now would double nothing
  UpdateMoney();
}

bool MoneyAdder::RasxodKurrier(std::int32_t cost) {
  Datas* record = Record();
  if (record == nullptr) return false;
  // A cost equal to the balance is accepted: 500 against 500 leaves 0.
  if (record->moneyFinance < cost) {
    Log::Warning("Недостаточно средств!");
    return false;
  }
  record->moneyFinance -= cost;
  Manager::Instance()->SaveData();
  UpdateMoney();
  return true;
}

void MoneyAdder::RewardPlayer() {
  // Changes the pay of the order, not the balance. The product is formed in 64 bits: 1,500,000,000
  // becomes 3,000,000,000 and is then cut to 2,147,483,647.
  if (CourierWander* cycle = courrierOurs.get()) {
    // Doubling stops at the top of the pay's range rather than wrapping to a negative pay.
    const std::int64_t doubled = 2 * static_cast<std::int64_t>(cycle->CurrentMoneyGive);
    cycle->CurrentMoneyGive = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        doubled, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  }
  UpdateMoney();
  if (AudioSource* sound = cashSound.get()) sound->Play();
}

void MoneyAdder::UpdateMoney() {
  if (Text* money = moneyText.get())
    if (const Datas* record = Record()) money->text = FormatInt64(record->moneyFinance, "N0");
  Text* pay = GivingMoney.get();
  if (pay != nullptr && courrierOurs) pay->text = FormatInt64(courrierOurs->CurrentMoneyGive, "N0");
  // Mirrors the text just written to GivingMoney, so it must come after it and is left alone when
  // that text is missing.
  if (Text* copy = GivingMoney1.get(); copy != nullptr && pay != nullptr) copy->text = pay->text;
}

}  // namespace cc
