/*
 * Runs the desktop window through GLFW, OpenGL and ImGui. Open builds everything step by step into
 * one Impl, whose destructor undoes as much as was reached. In each frame PollEvents lets the GLFW
 * callbacks feed the engine's input, then applies what they asked for, and Render draws the scene,
 * the labels and the UI. The UI state that Render stores decides which presses the next PollEvents
 * keeps from the game. The window's size and mode go through the preferences, and the GL calls
 * need this window's context to be current.
 */
#include "platform/desktop/desktop_window.h"

#define GLFW_INCLUDE_NONE
#include <epoxy/gl.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <stb/stb_image_write.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/core/log.h"
#include "platform/render/quality_settings.h"
#include "platform/desktop/reference_quad.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/scene_target.h"
#include "platform/render/screen.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_action_queue.h"
#include "platform/desktop/ui_renderer.h"
#include "platform/desktop/window_size.h"
#include "platform/storage/preferences.h"

// Handed to posix_spawnp so that the link opener runs with this process's own environment.
extern char** environ;

namespace cc {
namespace {

// Both the size of the first font in the atlas and the base size given to DrawUi, so the two must
// stay the same.
constexpr float kFontSize = 18;
// The UI font is also rasterised at these larger sizes, so big titles and a scaled-up UI draw
// from glyphs of their own size instead of a stretched small atlas.
constexpr float kLargerFontSizes[] = {28, 42, 64};
#ifndef CC_UI_FONT
// A build can define CC_UI_FONT to use another font; Open falls back to ImGui's default font when
// the file is absent.
#define CC_UI_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

// GLFW reports errors through a plain function without user data, and can do so before a window
// exists, so the last message is kept here and not in Impl.
std::string& LastGlfwError() {
  static std::string error;
  return error;
}

void RememberGlfwError(int /*code*/, const char* description) { LastGlfwError() = description != nullptr ? description : "unknown"; }

// Letters, digits and F1 to F12 are mapped by their distance from the first of the run, so KeyCode
// must keep each of these runs consecutive and in order: GLFW's C lies 2 after its A and becomes
// KeyCode::A + 2. A key that is not listed becomes None, which OnKey drops.
KeyCode MapKey(int key) {
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - GLFW_KEY_A));
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - GLFW_KEY_0));
  if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - GLFW_KEY_F1));
  switch (key) {
    case GLFW_KEY_UP: return KeyCode::UpArrow;
    case GLFW_KEY_DOWN: return KeyCode::DownArrow;
    case GLFW_KEY_LEFT: return KeyCode::LeftArrow;
    case GLFW_KEY_RIGHT: return KeyCode::RightArrow;
    case GLFW_KEY_SPACE: return KeyCode::Space;
    case GLFW_KEY_ESCAPE: return KeyCode::Escape;
    case GLFW_KEY_ENTER: return KeyCode::Return;
    case GLFW_KEY_KP_ENTER: return KeyCode::Return;
    case GLFW_KEY_BACKSPACE: return KeyCode::Backspace;
    case GLFW_KEY_TAB: return KeyCode::Tab;
    case GLFW_KEY_DELETE: return KeyCode::Delete;
    case GLFW_KEY_LEFT_SHIFT: return KeyCode::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT: return KeyCode::RightShift;
    case GLFW_KEY_LEFT_CONTROL: return KeyCode::LeftControl;
    case GLFW_KEY_RIGHT_CONTROL: return KeyCode::RightControl;
    case GLFW_KEY_LEFT_ALT: return KeyCode::LeftAlt;
    case GLFW_KEY_RIGHT_ALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

// Latin with its extensions (Uzbek Latin's oʻ and gʻ included), Cyrillic (Russian, Uzbek
// Cyrillic), punctuation, currency signs, arrows and the shapes buttons use (▲ ▼ ✕).
const ImWchar* GlyphRanges() {
  // Pairs of first and last character, both included, closed by a 0. The array is static because
  // ImGui keeps the pointer and reads it later, when the atlas is built.
  static const ImWchar ranges[] = {0x0020, 0x024F, 0x02B0, 0x02FF, 0x0400, 0x052F, 0x2000, 0x206F, 0x20A0, 0x20CF,
                                   0x2100, 0x214F, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0x2700, 0x27BF, 0};
  return ranges;
}

// Where the window's size and mode are remembered between runs.
constexpr const char* kWindowWidthKey = "WindowWidth";
constexpr const char* kWindowHeightKey = "WindowHeight";
constexpr const char* kWindowFullscreenKey = "WindowFullscreen";

// The room on the primary monitor that docks and panels leave free, or its whole video mode when
// the work area comes back empty. No value means that there is no monitor to measure, and
// ChooseWindowSize is then called without one.
std::optional<WindowSize> WorkArea() {
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  if (monitor == nullptr) return std::nullopt;
  int x = 0, y = 0, width = 0, height = 0;
  glfwGetMonitorWorkarea(monitor, &x, &y, &width, &height);
  if (width <= 0 || height <= 0) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (mode == nullptr) return std::nullopt;
    width = mode->width;
    height = mode->height;
  }
  return WindowSize{width, height};
}

