/*
 * Draws one frame of the UI with ImGui and turns what the player does into queued actions. DrawUi
 * collects the frame's items, gives those without a rectangle a place in a column, hit-tests the
 * result, settles which control owns the pointer, and then draws the items in order, showing the
 * real mouse position to that control. Widgets are not changed while drawing: each lambda posted
 * to the action queue holds a Ref to its widget and looks it up again when it runs. The capture
 * passed in by the caller carries a press from one frame to the next.
 */
#include "platform/desktop/ui_renderer.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/ui_sounds.h"
#include "platform/render/screen.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_action_queue.h"
#include "platform/desktop/ui_hit_test.h"
#include "platform/desktop/ui_layout.h"
#include "platform/input/joystick.h"

namespace cc {
namespace {

// Pixels. Stacked text wraps at the column width, while stacked controls take the narrower control
// width.
constexpr float kMargin = 16;
constexpr float kGap = 6;
constexpr float kColumnWidth = 420;
constexpr float kControlWidth = 280;

ImU32 ToImColor(Color color, float alpha) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, Clamp01(color.a * alpha)));
}

ImVec4 ToImVec4(Color color) { return ImVec4(color.r, color.g, color.b, color.a); }

// A scale of zero or less counts as 1, and the result is kept within 8 to 160 pixels: size 14 at
// scale 1.5 gives 21, size 3 at scale 1 gives 8.
float PixelSize(int fontSize, float scale = 1) {
  return std::clamp(static_cast<float>(fontSize) * (scale > 0 ? scale : 1), 8.0f, 160.0f);
}

// The loaded font nearest above `size`, so text is drawn from glyphs at least as large as
// shown (shrinking stays crisp; stretching a small atlas would blur).
ImFont* FontFor(float size) {
  ImFont* best = nullptr;
  for (ImFont* font : ImGui::GetIO().Fonts->Fonts) {
    if (best == nullptr) {
      best = font;
      continue;
    }
    const bool fits = font->FontSize >= size;
    const bool bestFits = best->FontSize >= size;
    // A font that is large enough beats one that is not; among large ones the smallest wins, among
    // small ones the largest. With fonts of 16, 24 and 48, a size of 20 picks 24 and a size of 60
    // picks 48.
    if ((fits && (!bestFits || font->FontSize < best->FontSize)) || (!fits && !bestFits && font->FontSize > best->FontSize))
      best = font;
  }
  return best != nullptr ? best : ImGui::GetFont();
}

// Where a block of `text` size sits in a box of `box` size for an anchor.
ImVec2 AnchorOffset(TextAnchor anchor, ImVec2 box, ImVec2 text) {
  // The anchor's number is read row by row, three to a row, so the enum's order matters here.
  // Index 5 is column 2, row 1: a text of 80 x 20 in a box of 200 x 40 is moved by (120, 10).
  const int index = static_cast<int>(anchor);
  const float columns[3] = {0, (box.x - text.x) * 0.5f, box.x - text.x};
  const float rows[3] = {0, (box.y - text.y) * 0.5f, box.y - text.y};
  return ImVec2(columns[index % 3], rows[index / 3]);
}

// Stacks the widgets that have no rectangle of their own, column by column.
class Flow {
 public:
  explicit Flow(float height) : height_(height) {}
  ImVec2 Take(ImVec2 size) {
    // A new column starts when the widget would cross the bottom margin, but not while the column
    // is still empty; otherwise a widget taller than the window would leave an empty column behind
    // it. With a height of 400 the limit is 384, and the second column starts at x = 16 + 420 + 6
    // = 442.
    if (y_ + size.y > height_ - kMargin && y_ > kMargin) {
      x_ += kColumnWidth + kGap;
      y_ = kMargin;
    }
    const ImVec2 at(x_, y_);
    y_ += size.y + kGap;
    return at;
  }

 private:
  float height_;
  float x_ = kMargin;
  float y_ = kMargin;
};

