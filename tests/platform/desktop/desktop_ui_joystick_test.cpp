// The on-screen stick drawn in the window follows the player's drag and lets go on release.
#include <gtest/gtest.h>

#include "platform/desktop/ui_headless_driver.h"
#include "platform/input/joystick.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"

namespace cc {
namespace {

TEST(DesktopUiJoystick, DraggingTheHandleSteersAndReleasingCentresIt) {
  EngineHarness h;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* object = GameObject::Create("Stick");
  object->transform().SetParent(&canvas->transform(), false);
  auto* rect = object->AddComponent<RectTransform>();
  rect->anchoredPosition = {200, 720 - 500};  // centred at (200, 500) from the top-left
  rect->sizeDelta = {160, 160};
  auto* stick = object->AddComponent<Joystick>();
  UiHeadlessDriver ui;

  ui.SetPointer({200, 500}, false);
  ui.Frame();
  ui.SetPointer({200, 500}, true);
  ui.Frame();
  ui.SetPointer({240, 460}, true);  // half a radius right and up
  ui.Frame();
  h.Step(0.02);
  EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3);
  EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-3);

  ui.SetPointer({600, 500}, true);  // dragged far past the ring: full deflection only
  ui.Frame();
  h.Step(0.02);
  EXPECT_NEAR(stick->Direction().Magnitude(), 1.0f, 1e-3);

  ui.SetPointer({600, 500}, false);
  ui.Frame();
  h.Step(0.02);
  EXPECT_EQ(stick->Direction().Magnitude(), 0);
}

}  // namespace
}  // namespace cc
