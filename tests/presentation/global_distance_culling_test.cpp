// Map pieces switched off and on by their distance from the player, checked twice a second.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

// A district: one tagged root with a block of pieces below it, the first at `x`, the others
// 10 m apart beyond it.
struct District {
  GameObject* root;
  GameObject* block;
  std::vector<GameObject*> pieces;
};
District MakeDistrict(float x, int pieces) {
  District district{GameObject::Create("District"), GameObject::Create("Block"), {}};
  district.root->setTag("Map");
  district.block->transform().SetParent(&district.root->transform());
  for (int k = 0; k < pieces; ++k) {
    GameObject* piece = Piece(x + 10.0f * static_cast<float>(k), "Untagged");
    piece->transform().SetParent(&district.block->transform());
    district.pieces.push_back(piece);
  }
  return district;
}

TEST(GlobalDistanceCulling, ReadsAgainOnlyThePartsUnderARootWhereSomethingChanged) {
  EngineHarness h;
  GameObject::Create("Car")->setTag("Player");
  District west = MakeDistrict(-100, 3);
  District east = MakeDistrict(100, 2);
  auto* culling = GameObject::Create("Culling")->AddComponent<GlobalDistanceCulling>();
  h.Step(0.1);
  EXPECT_EQ(culling->partsReadAtLastCheck(), 10u) << "all five pieces' renderers and colliders at first";
  h.StepFrames(5, 0.1);
  EXPECT_EQ(culling->partsReadAtLastCheck(), 0u) << "nothing changed anywhere";
  west.pieces[1]->transform().setLocalPosition({-100, 0, 5});
  h.StepFrames(5, 0.1);
  EXPECT_EQ(culling->partsReadAtLastCheck(), 6u) << "the west district's parts only";
  EXPECT_TRUE(On(east.pieces[1]));
}

// Whatever changes deep under a large root between two checks, the next check switches the
// pieces as a check that read every piece would.
TEST(GlobalDistanceCulling, ChangesUnderALargeRootAreSeenByTheNextCheck) {
  struct Case {
    const char* change;
    float firstPiece;  // metres from the player
    void (*apply)(District&, GlobalDistanceCulling&);
    bool nearOn;  // the first piece afterwards
    bool lastOn;  // the last piece afterwards
  };
  const Case cases[] = {
      {"a piece moved away", 50, [](District& d, GlobalDistanceCulling&) { d.pieces[0]->transform().setLocalPosition({300, 0, 0}); },
       false, true},
      {"a piece moved to exactly the distance", 50,
       [](District& d, GlobalDistanceCulling&) { d.pieces[0]->transform().setPosition({200, 0, 0}); }, false, true},
      {"a far piece moved just inside", 205,
       [](District& d, GlobalDistanceCulling&) { d.pieces[0]->transform().setPosition({199.9f, 0, 0}); }, true, true},
      {"its block moved away", 50,
       [](District& d, GlobalDistanceCulling&) { d.block->transform().setLocalPosition({0, 0, 500}); }, false, false},
      {"a piece switched off by someone else", 50,
       [](District& d, GlobalDistanceCulling&) { d.pieces[0]->GetComponent<MeshRenderer>()->setEnabled(false); }, true, true},
      {"a piece taken out of the district and moved away", 50,
       [](District& d, GlobalDistanceCulling&) {
         d.pieces[0]->transform().SetParent(nullptr);
         d.pieces[0]->transform().setPosition({0, 0, 900});
       },
       false, true},
      {"the district put under a group that moves away", 50,
       [](District& d, GlobalDistanceCulling&) {
         GameObject* group = GameObject::Create("Group");
         d.root->transform().SetParent(&group->transform());
         group->transform().setPosition({0, 0, 900});
       },
       false, false},
      {"a listed part replaced by a far piece's part", 50,
       [](District& d, GlobalDistanceCulling& culling) {
         GameObject* far = Piece(600, "Untagged");
         for (auto& renderer : culling.renderers)
           if (renderer.get() == d.pieces[0]->GetComponent<MeshRenderer>()) renderer = far->GetComponent<MeshRenderer>();
         d.pieces[0] = far;
         far->GetComponent<BoxCollider>()->setEnabled(false);  // as the collider list does not hold it
       },
       false, true},
  };
  for (const Case& c : cases) {
    EngineHarness h;
    GameObject::Create("Car")->setTag("Player");
    District district = MakeDistrict(c.firstPiece, 5);  // the last 40 m beyond the first
    district.pieces.back()->transform().setPosition({150, 0, 0});
    auto* culling = GameObject::Create("Culling")->AddComponent<GlobalDistanceCulling>();
    h.StepFrames(6, 0.1);  // two checks: the second knows every piece
    c.apply(district, *culling);
    h.StepFrames(5, 0.1);
    EXPECT_EQ(On(district.pieces.front()), c.nearOn) << c.change;
    EXPECT_EQ(Off(district.pieces.front()), !c.nearOn) << c.change;
    EXPECT_EQ(On(district.pieces.back()), c.lastOn) << c.change;
  }
}

}  // namespace
}  // namespace cc
