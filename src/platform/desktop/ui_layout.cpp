/*
 * Flattens the active canvases into one list of items in drawing order, so a later item lies above
 * an earlier one. CollectUiFrame runs a single Collector over the root canvases: Visit walks the
 * hierarchy, Consider turns a component into an item and Place fills in its rectangle, opacity and
 * input flag. The Collector remembers across canvases which widgets are already part of another
 * and where the last modal overlay began. Once all canvases are in, the items beneath that overlay
 * or a full-screen picture lose their input.
 */
#include "platform/desktop/ui_layout.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/input/joystick.h"
#include "platform/render/screen.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_draw_order.h"

namespace cc {
namespace {

struct GroupEffect {
  float alpha = 1;
  bool takesInput = true;
};

// The canvas groups on the object and its parents, up to one that ignores its parents.
GroupEffect GroupsAbove(const Transform& start) {
  // Opacities multiply and input needs every counted group to agree: a panel at 0.5 inside another
  // at 0.5 gives 0.25, and one group that blocks no raycasts turns input off for all below it.
  GroupEffect effect;
  for (const Transform* at = &start; at != nullptr; at = at->parent()) {
    bool stop = false;
    for (const CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>()) {
      // A disabled group has no effect at all, so it does not stop the climb either.
      if (!group->enabled()) continue;
      effect.alpha *= group->alpha();
      effect.takesInput = effect.takesInput && group->blocksRaycasts;
      stop = stop || group->ignoreParentGroups;
    }
    // Checked after the inner loop, so all groups on the stopping object still count.
    if (stop) break;
  }
  return effect;
}

bool Visible(const Component& component) { return component.isActiveAndEnabled(); }

ScreenRect TopDown(const ScreenRect& bottomUp, int screenHeight) {
  // The new top is the distance from the screen's top to the rectangle's upper edge: on a 720 high
  // screen, yMin 100 and height 50 give 720 - 150 = 570.
  return {bottomUp.xMin, static_cast<float>(screenHeight) - (bottomUp.yMin + bottomUp.height), bottomUp.width, bottomUp.height};
}

// The rectangle of the nearest scrolling list above the object (with a RectTransform), if any.
const RectTransform* ListAbove(const Transform& start) {
  // Starts at the parent, so a list is not clipped by itself. The nearest enabled list ends the
  // search; if it has no RectTransform the result is null and nothing is clipped.
  for (const Transform* at = start.parent(); at != nullptr; at = at->parent())
    if (const VerticalList* list = at->gameObject().GetComponent<VerticalList>(); list != nullptr && list->enabled())
      return at->gameObject().GetComponent<RectTransform>();
  return nullptr;
}

// A placed picture that catches presses over the whole screen (a loading screen, a full-screen ad).
bool CoversScreenForInput(const UiDrawItem& item, int screenHeight) {
  // The kind is tested first because the cast below is only valid for an Image. A picture whose
  // groups turn input off covers nothing.
  if (item.kind != UiWidgetKind::Image || !item.placed || !item.takesInput) return false;
  if (!static_cast<const Image&>(*item.widget).raycastTarget) return false;
  const ScreenRect& r = item.rect;
  return r.xMin <= 0 && r.yMin <= 0 && r.xMin + r.width >= static_cast<float>(Screen::width()) &&
         r.yMin + r.height >= static_cast<float>(screenHeight);
}

class Collector {
 public:
  Collector(int screenHeight, std::vector<UiDrawItem>& items) : screenHeight_(screenHeight), items_(items) {}

  void Canvas(const Transform& root, int canvasIndex) {
    // The root is remembered because Visit leaves out objects that start their own drawing, and
    // the root itself must get through.
    canvas_ = canvasIndex;
    root_ = &root;
    Visit(root);
  }

  // Items before this index lie beneath the last modal overlay drawn; 0 without one.
  std::size_t beneathModal() const { return beneathModal_; }
  bool modalShown() const { return modalShown_; }

