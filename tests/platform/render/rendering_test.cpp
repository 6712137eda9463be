/*
 * Checks the rendering layer through its public calls: materials and the instances renderers make
 * of them, property blocks, line points, the main camera, and quality and pipeline settings. Tests
 * that build scene objects or change global settings create an EngineHarness first, which supplies
 * the running engine and keeps the log that the error checks search. Tests of plain values do
 * without one. Bad input is expected to be logged, ignored or clamped, so the tests also pass an
 * out-of-range slot, point, level or scale and then check that the earlier state still holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/application.h"
#include "platform/testing/engine_harness.h"
#include "platform/render/rendering.h"

namespace cc {
namespace {

// Sets one property of each kind (colour, float, keyword, texture), so a copy that misses a kind
// is noticed. Each call makes a new material, and the tests rely on its base colour being red.
MaterialPtr PaintedBody() {
  MaterialPtr body = Material::Create("CarBody", "Lit");
  body->SetColor("_BaseColor", Color::Red());
  body->SetFloat("_Smoothness", 0.5f);
  body->EnableKeyword("_NORMALMAP");
  body->setMainTexture("body_albedo");
  return body;
}

TEST(Material, CopyTakesEveryProperty) {
  MaterialPtr body = PaintedBody();
  // Copies the material itself. Copying the MaterialPtr would only give a second handle to the
  // same object, and the edits below would then reach body too.
  Material copy(*body);
  EXPECT_EQ(copy.name, "CarBody");
  EXPECT_EQ(copy.shader, "Lit");
  EXPECT_EQ(copy.color(), Color::Red());
  EXPECT_EQ(copy.GetFloat("_Smoothness"), 0.5f);
  EXPECT_TRUE(copy.IsKeywordEnabled("_NORMALMAP"));
  EXPECT_EQ(copy.mainTexture(), "body_albedo");
  // Changes to the copy must stay in the copy, which holds only if the copy has its own property
  // and keyword storage.
  copy.SetColor("_BaseColor", Color::Blue());
  copy.DisableKeyword("_NORMALMAP");
  EXPECT_EQ(body->color(), Color::Red());
  EXPECT_TRUE(body->IsKeywordEnabled("_NORMALMAP"));
  // An unset colour reads as clear, so HasProperty is what tells a missing property from one that
  // was set to clear.
  EXPECT_FALSE(body->HasProperty("_EmissionColor"));
  EXPECT_EQ(body->GetColor("_EmissionColor"), Color::Clear());
}

TEST(MeshRenderer, OwnMaterialsAreInstancesThatLeaveSharedOnesAlone) {
  EngineHarness h;
  MaterialPtr body = PaintedBody();
  MaterialPtr glass = Material::Create("Glass");
  MeshRenderer* first = GameObject::Create("CarA")->AddComponent<MeshRenderer>();
  MeshRenderer* second = GameObject::Create("CarB")->AddComponent<MeshRenderer>();
  first->setSharedMaterials({body, glass});
  second->setSharedMaterials({body, glass});

  // The first access clones the shared material and puts the clone into this renderer's slot. The
  // second car keeps the original, which is why recolouring the clone cannot show on it.
  MaterialPtr own = first->material();  // slot 0 only
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, body);
  EXPECT_EQ(own->name, "CarBody (Instance)");
  EXPECT_EQ(first->sharedMaterials()[1], glass);
  EXPECT_EQ(first->material(), own) << "the second access gives the same instance";
  own->setColor(Color::Green());
  EXPECT_EQ(body->color(), Color::Red());
  EXPECT_EQ(second->sharedMaterial(), body);

  // Slot 0 already holds its own instance and is kept, while slot 1 is cloned now. The shared list
  // then reports the same two instances, because both calls read the same slots.
  const auto& all = first->materials();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], own);
  EXPECT_EQ(all[1]->name, "Glass (Instance)");
  EXPECT_EQ(first->sharedMaterials(), all);

  // A copied car draws with the same materials and makes its own instances when asked.
  GameObject* copy = Instantiate(first->gameObject());
  MeshRenderer* copied = copy->GetComponent<MeshRenderer>();
  EXPECT_EQ(copied->sharedMaterial(), own);
  // The copied renderer took over the material but not the claim to own it, so this access clones
  // once more. The name gets a second suffix, and the green comes along because the clone starts
  // from the first car's instance, not from body.
  MaterialPtr copiedOwn = copied->material();
  EXPECT_NE(copiedOwn, own);
  EXPECT_EQ(copiedOwn->name, "CarBody (Instance) (Instance)");
  EXPECT_EQ(copiedOwn->color(), Color::Green());

  // With two materials the valid slots are 0 and 1. Slot 5 is reported in the log and the list is
  // not extended to reach it.
  first->SetMaterial(5, glass);
  EXPECT_TRUE(h.HasLog(LogLevel::Error, "Renderer of 'CarA' has no material slot 5"));
  // A renderer without materials has nothing to clone, so the accessors give null and an empty
  // list instead of making a default material.
  MeshRenderer* bare = GameObject::Create("Empty")->AddComponent<MeshRenderer>();
  EXPECT_EQ(bare->material(), nullptr);
  EXPECT_TRUE(bare->materials().empty());
}

TEST(MeshRenderer, PropertyBlocksOverrideOneSlotWithoutTouchingMaterials) {
  EngineHarness h;
  MaterialPtr lamp = Material::Create("SirenLamp");
  lamp->SetColor("_EmissionColor", Color::Blue());
  MeshRenderer* bar = GameObject::Create("LightBar")->AddComponent<MeshRenderer>();
  // Only slot 1 has an emission colour of its own. Slot 0 lacks the property, so whatever it
  // reports later comes from a block or is the clear fallback.
  bar->setSharedMaterials({Material::Create("Frame"), lamp});

  MaterialPropertyBlock block;
  bar->GetPropertyBlock(block, 1);
  EXPECT_TRUE(block.isEmpty());
  // The block is edited as a local value and takes effect on the renderer with SetPropertyBlock.
  // The components of 4 lie above 1 and must come back unclamped.
  block.SetColor("_EmissionColor", Color{0, 0, 4, 4});
  bar->SetPropertyBlock(block, 1);

  EXPECT_EQ(bar->EffectiveColor(1, "_EmissionColor"), (Color{0, 0, 4, 4}));
  EXPECT_EQ(bar->EffectiveColor(0, "_EmissionColor"), Color::Clear());
  EXPECT_EQ(lamp->GetColor("_EmissionColor"), Color::Blue());
  EXPECT_EQ(bar->sharedMaterials()[1], lamp);

  MaterialPropertyBlock readBack;
  bar->GetPropertyBlock(readBack, 1);
  EXPECT_EQ(readBack.GetColor("_EmissionColor"), (Color{0, 0, 4, 4}));
  // readBack still holds the colour of slot 1 here. Reading a slot that has no block must empty
  // it, not merge into what is there.
  bar->GetPropertyBlock(readBack, 0);
  EXPECT_TRUE(readBack.isEmpty());

  MaterialPropertyBlock whole;  // a renderer-wide block counts below a slot's own block
  whole.SetColor("_EmissionColor", Color::White());
  // The lookup goes from the slot's block to the renderer-wide block and then to the material.
  // Slot 0 therefore turns white while slot 1 keeps its own value.
  bar->SetPropertyBlock(whole);
  EXPECT_EQ(bar->EffectiveColor(0, "_EmissionColor"), Color::White());
  EXPECT_EQ(bar->EffectiveColor(1, "_EmissionColor"), (Color{0, 0, 4, 4}));

  bar->SetPropertyBlock(MaterialPropertyBlock{}, 1);  // an empty block lifts the override
  // Both blocks have to go before the lamp's blue shows again: with only the slot block lifted,
  // slot 1 would fall back to the renderer-wide white.
  bar->SetPropertyBlock(MaterialPropertyBlock{});
  EXPECT_EQ(bar->EffectiveColor(1, "_EmissionColor"), Color::Blue());
  EXPECT_FALSE(bar->HasPropertyBlock());

  bar->SetPropertyBlock(block, 2);
  EXPECT_TRUE(h.HasLog(LogLevel::Error, "Renderer of 'LightBar' has no material slot 2 for a property block"));
}

TEST(LineRenderer, KeepsItsPoints) {
  EngineHarness h;
  LineRenderer* line = GameObject::Create("Route")->AddComponent<LineRenderer>();
  line->setPositionCount(3);
  line->SetPosition(0, {1, 0, 0});
  line->SetPosition(2, {3, 0, 0});
  // Point 1 was never set, so this checks that points added by raising the count start at zero.
  EXPECT_EQ(line->GetPosition(1), Vector3::Zero());
  // Three points have the indices 0 to 2. A write past the end is logged and does not lengthen the
  // line.
  line->SetPosition(3, {9, 9, 9});
  EXPECT_TRUE(h.HasLog(LogLevel::Error, "LineRenderer of 'Route': point 3 is out of range (3 points)"));

  const std::vector<Vector3> corners{{0, 0, 0}, {0, 0, 5}, {5, 0, 5}, {5, 0, 9}};
  line->SetPositions(corners);  // only as many as the line has
  EXPECT_EQ(line->positions(), (std::vector<Vector3>{{0, 0, 0}, {0, 0, 5}, {5, 0, 5}}));
  line->setPositionCount(4);
  line->SetPositions(corners);
  EXPECT_EQ(line->positions(), corners);
  // Shrinking from 4 to 2 drops points from the end, so the first two corners stay as they were.
  line->setPositionCount(2);
  EXPECT_EQ(line->GetPosition(1), (Vector3{0, 0, 5}));
  // A negative count becomes 0, and reading a point of the empty line gives zero.
  line->setPositionCount(-1);
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_EQ(line->GetPosition(0), Vector3::Zero());
}

TEST(Camera, MainIsTheFirstActiveEnabledTaggedCamera) {
  EngineHarness h;
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject::Create("Minimap")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";

  // Two tagged cameras are ruled out for different reasons: one sits on an inactive object, the
  // other is a disabled component.
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->setTag("MainCamera");
  hidden->AddComponent<Camera>();
  hidden->SetActive(false);
  GameObject* off = GameObject::Create("Off");
  off->setTag("MainCamera");
  off->AddComponent<Camera>()->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);

  GameObject* player = GameObject::Create("PlayerCamera");
  player->setTag("MainCamera");
  Camera* playerCamera = player->AddComponent<Camera>();
  GameObject* later = GameObject::Create("Later");
  later->setTag("MainCamera");
  later->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), playerCamera);

  // This object was created before the player's camera, so it takes over once it is active. The
  // order of creation decides, not the order of activation.
  hidden->SetActive(true);
  EXPECT_EQ(Camera::main(), hidden->GetComponent<Camera>());
  Destroy(hidden);
  // The step lets the destruction go through before the main camera is looked up again.
  h.Step();
  EXPECT_EQ(Camera::main(), playerCamera);

  // The angle is capped at 179 degrees, because a perspective view has no finite size at 180.
  playerCamera->setFieldOfView(500);
  EXPECT_EQ(playerCamera->fieldOfView(), 179);
}

TEST(QualitySettings, LevelsPipelineAndFramePacingStartFreshEachRun) {
  {
    // The inner scope ends this run before the next harness is built. The settings are reached
    // through static calls, so a value left over from this run would show up in the second one.
    EngineHarness h;
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(0);
    // Levels run from 0 to 2. Level 3 is refused with a warning, and the level set just before
    // stays in force.
    QualitySettings::SetQualityLevel(3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "QualitySettings: no quality level 3"));

    RenderPipelinePtr pipeline = GraphicsSettings::currentRenderPipeline();
    ASSERT_NE(pipeline, nullptr);
    EXPECT_EQ(QualitySettings::renderPipeline(), nullptr) << "levels have no own pipeline by default";
    pipeline->setMsaaSampleCount(8);
    pipeline->setRenderScale(0.5f);
    auto ao = pipeline->FindFeature(RenderPipelineSettings::kAmbientOcclusion);
    ASSERT_NE(ao, nullptr);
    // The feature is shared with the pipeline, so this switches it off there. The second run
    // checks that it is on again.
    ao->isActive = false;

    auto levelPipeline = std::make_shared<RenderPipelineSettings>("LowPipeline");
    // A level's own pipeline wins while that level is current. Level 1 has none, so switching to
    // it brings back the default pipeline.
    QualitySettings::SetRenderPipelineAt(0, levelPipeline);
    EXPECT_EQ(GraphicsSettings::currentRenderPipeline(), levelPipeline);
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(GraphicsSettings::currentRenderPipeline(), pipeline);

    Application::setTargetFrameRate(120);
    QualitySettings::setVSyncCount(0);
    Resources::UnloadUnusedAssets();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::unloadUnusedAssetsCount(), 2);
  }
  EngineHarness next;
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  RenderPipelinePtr pipeline = GraphicsSettings::currentRenderPipeline();
  EXPECT_EQ(pipeline->msaaSampleCount(), 1);
  EXPECT_EQ(pipeline->renderScale(), 1);
  EXPECT_TRUE(pipeline->FindFeature(RenderPipelineSettings::kAmbientOcclusion)->isActive);
  EXPECT_EQ(Application::targetFrameRate(), -1);
  EXPECT_EQ(QualitySettings::vSyncCount(), 1);
  EXPECT_EQ(Resources::unloadUnusedAssetsCount(), 0);
}

TEST(RenderPipelineSettings, KeepsSampleCountAndScaleValid) {
  RenderPipelineSettings pipeline;
  // Counts are rounded down to 1, 2, 4 or 8: 3 gives 2, 6 gives 4 and 16 gives 8, while anything
  // below 1 gives 1.
  const std::pair<int, int> samples[] = {{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {6, 4}, {8, 8}, {16, 8}};
  for (auto [in, out] : samples) {
    pipeline.setMsaaSampleCount(in);
    EXPECT_EQ(pipeline.msaaSampleCount(), out) << in;
  }
  // The scale is held between 0.1 and 2, so -1 becomes 0.1 and 5 becomes 2.
  const std::pair<float, float> scales[] = {{0.7f, 0.7f}, {0.01f, 0.1f}, {-1, 0.1f}, {5, 2}, {1, 1}};
  for (auto [in, out] : scales) {
    pipeline.setRenderScale(in);
    EXPECT_EQ(pipeline.renderScale(), out) << in;
  }
  // Comparisons with NaN are false, so a plain range check would let it through. It has to end up
  // as 1.
  pipeline.setRenderScale(std::nanf(""));
  EXPECT_EQ(pipeline.renderScale(), 1);
}

}  // namespace
}  // namespace cc
