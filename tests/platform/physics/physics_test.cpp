#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

constexpr double kStep = 0.02;  // one fixed step per frame

// Records every trigger entry that reaches its object.
struct TriggerProbe : Component {
  std::vector<std::string> tags;
  std::vector<Ref<Rigidbody>> bodies;
  void OnTriggerEnter(Collider& other) override {
    tags.push_back(other.tag());
    bodies.emplace_back(other.attachedRigidbody());
  }
};

GameObject* Floor(float y = 0) {
  GameObject* floor = GameObject::Create("Floor");
  floor->transform().setPosition({0, y - 0.5f, 0});
  floor->AddComponent<BoxCollider>()->setSize({40, 1, 40});
  return floor;
}

GameObject* Ball(Vector3 at, std::string tag = "Untagged") {
  GameObject* ball = GameObject::Create("Ball");
  ball->setTag(std::move(tag));
  ball->transform().setPosition(at);
  ball->AddComponent<SphereCollider>()->setRadius(0.5f);
  ball->AddComponent<Rigidbody>()->setMass(2);
  return ball;
}

GameObject* TriggerBox(Vector3 at, Vector3 size) {
  GameObject* volume = GameObject::Create("Volume");
  volume->transform().setPosition(at);
  auto* box = volume->AddComponent<BoxCollider>();
  box->setSize(size);
  box->setIsTrigger(true);
  volume->AddComponent<TriggerProbe>();
  return volume;
}

TEST(PhysicsTest, ABodyFallsAndRestsOnAStaticColliderAndItsPoseReachesTheTransform) {
  EngineHarness h;
  Floor();
  GameObject* ball = Ball({0, 3, 0});
  h.StepFrames(150, kStep);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().Magnitude(), 0.0f, 0.05f);
}

TEST(PhysicsTest, ABodyEnteringATriggerReachesItsComponentsOnceWithItsTag) {
  EngineHarness h;
  Floor();
  GameObject* volume = TriggerBox({0, 1, 0}, {4, 4, 4});  // the ball ends up resting inside it
  GameObject* ball = Ball({0, 6, 0}, "Traffic");
  h.StepFrames(150, kStep);
  auto* probe = volume->GetComponent<TriggerProbe>();
  ASSERT_EQ(probe->tags.size(), 1u);
  EXPECT_EQ(probe->tags[0], "Traffic");
  EXPECT_EQ(probe->bodies[0].get(), ball->GetComponent<Rigidbody>());
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);  // a trigger does not push
}

TEST(PhysicsTest, LeavingAndEnteringAgainIsASecondEntry) {
  EngineHarness h;
  GameObject* volume = TriggerBox({0, 0, 0}, {2, 2, 2});
  GameObject* ball = Ball({-5, 0, 0});
  auto* body = ball->GetComponent<Rigidbody>();
  body->setUseGravity(false);
  body->setVelocity({10, 0, 0});
  h.StepFrames(100, kStep);  // through the volume and out
  body->setVelocity({-10, 0, 0});
  h.StepFrames(100, kStep);  // back through it
  EXPECT_EQ(volume->GetComponent<TriggerProbe>()->tags.size(), 2u);
}

TEST(PhysicsTest, ATriggerCarriedByABodyReportsStaticCollidersItSweepsOver) {
  EngineHarness h;
  GameObject* car = GameObject::Create("Car");
  auto* body = car->AddComponent<Rigidbody>();
  body->setUseGravity(false);
  car->AddComponent<BoxCollider>();
  GameObject* sensor = GameObject::Create("Sensor");
  sensor->transform().SetParent(&car->transform(), false);
  auto* sensorBox = sensor->AddComponent<BoxCollider>();
  sensorBox->setIsTrigger(true);
  sensorBox->setSize({3, 3, 3});
  sensor->AddComponent<TriggerProbe>();
  GameObject* obstacle = GameObject::Create("Cone");
  obstacle->setTag("Obstacle");
  obstacle->transform().setPosition({0, 0, 8});
  obstacle->AddComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
  h.Step(kStep);
  body->setVelocity({0, 0, 5});
  h.StepFrames(120, kStep);
  const auto& tags = sensor->GetComponent<TriggerProbe>()->tags;
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0], "Obstacle");
}

