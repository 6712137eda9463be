#pragma once
// The courier HUD on the map: the order panels, notices, texts, sounds and buttons the order
// cycle shows and hides; it credits courier pay to the save record, charges courier costs,
// refreshes the money and pay texts once a second and doubles the pay after a rewarded ad.

#include <cstdint>

#include "platform/base/event.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class AdButton;
class AudioSource;
class Button;
class CourierWander;
class Text;

class MoneyAdder : public Component {
 public:
  Ref<Text> moneyText;
  Ref<Button> acceptOrderButton;
  Ref<Button> declineOrderButton;
  Ref<Button> secondDecline;
  // The rewarded-ad button and its object: shown on every accept, hidden after its reward.
  Ref<AdButton> adButton;
  Ref<GameObject> adButtonObject;
  Ref<GameObject> orderPanel;
  Ref<GameObject> newOrder;
  Ref<GameObject> ActivateOrder;
  Ref<GameObject> InfoPanel;
  Ref<GameObject> DeliveryTook;
  Ref<GameObject> DeliveryDostavlen;
  Ref<GameObject> DeliveryOtmena;
  Ref<AudioSource> notificationS;
  Ref<AudioSource> cashSound;
  Ref<Text> GivingMoney;
  Ref<Text> GivingMoney1;
  Ref<Text> BonusText;

  Ref<CourierWander> courrierOurs;

  static constexpr float kSetUpDelay = 2;
  static constexpr float kRefreshInterval = 1;

  void Start() override;
  void OnDisable() override;

  void ScoreKurrier(std::int32_t pay);
  // False (and nothing changes) when the money does not cover the cost.
  [[nodiscard]] bool RasxodKurrier(std::int32_t cost);
  void RewardPlayer();
  void UpdateMoney();

  // What the accept, decline and cancel buttons do.
  void OnAcceptPressed();
  void OnDeclinePressed();
  void OnCancelPressed();
  // The rewarded ad was watched to its end: doubles the pay of the order under way, once.
  void OnAdRewarded();
  bool adRewardAvailable() const { return adRewardAvailable_; }

 private:
  Routine SetUp();
  Routine RefreshLoop();
  bool HasCycle();
  void EndAdOffer();

  bool cycleMissingLogged_ = false;
  bool adRewardAvailable_ = false;
};

}  // namespace cc
