#pragma once
// The first-run tutorial: a panel of pages the player steps through, offered on one run only.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Obucheniye : public Component {
 public:
  std::vector<Ref<GameObject>> texts;  // the pages, in order
  int textIndex = 0;
  int _isStarted = 0;
  std::string _Key = "Started";
  Ref<GameObject> ObucheniyePanel;

  void Start() override;
  void NextText();
  void PreviousText();
  void LoadLearn();
  void SaveLearn();

 private:
  void ShowPage(bool shown);
};

}  // namespace cc
