// A scene builder that defines components, as the scenes check must refuse.
#include "platform/core/component.h"

namespace cc {
namespace {

class Spinner final
    : public Component {
 public:
  void Update() override {}
};

struct Recolour : Spinner {
  void OnEnable() override {}
};

// A return struct of handles is no component.
struct Built {
  Ref<GameObject> root;
};

}  // namespace
}  // namespace cc
