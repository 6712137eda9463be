// The police light bar's patterns and modes, the siren button, and the siren sounds.
#include <gtest/gtest.h>

#include <memory>

#include "multiplayer/customizable_police_siren.h"
#include "multiplayer/migaem.h"
#include "multiplayer/migimigi.h"
#include "multiplayer/siren_button.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {
namespace {

// Steps the light bar by chosen amounts of time and reads the glow back from each lamp's property
// block, where the siren writes it. Mode 0 is off and mode n plays customModes[n - 1]; ChangeMode
// advances by one, and the tests step the engine before reading the lamps. The button test checks
// that a press reaches only the active vehicle's siren. The sound test counts plays on sources
// shared by the local and the networked siren script.
const Color kRed{1, 0, 0, 1};

// The harness is the first member because members are built in order: the engine has to exist
// before the car is created, and it is destroyed after the other members.
struct LightBar {
  EngineHarness h;
  GameObject* car = GameObject::Create("PoliceCar");
  CustomizablePoliceSiren* siren = car->AddComponent<CustomizablePoliceSiren>();

  // Lamp i lands at index i of sirenParts, the same index a step's list of lights uses. Without a
  // glow colour the material never gets an _EmissionColor, which brings out the white fallback.
  explicit LightBar(int parts, bool withGlowColour = true) {
    for (int i = 0; i < parts; ++i) {
      GameObject* part = GameObject::Create("Lamp" + std::to_string(i));
      part->transform().SetParent(&car->transform(), false);
      auto* renderer = part->AddComponent<MeshRenderer>();
      MaterialPtr material = Material::Create("Lamp");
      if (withGlowColour) material->SetColor("_EmissionColor", kRed);
      renderer->setSharedMaterial(material);
      siren->sirenParts.emplace_back(renderer);
    }
  }
  Color Glow(int part) const {
    MaterialPropertyBlock block;
    siren->sirenParts[static_cast<std::size_t>(part)]->GetPropertyBlock(block, 0);
    return block.GetColor("_EmissionColor");
  }
  // Looking at red alone is enough, since both the red and the white glow used here have it at 1
  // or more when lit.
  bool Lit(int part) const { return Glow(part).r > 0.5f; }
};

// Two steps of half a second each: part 0 alone, then part 1 alone.
SirenModeData Alternating() {
  return {"wig-wag", {SirenStep{0.5f, {true, false}}, SirenStep{0.5f, {false, true}}}};
}

TEST(PoliceSiren, APatternAlternatesItsPartsAndDropsTimePastAStep) {
  LightBar bar(2);
  bar.siren->customModes = {Alternating()};
  bar.siren->emissionMultiplier = 2;
  bar.h.Step(0.1);
  EXPECT_TRUE(bar.siren->sirenParts[0]->materials()[0]->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(bar.Glow(0), (Color{0, 0, 0, 1})) << "the bar starts off";

  bar.siren->ChangeMode();
  bar.h.Step(0.1);
  EXPECT_TRUE(bar.Lit(0));
  EXPECT_FALSE(bar.Lit(1));
  EXPECT_EQ(bar.Glow(0), (Color{2, 0, 0, 2})) << "lit: the part's own glow times the multiplier, alpha included";
  bar.h.Step(0.3);  // 0.4 s
  EXPECT_TRUE(bar.Lit(0));
  bar.h.Step(0.3);  // 0.7 s: the first step ends at once, the second starts from 0
  EXPECT_FALSE(bar.Lit(0));
  EXPECT_TRUE(bar.Lit(1));
  // The step from 0.4 to 0.7 seconds passes the 0.5 limit by 0.2, and the timer reads 0 and not
  // 0.2.
  EXPECT_FLOAT_EQ(bar.siren->stepTimer, 0);
  // Counted from 0, this makes 0.3 and the second step goes on. With the 0.2 carried over it would
  // reach 0.5 and the step would be due to end.
  bar.h.Step(0.3);
  EXPECT_TRUE(bar.Lit(1)) << "the time left over was dropped";
}

TEST(PoliceSiren, ModesCycleThroughOffAndShortStepsLeavePartsDark) {
  LightBar bar(3, false);
  // Three modes and off make a cycle of four: 0, 1, 2, 3 and back to 0. The second mode lists one
  // light for three lamps, and the third has no steps at all.
  bar.siren->customModes = {Alternating(), {"all", {SirenStep{1, {true}}}}, {"empty", {}}};
  bar.h.Step(0.1);
  bar.siren->ChangeMode();
  bar.siren->ChangeMode();  // mode 2: only part 0 listed
  bar.h.Step(0.1);
  EXPECT_EQ(bar.Glow(0), Color::White()) << "a part without its own glow colour glows white";
  EXPECT_FALSE(bar.Lit(1));
  EXPECT_FALSE(bar.Lit(2));

  bar.siren->ChangeMode();  // mode 3 has no steps: parts stay as they were
  bar.h.Step(0.1);
  EXPECT_EQ(bar.Glow(0), Color::White());
  bar.siren->ChangeMode();  // the fourth press: off again
  EXPECT_EQ(bar.siren->currentMode, 0);
  bar.h.Step(0.1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bar.Glow(i), (Color{0, 0, 0, 1}));

  // With three custom modes the valid numbers are 0 to 3; the next step must bring 9 back to 0
  // without reading past the list.
  bar.siren->currentMode = 9;  // beyond the modes
  bar.h.Step(0.1);
  EXPECT_EQ(bar.siren->currentMode, 0);
}

TEST(PoliceSiren, TheButtonSwitchesThePlayersOwnCarAndSaysWhatIsMissing) {
  EngineHarness h;
  SirenButton* button = GameObject::Create("SirenButton")->AddComponent<SirenButton>();
  button->ClickSirenButton();
  EXPECT_TRUE(h.HasLog(LogLevel::Warning, "Sahnada 'Player' tegiga ega mashina topilmadi! Mashinaga Player tegini bering."));

  GameObject* other = GameObject::Create("OtherPlayersCar");  // found first, but not ours
  other->AddComponent<CarController>();
  auto* otherSiren = other->AddComponent<CustomizablePoliceSiren>();
  otherSiren->customModes = {Alternating()};
  GameObject* mine = GameObject::Create("MyCar");
  auto* myCar = mine->AddComponent<CarController>();
  VehicleRegistry* registry = &VehicleRegistry::GetOrCreate();
  // The registry alone decides whose car the button acts on; both cars have a controller.
  registry->activePlayerVehicle = myCar;
  h.Step();
  button->ClickSirenButton();
  EXPECT_TRUE(h.HasLog(LogLevel::Warning, "Mashinada CustomizablePoliceSiren skripti topilmadi!"));
  // The siren is added after a press that failed, so the button has to look for it again on the
  // next press.
  auto* mySiren = mine->AddComponent<CustomizablePoliceSiren>();
  mySiren->customModes = {Alternating()};
  button->ClickSirenButton();
  EXPECT_EQ(mySiren->currentMode, 1);
  EXPECT_EQ(otherSiren->currentMode, 0) << "another car's light bar is left alone";
}

TEST(PoliceSiren, SoundsOneToFourPlayAndOtherNumbersDoNot) {
  EngineHarness h;
  GameObject* car = GameObject::Create("PoliceCar");
  auto* local = car->AddComponent<Migimigi>();
  auto* networked = car->AddComponent<Migaem>();
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 4; ++i) {
    auto* source = car->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>("siren" + std::to_string(i), 1.0f);
    sources.push_back(source);
  }
  // Both scripts share the same sources, so their plays add up in one count. The fourth source is
  // assigned to neither script.
  local->mig1 = networked->mig1 = sources[0];
  local->mig2 = networked->mig2 = sources[1];
  local->mig3 = networked->mig3 = sources[2];
  // mig4 left empty
  for (int number : {0, 1, 3, 4, 5, -1}) local->PlaySiren(number);
  // Of the six numbers only 1 and 3 may sound: 0, 5 and -1 name no siren, and 4 has no source
  // behind it.
  EXPECT_EQ(sources[0]->playCount(), 1);
  EXPECT_EQ(sources[1]->playCount(), 0);
  EXPECT_EQ(sources[2]->playCount(), 1);
  EXPECT_EQ(sources[3]->playCount(), 0);

  // Calls the handler directly, as an arriving message would, so no connection is needed; number 2
  // must play sources[1].
  networked->OnNetworkRpc("RPC_PlaySiren", {std::int32_t{2}}, 1);
  networked->OnNetworkRpc("RPC_PlaySiren", {std::string("2")}, 1);  // not a number: nothing
  networked->OnNetworkRpc("RPC_Other", {std::int32_t{1}}, 1);
  EXPECT_EQ(sources[1]->playCount(), 1);
  EXPECT_EQ(sources[0]->playCount(), 1);
  networked->PlaySiren(1);  // not a networked car of ours: nothing is sent or played
  EXPECT_EQ(sources[0]->playCount(), 1);
}

}  // namespace
}  // namespace cc
