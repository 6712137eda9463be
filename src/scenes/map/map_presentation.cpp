/*
 * Dresses the finished city and adds the other ways to look at it. Street furniture and billboards
 * are built from the layout's crossings and, like the block pieces, carry the tag for distance
 * culling. The fly camera and the touch camera are then made hidden and handed to one mode object,
 * which also gets the car camera and the culling. A single button cycles that mode, so the views
 * are switched through it and not by the cameras themselves. The billboard pictures have to be
 * made before the boards that refer to them.
 */
#include "scenes/map/map_presentation.h"

#include <array>
#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/input/joystick.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "presentation/advertisement_pictures.h"
#include "presentation/animation_cycler.h"
#include "presentation/fly_camera.h"
#include "presentation/free_camera_mode.h"
#include "presentation/free_from_desire.h"
#include "presentation/global_distance_culling.h"
#include "presentation/rotating_billboard_script.h"
#include "city/city_layout.h"
#include "scenes/common/scene_building.h"
#include "scenes/map/map_hud_place.h"

namespace cc {
namespace {


// Shared by block pieces, lamps, trees and billboards. It goes on the top object of each piece,
// not on the parts beneath it.
constexpr const char* kMapTag = "Map";

MaterialPtr Coloured(const char* name, Color color) {
  MaterialPtr material = Material::Create(name);
  material->setColor(color);
  return material;
}

// The parent is set first without keeping the world pose, so `at` and `size` count in the parent's
// own space and turn with it. Only parts with `collides` set get a box collider.
GameObject* Part(Transform& parent, std::string name, Vector3 at, Vector3 size, const char* mesh, MaterialPtr material,
                 bool collides) {
  GameObject* part = GameObject::Create(std::move(name));
  part->transform().SetParent(&parent, false);
  part->transform().setLocalPosition(at);
  part->transform().setLocalScale(size);
  auto* renderer = part->AddComponent<MeshRenderer>();
  renderer->mesh = mesh;
  renderer->setSharedMaterial(std::move(material));
  if (collides) part->AddComponent<BoxCollider>();
  return part;
}

// Pavements and buildings are the pieces culled by distance; roads always stay, since every
// car in the city drives on them.
void TagCityPieces(GameObject& cityBlocks) {
  // Goes exactly two levels down: the blocks themselves stay untagged, their direct children get
  // the tag. Pieces nested deeper, or placed directly under the root, would be missed.
  Transform* blocks = &cityBlocks.transform();
  for (int b = 0; b < blocks->childCount(); ++b) {
    Transform* block = blocks->GetChild(b);
    for (int p = 0; p < block->childCount(); ++p) block->GetChild(p)->gameObject().setTag(kMapTag);
  }
}

// Lamp posts and trees along the edges of every block's pavement.
void AddStreetFurniture(const CityLayout& city) {
  // The four materials are made once and shared by every lamp and tree, so a change to one of them
  // shows on all.
  const MaterialPtr pole = Coloured("LampPole", {0.25f, 0.27f, 0.3f, 1});
  const MaterialPtr lamp = Coloured("LampHead", {1.0f, 0.92f, 0.6f, 1});
  const MaterialPtr bark = Coloured("Bark", {0.4f, 0.27f, 0.15f, 1});
  const MaterialPtr leaves = Coloured("Leaves", {0.2f, 0.5f, 0.22f, 1});
  GameObject* root = GameObject::Create("StreetFurniture");
  const float inner = city.blockPitch - city.roadWidth;
  // Distance from the block's centre to the row of pieces, 1.5 m inside the pavement's outer edge.
  const float edge = inner / 2 - 1.5f;
  // Blocks lie between roads, so there is one fewer per axis: five roads enclose four blocks.
  const int blocks = city.RoadsPerAxis() - 1;
  const float spacing = 12;
  // Taking one off keeps the row at least 12 m away from both corners. An inner width of 60 gives
  // 60 / 12 - 1 = 4 pieces; below 24 the count is zero or less and the edge stays empty.
  const int perEdge = static_cast<int>(inner / spacing) - 1;
  for (int i = 0; i < blocks; ++i)
    for (int j = 0; j < blocks; ++j) {
      const Vector3 centre = city.Crossing(i, j) + Vector3{city.blockPitch / 2, 0, city.blockPitch / 2};
      for (int side = 0; side < 4; ++side) {
        const Vector3 out = side == 0 ? Vector3{1, 0, 0} : side == 1 ? Vector3{-1, 0, 0} : side == 2 ? Vector3{0, 0, 1} : Vector3{0, 0, -1};
        // Swapping x and z turns the outward direction into one along the edge: {1, 0, 0} gives
        // {0, 0, 1}. This works because `out` has just one component that is not zero.
        const Vector3 along{out.z, 0, out.x};
        for (int k = 0; k < perEdge; ++k) {
          // Centres the row on the edge: four pieces stand at -18, -6, 6 and 18. Even ones are
          // lamps and odd ones trees, so a row begins with a lamp.
          const float offset = (static_cast<float>(k) - static_cast<float>(perEdge - 1) / 2) * spacing;
          GameObject* piece = GameObject::Create(k % 2 == 0 ? "Lamp" : "Tree");
          piece->setTag(kMapTag);
          piece->transform().SetParent(&root->transform(), false);
          piece->transform().setPosition(centre + out * edge + along * offset);
          if (k % 2 == 0) {
            // Only the pole and the trunk collide; the lamp head and the crown do not stop
            // anything that touches them.
            Part(piece->transform(), "Pole", {0, 2.5f, 0}, {0.15f, 5, 0.15f}, "pole", pole, true);
            Part(piece->transform(), "Light", {-out.x * 0.5f, 5, -out.z * 0.5f}, {0.6f, 0.2f, 0.6f}, "lamp", lamp, false);
          } else {
            Part(piece->transform(), "Trunk", {0, 1.25f, 0}, {0.35f, 2.5f, 0.35f}, "trunk", bark, true);
            Part(piece->transform(), "Crown", {0, 3.4f, 0}, {2.6f, 2.6f, 2.6f}, "Sphere", leaves, false);
          }
        }
      }
    }
}

// A board of five turning slats on two posts at a block's corner, facing the crossing.
GameObject* AddBillboard(const CityLayout& city, int i, int j, int firstPicture, int index) {
  constexpr int kSlats = 5;
  constexpr float kSlatWidth = 1.4f;
  const Vector3 crossing = city.Crossing(i, j);
  // Half the road plus 4 m along both axes puts the board off the carriageway, on the block
  // towards positive x and z.
  const float corner = city.roadWidth / 2 + 4;
  const Vector3 at = crossing + Vector3{corner, 0, corner};
  GameObject* board = GameObject::Create("Billboard_" + std::to_string(index));
  board->setTag(kMapTag);
  board->transform().setPosition(at);
  // The board's forward axis points away from the crossing, so its local negative z side faces the
  // crossing and the posts at z 0.5 stand behind the slats.
  board->transform().setRotation(Quaternion::LookRotation((at - crossing).Normalized()));
  const MaterialPtr steel = Coloured("BillboardSteel", {0.3f, 0.32f, 0.35f, 1});
  const float half = kSlats * kSlatWidth / 2;
  Part(board->transform(), "PostLeft", {-half + 0.3f, 2.5f, 0.5f}, {0.3f, 5, 0.3f}, "post", steel, true);
  Part(board->transform(), "PostRight", {half - 0.3f, 2.5f, 0.5f}, {0.3f, 5, 0.3f}, "post", steel, true);

  auto* script = board->AddComponent<RotatingBillboardScript>();
  // Three pictures in a row, wrapping after the sixth: a start of 4 gives 4, 5 and 0.
  // `firstPicture` must not be negative, because the remainder would be negative too and the cast
  // would turn it into a huge index.
  script->Advertisement1 = kAdvertisementPictures[static_cast<std::size_t>(firstPicture % 6)];
  script->Advertisement2 = kAdvertisementPictures[static_cast<std::size_t>((firstPicture + 1) % 6)];
  script->Advertisement3 = kAdvertisementPictures[static_cast<std::size_t>((firstPicture + 2) % 6)];
  for (int s = 0; s < kSlats; ++s) {
    GameObject* slat = GameObject::Create("Slat_" + std::to_string(s));
    slat->transform().SetParent(&board->transform(), false);
    // Slat centres are spread evenly about the board's middle. Five slats of 1.4 make 7, so they
    // stand at -2.8, -1.4, 0, 1.4 and 2.8.
    slat->transform().setLocalPosition({(static_cast<float>(s) + 0.5f) * kSlatWidth - half, 6.5f, 0});
    slat->transform().setLocalScale({kSlatWidth, 3, kSlatWidth});
    auto* renderer = slat->AddComponent<MeshRenderer>();
    renderer->mesh = "Prism";
    // Three material slots, as many as the board has pictures, each with a material made for this
    // slat alone.
    renderer->setSharedMaterials({Coloured("BillboardFace", Color::White()), Coloured("BillboardFace", Color::White()),
                                  Coloured("BillboardFace", Color::White())});
    MaterialPropertyBlock strip;  // each slat shows its own fifth of the pictures
    strip.SetFloat("_MainTexStripCount", kSlats);
    // Strips count from zero, so the last of the five slats gets strip 4. The block belongs to
    // this renderer, which lets the slats differ in strip while they show the same picture.
    strip.SetFloat("_MainTexStrip", static_cast<float>(s));
    renderer->SetPropertyBlock(strip);
    // Slats are added in the order of their strips, so an index in this list is also the strip
    // number.
    script->AdvertisementParts.emplace_back(slat);
  }
  board->AddComponent<AnimationCycler>();
  return board;
}

// The object comes back active, with a camera and a listener of its own. The caller has to hide it
// or put it under a hidden parent, or it would run beside the car camera.
GameObject* AddCameraObject(std::string name) {
  GameObject* object = GameObject::Create(std::move(name));
  object->setTag("MainCamera");
  object->AddComponent<Camera>();
  object->AddComponent<AudioListener>();
  return object;
}

// The free camera's sliders stand in a column between the order panels and the services on
// the right, from under the score down; `row` counts from the top.
constexpr float kSliderColumnRight = -230;  // from the right edge, left of the fuel and wash buttons
constexpr float kSliderTop = -218;          // under the score panel
constexpr float kSliderStep = 50;

Slider* AddLabelledSlider(GameObject& panel, const char* name, const char* captionKey, int row) {
  // A row is filled completely: 24 for the label and 26 for the slider make the step of 50. Row 4
  // starts at -218 - 200 = -418.
  const float y = kSliderTop - kSliderStep * static_cast<float>(row);
  Text* label = Localized(AddText(panel, std::string(name) + "Label", "", 18), captionKey);
  label->color = Color::White();
  Pin(label->gameObject(), {1, 1}, {1, 1}, {kSliderColumnRight, y}, {map_hud::kRightColumn, 24});
  GameObject* object = Child(panel, name);
  Pin(*object, {1, 1}, {1, 1}, {kSliderColumnRight, y - 24}, {map_hud::kRightColumn, 26});
  return object->AddComponent<Slider>();
}

// The touch free camera's rig and its on-screen controls, both hidden until chosen.
void AddTouchCamera(GameObject& hud, FreeCameraMode& mode) {
  GameObject* rig = GameObject::Create("FreeCameraRig");
  GameObject* camera = AddCameraObject("FreeCamera");
  camera->transform().SetParent(&rig->transform(), false);
  auto* free = rig->AddComponent<FreeFromDesire>();
  free->mainCamera = camera->GetComponent<Camera>();

  GameObject* controls = Child(hud, "FreeCameraControls");
  // The stick right of the minimap, left of the order panels.
  GameObject* stick = Child(*controls, "MoveJoystick");
  // The left edge is at 16 + 220 + 14 = 250, clear of the minimap, which ends at 216, and the
  // stick shares the minimap's lower edge at 44.
  Pin(*stick, {0, 0}, {0, 0}, {map_hud::kEdge + 220 + 14, 44}, {150, 150});
  free->moveJoystick = stick->AddComponent<Joystick>();
  free->fovSlider = AddLabelledSlider(*controls, "FovSlider", "freeCamera.fov", 0);
  free->speedSlider = AddLabelledSlider(*controls, "SpeedSlider", "freeCamera.speed", 1);
  free->sensitivitySlider = AddLabelledSlider(*controls, "SensitivitySlider", "freeCamera.sensitivity", 2);
  free->zRotationSlider = AddLabelledSlider(*controls, "RollSlider", "freeCamera.roll", 3);
  free->Height = AddLabelledSlider(*controls, "HeightSlider", "freeCamera.height", 4);
  // The range is set before the value, so zero is the middle of the slider. Setting it without
  // notice keeps listeners from taking it for a move by the player.
  free->Height->setMinValue(-5);
  free->Height->setMaxValue(5);
  free->Height->SetValueWithoutNotify(0);
  GameObject* lookArea = Child(*controls, "LookArea");  // drag here to look around
  free->lookArea = Pin(*lookArea, {0.5f, 0.5f}, {0.5f, 0.5f}, {-40, 20}, {560, 300});

  GameObject* follow = Child(*controls, "FollowToggle");
  // Takes the place of a sixth slider row, at -468. Another slider would have to push the toggle
  // down.
  Pin(*follow, {1, 1}, {1, 1}, {kSliderColumnRight, kSliderTop - kSliderStep * 5}, {map_hud::kRightColumn, 30});
  Text* followText = Localized(AddText(*follow, "Label", "", 18), "freeCamera.follow");
  followText->color = Color::White();
  auto* toggle = follow->AddComponent<Toggle>();
  // The toggle copies the camera's own starting state, and the listener is added afterwards, so
  // building the controls does not itself call `ToggleTracking`.
  toggle->SetIsOnWithoutNotify(free->trackingEnabled);
  toggle->onValueChanged.AddListener(free, &FreeFromDesire::ToggleTracking);

  // Hiding the rig also hides the camera beneath it. The mode keeps rig and controls as separate
  // objects, since one is in the world and the other on the HUD, and they have to be shown and
  // hidden together.
  rig->SetActive(false);
  controls->SetActive(false);
  mode.touchRig = rig;
  mode.touchControls = controls;
}

}  // namespace

void AddMapPresentation(GameObject& hud, GameObject& carCamera, const CityLayout& city, GameObject& cityBlocks) {
  MakeAdvertisementPictures();
  TagCityPieces(cityBlocks);
  AddStreetFurniture(city);

  // With five roads per axis this is 2, and the boards stand at crossings (1, 2), (2, 2), (2, 1)
  // and (1, 1). It takes at least four roads to keep them apart: with three, the middle is 1 and
  // the first two boards would share a crossing.
  const int middle = city.RoadsPerAxis() / 2;
  // The first board stands at the crossing ahead of the player's start.
  const std::array<std::array<int, 2>, 4> crossings = {{{1, middle}, {middle, middle},
                                                        {middle, middle - 1}, {middle - 1, middle - 1}}};
  Text* orderLabel = AddText(hud, "BillboardOrderLabel", "", 16);
  orderLabel->color = Color::White();
  Pin(orderLabel->gameObject(), {0, 0}, {0, 0}, {20, 8}, {360, 22});
  for (int k = 0; k < static_cast<int>(crossings.size()); ++k) {
    // Each board starts two pictures after the one before: 0, 2, 4 and 6. The last wraps round to
    // 0, so it shows the same three as the first.
    GameObject* board = AddBillboard(city, crossings[k][0], crossings[k][1], k * 2, k);
    // There is a single label on the HUD, so only the first board's cycler reports to it.
    if (k == 0) board->GetComponent<AnimationCycler>()->OperationDirectionLabel = orderLabel;
  }

  auto* culling = GameObject::Create("DistanceCulling")->AddComponent<GlobalDistanceCulling>();

  auto* mode = GameObject::Create("FreeCameraMode")->AddComponent<FreeCameraMode>();
  mode->carCamera = &carCamera;
  mode->culling = culling;
  GameObject* fly = AddCameraObject("FlyCamera");
  fly->AddComponent<FlyCamera>();
  // Hidden from the start because the map opens in the car's view, which is also the caption the
  // button below is given.
  fly->SetActive(false);
  mode->flyCamera = fly;
  AddTouchCamera(hud, *mode);

  Button* button = AddButton(hud, "FreeCameraButton", FreeCameraMode::Caption(FreeCameraMode::View::Car));
  // Top right, over the score panel.
  Pin(button->gameObject(), {1, 1}, {1, 1}, {-map_hud::kEdge, -10}, {map_hud::kRightColumn, 40});
  // The mode keeps the button's text so that the caption can follow the view. The search includes
  // inactive children, so the text is found even while it is hidden.
  mode->caption = button->GetComponentInChildren<Text>(true);
  button->onClick.AddListener(mode, &FreeCameraMode::Cycle);
}

}  // namespace cc
