/*
 * Builds the showroom from the bottom up: the progress manager, the hall, the camera, the canvas
 * and then the panels, each step using objects returned by earlier ones. The CarShowroom component
 * is the hub, receiving the stand, the camera, the labels and the buttons that drive it. Browsing
 * and driving are two sibling panels that ShowroomChoice is given to switch between, with a
 * separate modal panel for a purchase the player cannot afford. The builders also record their
 * widgets in one ShowroomPieces, which the layout reads at the end.
 */
#include "scenes/showroom/showroom_scene.h"

#include "cars/car_showroom.h"
#include "cars/orbit_fits_shown_car.h"
#include "cars/selected_car_spawner.h"
#include "cars/showroom_choice.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/ui.h"
#include "scenes/showroom/showroom_layout_building.h"
#include "platform/vehicle/vehicle_cameras.h"
#include "progress/manager.h"
#include "scenes/common/scene_building.h"
#include "scenes/common/scene_names.h"

namespace cc {

namespace {

// The name serves as object name, mesh name and material name alike. Each slab gets its own
// material, so colouring one leaves the other as it is, and a collider for the cars to stand on.
void AddSlab(const char* name, Vector3 position, Vector3 size, Color colour) {
  GameObject* slab = GameObject::Create(name);
  slab->transform().setPosition(position);
  slab->transform().setLocalScale(size);
  auto* renderer = slab->AddComponent<MeshRenderer>();
  renderer->mesh = name;
  const MaterialPtr material = Material::Create(name);
  material->setColor(colour);
  renderer->setSharedMaterial(material);
  slab->AddComponent<BoxCollider>();
}

// The hall: a floor and the turntable the cars stand on.
GameObject* BuildHall() {
  // Heights are centre plus or minus half the thickness: the floor's top is at -0.05 + 0.05 = 0,
  // and the turntable reaches from there to 0.1. The stand at 0.2 therefore sets cars down from
  // slightly above the turntable.
  AddSlab("ShowroomFloor", {0, -0.05f, 0}, {40, 0.1f, 40}, {0.42f, 0.43f, 0.47f, 1});
  AddSlab("Turntable", {0, 0.05f, 0}, {9.5f, 0.1f, 9.5f}, {0.2f, 0.22f, 0.26f, 1});
  GameObject* stand = GameObject::Create("ShowroomStand");
  stand->transform().setPosition({0, 0.2f, 0});
  stand->transform().setRotation(Quaternion::Euler(0, 150, 0));
  return stand;
}

// Labels start empty; their text comes later, from Localize for fixed captions or from the
// component that is given the label.
Text* AddLabel(GameObject& parent, const char* name, int size) {
  Text* text = AddText(parent, name, "", size);
  text->color = Color::White();
  return text;
}

// The chase camera the showroom points at the car shown, orbiting it at a distance that fits.
CarCamera* AddShowroomCamera() {
  // The starting pose looks from behind and above towards the turntable; the orbit component added
  // below has the same distance of 9.
  GameObject* camera = AddCameraAndSun({0, 2.5f, -9}, {0, 0.8f, 0});
  auto* follow = camera->AddComponent<CarCamera>();
  auto* orbit = camera->AddComponent<CarSelectionOrbit>();
  orbit->distance = 9;
  orbit->height = 1.6f;
  camera->AddComponent<OrbitFitsShownCar>();
  return follow;
}

// Creates the canvas with its title and money texts. Nothing is positioned here; the pieces are
// only noted for the layout.
GameObject* AddShowroomCanvas(Manager& manager, ShowroomPieces& pieces) {
  GameObject* canvas = GameObject::Create("ShowroomCanvas");
  canvas->AddComponent<Canvas>();
  Text* title = AddLabel(*canvas, "ShowroomTitle", 30);
  Localize(*title, "menu.showroom");
  Text* moneyLabel = AddLabel(*canvas, "ShowroomMoneyLabel", 22);
  Localize(*moneyLabel, "common.money");
  Text* money = AddLabel(*canvas, "ShowroomMoney", 22);
  // Registers the amount with the manager, which keeps a list of money texts; the caption beside
  // it is a separate, localized label.
  manager.MoneyText.push_back(money);
  pieces.title = &title->gameObject();
  pieces.moneyLabel = &moneyLabel->gameObject();
  pieces.money = &money->gameObject();
  return canvas;
}

// Every catalogue car on the stand, one shown at a time, with its name and price.
CarShowroom* AddShowroom(GameObject& canvas, GameObject& stand, CarCamera& camera, ShowroomPieces& pieces) {
  auto* showroom = GameObject::Create("CarShowroom")->AddComponent<CarShowroom>();
  showroom->spawnPosition = &stand;
  // The argument 0 is the index to fall back on.
  showroom->selectedIndex = SelectedCarSpawner::ChosenCarIndex(0);  // opens on the car driven now
  showroom->selectionCamera = &camera;
  showroom->currentCarName = AddLabel(canvas, "ShowroomCarName", 26);
  showroom->currentCarPrice = AddLabel(canvas, "ShowroomCarPrice", 22);
  pieces.carName = &showroom->currentCarName->gameObject();
  pieces.carPrice = &showroom->currentCarPrice->gameObject();
  return showroom;
}

// Carries the select button out of BuildBrowsePanel, because its click handler belongs to a
// component that BuildDrivePanel creates later.
struct BrowsePanel {
  GameObject* panel;
  Button* select;
};

// Looking through the cars; hidden while a chosen car waits to be driven.
BrowsePanel BuildBrowsePanel(GameObject& canvas, CarShowroom& showroom, ShowroomPieces& pieces) {
  GameObject* browse = Child(canvas, "ShowroomBrowse");
  Button* previous = Localized(AddButton(*browse, "PreviousCarButton", ""), "showroom.previous");
  previous->onClick.AddListener(&showroom, &CarShowroom::PreviousVehicle);
  Button* next = Localized(AddButton(*browse, "NextCarButton", ""), "showroom.next");
  next->onClick.AddListener(&showroom, &CarShowroom::NextVehicle);
  Button* buy = Localized(AddButton(*browse, "BuyButton", ""), "common.buy");
  buy->onClick.AddListener(&showroom, &CarShowroom::BuyVehicle);
  // The showroom keeps both the buy and the select button, so it can reach them as the shown car
  // changes; buy is held as an object, select as a button.
  showroom.BuyButton = &buy->gameObject();
  Button* select = Localized(AddButton(*browse, "SelectButton", ""), "showroom.select");
  showroom.SelectButton = select;
  pieces.previous = &previous->gameObject();
  pieces.next = &next->gameObject();
  pieces.buy = &buy->gameObject();
  pieces.select = &select->gameObject();
  return {browse, select};
}

// The chosen car waiting to be driven: to the map, or back to choosing another.
void BuildDrivePanel(GameObject& canvas, CarShowroom& showroom, const BrowsePanel& browse, Manager& manager,
                     ShowroomPieces& pieces) {
  // A sibling of the browse panel, not its child, so that either can be hidden without the other.
  GameObject* drive = Child(canvas, "ShowroomDrive");
  Text* chosen = AddLabel(*drive, "ShowroomChosen", 22);
  Localize(*chosen, "showroom.chosen");
  // Sits on the canvas and not on one of the two panels it is given, so hiding a panel does not
  // deactivate the component that must bring it back.
  auto* choice = canvas.AddComponent<ShowroomChoice>();
  choice->showroom = &showroom;
  choice->browsePanel = browse.panel;
  choice->drivePanel = drive;
  // Completes the select button made in BuildBrowsePanel, which has had no click handler until
  // now.
  browse.select->onClick.AddListener(choice, &ShowroomChoice::Choose);
  Button* toMap = Localized(AddButton(*drive, "ShowroomMapButton", ""), "showroom.toMap");
  // Saving is registered ahead of the scene load, since the manager belongs to this scene and the
  // car information has to be stored before leaving it.
  toMap->onClick.AddListener(&manager, &Manager::SaveCarInfo);
  toMap->onClick.AddListener([] { SceneManager::LoadScene(scene_names::kMap); });
  Button* otherCar = Localized(AddButton(*drive, "ShowroomBackButton", ""), "showroom.otherCar");
  otherCar->onClick.AddListener(choice, &ShowroomChoice::ChooseAnother);
  // Hidden only after its children are built. The browse panel is left active, so the scene opens
  // on looking through the cars.
  drive->SetActive(false);
  pieces.chosen = &chosen->gameObject();
  pieces.toMap = &toMap->gameObject();
  pieces.otherCar = &otherCar->gameObject();
}

// Builds the notice for a purchase without enough money and leaves it hidden; the showroom gets a
// reference to it.
void BuildNoMoneyPanel(GameObject& canvas, CarShowroom& showroom) {
  GameObject* noMoney = Child(canvas, "NoPanel");
  GameObject* noMoneyWindow = MakeModalPanel(*noMoney, {{460, 180}, {0.12f, 0.14f, 0.2f, 1}, 20});
  Text* noMoneyText = AddLabel(*noMoneyWindow, "NoPanelText", 22);
  Localize(*noMoneyText, "showroom.noMoney");
  noMoneyText->alignment = TextAnchor::MiddleCenter;
  // In the window's vertical coordinates the text covers 15 to 55 and the button below -69 to -21,
  // which leaves 36 between them; both are narrower than the window's 460.
  Place(noMoneyText->gameObject(), {0, 35}, {420, 40});
  Button* noMoneyClose = Localized(AddButton(*noMoneyWindow, "NoPanelClose", ""), "common.ok");
  Place(noMoneyClose->gameObject(), {0, -45}, {200, 48});
  // The panel is passed as the listener's target and arrives as a reference, so the lambda
  // captures no pointer of its own.
  noMoneyClose->onClick.AddListener(noMoney, [](GameObject& panel) { panel.SetActive(false); });
  // Names the same button as the modal's close control, so the panel and the button share one way
  // of closing.
  SetModalClose(*noMoney, noMoneyClose);
  noMoney->SetActive(false);
  showroom.NoPanel = noMoney;
}

}  // namespace

// The order matters: the manager exists before the showroom asks for the chosen car, and the
// browse panel before the drive panel that wires its select button.
void BuildShowroomScene() {
  Manager* manager = AddProgressManager();
  GameObject* stand = BuildHall();
  CarCamera* camera = AddShowroomCamera();
  ShowroomPieces pieces;  // laid out once all are made
  GameObject* canvas = AddShowroomCanvas(*manager, pieces);
  CarShowroom* showroom = AddShowroom(*canvas, *stand, *camera, pieces);
  const BrowsePanel browse = BuildBrowsePanel(*canvas, *showroom, pieces);
  BuildDrivePanel(*canvas, *showroom, browse, *manager, pieces);
  BuildNoMoneyPanel(*canvas, *showroom);
  Button* toMenu = Localized(AddButton(*canvas, "ShowroomMenuButton", ""), "common.menu");
  toMenu->onClick.AddListener([] { SceneManager::LoadScene(scene_names::kMainMenu); });
  pieces.menuButton = &toMenu->gameObject();
  // Must stay last: the layout skips unset pieces, so a widget recorded after this call would keep
  // its default place.
  LayOutShowroom(*canvas, pieces);
}

}  // namespace cc
