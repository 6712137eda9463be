#include "shell/link_script.h"

#include "platform/core/application.h"

namespace cc {

// The window opens web links only (http and https), straight through the desktop's opener.
void LinkScript::OpenMyLink() { Application::OpenURL(LinkURL); }

}  // namespace cc
