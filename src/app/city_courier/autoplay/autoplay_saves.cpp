// Saves: everything the session earned is on disk, as the next run of the game would read it.
#include <string>

#include "autoplay.h"
#include "session_steps.h"
#include "platform/core/engine.h"
#include "platform/storage/preferences.h"
#include "platform/storage/preferences_system.h"
#include "progress/manager.h"

namespace cc {
namespace {

bool SavesReachedTheDisk(AutoplayDriver& driver) {
  PreferencesSystem* system = driver.engine().FindSystem<PreferencesSystem>();
  if (!driver.Expect(system != nullptr, "the game has a preferences store")) return false;
  PreferencesStore& store = system->store();
  const bool onDisk = !driver.engine().options().dataDirectory.empty();
  bool ok = driver.Expect(!onDisk || !system->inMemory(), "the preferences file of the data folder is open");
  ok = driver.Expect(store.failedWrites() == 0, "no save of the session failed (" + PlayerPrefs::WriteProblem() + ")") && ok;
  ok = driver.Expect(PlayerPrefs::WriteProblem().empty(), "saves reach the disk") && ok;
  ok = driver.Expect(PlayerPrefs::Save(), "the last changes are written") && ok;
  if (!onDisk || !ok) return ok;

  // Read back through a second connection, as the next run would.
  auto reopened = PreferencesStore::Open(store.file());
  if (!driver.Expect(reopened.ok(), "the preferences file opens again")) return false;
  return driver.Expect(reopened.value()->GetString(Manager::encryptedKey) == PlayerPrefs::GetString(Manager::encryptedKey) &&
                           PlayerPrefs::HasKey(Manager::encryptedKey),
                       "the save record on disk is the one the game holds");
}

}  // namespace

const AutoplayStep kSavesReachedTheDisk{"what the session earned is on disk", SavesReachedTheDisk};

}  // namespace cc
