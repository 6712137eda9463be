/*
 * Puts the interface widgets through their value rules without drawing anything. The common
 * pattern is a setter that first brings the input into range, then compares it with the held value
 * and tells the listeners only if it changed; the WithoutNotify variants store silently. Most
 * tests collect what listeners hear and compare the list. Others check which states block a click,
 * that a copied row is cut off from its template, that text is cut between whole characters, and
 * where an element lies on the screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"

namespace cc {
namespace {

TEST(Slider, ClampsRoundsAndNotifiesOnlyOnChange) {
  EngineHarness h;
  Slider* slider = GameObject::Create("Slider")->AddComponent<Slider>();
  slider->setMaxValue(10);
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  struct Case {
    const char* what;
    float input;
    float expected;
    bool notifies;
  };
  // The rows share one slider, so their order matters: each is judged against the value left by
  // the row before. 20 is silent because 15 already clamped to 10, and NaN leaves the 0 from the
  // row above.
  const Case cases[] = {
      {"inside the range", 5, 5, true},
      {"the same value again", 5, 5, false},
      {"above the range clamps", 15, 10, true},
      {"further above stays at the top", 20, 10, false},
      {"below the range clamps", -3, 0, true},
      {"NaN is ignored", std::nanf(""), 0, false},
  };
  for (const Case& c : cases) {
    const std::size_t before = heard.size();
    slider->setValue(c.input);
    EXPECT_EQ(slider->value(), c.expected) << c.what;
    EXPECT_EQ(heard.size() - before, c.notifies ? 1u : 0u) << c.what;
    if (c.notifies) {
      EXPECT_EQ(heard.back(), c.expected) << c.what;
    }
  }

  slider->SetValueWithoutNotify(7.25f);
  EXPECT_EQ(slider->value(), 7.25f);
  const std::size_t before = heard.size();
  // The held 7.25 becomes 7, which counts as a change and is heard once.
  slider->setWholeNumbers(true);  // re-applies the rules to the current value
  EXPECT_EQ(slider->value(), 7);
  ASSERT_EQ(heard.size(), before + 1);
  slider->setValue(2.5f);  // halves go to the even neighbour
  EXPECT_EQ(slider->value(), 2);
  slider->setValue(3.5f);
  EXPECT_EQ(slider->value(), 4);
  slider->setMaxValue(3);  // shrinking the range pulls the value in and tells the listeners
  EXPECT_EQ(slider->value(), 3);
  EXPECT_EQ(heard.back(), 3);
  slider->SetValueWithoutNotify(1);
  // The silent set to 1 is not in the list, so the last thing heard is still the 3 from shrinking
  // the range.
  EXPECT_EQ(heard.back(), 3);
  // The share of the range: (1 - 0) / (3 - 0).
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f / 3.0f);
}

TEST(Button, ClickRunsListenersInOrderUntilRemoved) {
  EngineHarness h;
  Button* button = GameObject::Create("Buy")->AddComponent<Button>();
  std::string heard;
  // The returned handle is what removes this one listener later; removing it a second time finds
  // nothing and answers false.
  const auto first = button->onClick.AddListener([&] { heard += "a"; });
  button->onClick.AddListener([&] { heard += "b"; });

  button->Click();
  EXPECT_EQ(heard, "ab");
  EXPECT_TRUE(button->onClick.RemoveListener(first));
  EXPECT_FALSE(button->onClick.RemoveListener(first));
  button->Click();
  EXPECT_EQ(heard, "abb");
  button->onClick.RemoveAllListeners();
  button->Click();
  EXPECT_EQ(heard, "abb");
}

TEST(Button, IgnoresClicksWhileNotUsable) {
  EngineHarness h;
  GameObject* panel = GameObject::Create("Panel");
  GameObject* object = GameObject::Create("Claim");
  object->transform().SetParent(&panel->transform());
  Button* button = object->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  // Each way of being unusable is undone before the next one is tried, so every click below is
  // blocked by a single cause.
  button->setInteractable(false);
  button->Click();
  button->setInteractable(true);
  object->SetActive(false);
  button->Click();
  object->SetActive(true);
  button->setEnabled(false);
  button->Click();
  button->setEnabled(true);
  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  group->interactable = false;  // a panel that takes no input turns off everything in it
  button->Click();
  EXPECT_EQ(clicks, 0);

  group->interactable = true;
  // The same listener now runs, which shows that the clicks before were blocked and not merely
  // unheard.
  button->Click();
  EXPECT_EQ(clicks, 1);
}

// One row of a list, made from a template: its handles must point into the copy.
class RowView : public Component {
 public:
  // In a copied row this must lead to the copy's own button; still pointing at the template, a
  // click on one row would act on another.
  Ref<Button> removeButton;
  Ref<Text> nameText;
};

TEST(Button, CopiedRowStartsWithoutTheTemplatesListeners) {
  EngineHarness h;
  GameObject* row = GameObject::Create("Row");
  GameObject* remove = GameObject::Create("Remove");
  remove->transform().SetParent(&row->transform());
  Button* templateButton = remove->AddComponent<Button>();
  templateButton->setInteractable(true);
  Text* templateText = row->AddComponent<Text>();
  templateText->text = "Диски";
  RowView* view = row->AddComponent<RowView>();
  view->removeButton = templateButton;
  view->nameText = templateText;
  int templateClicks = 0;
  // It changes both a counter and the template's button, so a listener carried into the copy would
  // be noticed twice: by the count and by the template turning itself off.
  templateButton->onClick.AddListener([&, templateButton] {
    ++templateClicks;
    templateButton->setInteractable(false);
  });
  Slider* templateSlider = row->AddComponent<Slider>();
  templateSlider->setMaxValue(4);
  templateSlider->setValue(3);
  templateSlider->onValueChanged.AddListener([](float) { FAIL() << "template slider listener ran on the copy"; });

  // Copies the row together with its child, the Remove button, so the handles have new objects to
  // point to.
  GameObject* copy = Instantiate(*row);
  RowView* copiedView = copy->GetComponent<RowView>();
  ASSERT_NE(copiedView, nullptr);
  Button* copiedButton = copiedView->removeButton.get();
  ASSERT_NE(copiedButton, nullptr);
  EXPECT_NE(copiedButton, templateButton);
  EXPECT_EQ(copiedView->nameText->text, "Диски");
  // Listeners stay behind while plain state such as the text and the slider's value is copied; a
  // new row has to add its own.
  EXPECT_EQ(copiedButton->onClick.listenerCount(), 0u);
  EXPECT_EQ(templateButton->onClick.listenerCount(), 1u);

  copiedButton->Click();
  EXPECT_EQ(templateClicks, 0);
  EXPECT_TRUE(templateButton->interactable());

  Slider* copiedSlider = copy->GetComponent<Slider>();
  EXPECT_EQ(copiedSlider->value(), 3);
  EXPECT_EQ(copiedSlider->maxValue(), 4);
  // Changing the copy must neither run the template's listener, which would fail the test, nor
  // move the template's slider.
  copiedSlider->setValue(1);
  EXPECT_EQ(templateSlider->value(), 3);
}

TEST(InputField, CharacterLimitCountsLettersNotBytes) {
  EngineHarness h;
  InputField* field = GameObject::Create("Nickname")->AddComponent<InputField>();
  std::vector<std::string> changes;
  field->onValueChanged.AddListener([&](const std::string& text) { changes.push_back(text); });
  field->setCharacterLimit(11);

  field->setText("Александр Пушкин");  // 16 letters, 31 bytes
  // Nine letters, the space and one more letter make 11 characters. Counted in bytes, the cut
  // would have come after the sixth letter.
  EXPECT_EQ(field->text(), "Александр П");
  EXPECT_EQ(InputField::CharacterCount(field->text()), 11u);
  ASSERT_EQ(changes.size(), 1u);

  field->setText("Александр Пушкин");  // cut to the same text: nothing changed
  EXPECT_EQ(changes.size(), 1u);

  field->Type("ы");  // full: typing adds nothing
  EXPECT_EQ(field->text(), "Александр П");
  // Takes away the whole two-byte letter; removing one byte would leave half a character behind.
  field->Backspace();
  EXPECT_EQ(field->text(), "Александр ");
  field->Type("Ж");
  EXPECT_EQ(field->text(), "Александр Ж");

  field->setCharacterLimit(3);  // lowering the limit cuts what is there
  EXPECT_EQ(field->text(), "Але");
  // Zero means no limit, so the longer text below, with its four-byte emoji, is kept whole.
  field->setCharacterLimit(0);
  field->setText("Oʻzbekiston 🚗 yo'llari");
  EXPECT_EQ(field->text(), "Oʻzbekiston 🚗 yo'llari");

  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& text) { ended = text; });
  field->EndEdit();
  EXPECT_EQ(ended, field->text());
}

TEST(InputField, BrokenUtf8NeverSplitsOrCrashes) {
  EngineHarness h;
  InputField* field = GameObject::Create("Field")->AddComponent<InputField>();
  field->setCharacterLimit(2);
  // 0xD0 opens a two-byte character, yet five continuation bytes follow it. The "ab" is a separate
  // literal because a hex escape takes in every hex digit after it, and a and b are such digits.
  field->setText(std::string("\xD0") + "\x80\x80\x80\x80\x80" + "ab");  // over-long continuation run
  EXPECT_EQ(InputField::CharacterCount(field->text()), 2u);
  // None of these bytes can begin a UTF-8 character, so each counts as one of its own and the
  // limit of 2 keeps the first two.
  field->setText("\xFF\xFE\xFD");
  EXPECT_EQ(field->text(), "\xFF\xFE");
  // 0xE2 announces three bytes but only two are there. They count as one character, so a single
  // Backspace removes both.
  field->setText(std::string("\xE2\x82"));  // cut-off sequence counts as one character
  EXPECT_EQ(field->text(), "\xE2\x82");
  field->Backspace();
  EXPECT_EQ(field->text(), "");
}

TEST(Toggle, NotifiesOnChangeOnly) {
  EngineHarness h;
  Toggle* toggle = GameObject::Create("Shadows")->AddComponent<Toggle>();
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  toggle->setIsOn(true);  // already on
  toggle->setIsOn(false);
  toggle->SetIsOnWithoutNotify(true);
  toggle->Click();
  // Two notices: the set to off, and the click that turns it off again after the silent set to on.
  // Setting it on at the start was no change.
  EXPECT_EQ(heard, (std::vector<bool>{false, false}));
  toggle->setInteractable(false);
  toggle->Click();
  EXPECT_FALSE(toggle->isOn());
}

TEST(Dropdown, ClampsTheChoiceAndShowsItInTheCaption) {
  EngineHarness h;
  GameObject* object = GameObject::Create("Quality");
  Dropdown* dropdown = object->AddComponent<Dropdown>();
  Text* caption = GameObject::Create("Label")->AddComponent<Text>();
  dropdown->captionText = caption;
  dropdown->AddOptions({"Low", "Medium", "High"});
  std::vector<int> heard;
  dropdown->onValueChanged.AddListener([&](int v) { heard.push_back(v); });

  dropdown->RefreshShownValue();
  EXPECT_EQ(caption->text, "Low");
  // Past the end clamps to the last index, 2, just as -4 below clamps to 0. These two are the only
  // changes heard.
  dropdown->setValue(7);
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption->text, "High");
  dropdown->setValue(2);
  // Silent for the listeners, but the caption still follows.
  dropdown->SetValueWithoutNotify(1);
  EXPECT_EQ(caption->text, "Medium");
  dropdown->setValue(-4);
  EXPECT_EQ(heard, (std::vector<int>{2, 0}));
  dropdown->ClearOptions();
  EXPECT_EQ(caption->text, "");
  // With no options left there is no last index to clamp to, and the value must come out as 0
  // rather than -1 or 3.
  dropdown->setValue(3);
  EXPECT_EQ(dropdown->value(), 0);
}

TEST(RectTransform, ScreenRectangleFollowsTheEnclosingElements) {
  EngineHarness h;
  GameObject* canvas = GameObject::Create("Canvas");
  auto* root = canvas->AddComponent<RectTransform>();
  root->anchoredPosition = {640, 360};
  root->sizeDelta = {1280, 720};
  GameObject* area = GameObject::Create("LookArea");
  area->transform().SetParent(&canvas->transform());
  auto* look = area->AddComponent<RectTransform>();
  // The offset counts from the canvas centre at 640, so the centre lies at 960 and the area spans
  // 640 to 1280 across and 0 to 720 upwards. The points below show that its left and bottom edges
  // belong to it, while 639 and 721 fall outside.
  look->anchoredPosition = {320, 0};  // right half of the screen
  look->sizeDelta = {640, 720};

  EXPECT_TRUE(look->ContainsScreenPoint({1000, 100}));
  EXPECT_TRUE(look->ContainsScreenPoint({640, 0}));
  EXPECT_FALSE(look->ContainsScreenPoint({639, 100}));
  EXPECT_FALSE(look->ContainsScreenPoint({1000, 721}));

  CanvasGroup* group = canvas->AddComponent<CanvasGroup>();
  // Alpha is held between 0 and 1: 1.5 becomes 1, and -1 becomes 0.
  group->setAlpha(1.5f);
  EXPECT_EQ(group->alpha(), 1);
  group->setAlpha(-1);
  EXPECT_EQ(group->alpha(), 0);
}

}  // namespace
}  // namespace cc