TEST(PhysicsTest, ADisabledColliderNeitherCollidesNorTriggers) {
  EngineHarness h;
  GameObject* floor = Floor();
  GameObject* volume = TriggerBox({0, -3, 0}, {4, 2, 4});
  floor->GetComponent<BoxCollider>()->setEnabled(false);
  volume->GetComponent<BoxCollider>()->setEnabled(false);
  GameObject* ball = Ball({0, 2, 0});
  h.StepFrames(100, kStep);
  EXPECT_LT(ball->transform().position().y, -5.0f);
  EXPECT_TRUE(volume->GetComponent<TriggerProbe>()->tags.empty());

  // Switched on again the floor carries a new ball.
  floor->GetComponent<BoxCollider>()->setEnabled(true);
  GameObject* second = Ball({5, 2, 0});
  h.StepFrames(100, kStep);
  EXPECT_NEAR(second->transform().position().y, 0.5f, 0.05f);
}

TEST(PhysicsTest, DeactivatedAndDestroyedObjectsLeaveTheWorld) {
  EngineHarness h;
  GameObject* floor = Floor();
  GameObject* ball = Ball({0, 0.5f, 0});
  h.StepFrames(20, kStep);
  EXPECT_EQ(PhysicsWorld::Get().stats().staticColliders, 1);
  floor->SetActive(false);
  h.StepFrames(50, kStep);
  EXPECT_LT(ball->transform().position().y, -1.0f);
  EXPECT_EQ(PhysicsWorld::Get().stats().staticColliders, 0);
  EXPECT_EQ(PhysicsWorld::Get().stats().bodies, 1);
  Destroy(ball);
  h.Step(kStep);
  EXPECT_EQ(PhysicsWorld::Get().stats().bodies, 0);
  h.StepFrames(5, kStep);  // stepping an emptied world is fine
}

TEST(PhysicsTest, StaticAndKinematicObjectsAreReadOnlyWhenMoved) {
  EngineHarness h;
  for (int i = 0; i < 20; ++i) {
    GameObject* block = GameObject::Create("Block");
    block->transform().setPosition({static_cast<float>(i) * 3, 0, 0});
    block->AddComponent<BoxCollider>();
  }
  GameObject* lift = GameObject::Create("Lift");
  lift->AddComponent<BoxCollider>();
  lift->AddComponent<Rigidbody>()->setIsKinematic(true);
  h.Step(kStep);
  const auto& stats = PhysicsWorld::Get().stats();
  const auto readsAfterSetUp = stats.poseReads;
  h.StepFrames(50, kStep);
  EXPECT_EQ(stats.poseReads, readsAfterSetUp);

  lift->transform().setPosition({0, 5, 0});
  h.StepFrames(10, kStep);
  EXPECT_EQ(stats.poseReads, readsAfterSetUp + 1);
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({0, 10, 0}, Vector3::Down(), 20, &hit));
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
  EXPECT_EQ(hit.collider, lift->GetComponent<BoxCollider>());
}

TEST(PhysicsTest, TeleportVelocityAndInertiaReset) {
  EngineHarness h;
  GameObject* ball = Ball({0, 0, 0});
  auto* body = ball->GetComponent<Rigidbody>();
  body->setUseGravity(false);
  h.Step(kStep);
  body->setVelocity({1, 0, 0});
  body->setAngularVelocity({0, 2, 0});
  body->Teleport({10, 0, 0}, Quaternion::Identity());
  h.StepFrames(50, kStep);  // one second at 1 m/s from the new place
  EXPECT_NEAR(ball->transform().position().x, 11.0f, 0.05f);
  body->setVelocity({});
  body->setAngularVelocity({});
  body->ResetInertiaTensor();
  EXPECT_NEAR(body->inertiaTensor().x, 0.4f * 2 * 0.25f, 0.05f);  // solid ball, r 0.5, 2 kg
  h.Step(kStep);
  EXPECT_EQ(body->velocity().Magnitude(), 0.0f);
}

TEST(PhysicsTest, CollidersOnChildrenMoveWithTheirBody) {
  EngineHarness h;
  Floor();
  GameObject* crate = GameObject::Create("Crate");
  crate->transform().setPosition({0, 3, 0});
  crate->AddComponent<Rigidbody>();
  GameObject* part = GameObject::Create("Part");
  part->transform().SetParent(&crate->transform(), false);
  part->transform().setLocalPosition({0, -1, 0});
  part->AddComponent<BoxCollider>();
  h.StepFrames(150, kStep);
  // The child box rests on the floor, so the root stands 1.5 m up.
  EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.05f);
  EXPECT_EQ(part->GetComponent<BoxCollider>()->attachedRigidbody(), crate->GetComponent<Rigidbody>());
}

