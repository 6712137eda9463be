// The sun's kept still layer: which casters go in it, and every change that must draw it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/desktop/shadow_caster_watch.h"
#include "platform/render/renderer.h"
#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

class ShadowCasterWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 5; ++i) {
      GameObject* object = GameObject::Create("Caster" + std::to_string(i));
      object->transform().setPosition({static_cast<float>(i) * 3, 0, 0});
      casters.push_back(object->AddComponent<MeshRenderer>());
    }
  }

  // `frames` frames of the watch seeing `list`, then the layer drawn as the renderer does when
  // the layer no longer holds.
  void Frames(int frames, const std::vector<const MeshRenderer*>& list) {
    for (int i = 0; i < frames; ++i) {
      watch.Observe(list);
      if (!watch.StillLayerHolds(list)) {
        watch.StartStillLayer(list);
        ++redraws;
      }
    }
  }

  std::vector<const MeshRenderer*> All() const { return {casters.begin(), casters.end()}; }

  EngineHarness harness;
  std::vector<MeshRenderer*> casters;
  ShadowCasterWatch watch;
  int redraws = 0;
};

TEST_F(ShadowCasterWatchTest, CastersStandingStillGoInTheLayerAndItIsKeptWhileNothingChanges) {
  Frames(ShadowCasterWatch::kStillFrames + 1, All());
  // Five newly still casters are too few to draw the layer again for: it waits for a real change.
  EXPECT_FALSE(watch.InStillLayer(casters[0]));
  // A caster no longer drawn: nothing of it is in the layer, so nothing to redraw.
  std::vector<const MeshRenderer*> four(casters.begin(), casters.begin() + 4);
  const int before = redraws;
  Frames(10, four);
  EXPECT_EQ(redraws, before);
}

TEST_F(ShadowCasterWatchTest, EveryChangeToAStillCasterDrawsTheLayerAgainWithoutIt) {
  struct Case {
    const char* what;
    void (*change)(std::vector<MeshRenderer*>&, std::vector<const MeshRenderer*>&);
    bool stillAfter;  // whether caster 1 is back in the layer right after
  };
  const Case cases[] = {
      {"moved", [](std::vector<MeshRenderer*>& c, std::vector<const MeshRenderer*>&) {
         c[1]->transform().setPosition({100, 0, 0});
       }, false},
      {"turned", [](std::vector<MeshRenderer*>& c, std::vector<const MeshRenderer*>&) {
         c[1]->transform().setRotation(Quaternion::Euler(0, 45, 0));
       }, false},
      {"its parent moved", [](std::vector<MeshRenderer*>& c, std::vector<const MeshRenderer*>&) {
         GameObject* parent = GameObject::Create("Parent");
         c[1]->transform().SetParent(&parent->transform());
         parent->transform().setPosition({0, 5, 0});
       }, false},
      {"no longer drawn", [](std::vector<MeshRenderer*>& c, std::vector<const MeshRenderer*>& list) {
         list.erase(std::find(list.begin(), list.end(), c[1]));
       }, false},
  };
  for (const Case& c : cases) {
    ShadowCasterWatch fresh;
    watch = fresh;
    redraws = 0;
    std::vector<const MeshRenderer*> list = All();
    // Enough casters for a layer: the five and a crowd that stands still with them.
    std::vector<GameObject*> crowd;
    for (std::size_t i = 0; i < ShadowCasterWatch::kNewlyStillForRedraw; ++i) {
      GameObject* object = GameObject::Create("Crowd");
      crowd.push_back(object);
      list.push_back(object->AddComponent<MeshRenderer>());
    }
    Frames(ShadowCasterWatch::kStillFrames + 1, list);
    ASSERT_TRUE(watch.InStillLayer(casters[1])) << c.what;
    const int before = redraws;
    c.change(casters, list);
    Frames(1, list);
    EXPECT_EQ(redraws, before + 1) << c.what << ": the layer was not drawn again";
    EXPECT_EQ(watch.InStillLayer(casters[1]), c.stillAfter) << c.what;
    EXPECT_TRUE(watch.InStillLayer(casters[2])) << c.what << ": an unchanged caster left the layer";
    Frames(3, list);
    EXPECT_EQ(redraws, before + 1) << c.what << ": the layer is drawn again while nothing changes";
    for (GameObject* object : crowd) Destroy(object);
    harness.Step();
  }
}

}  // namespace
}  // namespace cc
