// The scene loader: at once or behind its loading screen, the 3 s wait on game time, the
// progress shown while loading in the background, the held-back switch and map entry reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "shell/loading_scenes.h"

namespace cc {
namespace {

// Notes the frame the scene's objects start in.
class StartMarker : public Component {
 public:
  // Static because the marker is made inside the map scene, where the tests hold no pointer to it.
  // The count outlives a test, so the fixture's constructor sets it back to 0.
  static inline int starts = 0;
  void Start() override { ++starts; }
};

// Plain pointers to objects of the menu scene. The tests read them only before the map becomes
// active.
struct LoaderScene {
  LoadingScenes* loader = nullptr;
  GameObject* screen = nullptr;
  Slider* bar = nullptr;
  Text* text = nullptr;
};

class LoadingScenesTest : public ::testing::Test {
 protected:
  LoadingScenesTest() {
    StartMarker::starts = 0;
    // The builder runs when the menu is loaded and fills built, so both scenes are registered
    // before LoadScene. The step then gives the menu its first frame.
    h.RegisterScene("Menu", [this] { built = Build(); });
    h.RegisterScene("Map", [] { GameObject::Create("MapThing")->AddComponent<StartMarker>(); });
    h.LoadScene("Menu");
    h.Step();
  }

  static LoaderScene Build() {
    LoaderScene scene;
    GameObject* holder = GameObject::Create("Loader");
    scene.loader = holder->AddComponent<LoadingScenes>();
    scene.screen = GameObject::Create("LoadingScreen");
    scene.bar = GameObject::Create("Bar")->AddComponent<Slider>();
    scene.text = GameObject::Create("Percent")->AddComponent<Text>();
    // Hidden at first, so a visible screen later on is the loader's doing.
    scene.screen->SetActive(false);
    scene.loader->loadingScreen = scene.screen;
    scene.loader->progressBar = scene.bar;
    scene.loader->progressText = scene.text;
    return scene;
  }

  // Compares only the start of a line, since such lines end in a time. With position 0, rfind
  // matches at the front or not at all.
  bool LogStartsWith(const std::string& prefix) const {
    for (const std::string& line : h.LogTexts())
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }

  EngineHarness h;
  LoaderScene built;
};

TEST_F(LoadingScenesTest, AsyncLoadShowsTheScreenWaitsThreeSecondsOfGameTimeThenLoads) {
  // Real time is set apart from game time, and the "at 10" in both log lines shows that they print
  // real time.
  h.SetRealTime(10);
  built.loader->LoadSceneAsync("Map");
  EXPECT_TRUE(h.HasLog("[LOADSCENE] Button pressed, starting load of Map at 10"));
  EXPECT_TRUE(h.HasLog("[LOADSCENE] Coroutine started at 10"));
  EXPECT_TRUE(built.screen->activeSelf());
  EXPECT_EQ(built.loader->mapNazv, "Map");

  // With the time scale at 0, 20 s of frames add nothing to the 3 s wait. After that 2.9 s are
  // still too few, and 0.2 s more make 3.1 s.
  h.SetTimeScale(0);
  h.StepSeconds(20);
  EXPECT_FALSE(LogStartsWith("[LOADSCENE] LoadSceneAsync called at")) << "game time stands still";
  h.SetTimeScale(1);
  h.StepSeconds(2.9);
  EXPECT_FALSE(LogStartsWith("[LOADSCENE] LoadSceneAsync called at"));
  h.StepSeconds(0.2);
  EXPECT_TRUE(LogStartsWith("[LOADSCENE] LoadSceneAsync called at 3"));
  EXPECT_EQ(h.engine().activeSceneName(), "Menu");
  // Leaves time for the background load and the half-second hold. The map's objects start in the
  // frame after the switch, hence the extra step before the count.
  h.StepSeconds(1.5);
  EXPECT_EQ(h.engine().activeSceneName(), "Map");
  h.Step();
  EXPECT_EQ(StartMarker::starts, 1);
}

TEST_F(LoadingScenesTest, ProgressReadsZeroPointNineAsFullAndHoldsHalfASecondBeforeOneFrameSwitch) {
  // The engine's progress goes 0.3, 0.6, 0.9 and is held there until the switch is allowed.
  // Divided by 0.9 this shows as 33%, 67% and 100%.
  h.engine().setBackgroundLoadStep(0.3f);
  built.loader->LoadSceneAsync("Map");
  // Summed frame times may fall just short of 3 s, so the loop after this steps on until the load
  // has really begun.
  h.StepSeconds(3);
  while (!LogStartsWith("[LOADSCENE] LoadSceneAsync called")) h.Step();
  std::vector<std::string> shown;
  std::vector<float> bars;
  double heldSince = -1;
  while (h.engine().activeSceneName() == "Menu") {
    // Notes a text only when it changes, and before stepping, so the list begins with the 0% shown
    // before any progress is reported.
    if (shown.empty() || shown.back() != built.text->text) {
      shown.push_back(built.text->text);
      bars.push_back(built.bar->value());
      if (built.text->text == "100%") heldSince = h.engine().gameTime();
    }
    h.Step();
    // Ends the loop if the switch never comes.
    ASSERT_LT(h.engine().gameTime(), 30) << "the load never finished";
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"0%", "33%", "67%", "100%"}));
  EXPECT_FLOAT_EQ(bars.back(), 1.0f);
  // The small tolerance absorbs rounding in the summed frame times.
  EXPECT_GE(h.engine().gameTime() - heldSince, 0.5 - 1e-6) << "the menu stays until the hold is over";
  EXPECT_EQ(StartMarker::starts, 0);
}

