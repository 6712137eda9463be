#pragma once
// The mouse pointer: shown or hidden, free or held at the window centre. The window backend
// applies it; per engine run.

namespace cc {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
 public:
  static bool visible();
  static void setVisible(bool visible);
  static CursorLockMode lockState();
  static void setLockState(CursorLockMode mode);
};

}  // namespace cc