// Holds what the widgets of one frame share: the action queue, the column of stacked widgets and
// the base font size. Stack has to run over the items before Draw, since drawing reads the
// rectangles it writes.
class UiPass {
 public:
  UiPass(UiActionQueue& actions, float height, float baseFontSize)
      : actions_(actions), flow_(height), baseFontSize_(baseFontSize) {}

  // Gives every widget without a rectangle its place in the column, so the hit test sees it.
  void Stack(UiDrawItem& item) {
    if (item.placed) return;
    ImVec2 size(kControlWidth, ImGui::GetFrameHeight());
    switch (item.kind) {
      case UiWidgetKind::Text: {
        const auto& text = static_cast<const Text&>(*item.widget);
        const float pixels = PixelSize(text.fontSize, item.scale);
        size = text.text.empty() ? ImVec2(0, 0) : FontFor(pixels)->CalcTextSizeA(pixels, FLT_MAX, kColumnWidth, text.text.c_str());
        break;
      }
      case UiWidgetKind::Image: size = ImVec2(kControlWidth, 16); break;
      case UiWidgetKind::Button: {
        // The style is in force only for this block, so that the frame height is measured with the
        // font the button is later drawn with. The extra 8 pixels match DrawButton.
        LabelStyle style(item, baseFontSize_);
        size = ImVec2(kControlWidth, FrameHeight() + 8);
        break;
      }
      case UiWidgetKind::Toggle: {
        LabelStyle style(item, baseFontSize_);
        size = ImVec2(kControlWidth, FrameHeight());
        break;
      }
      case UiWidgetKind::ColorPicker: size = ImVec2(kControlWidth, kControlWidth * 0.8f); break;
      case UiWidgetKind::Joystick: size = ImVec2(140, 140); break;
      default: break;
    }
    // An empty text takes no place and no gap in the column. It keeps no rectangle, which does no
    // harm because DrawText returns before asking for one.
    if (item.kind == UiWidgetKind::Text && size.x <= 0) return;
    const ImVec2 at = flow_.Take(size);
    item.rect = {at.x, at.y, size.x, size.y};
    item.stacked = true;
  }

  // `reached`: the pointer is on this widget for ImGui; every other widget is drawn with the
  // pointer out of the window, so it neither lights up nor takes the press.
  void Draw(const UiDrawItem& item, bool reached, UiPointerState& state) {
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 pointer = io.MousePos;
    // ImGui reads this position as "no mouse". The real one is put back right after the widget is
    // drawn, because the next widget and the hit handling after the loop read the same field.
    if (!reached) io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    DrawWidget(item);
    io.MousePos = pointer;
    // ImGui answers this for the item submitted last. Texts and images go straight to the draw
    // list and submit no item, so asking after them would report on the control drawn before them.
    if (item.kind != UiWidgetKind::Text && item.kind != UiWidgetKind::Image && ImGui::IsItemActivated())
      state.activated = item.widget->id();
  }