bool IsWebLink(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

}  // namespace

struct DesktopWindow::Impl {
  DesktopWindowOptions options;
  GLFWwindow* window = nullptr;
  // This flag, the two ImGui flags and the pointers record how far Open got; the destructor shuts
  // down only what they mark as started.
  bool glfwReady = false;
  ImGuiContext* imgui = nullptr;
  bool imguiGlfw = false;
  bool imguiGl = false;
  std::unique_ptr<SceneRenderer> scene;
  std::unique_ptr<SceneTarget> sceneTarget;  // multisampling and render scale of the pipeline
  std::unique_ptr<ReferenceQuad> referenceQuad;  // made when the drawing benchmark first asks
  std::vector<SceneLabel> labels;

  Engine* feeding = nullptr;  // the engine input goes to while events are polled
  // False until the first cursor event, which has no earlier position to measure a movement from.
  bool haveCursor = false;
  double cursorX = 0;
  double cursorY = 0;
  // What the UI reported at the last Render; the input callbacks read it one frame later to tell
  // the UI's input from the game's.
  UiPointerState ui;
  // The swap interval last handed to GLFW. Resetting it to -1 makes the next PollEvents set it
  // again.
  int vSyncApplied = -1;
  // How many entries of Application::openedUrls have been dealt with, so that each link is handled
  // once.
  std::size_t linksSeen = 0;
  // Link openers that were started and have not yet been collected with waitpid.
  std::vector<pid_t> browsers;
  WindowSize windowed;  // the size to come back to from the full screen
  int windowedX = 0;
  int windowedY = 0;
  bool isFullscreen = false;
  bool fullscreenAsked = false;  // set by the keys inside event polling, applied after it

