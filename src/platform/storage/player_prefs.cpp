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
bool PlayerPrefs::Save() { return gStore && gStore->Flush(); }

}  // namespace cc
