#pragma once
// The per-run state behind Localization: the selected locale, the string tables read so far and
// the keys already warned about. Installed with the run's other systems.

#include <map>
#include <set>
#include <string>

#include "platform/base/event.h"
#include "platform/core/engine.h"

namespace cc {

class LocalizationSystem : public EngineSystem {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;

  std::string locale = "ru";
  std::map<std::string, Table, std::less<>> tables;
  std::set<std::string, std::less<>> warnedMissing;
  Event<> localeChanged;

  // The table of a locale, read from the content folder on first use.
  const Table& TableOf(const std::string& name);

 private:
  static void Load(const std::string& name, Table& table);
};

}  // namespace cc