 private:
  void Visit(const Transform& at) {
    const GameObject& object = at.gameObject();
    // An inactive object ends the walk for its whole subtree.
    if (!object.activeInHierarchy()) return;
    if (&at != root_ && StartsOwnDrawing(object)) return;  // drawn at its own sorting order
    for (const UiOverlay* overlay : object.GetComponents<UiOverlay>())
      if (overlay->modal && OverlayShown(*overlay)) {
        // Noted before the overlay's own widgets are added, so they keep their input: with 12
        // items collected so far, 0 to 11 lie beneath. The list only grows, so the last overlay
        // visited wins.
        beneathModal_ = items_.size();
        modalShown_ = true;
      }
    // Controls first, so they take the texts and images on their own object.
    for (const auto& component : object.components())
      if (dynamic_cast<Selectable*>(component.get()) != nullptr) Consider(*component);
    for (const auto& component : object.components())
      if (dynamic_cast<Selectable*>(component.get()) == nullptr) Consider(*component);
    // Children come after their parent's components and are therefore drawn over them.
    for (int i = 0; i < at.childCount(); ++i) Visit(*at.GetChild(i));
  }

  void Consider(Component& component) {
    if (!Visible(component) || consumed_.count(&component) != 0) return;
    UiDrawItem item;
    item.widget = &component;
    if (dynamic_cast<Button*>(&component) != nullptr) {
      item.kind = UiWidgetKind::Button;
      TakeLabel(component, item);
      TakeTint(component, item);
    } else if (dynamic_cast<Toggle*>(&component) != nullptr) {
      item.kind = UiWidgetKind::Toggle;
      TakeLabel(component, item);
      TakeTint(component, item);
    } else if (dynamic_cast<InputField*>(&component) != nullptr) {
      item.kind = UiWidgetKind::InputField;
      // Inactive texts are taken too, so no text in the field becomes an item of its own. Only one
      // on an object named "Placeholder" supplies the label; with several, the last one stays.
      for (Text* text : component.gameObject().GetComponentsInChildren<Text>(true)) {
        consumed_.insert(text);
        if (text->gameObject().name() == "Placeholder") {
          item.label = text->text;
          item.labelText = text;
        }
      }
      TakeTint(component, item);
    } else if (auto* dropdown = dynamic_cast<Dropdown*>(&component)) {
      item.kind = UiWidgetKind::Dropdown;
      // The caption is a free reference and may sit outside the drop-down's children, so it is
      // taken separately.
      if (Text* caption = dropdown->captionText.get()) consumed_.insert(caption);
      for (Text* text : component.gameObject().GetComponentsInChildren<Text>(true)) consumed_.insert(text);
      TakeTint(component, item);
    } else if (dynamic_cast<ColorPicker*>(&component) != nullptr) {
      item.kind = UiWidgetKind::ColorPicker;
    } else if (dynamic_cast<Slider*>(&component) != nullptr) {
      item.kind = UiWidgetKind::Slider;
      TakeTint(component, item);
    } else if (dynamic_cast<Text*>(&component) != nullptr) {
      item.kind = UiWidgetKind::Text;
    } else if (dynamic_cast<Image*>(&component) != nullptr) {
      item.kind = UiWidgetKind::Image;
    } else if (dynamic_cast<Joystick*>(&component) != nullptr) {
      item.kind = UiWidgetKind::Joystick;
    } else {
      // Components that are no widgets make no item.
      return;
    }
    // Must come before the two checks below, which read the opacity and clip it sets. Texts and
    // images already taken stay taken even if the control is then dropped.
    Place(component, item);
    if (item.alpha <= 0) return;  // a faded-out panel shows nothing
    // A partly visible item stays in the list with its clip rectangle.
    if (item.clipped && !item.rect.Overlaps(item.clip)) return;  // scrolled out of its list
    items_.push_back(std::move(item));
  }