TEST_F(LoadingScenesTest, HalfOfTheHeldBackProgressShowsAsFiftyPercent) {
  // 0.45 after one frame is half of the 0.9 at which loading is held back.
  h.engine().setBackgroundLoadStep(0.45f);
  built.loader->LoadSceneAsync("Map");
  while (!LogStartsWith("[LOADSCENE] LoadSceneAsync called")) h.Step();
  EXPECT_EQ(built.text->text, "0%");
  h.Step();  // the engine has reported 0.45
  EXPECT_FLOAT_EQ(built.bar->value(), 0.5f);
  EXPECT_EQ(built.text->text, "50%");
}

TEST_F(LoadingScenesTest, ASecondRequestRunsItsOwnSequenceAndIsTheOneRemembered) {
  h.RegisterScene("Garage", [] {});
  built.loader->LoadSceneAsync("Map");
  h.StepSeconds(1);
  built.loader->LoadSceneAsync("Garage");
  EXPECT_EQ(built.loader->mapNazv, "Garage");
  int sequences = 0;
  for (const std::string& line : h.LogTexts()) sequences += line.rfind("[LOADSCENE] Coroutine started at", 0) == 0;
  EXPECT_EQ(sequences, 2);
  // At 7 s both waits are over, one having ended at about 3 s and the other at about 4 s. The
  // second request changes the remembered name but not which load wins.
  h.StepSeconds(6);
  EXPECT_EQ(h.engine().activeSceneName(), "Map") << "the first request's load came first";
}

TEST_F(LoadingScenesTest, LoadSceneSwitchesAtOnceAndFreeModeEnterReportsTheLastRequest) {
  // With no request made yet there is no name to report, so the call only warns.
  built.loader->FreeModeEnter();
  EXPECT_TRUE(h.HasLog(LogLevel::Warning,
                       "FreeModeEnter: no scene has been requested through this loader yet; map entry is not reported"));
  built.loader->LoadScene("Map");
  EXPECT_EQ(built.loader->mapNazv, "Map");
  EXPECT_FALSE(built.screen->activeSelf()) << "no loading screen";
  // The reported mode is the remembered scene name. The report works before the switch, which is
  // complete after the next step.
  built.loader->FreeModeEnter();
  EXPECT_TRUE(h.HasLog(R"(<color=blue>[Analytics]</color> map_enter - {"mode":"Map"})"));
  h.Step();
  EXPECT_EQ(h.engine().activeSceneName(), "Map");
}

TEST_F(LoadingScenesTest, ALoaderWithoutScreenBarOrTextStillLoadsAndAnUnknownSceneGivesTheScreenBack) {
  // Screen, bar and text stay null here, and the loader has to run the whole sequence without
  // them.
  auto* bare = GameObject::Create("BareLoader")->AddComponent<LoadingScenes>();
  h.Step();
  bare->LoadSceneAsync("Nowhere");
  built.loader->LoadSceneAsync("Nowhere");
  h.StepSeconds(3.5);
  EXPECT_FALSE(built.screen->activeSelf());
  EXPECT_TRUE(h.HasLog(LogLevel::Error, "Scene 'Nowhere' couldn't be loaded because it has not been added to the game"));
  // The same loader is used again, so a failed load must not block later requests.
  bare->LoadSceneAsync("Map");
  h.StepSeconds(5);
  EXPECT_EQ(h.engine().activeSceneName(), "Map");
}

}  // namespace
}  // namespace cc