  ~Impl() {
    scene.reset();  // its GL objects go while the context is still there
    referenceQuad.reset();
    sceneTarget.reset();
    // Reverse order of Open: the backends go before the ImGui context they belong to, and the GLFW
    // backend also needs the window to put its callbacks back.
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imguiGlfw) ImGui_ImplGlfw_Shutdown();
    if (imgui != nullptr) ImGui::DestroyContext(imgui);
    if (window != nullptr) glfwDestroyWindow(window);
    if (glfwReady) glfwTerminate();
    // WNOHANG keeps the shutdown from waiting for an opener that is still running.
    for (pid_t pid : browsers) waitpid(pid, nullptr, WNOHANG);
  }

  // Null outside PollEvents. GLFW can also call back during a mode switch, for instance, and the
  // input callbacks then drop the event.
  InputSystem* Input() const { return feeding != nullptr ? &feeding->System<InputSystem>() : nullptr; }

  // Relies on the user pointer that Open sets before it installs the callbacks.
  static Impl& Of(GLFWwindow* window) { return *static_cast<Impl*>(glfwGetWindowUserPointer(window)); }

  static void OnKey(GLFWwindow* window, int key, int /*scancode*/, int action, int mods) {
    Impl& self = Of(window);
    InputSystem* input = self.Input();
    const bool altHeld = (mods & GLFW_MOD_ALT) != 0;
    // Only the press counts, so holding F11 does not switch back and forth.
    if (action == GLFW_PRESS && (key == GLFW_KEY_F11 || ((key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) && altHeld))) {
      // Flips the request instead of the window. Two presses within one poll cancel out: false,
      // true, false leaves PollEvents nothing to apply.
      self.fullscreenAsked = !self.fullscreenAsked;
      return;  // the window's own keys do not reach the game
    }
    const KeyCode code = MapKey(key);
    // Repeats are dropped, so a held key gives the game one KeyDown, not a stream of them.
    if (input == nullptr || code == KeyCode::None || action == GLFW_REPEAT) return;
    if (action == GLFW_PRESS && !self.ui.typing) input->KeyDown(code);
    if (action == GLFW_RELEASE) input->KeyUp(code);  // always, so no key stays held
  }

  static void OnMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
    Impl& self = Of(window);
    InputSystem* input = self.Input();
    // GLFW numbers the left, right and middle buttons 0, 1 and 2; extra buttons are not passed on.
    if (input == nullptr || button < 0 || button > 2) return;
    // A press on a widget belongs to the UI. The release below passes regardless, so a drag that
    // starts in the game and ends over a widget still lets go of the button.
    if (action == GLFW_PRESS && !self.ui.overWidget) input->MouseButtonDown(button);
    if (action == GLFW_RELEASE) input->MouseButtonUp(button);
  }

  static void OnCursor(GLFWwindow* window, double x, double y) {
    Impl& self = Of(window);
    InputSystem* input = self.Input();
    if (input == nullptr) return;
    int width = 0;
    int height = 0;
    // The cursor comes in window units, so the flip needs the window's height, not the
    // framebuffer's. In a window 720 high, y = 100 from the top becomes 620 from the bottom.
    glfwGetWindowSize(window, &width, &height);
    // The game measures the mouse from the lower-left corner.
    input->SetMousePosition({static_cast<float>(x), static_cast<float>(height - y)});
    // The vertical difference is taken the other way round to match the flipped axis: moving up
    // from y = 300 to 290 gives +10.
    if (self.haveCursor)
      input->AddMouseDelta({static_cast<float>(x - self.cursorX), static_cast<float>(self.cursorY - y)});
    self.haveCursor = true;
    self.cursorX = x;
    self.cursorY = y;
  }

  // What changed since the last save reaches the disk when the player switches away.
  static void OnFocus(GLFWwindow* /*window*/, int focused) {
    if (!focused) (void)PlayerPrefs::Save();
  }

  // Scrolling over a widget stays with the UI, like a button press there.
  static void OnScroll(GLFWwindow* window, double x, double y) {
    Impl& self = Of(window);
    if (InputSystem* input = self.Input(); input != nullptr && !self.ui.overWidget)
      input->AddScroll({static_cast<float>(x), static_cast<float>(y)});
  }

  // Stores the windowed size even while full screen is on, so the next start has a sensible window
  // to return to. Does nothing when remembering is off or no preferences store is bound.
  void Remember() const {
    if (!options.remember || PlayerPrefs::Bound() == nullptr) return;
    PlayerPrefs::SetInt(kWindowWidthKey, windowed.width);
    PlayerPrefs::SetInt(kWindowHeightKey, windowed.height);
    PlayerPrefs::SetInt(kWindowFullscreenKey, isFullscreen ? 1 : 0);
  }

  // Switches the mode and remembers the choice. When there is no monitor to switch to,
  // isFullscreen stays as it was, and the callers read it back to learn the outcome.
  void ApplyFullscreen(bool on) {
    if (on == isFullscreen) return;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (on && mode == nullptr) {
      Log::Warning("Window: no monitor to go full screen on");
      return;
    }
    if (on) {
      // Position and size are read before the switch, because afterwards the window reports the
      // monitor's. They are what the other branch restores.
      glfwGetWindowPos(window, &windowedX, &windowedY);
      glfwGetWindowSize(window, &windowed.width, &windowed.height);
      glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
      glfwSetWindowMonitor(window, nullptr, windowedX, windowedY, windowed.width, windowed.height, GLFW_DONT_CARE);
    }
    isFullscreen = on;
    vSyncApplied = -1;  // some drivers drop the swap interval with the mode change
    Remember();
  }

  // A resized window is remembered as the player left it (not the full-screen size).
  void NoteWindowSize() {
    if (isFullscreen) return;
    int width = 0, height = 0;
    glfwGetWindowSize(window, &width, &height);
    // A size of zero is no size to come back to, and an unchanged one is skipped so that the
    // preferences are not written every frame.
    if (width <= 0 || height <= 0 || (WindowSize{width, height} == windowed)) return;
    windowed = {width, height};
    Remember();
  }

  void OpenNewLinks() {
    // waitpid gives 0 while a child still runs. Anything else means it has ended or cannot be
    // waited for, so its id is dropped; collecting ended children this way leaves no zombie
    // processes.
    browsers.erase(std::remove_if(browsers.begin(), browsers.end(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                   browsers.end());
    const auto& urls = Application::openedUrls();
    // A list shorter than the count cannot be the one counted before, so counting starts again
    // from its first entry.
    if (urls.size() < linksSeen) linksSeen = 0;  // a new engine run
    for (; linksSeen < urls.size(); ++linksSeen) {
      const std::string& url = urls[linksSeen];
      // The loop still advances linksSeen, so links skipped while opening is off count as handled.
      if (!options.openLinks) continue;
      if (!IsWebLink(url)) {
        Log::Warning("Window: not a web link, not opened: " + url);
        continue;
      }
      // Straight to the desktop's opener, no shell in between.
      std::string program = "xdg-open";
      // The argument list takes writable char pointers, hence the local copies. The address is a
      // single argument, so spaces or shell characters in it are not interpreted.
      std::string argument = url;
      char* argv[] = {program.data(), argument.data(), nullptr};
      pid_t pid = 0;
      if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0)
        browsers.push_back(pid);
      else
        Log::Warning("Window: no xdg-open to show " + url);
    }
  }
};

