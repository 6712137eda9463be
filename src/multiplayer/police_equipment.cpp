/*
 * Fits a car with a roof light bar and four synthesised siren sounds. AddPoliceEquipment builds
 * the lamps, hands them with their flashing patterns to one siren component, then creates four
 * audio sources that the local and the networked sound player share. That siren component is also
 * the mark by which IsPoliceCar knows such a car, so the answer turns true only once the equipment
 * is on.
 */
#include "multiplayer/police_equipment.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/customizable_police_siren.h"
#include "multiplayer/migaem.h"
#include "multiplayer/migimigi.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/car_builder.h"

namespace cc {
namespace {

// Samples per second: the four-second wail holds 88200 of them.
constexpr int kRate = 22050;

// A siren tone sweeping between two pitches, `sweeps` times a second, synthesised when first heard.
std::shared_ptr<AudioClip> SirenClip(const char* name, float low, float high, float sweeps, float seconds) {
  const int count = static_cast<int>(seconds * kRate);
  return AudioClip::Synthesised(name, count, 1, kRate, [=] {
    std::vector<float> samples(static_cast<std::size_t>(count));
    double phase = 0;
    for (int i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / kRate;
      // Runs between 0 and 1, so the pitch stays between `low` and `high`. At 0.25 sweeps a
      // second, a four-second clip holds exactly one full sweep.
      const float sweep = 0.5f + 0.5f * std::sin(2 * kPi * sweeps * t);
      // The phase is summed sample by sample because the pitch keeps changing; working it out from
      // the time and the current pitch alone would make the wave jump.
      phase += 2 * kPi * (low + (high - low) * sweep) / kRate;
      // The ramp takes 1/20 s at each end: at t = 0.025 the fade is 0.5.
      const float fade = std::min(1.0f, std::min(t, seconds - t) * 20);  // no clicks at the ends
      // A square wave of height 0.21 (0.35 * 0.6) gives the harsh edge and a sine of 0.15 the
      // body. Together they peak at 0.36, well inside the -1 to 1 range.
      samples[static_cast<std::size_t>(i)] = 0.35f * fade * static_cast<float>(std::sin(phase) > 0 ? 1 : -1) * 0.6f +
                                             0.15f * fade * static_cast<float>(std::sin(phase));
    }
    return samples;
  });
}

// The four sirens, shared by every police car: wail, yelp, hi-lo and a short whoop.
const std::array<std::shared_ptr<AudioClip>, 4>& SirenClips() {
  static const std::array<std::shared_ptr<AudioClip>, 4> clips = {
      SirenClip("SirenWail", 600, 1300, 0.25f, 4), SirenClip("SirenYelp", 700, 1500, 3, 3),
      SirenClip("SirenHiLo", 650, 950, 1, 3), SirenClip("SirenWhoop", 300, 1200, 1, 1)};
  return clips;
}

MeshRenderer* Lamp(GameObject& bar, const char* name, float x, Color glow) {
  GameObject* lamp = GameObject::Create(name);
  lamp->transform().SetParent(&bar.transform(), false);
  lamp->transform().setLocalPosition({x, 0, 0});
  lamp->transform().setLocalScale({0.3f, 0.2f, 0.34f});
  auto* renderer = lamp->AddComponent<MeshRenderer>();
  renderer->mesh = "siren_lamp";
  MaterialPtr material = Material::Create(std::string(name) + "Glass");
  // The glass is the glow colour at 35 percent, so red {1, 0.1, 0.1} becomes {0.35, 0.035, 0.035}.
  // Each lamp has a material of its own, so a change to one lamp's glow need not touch the others.
  material->setColor({glow.r * 0.35f, glow.g * 0.35f, glow.b * 0.35f, 1});
  material->SetColor("_EmissionColor", glow);
  renderer->setSharedMaterial(material);
  return renderer;
}

SirenStep Step(float seconds, std::vector<bool> on) { return SirenStep{seconds, std::move(on)}; }

}  // namespace

bool IsPoliceCar(const GameObject& car) { return car.GetComponent<CustomizablePoliceSiren>() != nullptr; }

void AddPoliceEquipment(GameObject& car, const CarBlueprint& blueprint) {
  GameObject* bar = GameObject::Create("LightBar");
  bar->transform().SetParent(&car.transform(), false);
  // Top of the cabin plus half the lamps' 0.2 height scale: body centre 0.8, body height 0.8 and
  // cabin height 0.5 give 0.8 + 0.4 + 0.5 + 0.1 = 1.8.
  const float roof = blueprint.bodyHeight + blueprint.bodySize.y / 2 + blueprint.cabinSize.y + 0.1f;
  bar->transform().setLocalPosition({0, roof, blueprint.cabinOffset});
  const Color red{1, 0.1f, 0.1f, 1};
  const Color blue{0.15f, 0.3f, 1, 1};
  auto* siren = car.AddComponent<CustomizablePoliceSiren>();
  siren->emissionMultiplier = 1.6f;
  siren->sirenParts = {Lamp(*bar, "LampRedOuter", -0.45f, red), Lamp(*bar, "LampRed", -0.15f, red),
                       Lamp(*bar, "LampBlue", 0.15f, blue), Lamp(*bar, "LampBlueOuter", 0.45f, blue)};
  siren->customModes = {
      {"wig-wag", {Step(0.35f, {true, true, false, false}), Step(0.35f, {false, false, true, true})}},
      {"flash", {Step(0.08f, {true, false, true, false}), Step(0.08f, {}), Step(0.08f, {false, true, false, true}),
                 Step(0.08f, {})}},
      {"sweep", {Step(0.12f, {true}), Step(0.12f, {false, true}), Step(0.12f, {false, false, true}),
                 Step(0.12f, {false, false, false, true})}},
  };

  // Both players carry the same sources.
  const auto& clips = SirenClips();
  Ref<AudioSource> sources[4];
  for (int i = 0; i < 4; ++i) {
    auto* source = car.AddComponent<AudioSource>();
    source->playOnAwake = false;  // before the clip: a source woken at once must not sound off
    source->clip = clips[i];
    sources[i] = source;
  }
  auto* local = car.AddComponent<Migimigi>();
  auto* networked = car.AddComponent<Migaem>();
  // The order in SirenClips fixes the numbering: the wail is the first source of both players and
  // the whoop the fourth.
  local->mig1 = networked->mig1 = sources[0];
  local->mig2 = networked->mig2 = sources[1];
  local->mig3 = networked->mig3 = sources[2];
  local->mig4 = networked->mig4 = sources[3];
}

}  // namespace cc