 private:
  void DrawWidget(const UiDrawItem& item) {
    // Labels such as "##text" and "##value" are the same for every widget of a kind. The serial of
    // the widget's id keeps their ImGui ids apart, and keeps them steady when the drawing order
    // changes.
    ImGui::PushID(reinterpret_cast<void*>(static_cast<std::uintptr_t>(item.widget->id().serial)));
    // This fades ImGui's own controls. Text, images and the stick are painted through the draw
    // list, which does not apply the style's alpha, so they multiply it in through ToImColor.
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, Clamp01(item.alpha));
    // The last argument intersects the rectangle with the clip already in force, so a widget's
    // clip can narrow the window's but not widen it.
    if (item.clipped)
      ImGui::PushClipRect(ImVec2(item.clip.xMin, item.clip.yMin),
                          ImVec2(item.clip.xMin + item.clip.width, item.clip.yMin + item.clip.height), true);
    switch (item.kind) {
      case UiWidgetKind::Text: DrawText(item, static_cast<const Text&>(*item.widget)); break;
      case UiWidgetKind::Image: DrawImage(item, static_cast<const Image&>(*item.widget)); break;
      case UiWidgetKind::Button: DrawButton(item, static_cast<Button&>(*item.widget)); break;
      case UiWidgetKind::Toggle: DrawToggle(item, static_cast<Toggle&>(*item.widget)); break;
      case UiWidgetKind::InputField: DrawInputField(item, static_cast<InputField&>(*item.widget)); break;
      case UiWidgetKind::Slider: DrawSlider(item, static_cast<Slider&>(*item.widget)); break;
      case UiWidgetKind::Dropdown: DrawDropdown(item, static_cast<Dropdown&>(*item.widget)); break;
      case UiWidgetKind::Joystick: DrawJoystick(item, static_cast<Joystick&>(*item.widget)); break;
      case UiWidgetKind::ColorPicker: DrawColorPicker(item, static_cast<ColorPicker&>(*item.widget)); break;
    }
    if (item.clipped) ImGui::PopClipRect();
    ImGui::PopStyleVar();
    ImGui::PopID();
  }

  // The widget's box: its rectangle, or its place in the stack (`size` when it has neither).
  ImVec2 Box(const UiDrawItem& item, ImVec2 size, ImVec2& boxSize) {
    if (item.placed || item.stacked) {
      boxSize = ImVec2(item.rect.width, item.rect.height);
      return ImVec2(item.rect.xMin, item.rect.yMin);
    }
    boxSize = size;
    return flow_.Take(size);
  }

  void DrawText(const UiDrawItem& item, const Text& text) {
    if (text.text.empty()) return;
    const float size = PixelSize(text.fontSize, item.scale);
    ImFont* font = FontFor(size);
    // A wrap width of 0 would mean no wrapping to ImGui, hence the minimum of 1 for a placed text.
    // A stacked one gets a pixel more than the width Stack measured with, so a line that just
    // fitted there still fits here.
    const float wrap = item.placed ? std::max(item.rect.width, 1.0f) : kColumnWidth + 1;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, text.text.c_str());
    ImVec2 box;
    const ImVec2 at = Box(item, extent, box);
    // The alignment matters only inside a rectangle of the widget's own; a stacked text has a box
    // the size of its text, and nothing is left to align in.
    const ImVec2 offset = item.placed ? AnchorOffset(text.alignment, box, extent) : ImVec2(0, 0);
    ImGui::GetWindowDrawList()->AddText(font, size, ImVec2(at.x + offset.x, at.y + offset.y), ToImColor(text.color, item.alpha),
                                        text.text.c_str(), nullptr, wrap);
  }

  void DrawImage(const UiDrawItem& item, const Image& image) {
    ImVec2 box;
    const ImVec2 at = Box(item, ImVec2(kControlWidth, 16), box);
    if (!image.points.empty()) {
      DrawShape(item, image, at, box);
      return;
    }
    // The bar fills from the left edge: a box 280 wide with a fill amount of 0.25 is painted 70
    // pixels wide.
    const float filled = box.x * image.fillAmount();
    if (filled <= 0) return;
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + filled, at.y + box.y), ToImColor(image.color, item.alpha));
  }

  // Points are fractions of the box, with (0.5, 0.5) at its centre and y upwards. They are scaled
  // to pixels first and turned afterwards, so turning does not distort the shape in a box that is
  // not square. In a box of 100 x 50, the point (1, 1) lies (50, -25) from the centre; turned by
  // 90 degrees it lies at (25, 50), which is clockwise on the screen.
  void DrawShape(const UiDrawItem& item, const Image& image, ImVec2 at, ImVec2 box) {
    const float turn = std::isfinite(image.rotation) ? image.rotation * kDeg2Rad : 0.0f;
    const float c = std::cos(turn), s = std::sin(turn);
    const ImVec2 centre(at.x + box.x * 0.5f, at.y + box.y * 0.5f);
    std::vector<ImVec2> screen;
    screen.reserve(image.points.size());
    for (const Vector2 p : image.points) {
      // A point that is not finite is left out, and its neighbours are joined directly.
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      const float x = (p.x - 0.5f) * box.x, y = (0.5f - p.y) * box.y;  // screen y grows downwards
      screen.emplace_back(centre.x + x * c - y * s, centre.y + x * s + y * c);
    }
    if (screen.size() < 2) return;
    const ImU32 colour = ToImColor(image.color, item.alpha);
    ImDrawList* list = ImGui::GetWindowDrawList();
    // With a line width the points become an open line, so a closed outline has to repeat its
    // first point. Without one they are filled as a polygon, which ImGui expects to be convex and
    // which needs three points; two points without a width draw nothing.
    if (image.lineWidth > 0)
      list->AddPolyline(screen.data(), static_cast<int>(screen.size()), colour, ImDrawFlags_None,
                        image.lineWidth * (item.scale > 0 ? item.scale : 1));
    else if (screen.size() >= 3)
      list->AddConvexPolyFilled(screen.data(), static_cast<int>(screen.size()), colour);
  }

  // Font size and text colour of a control from its own text.
  struct LabelStyle {
    // `withColour` off keeps the frame's own text colour (a field's typed text is not its hint's).
    explicit LabelStyle(const UiDrawItem& item, float baseFontSize, bool withColour = true) {
      // A control without a text of its own falls back to the base font size, under the same scale
      // and limits.
      const float size = item.labelText != nullptr ? PixelSize(item.labelText->fontSize, item.scale)
                                                   : PixelSize(static_cast<int>(baseFontSize), item.scale);
      ImFont* font = FontFor(size);
      ImGui::PushFont(font);
      // The window scale brings the chosen font to the wanted size: 20 pixels from a font of 24 is
      // a scale of 0.83.
      ImGui::SetWindowFontScale(size / font->FontSize);
      if (item.labelText == nullptr || !withColour) return;
      ImGui::PushStyleColor(ImGuiCol_Text, ToImVec4(item.labelText->color));
      colored = true;
    }
    // Undoes just what the constructor pushed. The scale belongs to the window rather than to the
    // font, so it has to go back to 1 or the widgets drawn next would inherit it.
    ~LabelStyle() {
      if (colored) ImGui::PopStyleColor();
      ImGui::SetWindowFontScale(1);
      ImGui::PopFont();
    }
    bool colored = false;
  };

  // Colours a control's frame for as long as the object lives. From a channel of 0.5, hovering
  // gives 0.6 and pressing 0.4; the hover colour is capped at 1. Declare it after LabelStyle:
  // ImGui pops colours from the top of one stack, and destruction in reverse order lets each take
  // back its own.
  struct Tint {
    explicit Tint(const UiDrawItem& item, ImGuiCol normal, ImGuiCol hovered, ImGuiCol active) {
      if (!item.tinted) return;
      const Color c = item.tint;
      ImGui::PushStyleColor(normal, ToImVec4(c));
      ImGui::PushStyleColor(hovered, ImVec4(std::min(c.r * 1.1f + 0.05f, 1.0f), std::min(c.g * 1.1f + 0.05f, 1.0f),
                                            std::min(c.b * 1.1f + 0.05f, 1.0f), c.a));
      ImGui::PushStyleColor(active, ImVec4(c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a));
      pushed = 3;
    }
    ~Tint() { ImGui::PopStyleColor(pushed); }
    int pushed = 0;
  };

  static std::string Caption(const UiDrawItem& item, const Component& widget) {
    return item.label.empty() ? widget.gameObject().name() : item.label;
  }

  // The answer depends on the font and scale in force, so call it while the control's LabelStyle
  // is alive.
  float FrameHeight() const { return ImGui::GetFrameHeight(); }

  // Places the cursor for a control of the given height, centred in a placed box.
  ImVec2 PlaceControl(const UiDrawItem& item, float width, float height, ImVec2& box) {
    ImVec2 at = Box(item, ImVec2(width, height), box);
    // A frame of 24 in a placed box of 60 moves down by 18. A box lower than the frame is left
    // alone, so the frame starts at its top edge.
    if (item.placed && box.y > height) at.y += (box.y - height) * 0.5f;
    ImGui::SetCursorScreenPos(at);
    return at;
  }

  void DrawButton(const UiDrawItem& item, Button& button) {
    LabelStyle style(item, baseFontSize_);
    Tint tint(item, ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive);
    const std::string caption = Caption(item, button);
    const float height = FrameHeight() + 8;
    ImVec2 box;
    // Unlike the other framed controls, a button fills its whole box, so it is not centred through
    // PlaceControl.
    const ImVec2 at = Box(item, ImVec2(kControlWidth, height), box);
    ImGui::SetCursorScreenPos(at);
    ImGui::BeginDisabled(!Usable(item, button));
    if (ImGui::Button(caption.c_str(), box)) {
      // The click is carried out when the queue runs, not here in the middle of drawing. By then
      // the button may be gone, which is why the reference is looked up again and tested.
      actions_.Post([target = Ref<Button>(&button)] {
        if (Button* b = target.get()) {
          UiSounds::Click();
          b->Click();
        }
      });
    }
    ImGui::EndDisabled();
  }

  void DrawToggle(const UiDrawItem& item, Toggle& toggle) {
    LabelStyle style(item, baseFontSize_);
    Tint tint(item, ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive);
    ImVec2 box;
    PlaceControl(item, kControlWidth, FrameHeight(), box);
    // ImGui flips this copy. The toggle itself changes through its own Click when the action runs,
    // and later frames read the state from it again.
    bool on = toggle.isOn();
    ImGui::BeginDisabled(!Usable(item, toggle));
    if (ImGui::Checkbox(Caption(item, toggle).c_str(), &on)) {
      actions_.Post([target = Ref<Toggle>(&toggle)] {
        if (Toggle* t = target.get()) {
          UiSounds::Click();
          t->Click();
        }
      });
    }
    ImGui::EndDisabled();
  }

  struct LimitState {
    int limit = 0;
    std::size_t count = 0;
  };

  // Refuses typed characters once the field holds its character limit.
  static int KeepToLimit(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag != ImGuiInputTextFlags_CallbackCharFilter) return 0;
    auto* state = static_cast<LimitState*>(data->UserData);
    if (state->limit > 0 && state->count >= static_cast<std::size_t>(state->limit)) return 1;
    ++state->count;
    return 0;
  }

  void DrawInputField(const UiDrawItem& item, InputField& field) {
    // The text grows and shrinks with the canvas like every label.
    LabelStyle style(item, baseFontSize_, false);
    Tint tint(item, ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive);
    ImVec2 box;
    PlaceControl(item, kControlWidth, FrameHeight(), box);
    ImGui::SetNextItemWidth(box.x);
    std::string text = field.text();
    LimitState limit{field.characterLimit(), InputField::CharacterCount(text)};
    const bool usable = Usable(item, field);
    ImGui::BeginDisabled(!usable);
    const ImGuiInputTextFlags flags =
        ImGuiInputTextFlags_CallbackCharFilter | (usable ? ImGuiInputTextFlags_None : ImGuiInputTextFlags_ReadOnly);
    if (ImGui::InputTextWithHint("##text", item.label.c_str(), &text, flags, KeepToLimit, &limit)) {
      actions_.Post([target = Ref<InputField>(&field), text] {
        // Whether the field may be used is asked again when the action runs, since that can have
        // changed since the frame was drawn. The text is captured by value because the local
        // string is gone by then.
        if (InputField* f = target.get(); f != nullptr && f->IsInteractable()) f->setText(text);
      });
    }
    // This asks about the text box, so it must stay ahead of any other ImGui item. A last change
    // of text in the same frame has been posted before the end of the edit.
    if (ImGui::IsItemDeactivated()) {
      // Enter in a one-line field ends the edit there: that is the player's submit.
      const bool entered = Pressed(ImGuiKey_Enter) || Pressed(ImGuiKey_KeyPadEnter);
      actions_.Post([target = Ref<InputField>(&field), entered] {
        if (InputField* f = target.get()) entered ? f->Submit() : f->EndEdit();
      });
    }
    ImGui::EndDisabled();
  }

  void DrawSlider(const UiDrawItem& item, Slider& slider) {
    // The frame (and the value in it) keeps to the canvas's scale, so it stays inside its box.
    LabelStyle style(item, baseFontSize_, false);
    Tint tint(item, ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive);
    ImVec2 box;
    PlaceControl(item, kControlWidth, FrameHeight(), box);
    ImGui::SetNextItemWidth(box.x);
    ImGui::BeginDisabled(!Usable(item, slider));
    bool changed = false;
    float value = slider.value();
    // The slider's own words for its value, as a format without conversions ("%" doubled).
    std::string shown;
    for (char c : slider.valueText) shown += c == '%' ? std::string("%%") : std::string(1, c);
    // ImGui's integer slider works on rounded copies of the value and both ends. The result is
    // posted only when ImGui reports a change, so showing 2.6 as 3 does not by itself alter the
    // slider.
    if (slider.wholeNumbers()) {
      int whole = RoundToInt(value);
      changed = ImGui::SliderInt("##value", &whole, RoundToInt(slider.minValue()), RoundToInt(slider.maxValue()),
                                 shown.empty() ? "%d" : shown.c_str());
      value = static_cast<float>(whole);
    } else {
      changed = ImGui::SliderFloat("##value", &value, slider.minValue(), slider.maxValue(),
                                   shown.empty() ? "%.2f" : shown.c_str());
    }
    if (changed) {
      actions_.Post([target = Ref<Slider>(&slider), value] {
        if (Slider* s = target.get(); s != nullptr && s->IsInteractable()) s->setValue(value);
      });
    }
    ImGui::EndDisabled();
  }

  // ImGui's own hue/saturation/value picker: a saturation-value square with a hue bar beside it.
  void DrawColorPicker(const UiDrawItem& item, ColorPicker& picker) {
    ImVec2 box;
    PlaceControl(item, kControlWidth, kControlWidth * 0.8f, box);
    ImGui::SetNextItemWidth(std::max(box.x, 40.0f));
    const Color now = picker.color();
    // ImGui edits this copy; the picker gets its new colour from the posted action.
    float rgba[4] = {now.r, now.g, now.b, now.a};
    ImGui::BeginDisabled(!Usable(item, picker));
    const ImGuiColorEditFlags flags = ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_NoInputs |
                                      ImGuiColorEditFlags_NoAlpha | ImGuiColorEditFlags_PickerHueBar |
                                      ImGuiColorEditFlags_NoLabel;
    if (ImGui::ColorPicker4("##colour", rgba, flags)) {
      // Without an alpha bar, what the player picks is opaque.
      const Color picked{rgba[0], rgba[1], rgba[2], 1};
      actions_.Post([target = Ref<ColorPicker>(&picker), picked] {
        if (ColorPicker* p = target.get(); p != nullptr && p->IsInteractable()) p->setColor(picked);
      });
    }
    ImGui::EndDisabled();
  }

  // An on-screen stick: held with the mouse, its handle follows the pointer within the ring.
  void DrawJoystick(const UiDrawItem& item, Joystick& stick) {
    ImVec2 box;
    const ImVec2 at = Box(item, ImVec2(140, 140), box);
    ImGui::SetCursorScreenPos(at);
    // ImGui does not accept an invisible button of zero width or height, so an empty box still
    // gets one pixel.
    ImGui::InvisibleButton("##stick", ImVec2(std::max(box.x, 1.0f), std::max(box.y, 1.0f)));
    const ImVec2 centre(at.x + box.x / 2, at.y + box.y / 2);
    // At least 1, because the pointer's offset is divided by it.
    const float radius = std::max(std::min(box.x, box.y) / 2, 1.0f);
    if (ImGui::IsItemActive() && item.takesInput) {
      const ImVec2 mouse = ImGui::GetIO().MousePos;
      // Measured in radii, with y upwards: in a box of 140 the radius is 70, so a pointer 35
      // pixels right of the centre and 70 above it gives (0.5, 1). The length is not limited here
      // and exceeds 1 once the pointer leaves the ring, which it can, as the pressed control keeps
      // the pointer.
      const Vector2 offset{(mouse.x - centre.x) / radius, (centre.y - mouse.y) / radius};
      actions_.Post([target = Ref<Joystick>(&stick), offset] {
        if (Joystick* j = target.get()) j->SetInput(offset);
      });
    } else if (ImGui::IsItemDeactivated()) {
      actions_.Post([target = Ref<Joystick>(&stick)] {
        if (Joystick* j = target.get()) j->Release();
      });
    }
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddCircleFilled(centre, radius, ToImColor({0.08f, 0.08f, 0.12f, 0.45f}, item.alpha));
    draw->AddCircle(centre, radius, ToImColor({1, 1, 1, 0.6f}, item.alpha), 0, 2);
    // The handle shows the stick's own direction, not the mouse just read. At a direction of
    // length 1 it reaches 0.65 + 0.32 = 0.97 of the radius and so stays inside the ring.
    const Vector2 handle = stick.Direction() * (radius * 0.65f);
    draw->AddCircleFilled(ImVec2(centre.x + handle.x, centre.y - handle.y), radius * 0.32f,
                          ToImColor({1, 1, 1, 0.8f}, item.alpha));
  }

  void DrawDropdown(const UiDrawItem& item, Dropdown& dropdown) {
    LabelStyle style(item, baseFontSize_, false);  // the frame and its list keep to the canvas's scale
    Tint tint(item, ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive);
    ImVec2 box;
    PlaceControl(item, kControlWidth, FrameHeight(), box);
    ImGui::SetNextItemWidth(box.x);
    std::string preview = dropdown.captionString();
    const int chosen = dropdown.value();
    // The chosen index is checked against the list before use; if it is out of range and there is
    // no caption, the preview stays empty.
    if (preview.empty() && chosen >= 0 && chosen < static_cast<int>(dropdown.options.size()))
      preview = dropdown.options[static_cast<std::size_t>(chosen)].text;
    ImGui::BeginDisabled(!Usable(item, dropdown));
    if (ImGui::BeginCombo("##options", preview.c_str())) {
      for (int i = 0; i < static_cast<int>(dropdown.options.size()); ++i) {
        // Two options may have the same text, and ImGui builds a row's id from its text, so the
        // index tells them apart.
        ImGui::PushID(i);
        if (ImGui::Selectable(dropdown.options[static_cast<std::size_t>(i)].text.c_str(), i == chosen)) {
          actions_.Post([target = Ref<Dropdown>(&dropdown), i] {
            if (Dropdown* d = target.get()) d->Choose(i);
          });
        }
        ImGui::PopID();
      }
      ImGui::EndCombo();
    }
    ImGui::EndDisabled();
  }

  static bool Pressed(ImGuiKey key) {
    // A key without an index counts as not pressed; the `false` leaves out key repeat, so holding
    // the key counts once.
    const int index = ImGui::GetKeyIndex(key);
    return index >= 0 && ImGui::IsKeyPressed(index, false);
  }

  static bool Usable(const UiDrawItem& item, const Selectable& control) { return item.takesInput && control.IsInteractable(); }

  UiActionQueue& actions_;
  Flow flow_;
  float baseFontSize_;
};

