// A press goes to the control drawn on top under the pointer, and to nothing beneath it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/ui_headless_driver.h"
#include "platform/desktop/ui_hit_test.h"
#include "platform/input/input.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"

namespace cc {
namespace {

// Builds small UI scenes in code, sends them clicks, drags, wheel turns and keys, and checks which
// control reacted. The helpers place elements in window pixels, and buttons are tallied in Counted
// entries whose listeners are attached once the scene is built. Pointer input goes through
// UiHeadlessDriver, keys and gamepad through the InputSystem, and the tests step the engine before
// they read the tallies.
GameObject* Canvas(const char* name, int sortingOrder = 0) {
  GameObject* canvas = GameObject::Create(name);
  // The function's own name hides the component type in this namespace, so the type has to be
  // written as cc::Canvas.
  canvas->AddComponent<cc::Canvas>()->sortingOrder = sortingOrder;
  return canvas;
}

// An element centred at (x, y) window pixels from the top-left of the 1280 x 720 window.
GameObject* Placed(GameObject& parent, const char* name, float x, float y, Vector2 size = {200, 40}) {
  GameObject* object = GameObject::Create(name);
  object->transform().SetParent(&parent.transform(), false);
  auto* rect = object->AddComponent<RectTransform>();
  // Callers measure y downwards from the top while the anchored position runs upwards, hence the
  // flip: (400, 300) becomes {400, 420}.
  rect->anchoredPosition = {x, 720 - y};
  rect->sizeDelta = size;
  return object;
}

// An element at the centre of its placed parent.
GameObject* Centred(GameObject& parent, const char* name, Vector2 size = {200, 40}) {
  GameObject* object = GameObject::Create(name);
  object->transform().SetParent(&parent.transform(), false);
  object->AddComponent<RectTransform>()->sizeDelta = size;
  return object;
}

// One button and its tally. Click listeners hold a reference to the entry, so it must stay at the
// same address for as long as clicks can arrive.
struct Counted {
  Button* button = nullptr;
  int presses = 0;
};

// The returned pointer points into the vector and dies if the vector reallocates. The tests
// reserve four entries up front, so a scene with more buttons needs a larger reserve.
Counted* AddCounted(std::vector<Counted>& all, GameObject& parent, const char* name, float x, float y) {
  Counted& added = all.emplace_back();
  added.button = Placed(parent, name, x, y)->AddComponent<Button>();
  return &added;
}

std::vector<int> Presses(const std::vector<Counted>& all) {
  std::vector<int> presses;
  for (const Counted& c : all) presses.push_back(c.presses);
  return presses;
}

// Every case gets its own harness and therefore an empty scene. The builder only places things;
// listeners are attached afterwards, and one click at (400, 300) is then compared with the
// expected tallies.
TEST(UiHitTest, APressGoesToWhatIsOnTopAndNeverThroughIt) {
  struct Case {
    const char* what;
    // Builds a lower and an upper thing at the same point (400, 300); answers the buttons.
    std::function<void(std::vector<Counted>&)> build;
    std::vector<int> expected;  // presses of the buttons, in the order built
  };
  const std::vector<Case> cases = {
      {"the later of two buttons in one canvas",
       [](auto& all) {
         GameObject* c = Canvas("C");
         AddCounted(all, *c, "Lower", 400, 300);
         AddCounted(all, *c, "Upper", 400, 300);
       },
       {0, 1}},
      {"a canvas of higher sorting order, though made first",
       [](auto& all) {
         // Made first on purpose: if creation order decided between canvases, the press would go
         // to Back.
         GameObject* front = Canvas("Front", 5);
         GameObject* back = Canvas("Back", 0);
         AddCounted(all, *front, "Upper", 400, 300);
         AddCounted(all, *back, "Lower", 400, 300);
       },
       {1, 0}},
      {"an inner canvas drawn at its own higher order, over the outer canvas's later button",
       [](auto& all) {
         GameObject* c = Canvas("C");
         GameObject* inner = Placed(*c, "Inner", 400, 300);
         auto* own = inner->AddComponent<cc::Canvas>();
         // With its own order of 10 the inner canvas must beat the outer one at 0, although Lower
         // is added to the outer canvas later and would otherwise lie on top.
         own->overrideSorting = true;
         own->sortingOrder = 10;
         all.emplace_back().button = Centred(*inner, "Upper")->AddComponent<Button>();
         AddCounted(all, *c, "Lower", 400, 300);
       },
       {1, 0}},
      {"a disabled button on top takes the press and does nothing",
       [](auto& all) {
         GameObject* c = Canvas("C");
         AddCounted(all, *c, "Lower", 400, 300);
         // The button stays visible and still takes the hit, so neither tally moves.
         AddCounted(all, *c, "Upper", 400, 300)->button->setInteractable(false);
       },
       {0, 0}},
      {"a hidden button on top is not there",
       [](auto& all) {
         GameObject* c = Canvas("C");
         AddCounted(all, *c, "Lower", 400, 300);
         AddCounted(all, *c, "Upper", 400, 300)->button->gameObject().SetActive(false);
       },
       {1, 0}},
      {"a panel's backdrop covers the button beneath",
       [](auto& all) {
         GameObject* c = Canvas("C");
         AddCounted(all, *c, "Lower", 400, 300);
         // At 500 x 300 it covers the whole 200 x 40 button. It has no click handler, yet being a
         // later Image is enough to stop the press.
         Placed(*c, "Backdrop", 400, 300, {500, 300})->AddComponent<Image>();
       },
       {0}},
      {"a backdrop that is no raycast target lets the press through",
       [](auto& all) {
         GameObject* c = Canvas("C");
         AddCounted(all, *c, "Lower", 400, 300);
         Placed(*c, "Backdrop", 400, 300, {500, 300})->AddComponent<Image>()->raycastTarget = false;
       },
       {1}},
      {"a group that lets touches through is passed by",
       [](auto& all) {
         GameObject* c = Canvas("C");
         AddCounted(all, *c, "Lower", 400, 300);
         GameObject* group = Placed(*c, "Group", 400, 300, {500, 300});
         // The flag is set on the group but has to cover its child too: Upper is later in the
         // canvas and would win the press without it.
         group->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         all.emplace_back().button = Centred(*group, "Upper")->AddComponent<Button>();
       },
       {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineHarness h;
    std::vector<Counted> all;
    all.reserve(4);
    c.build(all);
    // The listeners capture references into the vector, so nothing may be added to it after this
    // loop.
    for (Counted& counted : all) counted.button->onClick.AddListener([&counted] { ++counted.presses; });
    UiHeadlessDriver ui;
    const UiPointerState state = ui.Click({400, 300});
    h.Step(0.02f);
    EXPECT_EQ(Presses(all), c.expected);
    // The check is waived for the one case that expects {1}, the backdrop that is no raycast
    // target. In the others overWidget must be set, even where the tallies stay at zero because a
    // backdrop or a disabled button took the press.
    EXPECT_TRUE(state.overWidget || c.expected == std::vector<int>{1}) << "what took the press keeps it from the game";
  }
}

TEST(UiHitTest, AModalOverlayTakesEveryPressWhileItShowsAndEscClosesTheTopOne) {
  EngineHarness h;
  GameObject* menu = Canvas("Menu");
  std::vector<Counted> all;
  all.reserve(4);
  AddCounted(all, *menu, "Quit", 200, 600);  // beside the overlay, not under it
  GameObject* overlayCanvas = Canvas("Tutorial", 20);
  // The panel spans x 440 to 840 and y 260 to 460, well clear of Quit at (200, 600). Only the
  // overlay being modal can keep the click from Quit.
  GameObject* panel = Placed(*overlayCanvas, "Panel", 640, 360, {400, 200});
  auto* overlay = panel->AddComponent<UiOverlay>();
  Counted* close = &all.emplace_back();
  close->button = Centred(*panel, "Close")->AddComponent<Button>();
  overlay->closeButton = close->button;
  for (Counted& counted : all) counted.button->onClick.AddListener([&counted] { ++counted.presses; });
  // A second listener beside the counting one: the press is tallied and the panel is hidden as
  // well, which is what takes the overlay out of play for the later checks.
  close->button->onClick.AddListener([panel] { panel->SetActive(false); });
  UiHeadlessDriver ui;

  const UiPointerState outside = ui.Click({200, 600});
  EXPECT_TRUE(outside.overWidget) << "the game gets no click around a modal overlay either";
  h.Step(0.02f);
  EXPECT_EQ(Presses(all), (std::vector<int>{0, 0}));

  // Esc presses the close button of the overlay on top, and the game never hears that Esc.
  auto& input = h.engine().System<InputSystem>();
  bool gameHeardEscape = false;
  // Polls both key edges on every update, as game code would. The pointer is used without a null
  // check, so it is set before the next step runs.
  struct Listener : Component {
    bool* heard = nullptr;
    void Update() override {
      if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyUp(KeyCode::Escape)) *heard = true;
    }
  };
  GameObject::Create("Game")->AddComponent<Listener>()->heard = &gameHeardEscape;
  // Press and release fall in separate steps, so the release has to be withheld from the game on
  // its own account, not just along with the press.
  input.KeyDown(KeyCode::Escape);
  h.Step(0.02f);
  input.KeyUp(KeyCode::Escape);
  h.Step(0.02f);
  EXPECT_EQ(Presses(all), (std::vector<int>{0, 1}));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(gameHeardEscape) << "neither the press nor its release";

  // With no overlay left the key and the pointer are the game's again.
  input.KeyDown(KeyCode::Escape);
  input.KeyUp(KeyCode::Escape);
  h.Step(0.02f);
  EXPECT_TRUE(gameHeardEscape);
  // The same click that was swallowed before now reaches Quit, while the close button's tally
  // stays at 1.
  ui.Click({200, 600});
  h.Step(0.02f);
  EXPECT_EQ(Presses(all), (std::vector<int>{1, 1}));
}

TEST(UiHitTest, EscGoesToTheTopmostOverlayAndOneWithoutACloseKeepsTheKey) {
  EngineHarness h;
  std::vector<std::string> closed;
  // Closing switches the whole canvas off, so the next overlay down becomes the topmost. The
  // listener outlives this call, so it copies name and canvas and refers only to the closed list,
  // which belongs to the test.
  auto makeOverlay = [&](const char* name, int order, bool modal) {
    GameObject* canvas = Canvas(name, order);
    auto* overlay = Placed(*canvas, "Panel", 640, 360)->AddComponent<UiOverlay>();
    overlay->modal = modal;
    overlay->onClose.AddListener([&closed, name, canvas] {
      closed.push_back(name);
      canvas->SetActive(false);
    });
    return canvas;
  };
  makeOverlay("Upper", 30, true);
  // Not modal, yet it is still expected to be closed by a key once Upper is gone.
  makeOverlay("Lower", 10, false);  // drawn first, so beneath though made later
  GameObject* loading = Canvas("Loading", 40);
  Placed(*loading, "Screen", 640, 360)->AddComponent<UiOverlay>();  // nothing to close it with
  auto& input = h.engine().System<InputSystem>();
  auto tapEscape = [&] {
    input.KeyDown(KeyCode::Escape);
    input.KeyUp(KeyCode::Escape);
    h.Step(0.02f);
  };
  // The gamepad's Back button should act as Esc does. The pad state is handed over whole each
  // time, so the release is sent as a second state in a step of its own.
  auto tapBack = [&] {
    GamepadState pad;
    pad.connected = true;
    pad.buttons[static_cast<std::size_t>(GamepadButton::Back)] = true;
    input.SetGamepad(pad);
    h.Step(0.02f);
    pad.buttons[static_cast<std::size_t>(GamepadButton::Back)] = false;
    input.SetGamepad(pad);
    h.Step(0.02f);
  };

  tapEscape();
  EXPECT_TRUE(closed.empty()) << "the loading screen on top keeps Esc and stays";
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  loading->SetActive(false);
  // Three taps, two closings: Esc closes Upper at order 30, Back closes Lower at 10, and the last
  // Esc finds no overlay showing, so the list stays at two.
  tapEscape();
  tapBack();
  tapEscape();
  EXPECT_EQ(closed, (std::vector<std::string>{"Upper", "Lower"}));
}

TEST(UiHitTest, ADragStaysWithTheControlItBeganOnAndTheWheelWithTheListOnTop) {
  EngineHarness h;
  GameObject* canvas = Canvas("C");
  auto* slider = Placed(*canvas, "Volume", 400, 200, {300, 30})->AddComponent<Slider>();
  auto* ok = Placed(*canvas, "Ok", 400, 300)->AddComponent<Button>();
  int oks = 0;
  ok->onClick.AddListener([&] { ++oks; });
  UiHeadlessDriver ui;
  // The slider spans x 250 to 550, so the press lands a sixth of the way along it. Each pointer
  // state needs its own frame: first hovering, then pressed, then moved while held, then released
  // over the button.
  ui.SetPointer({300, 200}, false);
  ui.Frame();
  ui.SetPointer({300, 200}, true);
  ui.Frame();
  ui.SetPointer({400, 300}, true);  // dragged over the button
  ui.Frame();
  ui.SetPointer({400, 300}, false);
  const UiPointerState released = ui.Frame();
  h.Step(0.02f);
  EXPECT_EQ(oks, 0) << "a release over a button is no press of it";
  EXPECT_GT(slider->value(), 0.0f) << "the slider had the drag";
  EXPECT_NE(released.activated, ok->id());
  EXPECT_EQ(ui.Click({400, 300}).activated, ok->id()) << "the click names the control it went to";

  // A list covered by a panel drawn later does not scroll under the wheel.
  GameObject* listObject = Placed(*canvas, "List", 900, 400, {300, 200});
  auto* list = listObject->AddComponent<VerticalList>();
  // Ten rows of 40 come to 400 in a list 200 high, so there is something to scroll.
  list->rowHeight = 40;
  for (int row = 0; row < 10; ++row) {
    GameObject* rowObject = GameObject::Create("Row");
    rowObject->transform().SetParent(&listObject->transform(), false);
    rowObject->AddComponent<RectTransform>();
  }
  h.Step(0.02f);
  GameObject* cover = Placed(*canvas, "Cover", 900, 400, {300, 200});
  cover->AddComponent<Image>();
  const float before = list->scrollOffset();
  ui.Wheel({900, 400}, -1);
  h.Step(0.02f);
  EXPECT_EQ(list->scrollOffset(), before);
  // The same wheel turn is repeated without the cover. Its moving the list shows that the cover
  // held it still before, not a list with nowhere to go.
  cover->SetActive(false);
  ui.Wheel({900, 400}, -1);
  h.Step(0.02f);
  EXPECT_GT(list->scrollOffset(), before);
}

}  // namespace
}  // namespace cc
