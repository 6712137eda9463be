// The scripted session, in the order a player would play it: each step builds on what the
// ones before it did (cars bought, money earned, the tuned car driven).
#include "session_steps.h"

namespace cc {

const std::vector<const AutoplayStep*>& AutoplaySession() {
  static const std::vector<const AutoplayStep*> session = {
      &kBootReachesMainMenu,
      &kPageThroughTutorial,
      &kAnswerConsent,
      &kWatchRewardedAd,
      &kRedeemPromoCode,
      &kOverlaysOnTheMenu,
      &kShowroomToMap,
      &kInterstitialBeforeTheMap,
      &kDriveInTheMap,
      &kRunOutOfFuelAndRefill,
      &kDeliverAnOrder,
      &kDoubleThePayWithAnAd,
      &kTrafficScoreAndHazards,
      &kMapPresentation,
      &kGarageTuning,
      &kGarageCategories,
      &kGaragePaintAndWheels,
      &kEditAndBuyThePlate,
      &kPlateWithoutMoneyComesBack,
      &kBodyKitBoughtLightsCancelled,
      &kDriveTheTunedCar,
      &kNicknameIsKept,
      &kClaimDailyRewards,
      &kChangeEverySetting,
      &kPlayTimeReminder,
      &kMenuAndMapInUzbek,
      &kDriveThePoliceCar,
      &kPlayInAnOnlineRoom,
      &kDriveToTheEdgeAndBack,
      &kGarageOnTheDesktop,
      &kSavesReachedTheDisk,
  };
  return session;
}

}  // namespace cc
