/*
 * Forwards the game's preference calls to the one bound store, and groups the saves of a player
 * action into a single flush. The bound pointer is shared by PlayerPrefs and
 * PreferencesTransaction and is not owned here. A transaction raises the store's deferral on
 * construction, Save then only requests a flush, and Commit or the destructor lowers the deferral
 * again.
 */
#include "platform/storage/preferences.h"

namespace cc {
namespace {
PreferencesStore* gStore = nullptr;
}

void PlayerPrefs::Bind(PreferencesStore* store) { gStore = store; }
PreferencesStore* PlayerPrefs::Bound() { return gStore; }

bool PlayerPrefs::HasKey(std::string_view key) { return gStore && gStore->HasKey(key); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return gStore ? gStore->GetInt(key, defaultValue) : defaultValue;
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return gStore ? gStore->GetFloat(key, defaultValue) : defaultValue;
}
std::string PlayerPrefs::GetString(std::string_view key, std::string defaultValue) {
  return gStore ? gStore->GetString(key, std::move(defaultValue)) : defaultValue;
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
  if (gStore) gStore->SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (gStore) gStore->SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (gStore) gStore->SetString(key, value);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  if (gStore) gStore->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  if (gStore) gStore->DeleteAll();
}
void PlayerPrefs::HoldBack(std::string_view key) {
  if (gStore) gStore->HoldBack(key);
}
void PlayerPrefs::CommitHeld(std::string_view key) {
  if (gStore) gStore->CommitHeld(key);
}
void PlayerPrefs::Release(std::string_view key) {
  if (gStore) gStore->Release(key);
}
bool PlayerPrefs::Save() {
  if (!gStore) return false;
  // True here means the flush is requested, not that it has landed; a failed write shows in the
  // result of the outermost Commit.
  if (gStore->flushDeferred()) {
    gStore->RequestFlush();
    return true;
  }
  return gStore->Flush();
}

std::string PlayerPrefs::WriteProblem() {
  return gStore ? gStore->WriteProblem() : "no preferences store is open";
}

PreferencesTransaction::PreferencesTransaction() : store_(gStore) {
  if (store_) store_->BeginDeferredFlush();
}

PreferencesTransaction::~PreferencesTransaction() {
  // A destructor cannot hand back the result, so a caller that must know whether the write landed
  // calls Commit itself.
  if (open_) (void)Commit();
}

bool PreferencesTransaction::Commit() {
  // A repeated Commit flushes nothing and answers only whether there was a store.
  if (!open_ || !store_) return store_ != nullptr;
  open_ = false;
  // The store may have been unbound (engine shut down) meanwhile; only the bound one is touched.
  if (gStore != store_) return false;
  return store_->EndDeferredFlush();
}

}  // namespace cc
