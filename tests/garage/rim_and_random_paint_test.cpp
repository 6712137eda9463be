// Rim colours (applied and stored at once, free) and the random body colour of car models.
#include <gtest/gtest.h>

#include "garage/body_material_selector.h"
#include "garage/paint_wheel_manager.h"
#include "garage/wheel_rim_paint.h"
#include "paint_fixture.h"

namespace cc::test {
namespace {

// A colour unlike the black of the quick button, so shown and stored rims can be told apart.
constexpr Color kGold{0.9f, 0.7f, 0.1f, 1};

// Adds a second colour picker and the rim station to the paint scene, so that rim colours do not
// pass through the body paint picker.
class RimPaintTest : public PaintFixture {
 protected:
  // The order matters: the manager brings the record that receives the money, and MakeStation
  // creates the customisation manager the rim station refers to. The final step starts the rim
  // station, which by then must have its picker, or it would log an error as the lone station
  // below does.
  void SetUp() override {
    MakeManager();
    Record().moneyFinance = 1'000;
    car = MakeKitCar();
    MakeStation(car);
    rimPicker = GameObject::Create("RimPicker")->AddComponent<ColorPicker>();
    wheels = GameObject::Create("Wheels")->AddComponent<PaintWheelManager>();
    wheels->picker = rimPicker;
    wheels->customizationManager = customization;
    harness.Step();
  }
  // Searches inactive children too and reads the colour from the first material of each rim, one
  // entry per wheel.
  std::vector<Color> RimColors() const {
    std::vector<Color> colors;
    for (WheelRimPaint* rim : car->GetComponentsInChildren<WheelRimPaint>(true))
      colors.push_back(rim->meshRenderer->materials()[0]->GetColor("_BaseColor"));
    return colors;
  }
  GameObject* car = nullptr;
  ColorPicker* rimPicker = nullptr;
  PaintWheelManager* wheels = nullptr;
};

TEST_F(RimPaintTest, APickedRimColourGoesOnEveryWheelAndIsStoredWithoutCharge) {
  // Setting the picker's colour is the only action: its change notice must lead the station to
  // paint the rims and store the loadout, with no buy step in between.
  rimPicker->setColor(kGold);
  EXPECT_EQ(RimColors(), std::vector<Color>(4, kGold));
  EXPECT_EQ(StoredLoadout().wheelPaint, kGold);
  EXPECT_TRUE(harness.HasLog("Применён цвет: RGBA(0.900, 0.700, 0.100, 1.000)"));
  // Unlike body paint, which goes through the shop, rims leave no basket line, and the 1,000 stays
  // whole.
  EXPECT_TRUE(session->BasketEntries().empty());
  EXPECT_EQ(Record().moneyFinance, 1'000);

  // The tyres keep their rubber: only the rims take the colour.
  for (WheelRimPaint* rim : car->GetComponentsInChildren<WheelRimPaint>(true)) {
    auto* tyre = rim->gameObject().transform().Find("Tyre")->gameObject().GetComponent<MeshRenderer>();
    EXPECT_NE(tyre->materials()[0]->color(), kGold);
  }

  // Black rims from the quick button are shown, not stored.
  wheels->onChangeColor();
  EXPECT_EQ(RimColors(), std::vector<Color>(4, Color::Black()));
  // At this point the car shows black while the loadout still holds gold.
  EXPECT_EQ(StoredLoadout().wheelPaint, kGold);
}

TEST_F(RimPaintTest, AStationWithoutPickerLogsAndARimWithoutMaterialRemembersTheColour) {
  // No picker is assigned, so starting the station has to report the problem and not fail on the
  // missing reference.
  auto* lone = GameObject::Create("LoneWheels")->AddComponent<PaintWheelManager>();
  harness.Step();
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "ColorPicker не назначен!"));
  (void)lone;

  WheelRimPaint* rim = car->GetComponentInChildren<WheelRimPaint>(true);
  const Color before = rim->meshRenderer->materials()[0]->GetColor("_BaseColor");
  // With -1 there is no material slot to paint. The colour is still remembered on the rim, while
  // the material keeps what it had.
  rim->materialIndex = -1;
  rim->Paint(kGold);
  EXPECT_EQ(rim->paintColor, kGold);
  EXPECT_EQ(rim->meshRenderer->materials()[0]->GetColor("_BaseColor"), before);

  // An object without a mesh renderer: painting logs an error that names the object and goes no
  // further.
  auto* bare = GameObject::Create("BareWheel")->AddComponent<WheelRimPaint>();
  bare->materialIndex = 0;
  bare->Paint(kGold);
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "Mesh renderer couldn't found this wheel named BareWheel!"));
}

// ---- random body colours ----

