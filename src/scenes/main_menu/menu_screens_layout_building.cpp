/*
 * Places the finished controls of two menu screens and creates none itself: the builders hand over
 * a struct of Refs, and each piece that is there is pinned to the centre, an edge or a corner. The
 * settings screen runs through two Column objects, each with a cursor that moves down as pieces
 * are put in, so the order of the calls is the order on screen. The rewards screen uses fixed
 * positions instead.
 */
#include "scenes/main_menu/menu_screens_layout_building.h"

#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"

namespace cc {
namespace {

constexpr float kEdge = 16;
constexpr float kColumnWidth = 400;
constexpr float kColumnX = 230;  // the two columns' centres, left and right of the screen's centre
constexpr float kTop = 250;      // the first row's centre, above the screen's centre

// Does nothing for a null object or one without a Text of its own, so a piece can come straight
// from its Ref.
void Align(GameObject* object, TextAnchor alignment) {
  if (object == nullptr) return;
  if (auto* text = object->GetComponent<Text>()) text->alignment = alignment;
}

// Pins the piece about the screen's centre when the builder made it.
void PinFromCentre(const Ref<GameObject>& piece, Vector2 at, Vector2 size) {
  if (GameObject* object = piece.get()) Pin(*object, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
}

// Fills one column from the top: a label over its control, or a button alone.
class Column {
 public:
  explicit Column(float x) : x_(x) {}

  // Takes 72 units by default: 26 + 2 for the label, 32 + 2 for the control and 10 before the next
  // row. In a new column the cursor goes from 266 to 194, with the label's centre at 253 and the
  // control's at 222.
  void Labelled(const LabelledControl& pieces, float controlHeight = 32) {
    Put(pieces.label, 26);
    Align(pieces.label.get(), TextAnchor::MiddleLeft);
    Put(pieces.control, controlHeight);
    y_ -= 10;
  }
  void Single(const Ref<GameObject>& piece, float height = 44) {
    Put(piece, height);
    y_ -= 6;
  }
  // A value text and a button side by side.
  void Pair(const Ref<GameObject>& text, const Ref<GameObject>& button) {
    const float height = 44;
    // Each half is 192 wide with its centre 100 from the column's, which leaves 8 between them.
    // Both are placed before the cursor moves, so they share a row.
    PinFromCentre(text, {x_ - kColumnWidth / 4, y_ - height / 2}, {kColumnWidth / 2 - 8, height});
    Align(text.get(), TextAnchor::MiddleLeft);
    PinFromCentre(button, {x_ + kColumnWidth / 4, y_ - height / 2}, {kColumnWidth / 2 - 8, height});
    y_ -= height + 6;
  }

 private:
  // The cursor is a top edge while pins take centres, hence the half height. It moves on even when
  // the piece is empty, so the rows below keep their places.
  void Put(const Ref<GameObject>& piece, float height) {
    PinFromCentre(piece, {x_, y_ - height / 2}, {kColumnWidth, height});
    y_ -= height + 2;
  }

  float x_;
  float y_ = kTop + 16;
};

void TitleAndBack(const Ref<GameObject>& title, const Ref<GameObject>& back) {
  if (GameObject* object = title.get()) {
    Pin(*object, {0.5f, 1}, {0.5f, 1}, {0, -12}, {600, 48});
    Align(object, TextAnchor::MiddleCenter);
  }
  if (GameObject* button = back.get()) Pin(*button, {0.5f, 0}, {0.5f, 0}, {0, kEdge}, {240, 48});
}

}  // namespace

void LayOutSettingsScreen(const SettingsScreenPieces& pieces) {
  TitleAndBack(pieces.title, pieces.back);
  if (GameObject* fps = pieces.fps.get()) {
    Pin(*fps, {1, 1}, {1, 1}, {-kEdge, -kEdge}, {140, 28});
    Align(fps, TextAnchor::MiddleRight);
  }
  Column left(-kColumnX);
  left.Labelled(pieces.antiAliasing);
  left.Labelled(pieces.frameRate);
  left.Labelled(pieces.renderScale);
  left.Labelled(pieces.sound);
  left.Labelled(pieces.quality);
  left.Single(pieces.shadows);
  left.Single(pieces.ambientOcclusion);
  Column right(kColumnX);
  right.Labelled(pieces.traffic);
  right.Pair(pieces.trafficText, pieces.trafficSave);
  right.Labelled(pieces.language);
  right.Single(pieces.adsPrivacy);
  right.Single(pieces.adDiagnostics);
  right.Single(pieces.website);
  if (GameObject* notice = pieces.audioDeviceNotice.get()) {
    // The back button reaches 16 + 48 = 64 above the bottom edge, so the notice at 72 clears it by
    // 8.
    Pin(*notice, {0.5f, 0}, {0.5f, 0}, {0, kEdge + 56}, {900, 30});
    Align(notice, TextAnchor::MiddleCenter);
  }
}

void LayOutDailyRewardsScreen(const DailyRewardsScreenPieces& pieces) {
  TitleAndBack(pieces.title, pieces.back);
  if (GameObject* money = pieces.money.get()) {
    Pin(*money, {1, 1}, {1, 1}, {-kEdge, -kEdge}, {300, 36});
    Align(money, TextAnchor::MiddleRight);
  }
  if (GameObject* status = pieces.status.get()) {
    Pin(*status, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {900, 40});
    Align(status, TextAnchor::MiddleCenter);
  }
  PinFromCentre(pieces.grid, {0, 30}, {1120, 120});
  PinFromCentre(pieces.claim, {0, -110}, {300, 56});
}

}  // namespace cc
