#pragma once
// The traffic amount slider of the settings screen: 1 to 100 cars, stored under "TrfkCount"
// when confirmed. The map's traffic reads the stored amount through StoredAmount().

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace cc {

class TrafficSaver : public Component {
 public:
  static constexpr const char* Key = "TrfkCount";
  static constexpr int Min = 1;
  static constexpr int Max = 100;
  static constexpr int DefaultVal = 20;

  // The stored amount, limited to Min..Max (DefaultVal when none is stored).
  static int StoredAmount();

  Ref<Slider> trafficSlider;
  Ref<Text> tipatext;

  void Awake() override;
  void OnChangeValue();
  void SaveTraffic();
};

}  // namespace cc
