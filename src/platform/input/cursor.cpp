/*
 * Keeps the pointer's visibility and lock mode in one state per run; the setters only store
 * values, and nothing here moves or hides the actual pointer.
 */
#include "platform/input/cursor.h"

#include "platform/core/run_static.h"

namespace cc {
namespace {
struct CursorState {
  bool visible = true;
  CursorLockMode lockState = CursorLockMode::None;
};
RunStatic<CursorState> state;
}  // namespace

bool Cursor::visible() { return state->visible; }
void Cursor::setVisible(bool visible) { state->visible = visible; }
CursorLockMode Cursor::lockState() { return state->lockState; }
void Cursor::setLockState(CursorLockMode mode) { state->lockState = mode; }

}  // namespace cc