class BodyMaterialSelectorTest : public ::testing::Test {
 protected:
  EngineHarness harness;
  // Each slot gets its own grey material named after the renderer and the slot number, such as
  // "Body1", so a test can tell which slots were replaced. Zero slots gives a renderer without
  // materials.
  static MeshRenderer* AddRenderer(GameObject& parent, const std::string& name, int slots) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetParent(&parent.transform(), false);
    auto* renderer = object->AddComponent<MeshRenderer>();
    std::vector<MaterialPtr> materials;
    for (int i = 0; i < slots; ++i) {
      MaterialPtr material = Material::Create(name + std::to_string(i));
      material->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
      materials.push_back(material);
    }
    renderer->setSharedMaterials(materials);
    return renderer;
  }
};

TEST_F(BodyMaterialSelectorTest, PaintsTheListedSlotsInOneOfTheColoursOrWhite) {
  GameObject* car = GameObject::Create("Traffic");
  MeshRenderer* body = AddRenderer(*car, "Body", 2);
  auto* selector = car->AddComponent<BodyMaterialSelector>();
  selector->objectsToColor = {{body, 7}, {Ref<Renderer>(), 0}};  // slot clamped to the last; no renderer skipped
  // Kept from before the step, because painting puts another material in the slot and the
  // untouched one could not be reached through the renderer any more.
  const MaterialPtr original = body->sharedMaterials()[1];
  harness.Step();
  EXPECT_EQ(body->sharedMaterials()[1]->color(), Color::White()) << "no colours given: white";
  EXPECT_NE(body->sharedMaterials()[1], original) << "a copy, so other cars keep theirs";
  EXPECT_EQ(original->color(), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(harness.HasLog("[BodyMaterialSelector] Окрасил Body в слот 1"));

  const std::vector<Color> palette{{1, 0, 0, 1}, {0, 0, 1, 1}};
  // The choice is random, so a run can only be checked for membership of the palette. Several runs
  // also show that a slot already painted can be painted again.
  for (int run = 0; run < 6; ++run) {
    selector->bodyColors = palette;
    selector->ApplyMaterials();
    const Color now = body->sharedMaterials()[1]->color();
    EXPECT_TRUE(now == palette[0] || now == palette[1]);
  }
}

TEST_F(BodyMaterialSelectorTest, WithoutUsableEntriesSlotZeroOfEveryRendererBelowIsPainted) {
  GameObject* car = GameObject::Create("Parked");
  MeshRenderer* body = AddRenderer(*car, "Body", 1);
  MeshRenderer* hidden = AddRenderer(*car, "Roof", 2);
  // The search for renderers must include inactive objects, so this roof is painted although it is
  // hidden.
  hidden->gameObject().SetActive(false);
  AddRenderer(*car, "Empty", 0);
  auto* selector = car->AddComponent<BodyMaterialSelector>();
  selector->bodyColors = {{0, 1, 0, 1}};
  MaterialPtr chrome = Material::Create("Chrome");
  chrome->SetColor("_BaseColor", {1, 1, 1, 1});
  // The slot first takes a material from this list and is then coloured. This one has "_BaseColor"
  // and not "_Color", so the colour has to go to the property the material really has.
  selector->bodyMaterials = {chrome};
  // The list is not empty, but its one entry has no renderer. That counts as nothing usable and
  // starts the fallback.
  selector->objectsToColor = {{Ref<Renderer>(), 0}};
  harness.Step();
  EXPECT_EQ(body->sharedMaterials()[0]->name, "Chrome");
  EXPECT_EQ(body->sharedMaterials()[0]->GetColor("_BaseColor"), Color(0, 1, 0, 1));
  EXPECT_EQ(hidden->sharedMaterials()[0]->GetColor("_BaseColor"), Color(0, 1, 0, 1));
  EXPECT_EQ(hidden->sharedMaterials()[1]->name, "Roof1") << "only slot 0";
  EXPECT_TRUE(harness.HasLog("[BodyMaterialSelector] Fallback окрасил Body слот 0"));
  EXPECT_TRUE(harness.HasLog("[BodyMaterialSelector] Fallback окрасил Roof слот 0"));
  // A renderer without slots has no slot 0, so it must be passed over without a log line.
  EXPECT_FALSE(harness.HasLog("[BodyMaterialSelector] Fallback окрасил Empty слот 0"));

  Material plain("Plain");
  // With neither colour property present, the call warns and must not add one to the material.
  BodyMaterialSelector::SetColor(plain, {1, 0, 0, 1});
  EXPECT_FALSE(plain.HasProperty("_Color"));
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "[BodyMaterialSelector] Материал Plain не содержит _Color/_BaseColor"));
}

}  // namespace
}  // namespace cc::test
