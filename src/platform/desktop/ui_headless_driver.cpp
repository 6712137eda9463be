/*
 * Feeds scripted input into a private ImGui context and runs whole UI frames on it through DrawUi.
 * SetPointer and Type only change the input state; Frame consumes it, and Click, PressEnter and
 * Wheel are short sequences of both. The pointer capture in State carries over from one frame to
 * the next, so the order of calls matters. Each call makes the driver's context current and puts
 * the former one back.
 */
#include "platform/desktop/ui_headless_driver.h"

#include <imgui.h>

#include "platform/core/engine.h"
#include "platform/ui/ui_action_queue.h"

namespace cc {

namespace {
constexpr int kEnterKeyIndex = 257;  // where the window's keyboard backend keeps Enter too

// The driver's context is current only while it works: a window drawing in the same process
// keeps its own.
class ContextScope {
 public:
  explicit ContextScope(ImGuiContext* ours) : previous_(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(ours); }
  ~ContextScope() { ImGui::SetCurrentContext(previous_); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ImGuiContext* previous_;
};
}  // namespace

struct UiHeadlessDriver::State {
  ImGuiContext* context = nullptr;
  float width = 0;
  float height = 0;
  UiPointerCapture capture;
};

UiHeadlessDriver::UiHeadlessDriver(float width, float height) : state_(std::make_unique<State>()) {
  // Read before CreateContext, which may itself change the current context.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  state_->context = ImGui::CreateContext();
  ImGui::SetCurrentContext(state_->context);
  state_->width = width;
  state_->height = height;
  ImGuiIO& io = ImGui::GetIO();
  // No settings file is read or written, so one run cannot influence the next.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = ImVec2(width, height);
  io.KeyMap[ImGuiKey_Enter] = kEnterKeyIndex;
  io.Fonts->AddFontDefault();
  unsigned char* pixels = nullptr;
  int atlasWidth = 0;
  int atlasHeight = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &atlasWidth, &atlasHeight);  // builds the font without a GPU
  // Without an earlier context the driver's own stays current.
  if (previous != nullptr) ImGui::SetCurrentContext(previous);
}

UiHeadlessDriver::~UiHeadlessDriver() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::DestroyContext(state_->context);
  // If the driver's context was the current one, it is destroyed by now and must not be made
  // current again.
  if (previous != state_->context) ImGui::SetCurrentContext(previous);
}

void UiHeadlessDriver::SetPointer(Vector2 position, bool down) {
  const ContextScope scope(state_->context);
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ImVec2(position.x, position.y);
  io.MouseDown[0] = down;
}

void UiHeadlessDriver::Type(const std::string& utf8) {
  const ContextScope scope(state_->context);
  ImGui::GetIO().AddInputCharactersUTF8(utf8.c_str());
}

void UiHeadlessDriver::PressEnter() {
  const ContextScope scope(state_->context);
  ImGuiIO& io = ImGui::GetIO();
  // ImGui sees a press as a change from up to down, so the second frame, with the key up, lets a
  // later PressEnter count as a new press.
  io.KeysDown[kEnterKeyIndex] = true;
  Frame();
  io.KeysDown[kEnterKeyIndex] = false;
  Frame();
}

UiPointerState UiHeadlessDriver::Frame() {
  const ContextScope scope(state_->context);
  // A fixed step keeps UI timing independent of how fast the test runs.
  ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  UiPointerState result;
  // Without an engine the ImGui frame still begins and ends properly, and the result keeps its
  // defaults.
  if (Engine* engine = Engine::Current())
    result = DrawUi(engine->System<UiActionQueue>(), state_->capture, {}, state_->width, state_->height, ImGui::GetFontSize());
  ImGui::Render();
  return result;
}

UiPointerState UiHeadlessDriver::Click(Vector2 position) {
  // The first frame lets the control see the pointer hovering before the button goes down.
  SetPointer(position, false);
  Frame();
  SetPointer(position, true);
  const UiPointerState pressed = Frame();
  SetPointer(position, false);
  UiPointerState released = Frame();
  // A control may act on the press or on the release. Serial 0 means the release frame activated
  // nothing, so the press frame's activation is reported.
  if (released.activated.serial == 0) released.activated = pressed.activated;
  return released;
}

}  // namespace cc

namespace cc {

UiPointerState UiHeadlessDriver::Wheel(Vector2 position, float notches) {
  SetPointer(position, false);
  {
    const ContextScope scope(state_->context);
    ImGui::GetIO().MouseWheel = notches;
  }
  const UiPointerState state = Frame();
  const ContextScope scope(state_->context);
  // Leaves no wheel movement behind for the next frame.
  ImGui::GetIO().MouseWheel = 0;
  return state;
}

}  // namespace cc
