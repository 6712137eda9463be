/*
 * Drives an engine harness through scene changes and lookups and checks when the old scene ends
 * and the new one begins. Fixture registers two scenes, loads one and runs a frame; a test then
 * asks for a change through SceneManager, and nothing is switched until a Step ends. A background
 * load also waits there, held back while its activation is not allowed. The lookup tests need no
 * scene: they make objects straight in the harness and ask for them by name, tag and type, or read
 * their poses.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/engine_harness.h"
#include "support/recording_component.h"

namespace cc {
namespace {

using test_support::AddRecorder;
using test_support::Journal;

struct Fixture {
  Journal journal;  // outlives the engine, whose shutdown still reports
  EngineHarness harness;
  Fixture() {
    harness.RegisterScene("Old", [this] { AddRecorder(GameObject::Create("OldThing"), journal, "Old"); });
    harness.RegisterScene("New", [this] { AddRecorder(GameObject::Create("NewThing"), journal, "New"); });
    harness.LoadScene("Old");
    harness.Step();
    // The first frame's Awake, OnEnable, Start and updates of Old are dropped, so a test reads
    // just what follows its own request.
    journal.clear();
  }
};

TEST(EngineScenes, LoadSwitchesAtTheEndOfTheFrame) {
  Fixture f;
  SceneManager::LoadScene("New");
  EXPECT_NE(GameObject::Find("OldThing"), nullptr);
  f.harness.Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "New");
  EXPECT_EQ(GameObject::Find("OldThing"), nullptr);
  ASSERT_NE(GameObject::Find("NewThing"), nullptr);
  // The old scene finishes its frame, then is disabled and destroyed, and after that the new one
  // wakes. New.Start is absent: it is due in the next frame.
  EXPECT_EQ(f.journal, (Journal{"Old.Update", "Old.LateUpdate", "Old.OnDisable", "Old.OnDestroy", "New.Awake",
                                "New.OnEnable"}));
}

TEST(EngineScenes, UnknownSceneIsLoggedAndIgnored) {
  Fixture f;
  SceneManager::LoadScene("Nowhere");
  // A background load of it is done at once and does nothing, whatever the caller does with it.
  const auto operation = SceneManager::LoadSceneAsync("Nowhere");
  ASSERT_NE(operation, nullptr);
  EXPECT_TRUE(operation->isDone());
  operation->setAllowSceneActivation(false);
  operation->setAllowSceneActivation(true);
  f.harness.Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Old");
  EXPECT_TRUE(f.harness.HasLog(LogLevel::Error,
                               "Scene 'Nowhere' couldn't be loaded because it has not been added to the game"));
}

TEST(EngineScenes, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  Fixture f;
  f.harness.engine().setBackgroundLoadStep(0.45f);
  auto load = SceneManager::LoadSceneAsync("New");
  ASSERT_NE(load, nullptr);
  load->setAllowSceneActivation(false);
  f.harness.Step();
  EXPECT_FLOAT_EQ(load->progress(), 0.45f);
  EXPECT_FLOAT_EQ(Clamp01(load->progress() / 0.9f), 0.5f) << "what a loading bar shows";
  // At 0.45 a frame the second step reaches 0.9 and the other four add nothing: without the hold,
  // six steps would come to 2.7.
  f.harness.StepFrames(5);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Old");

  load->setAllowSceneActivation(true);
  f.harness.Step();
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "New");
  EXPECT_EQ(GameObject::Find("OldThing"), nullptr);
}

TEST(EngineScenes, ObjectMarkedToSurviveKeepsLivingAcrossChanges) {
  Fixture f;
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* child = GameObject::Create("KeeperChild");
  child->transform().SetParent(&keeper->transform());
  // The mark is set on the parent alone; the handle to the child shows that it extends to what
  // hangs below.
  DontDestroyOnLoad(*keeper);
  Ref<GameObject> handle = child;
  SceneManager::LoadScene("New");
  f.harness.Step();
  EXPECT_TRUE(handle);
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
}

TEST(EngineScenes, BuilderMayLoadTheNextSceneItself) {
  EngineHarness harness;
  // The request is made while Boot is itself being loaded, so it has to outlast that load and be
  // carried out in the frames after it.
  harness.RegisterScene("Boot", [] { SceneManager::LoadSceneAsync("Menu"); });
  harness.RegisterScene("Menu", [] { GameObject::Create("MenuRoot"); });
  harness.LoadScene("Boot");
  harness.StepFrames(4);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
}

TEST(EngineLookup, InactiveObjectsAreSkippedUnlessAsked) {
  EngineHarness harness;
  struct Marker : Component {};
  GameObject* root = GameObject::Create("Root");
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->transform().SetParent(&root->transform());
  hidden->setTag("Car");
  Marker* marker = hidden->AddComponent<Marker>();
  hidden->SetActive(false);

  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Marker>(true), marker);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Car"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), marker);
  EXPECT_EQ(root->transform().Find("Hidden"), &hidden->transform()) << "child lookup by name sees inactive children";

  hidden->SetActive(true);
  EXPECT_EQ(GameObject::FindWithTag("Car"), hidden);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Car").size(), 1u);
  EXPECT_EQ(hidden->GetComponentInParent<Marker>(), marker);
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
}

TEST(EngineLookup, WorldPoseFollowsTheParent) {
  EngineHarness harness;
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  parent->transform().setPosition({10, 0, 0});
  // A quarter turn about y takes +z to +x, so the child's local (0, 0, 1) lies at (1, 0, 0) from
  // the parent and at x = 11 in the world. Taken out with `true` it keeps that place, and its
  // local x becomes 11.
  parent->transform().setRotation(Quaternion::Euler(0, 90, 0));
  child->transform().SetParent(&parent->transform(), false);
  child->transform().setLocalPosition({0, 0, 1});
  const Vector3 world = child->transform().position();
  EXPECT_NEAR(world.x, 11, 1e-5);
  EXPECT_NEAR(world.z, 0, 1e-5);
  child->transform().SetParent(nullptr, true);
  EXPECT_NEAR(child->transform().localPosition().x, 11, 1e-5);
}

}  // namespace
}  // namespace cc
