// Nickname, tutorial pages, the play-time reminder, the web link and the back key.
#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/input/input.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "shell/exit_script.h"
#include "shell/link_script.h"
#include "shell/name_save.h"
#include "shell/obucheniye.h"
#include "shell/play_time_notification.h"

namespace cc {
namespace {

TEST(NameSave, StoredNicknameFillsTheFieldAndEveryEditIsSavedCutToElevenCharacters) {
  EngineHarness harness;
  // Stored before the first frame, which is when the component reads the nickname and fills the
  // field assigned below.
  PlayerPrefs::SetString("PlayerNickname", "Азиз");
  auto* save = GameObject::Create("Nickname")->AddComponent<NameSave>();
  save->field = GameObject::Create("NicknameField")->AddComponent<InputField>();
  harness.Step();
  EXPECT_EQ(save->field->text(), "Азиз");
  EXPECT_EQ(save->field->characterLimit(), 11);
  EXPECT_FALSE(harness.HasLog("Ник сохранен: Азиз")) << "filling the field is not an edit";

  save->field->Type("!");
  EXPECT_EQ(PlayerPrefs::GetString("PlayerNickname"), "Азиз!");
  EXPECT_FALSE(PlayerPrefs::Bound()->HasPendingChanges()) << "flushed at once";
  // The limit counts letters, not bytes: eleven Cyrillic letters take 22 bytes in UTF-8. Backspace
  // likewise removes one whole letter, which leaves ten.
  save->field->setText("Абдурахмонов");  // twelve letters
  EXPECT_EQ(PlayerPrefs::GetString("PlayerNickname"), "Абдурахмоно");
  EXPECT_TRUE(harness.HasLog(LogLevel::Info, "Ник сохранен: Абдурахмоно"));
  save->field->Backspace();
  EXPECT_EQ(PlayerPrefs::GetString("PlayerNickname"), "Абдурахмон");
}

class TutorialTest : public ::testing::Test {
 protected:
  // Panel and pages start hidden, so whatever is visible afterwards was shown by the tutorial.
  // They are assigned before the step because the tutorial decides in its first frame whether to
  // open.
  Obucheniye& Build(int pages) {
    GameObject* root = GameObject::Create("Tutorial");
    auto* tutorial = root->AddComponent<Obucheniye>();
    GameObject* panel = GameObject::Create("ObucheniyePanel");
    panel->SetActive(false);
    tutorial->ObucheniyePanel = panel;
    for (int i = 0; i < pages; ++i) {
      GameObject* page = GameObject::Create("Page" + std::to_string(i));
      page->SetActive(false);
      tutorial->texts.emplace_back(page);
    }
    harness.Step();
    return *tutorial;
  }
  // Gives the index of the one visible page, -1 if there is none and -2 if there are several. With
  // pages 0 and 1 both on, shown becomes 0 and then -2, so a page left on by mistake fails the
  // comparison.
  static int Shown(const Obucheniye& tutorial) {
    int shown = -1;
    for (std::size_t i = 0; i < tutorial.texts.size(); ++i)
      if (tutorial.texts[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  }
  EngineHarness harness;
};

TEST_F(TutorialTest, FreshInstallShowsThePanelOnceAndWritesTheKeyAtOnce) {
  Obucheniye& tutorial = Build(3);
  EXPECT_TRUE(tutorial.ObucheniyePanel->activeSelf());
  EXPECT_TRUE(PlayerPrefs::HasKey("Started"));
  // The stored value is 0, so it is the presence of the key that counts. The default of -1 tells
  // that 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt("Started", -1), 0);
  EXPECT_FALSE(PlayerPrefs::Bound()->HasPendingChanges());
  EXPECT_EQ(Shown(tutorial), 0);

  // Shares the preferences with the first tutorial, as a later visit to the menu would.
  Obucheniye& again = Build(3);
  EXPECT_FALSE(again.ObucheniyePanel->activeSelf()) << "with the key present the panel stays hidden";
}

TEST_F(TutorialTest, PagesStepWithinTheirBounds) {
  Obucheniye& tutorial = Build(3);
  // At either end a step changes neither the index nor the visible page: back from 0 stays at 0,
  // on from 2 stays at 2.
  tutorial.PreviousText();
  EXPECT_EQ(tutorial.textIndex, 0);
  EXPECT_EQ(Shown(tutorial), 0);
  tutorial.NextText();
  tutorial.NextText();
  EXPECT_EQ(Shown(tutorial), 2);
  tutorial.NextText();
  EXPECT_EQ(tutorial.textIndex, 2);
  EXPECT_EQ(Shown(tutorial), 2);
  tutorial.PreviousText();
  EXPECT_EQ(Shown(tutorial), 1);

  // Without pages there is nothing to show, and both steps must leave the index at 0.
  Obucheniye& empty = Build(0);
  empty.NextText();
  empty.PreviousText();
  EXPECT_EQ(empty.textIndex, 0);
}

class ReminderTest : public ::testing::Test {
 protected:
  PlayTimeNotification& Build() {
    GameObject* root = GameObject::Create("PlayTimeNotification");
    auto* reminder = root->AddComponent<PlayTimeNotification>();
    GameObject* panel = GameObject::Create("ReminderPanel");
    // As a child of the reminder, the hidden template stays with it when it outlives its scene, so
    // it can still be copied later.
    panel->transform().SetParent(&root->transform());
    panel->SetActive(false);
    reminder->notificationPanelTemplate = panel;
    harness.Step();
    return *reminder;
  }
  EngineHarness harness;
};

TEST_F(ReminderTest, ShownAfterHalfAnHourOfGameTimeOnlyThenAgainAfterAResetAndAnotherHalfHour) {
  harness.RegisterScene("Other", [] {});
  PlayTimeNotification& reminder = Build();
  // 4000 s of frames are well past the half hour, but with the time scale at 0 none of it is game
  // time.
  harness.SetTimeScale(0);
  harness.StepSeconds(4000, 0.25);
  EXPECT_FALSE(reminder.notificationShown) << "real time alone does not count";
  harness.SetTimeScale(1);
  harness.engine().LoadScene("Other");
  // 1799 s stay below the limit of 1800 s, with a second to spare for the frame already run in
  // Build. Another 1.25 s pass the limit.
  harness.StepSeconds(1799, 0.25);
  ASSERT_EQ(PlayTimeNotification::Instance(), &reminder) << "the reminder survives scene changes";
  EXPECT_FALSE(reminder.notificationShown);
  harness.StepSeconds(1.25, 0.25);
  EXPECT_TRUE(reminder.notificationShown);
  EXPECT_TRUE(harness.HasLog(LogLevel::Info, "[PlayTimeNotification] Notification shown at 00:30:00."));
  ASSERT_NE(GameObject::Find("ReminderPanel(Clone)"), nullptr) << "a copy of the panel is shown";
  // Kept for an exact comparison: an hour later the count must not have moved at all.
  const float at = reminder.GetElapsedTime();
  harness.StepSeconds(3600, 0.25);
  EXPECT_EQ(reminder.GetElapsedTime(), at) << "no count while shown";
  EXPECT_EQ(harness.CountLog("[PlayTimeNotification] Notification shown at 00:30:00."), 1);

  // Cleared so that the whole log can be compared, including the order: the dismissal is logged
  // before the reset.
  harness.ClearLogs();
  reminder.DismissNotification();
  const std::vector<std::string> expected{"[PlayTimeNotification] Notification dismissed by player.",
                                          "[PlayTimeNotification] Timer reset."};
  EXPECT_EQ(harness.LogTexts(), expected);
  EXPECT_EQ(reminder.GetElapsedTime(), 0);
  harness.StepSeconds(1799, 0.25);
  EXPECT_FALSE(reminder.notificationShown);
  harness.StepSeconds(1.25, 0.25);
  EXPECT_TRUE(reminder.notificationShown);
  // Asking for a reminder that is already up does nothing, so the count stays at the one line
  // logged since the clearing.
  reminder.ShowNotification();
  EXPECT_EQ(harness.CountLog("[PlayTimeNotification] Notification shown at 00:30:00."), 1);
}

TEST_F(ReminderTest, ASecondReminderFromAnotherMenuVisitLeavesTheCountingOneAlone) {
  PlayTimeNotification& first = Build();
  harness.StepSeconds(100, 0.25);
  const float counted = first.GetElapsedTime();
  // The returned reference is dropped on purpose, as the second reminder removes itself in favour
  // of the first and must not be used.
  Build();
  harness.Step();
  EXPECT_EQ(PlayTimeNotification::Instance(), &first);
  EXPECT_EQ(FindObjectsOfType<PlayTimeNotification>().size(), 1u);
  // The first reminder has to go on from its old count, not start again.
  EXPECT_GT(first.GetElapsedTime(), counted);
}

TEST(LinkAndBackKey, LinkOpensTheConfiguredPageAndReleasingEscapeQuits) {
  EngineHarness harness;
  auto* link = GameObject::Create("Link")->AddComponent<LinkScript>();
  link->LinkURL = "https://example.org/city-courier";
  link->OpenMyLink();
  ASSERT_EQ(Application::openedUrls().size(), 1u);
  EXPECT_EQ(Application::openedUrls()[0], "https://example.org/city-courier");

  GameObject::Create("Exit")->AddComponent<ExitScript>();
  InputSystem& input = harness.engine().System<InputSystem>();
  // Press and release get a frame each, so the test can tell which of them asks to quit. The
  // request is only a flag here, and the test runs on.
  input.KeyDown(KeyCode::Escape);
  harness.Step();
  EXPECT_FALSE(harness.engine().quitRequested()) << "pressing is not enough";
  input.KeyUp(KeyCode::Escape);
  harness.Step();
  EXPECT_TRUE(harness.engine().quitRequested());
}

}  // namespace
}  // namespace cc