// These labels go to ImGui's background list, which is painted behind its windows, so the UI
// covers them. The box passed to AnchorOffset is empty, which makes the offset negative: for a
// text of 80 x 20, index 4 moves it by (-40, -10) and so centres it on the position.
void DrawSceneLabels(const std::vector<SceneLabel>& labels) {
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  for (const SceneLabel& label : labels) {
    const float size = std::clamp(label.size, 8.0f, 120.0f);
    ImFont* font = FontFor(size);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, label.text.c_str());
    // The anchor names the point of the text that sits on the object.
    const ImVec2 offset = AnchorOffset(label.anchor, ImVec2(0, 0), extent);
    list->AddText(font, size, ImVec2(label.position.x + offset.x, label.position.y + offset.y), ToImColor(label.color, 1),
                  label.text.c_str());
  }
}

// The mouse wheel over a scrolling list moves its rows, a row per notch, when the list is what
// the pointer reaches (nothing over it, or one of its own rows). Answers whether the pointer is
// over such a list (the game then does not get the wheel).
bool ScrollListsUnderPointer(UiActionQueue& actions, const UiFrame& frame, const UiHit& hit, int height) {
  const ImGuiIO& io = ImGui::GetIO();
  const Vector2 pointer{io.MousePos.x, io.MousePos.y};
  bool over = false;
  for (const UiScrollArea& area : CollectUiScrollAreas(height)) {
    if (!area.rect.Contains(pointer)) continue;
    const Transform& list = area.list->transform();
    // With something under the pointer, it has to belong to this list. With nothing there, the
    // list still scrolls through its empty parts, unless a modal is shown.
    const bool reached = hit.top >= 0 ? frame.items[static_cast<std::size_t>(hit.top)].widget->transform().IsChildOf(list)
                                      : !frame.modalShown;
    if (!reached) continue;
    // Set before the wheel is looked at, so the list claims the pointer even in frames without
    // scrolling.
    over = true;
    if (io.MouseWheel == 0) continue;
    // Turning the wheel up is positive in ImGui and gives a negative distance: one notch up with
    // rows of 40 and a spacing of 4 is -44 pixels.
    const float pixels = -io.MouseWheel * (area.list->rowHeight + area.list->spacing);
    actions.Post([target = Ref<VerticalList>(area.list), pixels] {
      if (VerticalList* list = target.get()) list->ScrollBy(pixels);
    });
  }
  return over;
}

