#pragma once
// Where the controls of the menu's settings and daily rewards screens sit: pinned to the
// screen's centre and edges in pixels of the 1280 x 720 layout, which the screens' canvases
// scale to the window, so each screen keeps its shape at every window size.

#include "platform/core/game_object.h"

namespace cc {

// A control under its label.
struct LabelledControl {
  Ref<GameObject> label;
  Ref<GameObject> control;
};

// What the settings screen's builder made and hands to the layout.
struct SettingsScreenPieces {
  Ref<GameObject> title;
  Ref<GameObject> back;
  Ref<GameObject> fps;
  // The left column, top to bottom.
  LabelledControl antiAliasing;
  LabelledControl frameRate;
  LabelledControl renderScale;
  LabelledControl sound;
  LabelledControl quality;
  Ref<GameObject> shadows;
  Ref<GameObject> ambientOcclusion;
  // The right column, top to bottom.
  LabelledControl traffic;
  Ref<GameObject> trafficText;  // beside trafficSave
  Ref<GameObject> trafficSave;
  LabelledControl language;
  Ref<GameObject> adsPrivacy;
  Ref<GameObject> adDiagnostics;
  Ref<GameObject> website;
  Ref<GameObject> audioDeviceNotice;
};

// What the daily rewards screen's builder made and hands to the layout.
struct DailyRewardsScreenPieces {
  Ref<GameObject> title;
  Ref<GameObject> back;
  Ref<GameObject> money;
  Ref<GameObject> status;
  Ref<GameObject> grid;
  Ref<GameObject> claim;
};

void LayOutSettingsScreen(const SettingsScreenPieces& pieces);
void LayOutDailyRewardsScreen(const DailyRewardsScreenPieces& pieces);

}  // namespace cc
