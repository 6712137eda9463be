// The lists the window's renderer draws from hold exactly what a walk over the whole scene finds
// active and enabled, for every kind it draws (merged city meshes too), on the real scenes: after loading, after pieces
// are switched off and on (themselves or a parent), destroyed, and after the scene changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/core/enabled_registry.h"
#include "platform/render/rendering.h"
#include "platform/render/static_mesh_batch.h"
#include "platform/testing/engine_harness.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

template <class T>
std::vector<T*> Scanned() {
  std::vector<T*> found;
  for (T* component : FindObjectsOfType<T>(true))
    if (component->isActiveAndEnabled()) found.push_back(component);
  std::sort(found.begin(), found.end(), [](const T* a, const T* b) { return a->id().serial < b->id().serial; });
  return found;
}

template <class T>
void ExpectListIsTheScan(const char* kind, const std::string& when) {
  const std::vector<T*> scanned = Scanned<T>();
  EXPECT_EQ(EnabledRegistry<T>::Members(), scanned) << kind << " after " << when;
}

void ExpectEveryListIsTheScan(const std::string& when) {
  ExpectListIsTheScan<MeshRenderer>("mesh renderers", when);
  ExpectListIsTheScan<SpriteRenderer>("sprites", when);
  ExpectListIsTheScan<LineRenderer>("lines", when);
  ExpectListIsTheScan<TextMesh>("3D texts", when);
  ExpectListIsTheScan<Light>("lights", when);
  ExpectListIsTheScan<StaticMeshBatch>("merged meshes", when);
}

// Components of every drawn kind in the scene, switched on or not.
std::vector<Component*> DrawnComponents() {
  std::vector<Component*> all;
  for (Renderer* r : FindObjectsOfType<Renderer>(true)) all.push_back(r);
  for (TextMesh* t : FindObjectsOfType<TextMesh>(true)) all.push_back(t);
  for (Light* l : FindObjectsOfType<Light>(true)) all.push_back(l);
  for (StaticMeshBatch* b : FindObjectsOfType<StaticMeshBatch>(true)) all.push_back(b);
  return all;
}

TEST(DrawnLists, MatchAFullScanThroughSwitchesDestructionAndSceneChanges) {
  EngineHarness h;
  h.engine().setConsoleLog(false);
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  ASSERT_TRUE(h.LoadScene(scene_names::kMap));
  h.Step(EngineHarness::kFrame);
  ExpectEveryListIsTheScan("the map loaded");
  ASSERT_GT(EnabledRegistry<MeshRenderer>::Members().size(), 500u) << "the map's pieces are drawn from the list";
  ASSERT_FALSE(EnabledRegistry<Light>::Members().empty());
  ASSERT_FALSE(EnabledRegistry<StaticMeshBatch>::Members().empty()) << "the city is drawn as merged meshes";

  std::mt19937 rng(7);
  for (int round = 0; round < 6; ++round) {
    std::vector<Component*> parts = DrawnComponents();
    ASSERT_FALSE(parts.empty());
    for (int k = 0; k < 60; ++k) {
      Component* part = parts[rng() % parts.size()];
      if (part == nullptr) continue;
      switch (rng() % 5) {
        case 0: part->setEnabled(false); break;
        case 1: part->setEnabled(true); break;
        case 2: {  // a parent switched: everything under it leaves or comes back
          Transform* parent = part->transform().parent();
          GameObject& object = parent != nullptr ? parent->gameObject() : part->gameObject();
          object.SetActive(!object.activeSelf());
          break;
        }
        default:
          if (k % 7 == 0) {
            Destroy(part->gameObject());
            std::replace_if(parts.begin(), parts.end(), [&](Component* c) { return c != nullptr && &c->gameObject() == &part->gameObject(); }, nullptr);
          } else {
            part->gameObject().SetActive(true);
          }
      }
    }
    h.Step(EngineHarness::kFrame);  // the destroyed are gone at the frame's end
    ExpectEveryListIsTheScan("switches and destruction, round " + std::to_string(round));
  }

  ASSERT_TRUE(h.LoadScene(scene_names::kGarage));
  h.Step(EngineHarness::kFrame);
  ExpectEveryListIsTheScan("the garage replaced the map");
  EXPECT_LT(EnabledRegistry<MeshRenderer>::Members().size(), 500u) << "none of the map's pieces stay listed";
  ASSERT_TRUE(h.LoadScene(scene_names::kMap));
  h.Step(EngineHarness::kFrame);
  ExpectEveryListIsTheScan("the map opened again");
}

}  // namespace
}  // namespace cc
