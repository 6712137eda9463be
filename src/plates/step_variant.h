#pragma once
// A part of the car that comes as a short list of alternative models of which one is shown
// (body kit, rear lights, front lights, plate holder). The chosen index is stored under
// `currentString` + this object's name. Each kind below says how it loads, steps and stores.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class StepVariant : public Component {
 public:
  std::vector<Ref<GameObject>> oblisovkaS;  // missing entries are skipped
  std::int32_t currentOb = 0;
  std::string currentString;

  void Start() override;

  void UpOblisovka();
  void DownOblisovka();
  void SetOblisovka(std::int32_t index);
  void RefreshVisuals();
  std::int32_t GetCurrentIndex() const { return currentOb; }
  void SaveData();
  void LoadData();
  std::string SaveKey() const { return currentString + name(); }
  std::int32_t VariantCount() const { return static_cast<std::int32_t>(oblisovkaS.size()); }

 protected:
  struct Behaviour {
    bool stepsStore;           // every step is stored at once (and the kit shows the one variant)
    bool readsOnlyStoredKey;   // an absent key keeps the scene's index
    bool flushes;              // SaveData writes the store to disk at once
    const char* topWarning;    // logged when stepping past the ends; none for the body kit
    const char* bottomWarning;
  };
  explicit StepVariant(std::string keyPrefix) : currentString(std::move(keyPrefix)) {}
  virtual Behaviour behaviour() const = 0;

 private:
  void Switch(std::int32_t index, bool on);
};

// The body kit: steps are previews until bought in the garage.
class OblisovkaTuning : public StepVariant {
 public:
  OblisovkaTuning() : StepVariant("currentObInt") {}

 protected:
  Behaviour behaviour() const override { return {false, false, true, nullptr, nullptr}; }
};

class BackLightScript : public StepVariant {
 public:
  BackLightScript() : StepVariant("currentLightsBlack") {}

 protected:
  Behaviour behaviour() const override { return {true, true, false, "", ""}; }
};

class frontLightsScripts : public StepVariant {
 public:
  frontLightsScripts() : StepVariant("currentLightsFront") {}

 protected:
  Behaviour behaviour() const override { return {true, true, false, "что то в лайт скрипт!", "Что то в лайт скрипт"}; }  // log only
};

// The plate holder: free, every step is final.
class SetActiveNomer : public StepVariant {
 public:
  SetActiveNomer() : StepVariant("ActiveNomer") {}

 protected:
  Behaviour behaviour() const override {
    return {true, true, false, "Больше нет обвесов, братишка!", "Это первый обвес, братишка!"};  // log only
  }
};

}  // namespace cc
