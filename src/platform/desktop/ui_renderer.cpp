#include "platform/desktop/ui_renderer.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <string>

#include "platform/audio/ui_sounds.h"
#include "platform/render/screen.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_action_queue.h"
#include "platform/desktop/ui_layout.h"
#include "platform/input/joystick.h"

namespace cc {
namespace {

constexpr float kMargin = 16;
constexpr float kGap = 6;
constexpr float kColumnWidth = 420;
constexpr float kControlWidth = 280;

ImU32 ToImColor(Color color, float alpha) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, Clamp01(color.a * alpha)));
}

ImVec4 ToImVec4(Color color) { return ImVec4(color.r, color.g, color.b, color.a); }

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
    if ((fits && (!bestFits || font->FontSize < best->FontSize)) || (!fits && !bestFits && font->FontSize > best->FontSize))
      best = font;
  }
  return best != nullptr ? best : ImGui::GetFont();
}

// Where a block of `text` size sits in a box of `box` size for an anchor.
ImVec2 AnchorOffset(TextAnchor anchor, ImVec2 box, ImVec2 text) {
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

class UiPass {
 public:
  UiPass(UiActionQueue& actions, float height, float baseFontSize)
      : actions_(actions), flow_(height), baseFontSize_(baseFontSize) {}

  void Draw(const UiDrawItem& item) {
    ImGui::PushID(reinterpret_cast<void*>(static_cast<std::uintptr_t>(item.widget->id().serial)));
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, Clamp01(item.alpha));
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

 private:
  // The widget's box: its rectangle, or the next place in the stack for `size`.
  ImVec2 Box(const UiDrawItem& item, ImVec2 size, ImVec2& boxSize) {
    if (item.placed) {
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
    const float wrap = item.placed ? std::max(item.rect.width, 1.0f) : kColumnWidth;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, text.text.c_str());
    ImVec2 box;
    const ImVec2 at = Box(item, extent, box);
    const ImVec2 offset = item.placed ? AnchorOffset(text.alignment, box, extent) : ImVec2(0, 0);
    ImGui::GetWindowDrawList()->AddText(font, size, ImVec2(at.x + offset.x, at.y + offset.y), ToImColor(text.color, item.alpha),
                                        text.text.c_str(), nullptr, wrap);
  }

  void DrawImage(const UiDrawItem& item, const Image& image) {
    ImVec2 box;
    const ImVec2 at = Box(item, ImVec2(kControlWidth, 16), box);
    const float filled = box.x * image.fillAmount();
    if (filled <= 0) return;
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + filled, at.y + box.y), ToImColor(image.color, item.alpha));
  }

  // Font size and text colour of a control from its own text.
  struct LabelStyle {
    explicit LabelStyle(const UiDrawItem& item, float baseFontSize) {
      const float size = item.labelText != nullptr ? PixelSize(item.labelText->fontSize, item.scale)
                                                   : PixelSize(static_cast<int>(baseFontSize), item.scale);
      ImFont* font = FontFor(size);
      ImGui::PushFont(font);
      ImGui::SetWindowFontScale(size / font->FontSize);
      if (item.labelText == nullptr) return;
      ImGui::PushStyleColor(ImGuiCol_Text, ToImVec4(item.labelText->color));
      colored = true;
    }
    ~LabelStyle() {
      if (colored) ImGui::PopStyleColor();
      ImGui::SetWindowFontScale(1);
      ImGui::PopFont();
    }
    bool colored = false;
  };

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

  float FrameHeight() const { return ImGui::GetFrameHeight(); }

  // Places the cursor for a control of the given height, centred in a placed box.
  ImVec2 PlaceControl(const UiDrawItem& item, float width, float height, ImVec2& box) {
    ImVec2 at = Box(item, ImVec2(width, height), box);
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
    const ImVec2 at = Box(item, ImVec2(kControlWidth, height), box);
    ImGui::SetCursorScreenPos(at);
    ImGui::BeginDisabled(!Usable(item, button));
    if (ImGui::Button(caption.c_str(), box)) {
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
        if (InputField* f = target.get(); f != nullptr && f->IsInteractable()) f->setText(text);
      });
    }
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
    ImGui::InvisibleButton("##stick", ImVec2(std::max(box.x, 1.0f), std::max(box.y, 1.0f)));
    const ImVec2 centre(at.x + box.x / 2, at.y + box.y / 2);
    const float radius = std::max(std::min(box.x, box.y) / 2, 1.0f);
    if (ImGui::IsItemActive() && item.takesInput) {
      const ImVec2 mouse = ImGui::GetIO().MousePos;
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
    const Vector2 handle = stick.Direction() * (radius * 0.65f);
    draw->AddCircleFilled(ImVec2(centre.x + handle.x, centre.y - handle.y), radius * 0.32f,
                          ToImColor({1, 1, 1, 0.8f}, item.alpha));
  }

  void DrawDropdown(const UiDrawItem& item, Dropdown& dropdown) {
    Tint tint(item, ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive);
    ImVec2 box;
    PlaceControl(item, kControlWidth, FrameHeight(), box);
    ImGui::SetNextItemWidth(box.x);
    std::string preview = dropdown.captionString();
    const int chosen = dropdown.value();
    if (preview.empty() && chosen >= 0 && chosen < static_cast<int>(dropdown.options.size()))
      preview = dropdown.options[static_cast<std::size_t>(chosen)].text;
    ImGui::BeginDisabled(!Usable(item, dropdown));
    if (ImGui::BeginCombo("##options", preview.c_str())) {
      for (int i = 0; i < static_cast<int>(dropdown.options.size()); ++i) {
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
    const int index = ImGui::GetKeyIndex(key);
    return index >= 0 && ImGui::IsKeyPressed(index, false);
  }

  static bool Usable(const UiDrawItem& item, const Selectable& control) { return item.takesInput && control.IsInteractable(); }

  UiActionQueue& actions_;
  Flow flow_;
  float baseFontSize_;
};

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

// The mouse wheel over a scrolling list moves its rows, a row per notch. Answers whether the
// pointer is over a list (the game then does not get the wheel).
bool ScrollListsUnderPointer(UiActionQueue& actions, int height) {
  const ImGuiIO& io = ImGui::GetIO();
  bool over = false;
  for (const UiScrollArea& area : CollectUiScrollAreas(height)) {
    const ScreenRect& r = area.rect;
    if (io.MousePos.x < r.xMin || io.MousePos.x > r.xMin + r.width || io.MousePos.y < r.yMin || io.MousePos.y > r.yMin + r.height)
      continue;
    over = true;
    if (io.MouseWheel == 0) continue;
    const float pixels = -io.MouseWheel * (area.list->rowHeight + area.list->spacing);
    actions.Post([target = Ref<VerticalList>(area.list), pixels] {
      if (VerticalList* list = target.get()) list->ScrollBy(pixels);
    });
  }
  return over;
}

}  // namespace

UiPointerState DrawUi(UiActionQueue& actions, const std::vector<SceneLabel>& sceneLabels, float width, float height,
                      float baseFontSize) {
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
  for (const UiDrawItem& item : CollectUiDrawItems(static_cast<int>(height))) pass.Draw(item);
  const bool overList = ScrollListsUnderPointer(actions, static_cast<int>(height));
  ImGui::End();
  ImGui::PopStyleVar(2);

  UiPointerState state;
  state.overWidget = overList || ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive() ||
                     ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
  state.typing = ImGui::GetIO().WantTextInput;
  return state;
}

}  // namespace cc