DesktopWindow::DesktopWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DesktopWindow::~DesktopWindow() = default;

// Each step is noted in impl as soon as it succeeds, so an early return with Fail lets ~Impl
// release exactly what was started. The order matters: the context must be current before the GL
// version check, the UI backend and the scene renderer.
Result<std::unique_ptr<DesktopWindow>> DesktopWindow::Open(const DesktopWindowOptions& options) {
  using Failed = Result<std::unique_ptr<DesktopWindow>>;
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  // Set before glfwInit, which GLFW allows, so that a failing start can also give its reason.
  glfwSetErrorCallback(RememberGlfwError);
  LastGlfwError().clear();
  if (glfwInit() != GLFW_TRUE) return Failed::Fail("no display (" + LastGlfwError() + ")");
  impl->glfwReady = true;

  // Hints affect only windows created after them, so they must come before glfwCreateWindow.
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  const bool remembered = options.remember && PlayerPrefs::Bound() != nullptr && PlayerPrefs::HasKey(kWindowWidthKey) &&
                          PlayerPrefs::HasKey(kWindowHeightKey);
  std::optional<WindowSize> requested;
  // Width and height count only as a pair; one given alone leaves the size to the remembered one
  // or the display.
  if (options.width && options.height) requested = WindowSize{*options.width, *options.height};
  std::optional<WindowSize> lastSize;
  if (remembered) lastSize = WindowSize{PlayerPrefs::GetInt(kWindowWidthKey), PlayerPrefs::GetInt(kWindowHeightKey)};
  impl->windowed = ChooseWindowSize(requested, lastSize, WorkArea());
  // An explicit option wins; otherwise a stored 1 means full screen, and a missing entry reads as
  // 0.
  const bool startFullscreen = options.fullscreen.value_or(options.remember && PlayerPrefs::Bound() != nullptr &&
                                                           PlayerPrefs::GetInt(kWindowFullscreenKey, 0) == 1);
  impl->window = glfwCreateWindow(impl->windowed.width, impl->windowed.height, options.title.c_str(), nullptr, nullptr);
  if (impl->window == nullptr) return Failed::Fail("no OpenGL 3.3 window (" + LastGlfwError() + ")");
  glfwMakeContextCurrent(impl->window);
  // epoxy gives the version as ten times the major number plus the minor, so 3.3 is 33. It asks
  // the current context, hence the call above.
  if (epoxy_gl_version() < 33) return Failed::Fail("the display's OpenGL is older than 3.3");

  // The address stays valid when impl is moved into the DesktopWindow below: only the owning
  // pointer moves, not the Impl.
  glfwSetWindowUserPointer(impl->window, impl.get());
  // Ours first: ImGui's backend keeps them and calls them after its own.
  glfwSetKeyCallback(impl->window, Impl::OnKey);
  glfwSetMouseButtonCallback(impl->window, Impl::OnMouseButton);
  glfwSetCursorPosCallback(impl->window, Impl::OnCursor);
  glfwSetScrollCallback(impl->window, Impl::OnScroll);
  glfwSetWindowFocusCallback(impl->window, Impl::OnFocus);

  IMGUI_CHECKVERSION();
  impl->imgui = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the UI is saved beside the game
  io.LogFilename = nullptr;
  ImGui::StyleColorsLight();
  ImGui::GetStyle().FrameRounding = 4;
  // With an error code, exists reports a failure without throwing. It is asked first because ImGui
  // can assert on a font file it cannot open.
  std::error_code missing;
  const bool fontLoaded = std::filesystem::exists(CC_UI_FONT, missing) &&
                          io.Fonts->AddFontFromFileTTF(CC_UI_FONT, kFontSize, nullptr, GlyphRanges()) != nullptr;
  // The base size is added first, since ImGui takes the first font of the atlas as its default.
  if (fontLoaded)
    for (float size : kLargerFontSizes) io.Fonts->AddFontFromFileTTF(CC_UI_FONT, size, nullptr, GlyphRanges());
  if (!fontLoaded) {
    Log::Warning(std::string("Window: font ") + CC_UI_FONT + " not found; Cyrillic texts will not show");
    ImFontConfig config;
    config.SizePixels = kFontSize;
    io.Fonts->AddFontDefault(&config);
  }
  impl->imguiGlfw = ImGui_ImplGlfw_InitForOpenGL(impl->window, true);
  // The second backend starts only after the first, so the one check below covers a failure of
  // either.
  impl->imguiGl = impl->imguiGlfw && ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!impl->imguiGl) return Failed::Fail("the UI renderer does not start on this OpenGL");

  std::string error;
  impl->scene = SceneRenderer::Create(error);
  if (impl->scene == nullptr) return Failed::Fail(error);
  impl->sceneTarget = std::make_unique<SceneTarget>();
  // The window is created in windowed form and switched afterwards, so ApplyFullscreen can record
  // a position and size to come back to.
  if (startFullscreen) impl->ApplyFullscreen(true);
  impl->fullscreenAsked = impl->isFullscreen;
  return Result<std::unique_ptr<DesktopWindow>>::Ok(std::unique_ptr<DesktopWindow>(new DesktopWindow(std::move(impl))));
}

