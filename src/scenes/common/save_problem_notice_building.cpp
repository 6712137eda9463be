/*
 * Puts a notice component and an initially empty red label on a child of the canvas, then hands
 * the label to the notice to write in.
 */
#include "scenes/common/save_problem_notice_building.h"

#include "platform/ui/ui_text.h"
#include "progress/save_problem_notice.h"
#include "scenes/common/scene_building.h"

namespace cc {

void AddSaveProblemNotice(GameObject& canvas) {
  GameObject* holder = Child(canvas, "SaveProblem");
  auto* notice = holder->AddComponent<SaveProblemNotice>();
  Text* text = AddText(*holder, "SaveProblemText", "", kLabelFontSize);
  text->color = Color(0.85f, 0.1f, 0.1f, 1.0f);
  notice->noticeText = text;
}

}  // namespace cc
