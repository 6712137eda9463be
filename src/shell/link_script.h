#pragma once
// A button's web link: opens the configured page in the desktop's browser.

#include <string>

#include "platform/core/component.h"

namespace cc {

class LinkScript : public Component {
 public:
  std::string LinkURL;
  void OpenMyLink();
};

}  // namespace cc
