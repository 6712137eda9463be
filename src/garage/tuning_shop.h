#pragma once
// An unlock button for one garage tool: a lock overlay with a price in coins (the separate coin
// counter "Money") that disappears once the tool is bought; the unlock is stored under the
// tool's name + "Acces".

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Button;
class Text;

class TuningShop : public Component {
 public:
  static constexpr const char* kAccessKeySuffix = "Acces";

  std::string ToolName;
  std::int32_t price = 0;
  std::int32_t access = 0;
  Ref<GameObject> block;
  Ref<Text> blockPrice;
  Ref<Button> btb;  // the tool's button, on this object

  std::string AccessKey() const { return ToolName + kAccessKeySuffix; }

  void Start() override;
  void OnButtonDown();  // the buy action
  void AccesUpdate();
};

}  // namespace cc
