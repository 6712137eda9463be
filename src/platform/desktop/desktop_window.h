#pragma once
// The game's window on the desktop: an OpenGL 3.3 window that shows the scene through the main
// camera and the UI canvases on top, and feeds the player's keys, mouse and typing back into
// the engine. One frame of the window loop:
//   window.PollEvents(engine); engine.Frame(dt); window.Render(engine); window.SwapBuffers();
// Closing the window asks the game to quit.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/result.h"

namespace cc {

class Engine;

// F11 and Alt+Enter switch between a window and the full screen; the window's size and the
// full-screen choice are kept in the preferences store for the next start.
struct DesktopWindowOptions {
  // Unset: the size the player left the window at, or one that fits the display.
  std::optional<int> width;
  std::optional<int> height;
  std::optional<bool> fullscreen;  // unset: as the player left it
  bool remember = true;            // off: neither read nor write the remembered size (screenshots)
  std::string title = "City Courier";
  // Web links the game opens go to the desktop's browser; off for unattended runs.
  bool openLinks = true;
};

class DesktopWindow {
 public:
  // Fails with the reason when there is no display or no OpenGL 3.3 core context.
  static Result<std::unique_ptr<DesktopWindow>> Open(const DesktopWindowOptions& options = {});
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Hands the input since the last call, the window size and the window's close button to the
  // engine; applies the vertical sync setting; opens web links asked for since.
  void PollEvents(Engine& engine);
  // Draws the scene and the UI into the back buffer.
  void Render(Engine& engine);
  void SwapBuffers();
  // For the drawing benchmark: one textured quad over the whole window instead of a scene
  // (false when it could not be drawn), and waiting until the driver has drawn everything asked.
  [[nodiscard]] bool RenderReferenceQuad();
  void FinishDrawing();
  // Writes what Render drew (the back buffer, before SwapBuffers) as a PNG file.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;

  // The monitor's refresh rate in frames per second (60 when unknown).
  int refreshRate() const;

  bool fullscreen() const;
  void SetFullscreen(bool fullscreen);

  struct Impl;

 private:
  explicit DesktopWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace cc
