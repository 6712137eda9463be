#pragma once
// The steps of the scripted session, each defined in the file of its subsystem; session.cpp
// puts them in the order they run.

#include "autoplay.h"

namespace cc {

// autoplay_boot.cpp
extern const AutoplayStep kBootReachesMainMenu;
// autoplay_cars.cpp
extern const AutoplayStep kShowroomToMap;
extern const AutoplayStep kDriveTheTunedCar;
// autoplay_courier.cpp
extern const AutoplayStep kDeliverAnOrder;
extern const AutoplayStep kDoubleThePayWithAnAd;
extern const AutoplayStep kTrafficScoreAndHazards;
// autoplay_desktop.cpp
extern const AutoplayStep kDriveToTheEdgeAndBack;
extern const AutoplayStep kGarageOnTheDesktop;
// autoplay_garage.cpp
extern const AutoplayStep kGarageTuning;
extern const AutoplayStep kGarageCategories;
// autoplay_language.cpp
extern const AutoplayStep kMenuAndMapInUzbek;
// autoplay_map.cpp
extern const AutoplayStep kDriveInTheMap;
extern const AutoplayStep kRunOutOfFuelAndRefill;
// autoplay_online.cpp
extern const AutoplayStep kPlayInAnOnlineRoom;
// autoplay_overlays.cpp
extern const AutoplayStep kOverlaysOnTheMenu;
// autoplay_paint.cpp
extern const AutoplayStep kGaragePaintAndWheels;
// autoplay_plates.cpp
extern const AutoplayStep kEditAndBuyThePlate;
extern const AutoplayStep kPlateWithoutMoneyComesBack;
extern const AutoplayStep kBodyKitBoughtLightsCancelled;
// autoplay_police.cpp
extern const AutoplayStep kDriveThePoliceCar;
// autoplay_presentation.cpp
extern const AutoplayStep kMapPresentation;
// autoplay_progress.cpp
extern const AutoplayStep kRedeemPromoCode;
// autoplay_rewards.cpp
extern const AutoplayStep kPageThroughTutorial;
extern const AutoplayStep kNicknameIsKept;
extern const AutoplayStep kClaimDailyRewards;
extern const AutoplayStep kChangeEverySetting;
extern const AutoplayStep kPlayTimeReminder;
// autoplay_saves.cpp
extern const AutoplayStep kSavesReachedTheDisk;
// autoplay_shell.cpp
extern const AutoplayStep kAnswerConsent;
extern const AutoplayStep kWatchRewardedAd;
extern const AutoplayStep kInterstitialBeforeTheMap;

}  // namespace cc