void DesktopWindow::PollEvents(Engine& engine) {
  Impl& impl = *impl_;
  // The callbacks run inside glfwPollEvents and reach the engine through this pointer. It is
  // cleared straight after, so no engine is held between calls.
  impl.feeding = &engine;
  glfwPollEvents();
  impl.feeding = nullptr;
  if (glfwWindowShouldClose(impl.window) == GLFW_TRUE) engine.RequestQuit();
  // The mode changes here, once the callbacks are done, and before the size is read, so the engine
  // gets the new resolution in the same frame.
  if (impl.fullscreenAsked != impl.isFullscreen) impl.ApplyFullscreen(impl.fullscreenAsked);
  impl.fullscreenAsked = impl.isFullscreen;  // a refused switch is not retried every frame
  impl.NoteWindowSize();

  int width = 0;
  int height = 0;
  glfwGetWindowSize(impl.window, &width, &height);
  Screen::SetResolution(width, height);  // a minimised window keeps the last size
  // The swap interval is set only when the quality setting differs from the last one applied, or
  // after a mode switch has reset it.
  if (const int vSync = QualitySettings::vSyncCount(); vSync != impl.vSyncApplied) {
    glfwSwapInterval(vSync);
    impl.vSyncApplied = vSync;
  }
  impl.OpenNewLinks();
}