// Bodies well clear of the ground skip its contact test; each pose here must still find the
// floor when it comes down, and a kerb-high wall must still stop a box sliding into it.
TEST(PhysicsTest, BoxesOfAnyPoseLandOnTheGroundAndAWallStopsThem) {
  struct Case {
    const char* name;
    Vector3 size;
    Vector3 euler;
    float restingY;  // of the centre, on its widest face
  };
  const Case cases[] = {
      {"level cube", {1, 1, 1}, {0, 0, 0}, 0.5f},
      {"cube turned 45 degrees", {1, 1, 1}, {0, 45, 0}, 0.5f},
      {"plank turned and rolled", {4, 0.5f, 1}, {15, 30, 20}, 0.25f},
      {"car-sized body pitched", {1.8f, 0.8f, 4.2f}, {5, 60, 0}, 0.4f},
      {"long slab", {20, 0.4f, 2}, {0, 10, 3}, 0.2f},
  };
  for (const Case& c : cases) {
    for (bool groundFirst : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (groundFirst ? ", ground in the world before the box" : ""));
      EngineHarness h;
      Floor();
      // Which of the two joined the world first decides which one the contact test sees first.
      if (groundFirst) h.StepFrames(1, kStep);
      GameObject* box = GameObject::Create("Box");
      box->transform().setPosition({0, 3, 0});
      box->transform().setEulerAngles(c.euler);
      box->AddComponent<BoxCollider>()->setSize(c.size);
      box->AddComponent<Rigidbody>()->setMass(5);
      h.StepFrames(250, kStep);
      EXPECT_NEAR(box->transform().position().y, c.restingY, 0.05f);
      EXPECT_NEAR(box->GetComponent<Rigidbody>()->velocity().Magnitude(), 0.0f, 0.05f);
    }
  }

  EngineHarness h;
  Floor();
  GameObject* kerb = GameObject::Create("Kerb");
  kerb->transform().setPosition({4, 0.075f, 0});
  kerb->AddComponent<BoxCollider>()->setSize({1, 0.15f, 10});
  GameObject* crate = GameObject::Create("Crate");
  crate->transform().setPosition({0, 0.2f, 0});
  crate->AddComponent<BoxCollider>()->setSize({1, 0.4f, 1});
  auto* body = crate->AddComponent<Rigidbody>();
  h.StepFrames(20, kStep);
  body->setVelocity({6, 0, 0});
  h.StepFrames(100, kStep);
  EXPECT_LT(crate->transform().position().x, 3.5f - 0.5f + 0.05f);
  EXPECT_GT(crate->transform().position().y, 0.1f);
}

