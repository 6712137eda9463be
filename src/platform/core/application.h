#pragma once
// The running application: frame-rate target, quitting and web links. Per engine run.

#include <string>
#include <string_view>
#include <vector>

namespace cc {

class Application {
 public:
  // Frames per second the loop aims at; -1 is the platform's default pace.
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);

  // Asks the loop to end after this frame.
  static void Quit();
  // Hands a web link to the platform (the window backend opens it); recorded for the session.
  static void OpenURL(std::string_view url);
  static const std::vector<std::string>& openedUrls();
};

}  // namespace cc
