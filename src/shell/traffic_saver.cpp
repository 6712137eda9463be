/*
 * Moves the traffic amount between the preferences, a slider and its label. Awake fills both
 * controls from the stored amount, OnChangeValue updates only the label, and nothing is stored
 * until SaveTraffic runs.
 */
#include "shell/traffic_saver.h"

#include <cmath>
#include <string>

#include "platform/base/math.h"
#include "platform/storage/preferences.h"

namespace cc {
namespace {

int Truncated(float value) {
  if (!std::isfinite(value)) return TrafficSaver::DefaultVal;
  // Drops the fraction, so 20.9 gives 20; the limit keeps the cast within int.
  return static_cast<int>(std::trunc(Clamp(value, -1e9f, 1e9f)));
}

}  // namespace

// Limited on reading too, so a stored 500 is read as 100 and 0 as 1.
int TrafficSaver::StoredAmount() { return Clamp(PlayerPrefs::GetInt(Key, DefaultVal), Min, Max); }

void TrafficSaver::Awake() {
  const int amount = StoredAmount();
  if (Slider* slider = trafficSlider.get()) {
    slider->setWholeNumbers(true);
    slider->setMaxValue(static_cast<float>(Max));
    slider->setMinValue(static_cast<float>(Min));
    slider->setValue(static_cast<float>(amount));
  }
  if (Text* text = tipatext.get()) text->text = std::to_string(amount);
}

void TrafficSaver::OnChangeValue() {
  const Slider* slider = trafficSlider.get();
  Text* text = tipatext.get();
  if (slider != nullptr && text != nullptr) text->text = std::to_string(Truncated(slider->value()));
}

void TrafficSaver::SaveTraffic() {
  const Slider* slider = trafficSlider.get();
  if (slider == nullptr) return;
  PlayerPrefs::SetInt(Key, Clamp(Truncated(slider->value()), Min, Max));
  PlayerPrefs::Save();
}

}  // namespace cc