TEST(PhysicsTest, AMeshColliderCarriesBodiesAndBadTrianglesAreSkipped) {
  EngineHarness h;
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
  mesh->triangles = {0, 1, 2, 0, 2, 3, 0, 7, 1};
  GameObject* ground = GameObject::Create("Road");
  ground->AddComponent<MeshCollider>()->setSharedMesh(mesh);
  GameObject* ball = Ball({1, 2, 1});
  h.StepFrames(100, kStep);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(h.HasLog(LogLevel::Warning, "MeshCollider on Road: 1 triangles with bad vertex indices skipped"));
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

TEST(PhysicsTest, TheKinematicSwitchHoldsABodyWhereItsTransformIsAndReleasesIt) {
  EngineHarness h;
  GameObject* ball = Ball({0, 10, 0});
  auto* body = ball->GetComponent<Rigidbody>();
  h.StepFrames(10, kStep);
  body->setIsKinematic(true);
  ball->transform().setPosition({0, 20, 0});
  h.StepFrames(20, kStep);
  EXPECT_EQ(ball->transform().position().y, 20.0f);
  body->setIsKinematic(false);
  h.StepFrames(20, kStep);
  EXPECT_LT(ball->transform().position().y, 19.5f);  // fell from rest again
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

// Standing pieces share one mesh per square of the map; each must still answer as itself.
GameObject* Piece(const std::string& name, Vector3 centre, Vector3 size, Quaternion rotation = Quaternion::Identity()) {
  GameObject* piece = GameObject::Create(name);
  piece->setTag(name);
  piece->transform().setPosition(centre);
  piece->transform().setRotation(rotation);
  piece->transform().setLocalScale(size);
  piece->AddComponent<BoxCollider>();  // unit box scaled with the object, as the city's pieces
  return piece;
}

TEST(PhysicsTest, StandingPiecesThatShareASquareAnswerRaysAsThemselvesAndFollowMovesAndRemovals) {
  EngineHarness h;
  GameObject* road = Piece("Road", {20, -0.15f, 20}, {40, 0.3f, 10});
  GameObject* tower = Piece("Tower", {30, 10, 30}, {6, 20, 6});
  GameObject* ramp = Piece("Ramp", {10, 0, 40}, {8, 2, 8}, Quaternion::Euler(0, 0, 30));
  GameObject* far = Piece("Far", {250, -0.15f, 20}, {10, 0.3f, 10});  // another square
  h.Step(kStep);
  auto down = [](Vector3 from) {
    RaycastHit hit;
    const bool found = PhysicsWorld::Get().Raycast(from, Vector3::Down(), 100, &hit);
    return std::make_pair(found ? hit.collider : nullptr, hit.point.y);
  };
  struct Probe {
    Vector3 from;
    GameObject* expected;
    float y;
  };
  for (const Probe& probe : {Probe{{5, 50, 20}, road, 0}, Probe{{30, 50, 30}, tower, 20},
                             Probe{{250, 50, 20}, far, 0}}) {
    const auto [collider, y] = down(probe.from);
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->gameObject().name(), probe.expected->name());
    EXPECT_NEAR(y, probe.y, 1e-3f);
  }
  // The turned piece's top is tilted: a ray off its centre meets it higher on one side.
  EXPECT_EQ(down({10, 50, 40}).first, ramp->GetComponent<BoxCollider>());
  EXPECT_GT(std::fabs(down({7, 50, 40}).second - down({13, 50, 40}).second), 1.0f);

  tower->transform().setPosition({180, 10, 30});  // into the next square
  h.Step(kStep);
  EXPECT_EQ(down({30, 50, 30}).first, nullptr) << "nothing stays where the tower stood";
  EXPECT_EQ(down({180, 50, 30}).first, tower->GetComponent<BoxCollider>());

  Destroy(road);
  h.Step(kStep);
  EXPECT_EQ(down({5, 50, 20}).first, nullptr);
  EXPECT_EQ(down({10, 50, 40}).first, ramp->GetComponent<BoxCollider>()) << "the square's other pieces stay";
  EXPECT_EQ(PhysicsWorld::Get().stats().staticColliders, 3);
}

// A 1,000 kg sled on four wheels at the corners of a 1.6 x 3 m frame, dropped level at `at`.
GameObject* Sled(Vector3 at) {
  GameObject* sled = GameObject::Create("Sled");
  sled->transform().setPosition(at);
  sled->AddComponent<Rigidbody>()->setMass(1000);
  auto* frame = sled->AddComponent<BoxCollider>();
  frame->setSize({1.6f, 0.3f, 3});
  frame->setCenter({0, 0.4f, 0});
  for (float x : {-0.8f, 0.8f})
    for (float z : {-1.5f, 1.5f}) {
      GameObject* wheel = GameObject::Create("Wheel");
      wheel->transform().SetParent(&sled->transform(), false);
      wheel->transform().setLocalPosition({x, 0, z});
      wheel->AddComponent<WheelCollider>();
    }
  return sled;
}

int GroundedWheels(const GameObject& sled) {
  int grounded = 0;
  for (const WheelCollider* wheel : sled.GetComponentsInChildren<WheelCollider>()) grounded += wheel->isGrounded() ? 1 : 0;
  return grounded;
}

TEST(PhysicsTest, WheelsStandOnGroundPiecesOfAnySquareOnBodiesAndFallThroughHoles) {
  EngineHarness h;
  // One slab centred in the first square reaches 30 m into the next one.
  Piece("LongSlab", {80, -0.15f, 0}, {100, 0.3f, 50});
  Piece("Platform", {60, 0.85f, 0}, {8, 2, 8});  // top at 1.85 m
  GameObject* crate = GameObject::Create("Crate");  // a loose, heavy crate on the slab, top at 1 m
  crate->transform().setPosition({40, 0.5f, 0});
  crate->AddComponent<BoxCollider>()->setSize({6, 1, 8});
  crate->AddComponent<Rigidbody>()->setMass(20000);
  // A tall crate turned a quarter of a right angle: its bounds reach well past its sides.
  GameObject* turned = GameObject::Create("TurnedCrate");
  turned->transform().setPosition({50, 1, 14});
  turned->transform().setRotation(Quaternion::Euler({0, 45, 0}));
  turned->AddComponent<BoxCollider>()->setSize({10, 2, 10});
  turned->AddComponent<Rigidbody>()->setMass(20000);
  // A deck 3 m up with a 10 m hole in its middle; the slab lies beneath the hole.
  auto deck = std::make_shared<CollisionMesh>();
  deck->vertices = {{-15, 0, -15}, {15, 0, -15}, {15, 0, 15}, {-15, 0, 15},
                    {-5, 0, -5},   {5, 0, -5},   {5, 0, 5},   {-5, 0, 5}};
  deck->triangles = {0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 6, 2, 6, 3, 3, 6, 7, 3, 7, 0, 0, 7, 4};
  GameObject* deckObject = GameObject::Create("HollowDeck");
  deckObject->transform().setPosition({110, 3, 0});
  deckObject->AddComponent<MeshCollider>()->setSharedMesh(deck);

  struct Spot {
    const char* where;
    Vector3 at;
    float surface;  // height of what the wheels should stand on
  };
  const Spot spots[] = {{"on the slab in its own square", {50, 0.6f, -20}, 0},
                        {"on the slab where it reaches the next square", {110, 0.6f, -20}, 0},
                        {"on a standing platform", {60, 2.5f, 0}, 1.85f},
                        {"on a loose body", {40, 1.6f, 0}, 1},
                        {"on a turned loose body, near its corner", {54.5f, 2.6f, 14}, 2},
                        {"beside a turned body, inside its bounds", {55.6f, 0.6f, 19.6f}, 0},
                        {"through the deck's hole onto the slab", {110, 4, 0}, 0},
                        {"on the deck beside its hole", {110, 4, 10}, 3}};
  std::vector<GameObject*> sleds;
  for (const Spot& spot : spots) sleds.push_back(Sled(spot.at));
  h.StepFrames(150, kStep);
  for (std::size_t i = 0; i < sleds.size(); ++i) {
    SCOPED_TRACE(spots[i].where);
    EXPECT_EQ(GroundedWheels(*sleds[i]), 4);
    // Wheels of 0.35 m on 0.3 m of travel: the frame rides between 0.35 and 0.65 m up.
    const float ride = sleds[i]->transform().position().y - spots[i].surface;
    EXPECT_GT(ride, 0.3f);
    EXPECT_LT(ride, 0.7f);
  }
  EXPECT_LT(crate->GetComponent<Rigidbody>()->velocity().Magnitude(), 0.5f) << "the crate carries its sled";
}

// A vehicle as wide as a lorry's trailer pair: its wheels' rays together cover more of the
// ground's cells than are looked up one by one, so they ask the square's tree instead.
TEST(PhysicsTest, TheWheelsOfAVeryWideVehicleStandOnTheGroundAndOnAPlatform) {
  EngineHarness h;
  Piece("Slab", {0, -0.15f, 0}, {80, 0.3f, 80});
  Piece("Platform", {14, 0.85f, 14}, {8, 2, 8});  // top at 1.85 m, under one corner wheel only
  GameObject* wide = GameObject::Create("Wide");
  wide->transform().setPosition({0, 0.6f, 0});
  wide->AddComponent<Rigidbody>()->setMass(8000);
  auto* frame = wide->AddComponent<BoxCollider>();
  frame->setSize({24, 0.3f, 24});
  frame->setCenter({0, 2.4f, 0});
  std::vector<WheelCollider*> wheels;
  for (float x : {-12.0f, 12.0f})
    for (float z : {-12.0f, 12.0f}) {
      GameObject* wheel = GameObject::Create("Wheel");
      wheel->transform().SetParent(&wide->transform(), false);
      wheel->transform().setLocalPosition({x, 0, z});
      auto* collider = wheel->AddComponent<WheelCollider>();
      collider->setSuspensionDistance(2.2f);  // long travel: the corner over the platform stays on it
      collider->suspensionSpring = 26000;  // a quarter of the vehicle on a third of the travel
      collider->suspensionDamper = 3000;
      wheels.push_back(collider);
    }
  h.StepFrames(200, kStep);
  for (const WheelCollider* wheel : wheels) EXPECT_TRUE(wheel->isGrounded());
  EXPECT_GT(wide->transform().position().y, 0.3f) << "the vehicle stands on its wheels, not on its frame";
}

TEST(PhysicsTest, AStepLooksOnlyAtStandingPiecesThatMovedThemselvesOrThroughAParent) {
  EngineHarness h;
  for (int i = 0; i < 50; ++i) Piece("Block", {static_cast<float>(i) * 3, -0.5f, 60}, {2, 1, 2});
  GameObject* crate = Piece("Crate", {0, 0.5f, 0}, {1, 1, 1});
  GameObject* post = GameObject::Create("Post");
  GameObject* sign = Piece("Sign", {0, 0, 0}, {2, 1, 2});
  sign->transform().SetParent(&post->transform(), false);
  GameObject* gate = TriggerBox({-20, 0, 0}, {2, 2, 2});
  GameObject* loose = Piece("Loose", {0, 0, -30}, {1, 1, 1});
  h.Step(kStep);
  const auto& stats = PhysicsWorld::Get().stats();
  auto hitBelow = [](Vector3 from) {
    RaycastHit hit;
    return PhysicsWorld::Get().Raycast(from, Vector3::Down(), 100, &hit) ? hit.collider : nullptr;
  };

  const auto checksStanding = stats.staticChecks;
  h.StepFrames(20, kStep);
  EXPECT_EQ(stats.staticChecks, checksStanding) << "nothing moved: no piece is looked at";

  struct Move {
    const char* what;
    GameObject* moved;
    Vector3 to;
    Collider* seen;  // the collider a ray down at the new place meets
  };
  const Move moves[] = {
      {"a piece", crate, {40, 0.5f, 0}, crate->GetComponent<Collider>()},
      {"a piece through its parent", post, {80, 0, 0}, sign->GetComponent<Collider>()},
      {"a trigger of its own", gate, {-40, 0, 0}, nullptr},
  };
  for (const Move& move : moves) {
    const auto checks = stats.staticChecks;
    const auto reads = stats.poseReads;
    move.moved->transform().setPosition(move.to);
    move.moved->transform().setPosition(move.to + Vector3{0, 0, 0.5f});  // moved twice, read once
    h.Step(kStep);
    EXPECT_EQ(stats.staticChecks, checks + 1) << move.what;
    EXPECT_EQ(stats.poseReads, reads + 1) << move.what;
    if (move.seen != nullptr) {
      EXPECT_EQ(hitBelow(move.to + Vector3{0, 10, 0.5f}), move.seen) << move.what;
    }
  }

  // Moved, then gone at the end of a frame without a fixed step, before the physics looked.
  loose->transform().setPosition({0, 0, -50});
  Destroy(loose);
  const auto checks = stats.staticChecks;
  h.Step(0.001);
  h.Step(kStep - 0.001);
  EXPECT_EQ(stats.steps, 25u);
  EXPECT_EQ(stats.staticChecks, checks) << "a piece destroyed after its move is not looked at";
  EXPECT_EQ(stats.staticColliders, 52);
}

TEST(PhysicsTest, ACarriedTriggerSweepingTwoPiecesOfOneSquareEntersEach) {
  // The pieces' square joins the world with the sled, or before it: the contact test then sees
  // the square first.
  for (bool groundFirst : {false, true}) {
    SCOPED_TRACE(groundFirst ? "ground first" : "together");
    EngineHarness h;
    Piece("Left", {-2, -0.5f, 0}, {4, 1, 4});
    Piece("Right", {2, -0.5f, 0}, {4, 1, 4});
    if (groundFirst) h.StepFrames(1, kStep);
    GameObject* sled = GameObject::Create("Sled");
    sled->transform().setPosition({0, 0.2f, 0});
    auto* body = sled->AddComponent<Rigidbody>();
    body->setIsKinematic(true);
    auto* volume = sled->AddComponent<BoxCollider>();
    volume->setSize({6, 1, 1});
    volume->setIsTrigger(true);
    auto* probe = sled->AddComponent<TriggerProbe>();
    h.StepFrames(3, kStep);
    std::vector<std::string> tags = probe->tags;
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"Left", "Right"}));
  }
}

}  // namespace
}  // namespace cc