// The control the pointer works on this frame: the one under it, or while the button is held,
// the one it was pressed on.
ObjectId PointerTarget(const UiFrame& frame, const UiHit& hit, UiPointerCapture& capture) {
  const ImGuiIO& io = ImGui::GetIO();
  const ObjectId under = hit.control >= 0 ? frame.items[static_cast<std::size_t>(hit.control)].widget->id() : ObjectId{};
  // The press is recorded before it is read below, so a control gets the pointer in the very frame
  // it is clicked. Pressing on empty space records an empty id, and dragging onto a control from
  // there does not operate it. The frame of the release still answers the pressed control, as
  // ImGui needs the pointer there to complete the click; the capture is emptied in the first frame
  // after it.
  if (io.MouseClicked[0]) capture.pressed = under;
  if (io.MouseDown[0] || io.MouseReleased[0]) return capture.pressed;
  capture.pressed = {};
  return under;
}

}  // namespace

UiPointerState DrawUi(UiActionQueue& actions, UiPointerCapture& capture, const std::vector<SceneLabel>& sceneLabels,
                      float width, float height, float baseFontSize) {
  DrawSceneLabels(sceneLabels);

  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(width, height));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  constexpr ImGuiWindowFlags kScreen = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse |
                                       ImGuiWindowFlags_NoFocusOnAppearing;
  ImGui::Begin("##screen", nullptr, kScreen);
  UiPass pass(actions, height, baseFontSize);
  UiFrame frame = CollectUiFrame(static_cast<int>(height));
  // Runs over the whole frame first, because the hit test and the drawing below both need the
  // final rectangles.
  for (UiDrawItem& item : frame.items) pass.Stack(item);
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  const UiHit hit = HitTest(frame, {mouse.x, mouse.y});
  // An open drop-down list is ImGui's own window on top: it alone takes the pointer then.
  const bool listOpen = ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
  const ObjectId target = PointerTarget(frame, hit, capture);
  UiPointerState state;
  for (const UiDrawItem& item : frame.items) {
    // A serial of 0 means that no control has the pointer. While a list is open the real position
    // is shown to each widget, since the list's rows are handled inside their drop-down's own
    // Draw.
    const bool reached = listOpen || (target.serial != 0 && item.widget->id() == target);
    pass.Draw(item, reached, state);
  }
  const bool overList = ScrollListsUnderPointer(actions, frame, hit, static_cast<int>(height));
  ImGui::End();
  ImGui::PopStyleVar(2);

  // An active item counts even when the pointer has left it, so dragging a slider past its edge
  // does not hand the mouse to the game.
  state.overWidget = hit.overUi || overList || ImGui::IsAnyItemActive() || listOpen;
  state.typing = ImGui::GetIO().WantTextInput;
  return state;
}

}  // namespace cc
