/*
 * Steps through tutorial pages by hiding the current one, moving textIndex and showing the new
 * one. Start opens the panel only if the preference key is missing, but shows the current page
 * either way.
 */
#include "shell/obucheniye.h"

#include <algorithm>

#include "platform/storage/preferences.h"

namespace cc {

void Obucheniye::Start() {
  LoadLearn();
  ShowPage(true);
}

void Obucheniye::ShowPage(bool shown) {
  if (textIndex < 0 || textIndex >= static_cast<int>(texts.size())) return;
  if (GameObject* page = texts[static_cast<std::size_t>(textIndex)].get()) page->SetActive(shown);
}

void Obucheniye::NextText() {
  if (texts.empty()) return;
  ShowPage(false);
  // Stops at the last page: with three pages, index 2 stays 2 and the same page is shown again.
  textIndex = std::clamp(textIndex + 1, 0, static_cast<int>(texts.size()) - 1);
  ShowPage(true);
}

void Obucheniye::PreviousText() {
  if (texts.empty()) return;
  ShowPage(false);
  textIndex = std::clamp(textIndex - 1, 0, static_cast<int>(texts.size()) - 1);
  ShowPage(true);
}

void Obucheniye::LoadLearn() {
  if (PlayerPrefs::HasKey(_Key)) return;
  if (GameObject* panel = ObucheniyePanel.get()) panel->SetActive(true);
  // Written at once, so the tutorial is offered on this run only, finished or not.
  SaveLearn();
}

void Obucheniye::SaveLearn() {
  // Only the key's presence is tested by LoadLearn, so the stored 0 still marks the tutorial as
  // offered.
  PlayerPrefs::SetInt(_Key, _isStarted);
  PlayerPrefs::Save();
}

}  // namespace cc
