// Map pieces switched off and on by their distance from the player, checked twice a second.
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/testing/engine_harness.h"
#include "presentation/global_distance_culling.h"

namespace cc {
namespace {

// A map piece: a drawn box with a collider, its origin at `x` metres along the x axis.
GameObject* Piece(float x, const char* tag = "Map") {
  GameObject* piece = GameObject::Create("Piece");
  piece->setTag(tag);
  piece->transform().setPosition({x, 0, 0});
  piece->AddComponent<MeshRenderer>();
  piece->AddComponent<BoxCollider>();
  return piece;
}

bool On(GameObject* piece) {
  return piece->GetComponent<MeshRenderer>()->enabled() && piece->GetComponent<BoxCollider>()->enabled();
}
bool Off(GameObject* piece) {
  return !piece->GetComponent<MeshRenderer>()->enabled() && !piece->GetComponent<BoxCollider>()->enabled();
}

TEST(GlobalDistanceCulling, SwitchesDrawingAndCollisionByStrictDistanceAndFollowsThePlayer) {
  EngineHarness h;
  GameObject* player = GameObject::Create("Car");
  player->setTag("Player");
  GameObject* near = Piece(199.9f);
  GameObject* exact = Piece(200);
  GameObject* far = Piece(500);
  GameObject* other = Piece(500, "Untagged");
  auto* culling = GameObject::Create("Culling")->AddComponent<GlobalDistanceCulling>();
  h.Step(0.1);
  EXPECT_EQ(culling->player.get(), player);
  EXPECT_EQ(culling->renderers.size(), 3u);
  EXPECT_EQ(culling->colliders.size(), 3u);
  EXPECT_TRUE(On(near));
  EXPECT_TRUE(Off(exact)) << "exactly at the distance is off";
  EXPECT_TRUE(Off(far));
  EXPECT_TRUE(On(other)) << "untagged pieces are not managed";

  player->transform().setPosition({400, 0, 0});
  h.StepFrames(4, 0.1);  // 0.4 s: the next check is not due yet
  EXPECT_TRUE(Off(far));
  h.Step(0.1);
  EXPECT_TRUE(On(far));
  EXPECT_TRUE(Off(near));
}

TEST(GlobalDistanceCulling, SwitchesAreWrittenOnlyWhenTheyChange) {
  EngineHarness h;
  GameObject::Create("Car")->setTag("Player");
  GameObject* far = Piece(300);
  GameObject::Create("Culling")->AddComponent<GlobalDistanceCulling>();
  h.Step(0.1);
  ASSERT_TRUE(Off(far));
  // A piece switched back on by someone else stays on until the player's distance changes state.
  far->GetComponent<MeshRenderer>()->setEnabled(true);
  h.StepFrames(5, 0.1);
  EXPECT_FALSE(far->GetComponent<MeshRenderer>()->enabled()) << "a different state is written again";
}

TEST(GlobalDistanceCulling, SkipsDestroyedPartsAndFallsBackToTheCamera) {
  EngineHarness h;
  GameObject* camera = GameObject::Create("Main Camera");
  camera->setTag("MainCamera");
  camera->AddComponent<Camera>();
  GameObject* doomed = Piece(10);
  GameObject* far = Piece(300);
  auto* culling = GameObject::Create("Culling")->AddComponent<GlobalDistanceCulling>();
  h.Step(0.1);
  EXPECT_EQ(culling->player.get(), camera);
  Destroy(doomed);
  h.StepFrames(6, 0.1);
  EXPECT_TRUE(Off(far));
  EXPECT_TRUE(h.LogTexts().empty());
}

TEST(GlobalDistanceCulling, APlayerThatAppearsLaterIsTakenByTheCheckAfterTheOneThatFoundNone) {
  EngineHarness h;
  GameObject* far = Piece(300);
  auto* culling = GameObject::Create("Culling")->AddComponent<GlobalDistanceCulling>();
  h.Step(0.1);
  EXPECT_FALSE(culling->player);
  EXPECT_TRUE(On(far)) << "without a player nothing is switched";
  GameObject* player = GameObject::Create("Car");
  player->setTag("Player");
  h.StepFrames(5, 0.1);  // the check at 0.5 s finds the player and ends
  EXPECT_EQ(culling->player.get(), player);
  EXPECT_TRUE(On(far));
  h.StepFrames(5, 0.1);  // the check at 1.0 s switches
  EXPECT_TRUE(Off(far));
}

// Distances follow pieces that move after the start, whether the piece itself moves or the
// part sits below a group that is moved.
TEST(GlobalDistanceCulling, PiecesMovedAfterTheStartAreMeasuredWhereTheyAreNow) {
  EngineHarness h;
  GameObject::Create("Car")->setTag("Player");
  GameObject* moved = Piece(50);
  GameObject* district = GameObject::Create("District");
  district->setTag("Map");
  GameObject* block = GameObject::Create("Block");
  block->transform().SetParent(&district->transform());
  GameObject* house = Piece(20, "Untagged");
  house->transform().SetParent(&block->transform());
  GameObject::Create("Culling")->AddComponent<GlobalDistanceCulling>();
  h.Step(0.1);
  ASSERT_TRUE(On(moved));
  ASSERT_TRUE(On(house)) << "parts below a tagged object are managed";

  moved->transform().setPosition({400, 0, 0});
  district->transform().setPosition({0, 0, 600});
  h.StepFrames(5, 0.1);
  EXPECT_TRUE(Off(moved));
  EXPECT_TRUE(Off(house)) << "its group was moved away";

  block->transform().setLocalPosition({0, 0, -600});
  h.StepFrames(5, 0.1);
  EXPECT_TRUE(On(house)) << "its block came back";
  EXPECT_TRUE(Off(moved));
}

}  // namespace
}  // namespace cc