void DesktopWindow::Render(Engine& engine) {
  Impl& impl = *impl_;
  int framebufferWidth = 0;
  int framebufferHeight = 0;
  glfwGetFramebufferSize(impl.window, &framebufferWidth, &framebufferHeight);
  if (framebufferWidth <= 0 || framebufferHeight <= 0) return;  // minimised
  const RenderPipelinePtr pipeline = GraphicsSettings::currentRenderPipeline();
  const SceneTarget::Size window{framebufferWidth, framebufferHeight};
  // Without a pipeline the scene is drawn with one sample at full scale. Begin returns the size to
  // draw at, which can differ from the window's because of the render scale.
  const SceneTarget::Size drawn = impl.sceneTarget->Begin(window, pipeline ? pipeline->msaaSampleCount() : 1,
                                                          pipeline ? pipeline->renderScale() : 1.0f);
  impl.scene->Draw(drawn.width, drawn.height, impl.labels);
  impl.sceneTarget->End(window);
  // Labels come in pixels of the drawn picture and are stretched to the framebuffer as End does
  // with the picture: drawn 960 wide for a framebuffer of 1920, x = 100 becomes 200.
  for (SceneLabel& label : impl.labels)
    label.position = {label.position.x * static_cast<float>(window.width) / static_cast<float>(drawn.width),
                      label.position.y * static_cast<float>(window.height) / static_cast<float>(drawn.height)};

  // 3D texts come in framebuffer pixels; the UI works in window pixels.
  int width = 0;
  int height = 0;
  glfwGetWindowSize(impl.window, &width, &height);
  // On a high-density display the framebuffer is larger than the window: 1920 over 3840 gives 0.5,
  // which takes a label at x = 200 to 100. The UI then shares its units with the cursor.
  const float scaleX = width > 0 ? static_cast<float>(width) / static_cast<float>(framebufferWidth) : 1.0f;
  const float scaleY = height > 0 ? static_cast<float>(height) / static_cast<float>(framebufferHeight) : 1.0f;
  for (SceneLabel& label : impl.labels) label.position = {label.position.x * scaleX, label.position.y * scaleY};

  // Both backends prepare their part before ImGui::NewFrame, which reads the display size and
  // input that the GLFW one supplies.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGui::NewFrame();
  // The result is kept for the callbacks of the next PollEvents, which use it to hold back input
  // meant for the UI.
  impl.ui = DrawUi(engine.System<UiActionQueue>(), impl.labels, static_cast<float>(width), static_cast<float>(height), kFontSize);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DesktopWindow::SwapBuffers() { glfwSwapBuffers(impl_->window); }

bool DesktopWindow::RenderReferenceQuad() {
  Impl& impl = *impl_;
  if (!impl.referenceQuad) impl.referenceQuad = std::make_unique<ReferenceQuad>();
  int width = 0, height = 0;
  glfwGetFramebufferSize(impl.window, &width, &height);
  if (!impl.referenceQuad->ok() || width <= 0 || height <= 0) return false;
  // Framebuffer 0 is the window itself; without this the quad would go to whichever target was
  // bound last.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  impl.referenceQuad->Draw(width, height);
  return true;
}

// glFinish blocks until the GPU has completed all earlier commands, so a time taken afterwards
// includes the drawing and not just the queuing.
void DesktopWindow::FinishDrawing() { glFinish(); }

bool DesktopWindow::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  int width = 0;
  int height = 0;
  glfwGetFramebufferSize(impl_->window, &width, &height);
  if (width <= 0 || height <= 0) {
    error = "the window has no picture";
    return false;
  }
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  // By default each row is padded to a multiple of 4 bytes: at width 101 a row of 303 bytes would
  // take 304, and the rows would no longer fit the tightly sized buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL rows run bottom-up, PNG rows top-down.
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  // Swaps rows from the outside in. With height 3, rows 0 and 2 change places and row 1 stays;
  // with height 1 nothing is swapped.
  for (std::size_t top = 0, bottom = static_cast<std::size_t>(height) - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * stride),
                     pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                     pixels.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
  if (stbi_write_png(file.c_str(), width, height, 3, pixels.data(), static_cast<int>(stride)) == 0) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool DesktopWindow::fullscreen() const { return impl_->isFullscreen; }

void DesktopWindow::SetFullscreen(bool fullscreen) {
  impl_->ApplyFullscreen(fullscreen);
  // The request is brought in line with the outcome; otherwise the next PollEvents would see a
  // difference and switch back.
  impl_->fullscreenAsked = impl_->isFullscreen;
}

int DesktopWindow::refreshRate() const {
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
  return mode != nullptr && mode->refreshRate > 0 ? mode->refreshRate : 60;
}

}  // namespace cc
