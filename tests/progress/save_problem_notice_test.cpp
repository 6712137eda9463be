// The player learns once, on screen, that progress cannot be saved.
#include "progress/save_problem_notice.h"

#include <gtest/gtest.h>

#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui_text.h"
#include "progress/manager.h"

namespace cc {
namespace {

// Makes the preferences store refuse writes, earns money so that Manager tries to save, and
// follows the notice's text from hidden to shown and back. The notice acts during a step, so each
// look at the text comes after one.
TEST(SaveProblemNotice, ShownOnceWhenASaveFailsThenHidden) {
  EngineHarness harness;
  Manager* manager = GameObject::Create("Manager")->AddComponent<Manager>();
  auto* notice = GameObject::Create("Notice")->AddComponent<SaveProblemNotice>();
  Text* text = GameObject::Create("NoticeText")->AddComponent<Text>();
  notice->noticeText = text;
  harness.Step();
  harness.Step();
  EXPECT_FALSE(text->gameObject().activeSelf()) << "nothing to say while saves land";

  PlayerPrefs::Bound()->FailWritesForTest(true);
  manager->AddMoney(10);
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "SaveData: the preferences store could not be written"));
  harness.Step();
  EXPECT_TRUE(text->gameObject().activeSelf());
  EXPECT_EQ(text->text, "Прогресс не сохраняется: файл сохранений недоступен для записи.");
  // The extra tenth of a second keeps the check off the exact moment of hiding.
  harness.StepSeconds(SaveProblemNotice::kShownSeconds + 0.1);
  EXPECT_FALSE(text->gameObject().activeSelf());

  // Another scene's notice in the same run stays quiet.
  auto* later = GameObject::Create("Notice2")->AddComponent<SaveProblemNotice>();
  Text* laterText = GameObject::Create("NoticeText2")->AddComponent<Text>();
  later->noticeText = laterText;
  // Writes are still refused, so this save fails as well, and the full second gives the second
  // notice ample time to appear if it were going to.
  manager->AddMoney(10);
  harness.StepSeconds(1);
  EXPECT_FALSE(laterText->gameObject().activeSelf());
}

}  // namespace
}  // namespace cc