  // The control's text: the first active text on its object or below it.
  void TakeLabel(Component& control, UiDrawItem& item) {
    // Just one text is taken; further texts below the control become items of their own. If the
    // first one found is disabled, the control gets no label.
    if (Text* text = control.gameObject().GetComponentInChildren<Text>(false); text != nullptr && Visible(*text)) {
      item.label = text->text;
      item.labelText = text;
      consumed_.insert(text);
    }
  }

  void TakeTint(Component& control, UiDrawItem& item) {
    // Looks only at the control's own object; images on its children remain separate items.
    if (Image* image = control.gameObject().GetComponent<Image>(); image != nullptr && Visible(*image)) {
      item.tinted = true;
      item.tint = image->color;
      consumed_.insert(image);
    }
  }

  void Place(Component& component, UiDrawItem& item) {
    item.canvas = canvas_;
    const GroupEffect groups = GroupsAbove(component.transform());
    item.alpha = groups.alpha;
    // The cc:: is needed because the method named Canvas hides the type inside this class. Without
    // a canvas above, the scale stays 1.
    if (const cc::Canvas* canvas = component.gameObject().GetComponentInParent<cc::Canvas>()) item.scale = canvas->ScaleFactor();
    item.takesInput = groups.takesInput;
    // Without a RectTransform the item stays unplaced, with an empty rectangle and no clip.
    if (const RectTransform* rect = component.gameObject().GetComponent<RectTransform>()) {
      const ScreenRect bottomUp = rect->ScreenRectangle();
      item.placed = true;
      item.rect = TopDown(bottomUp, screenHeight_);
      if (const RectTransform* list = ListAbove(component.transform())) {
        item.clipped = true;
        item.clip = TopDown(list->ScreenRectangle(), screenHeight_);
      }
    }
  }

  int screenHeight_;
  std::vector<UiDrawItem>& items_;
  // Holds widgets that were made part of a control, so the walk skips them when it reaches them
  // later.
  std::unordered_set<const Component*> consumed_;
  int canvas_ = 0;
  const Transform* root_ = nullptr;
  std::size_t beneathModal_ = 0;
  bool modalShown_ = false;
};

}  // namespace

std::vector<UiScrollArea> CollectUiScrollAreas(int screenHeight) {
  // Lists that are inactive or have no RectTransform are left out.
  std::vector<UiScrollArea> areas;
  for (VerticalList* list : FindObjectsOfType<VerticalList>())
    if (const RectTransform* rect = list->GetComponent<RectTransform>(); rect != nullptr && list->isActiveAndEnabled())
      areas.push_back({list, TopDown(rect->ScreenRectangle(), screenHeight)});
  return areas;
}

UiFrame CollectUiFrame(int screenHeight) {
  const std::vector<Canvas*> roots = RootCanvasesInDrawOrder();
  UiFrame frame;
  std::vector<UiDrawItem>& items = frame.items;
  Collector collector(screenHeight, items);
  // One collector serves all canvases, so an overlay on a later canvas also covers the items of
  // earlier ones.
  for (std::size_t i = 0; i < roots.size(); ++i) collector.Canvas(roots[i]->transform(), static_cast<int>(i));
  std::size_t beneath = collector.beneathModal();
  frame.modalShown = collector.modalShown();
  // Nothing drawn below a full-screen press catcher can be pressed through it.
  for (std::size_t i = items.size(); i-- > 0;) {
    if (!CoversScreenForInput(items[i], screenHeight)) continue;
    // The higher boundary wins: with a modal starting at 12, a cover at 20 moves it to 20, while a
    // cover at 5 leaves it at 12.
    beneath = std::max(beneath, i);
    frame.modalShown = true;
    break;
  }
  // The boundary item itself is not touched, so a covering picture goes on catching presses.
  for (std::size_t below = 0; below < beneath; ++below) items[below].takesInput = false;
  return frame;
}

// Drops the modal flag, but the items already carry the input changes it caused.
std::vector<UiDrawItem> CollectUiDrawItems(int screenHeight) { return CollectUiFrame(screenHeight).items; }

}  // namespace cc
