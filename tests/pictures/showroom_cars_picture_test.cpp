// The showroom's cars look the same whether their models were built at start (every catalogue
// car before the first scene, as the game once did) or when each is first shown: the showroom
// is drawn in a real window on the virtual display at the first car, a police car and the last
// car, both ways, and the pictures (of the cars on their stand, without the buttons) are
// compared pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "cars/car_showroom.h"
#include "pictures/picture_window.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/car_catalogue.h"
#include "platform/vehicle/vehicle_kit.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

constexpr int kWidth = test::kPictureWidth;
using test::Picture;

class ShowroomCarPictures : public test::WindowPictures<::testing::Test> {
 protected:
  // The showroom at each of `shown` in turn, its models built at start or on first show.
  std::vector<Picture> Browse(bool builtAtStart, const std::vector<int>& shown) {
    EngineHarness h;
    h.engine().setConsoleLog(false);
    RegisterGameScenes(h.engine());
    RegisterGameCars();
    if (builtAtStart) {
      for (int i = 0; i < VehicleKit::Get().carCount(); ++i) EXPECT_NE(VehicleKit::Get().Model(i), nullptr) << i;
    }
    EXPECT_TRUE(h.LoadScene(scene_names::kShowroom));
    Frames(h, 30);  // the first car settles on the stand
    CarShowroom* showroom = FindObjectOfType<CarShowroom>();
    EXPECT_NE(showroom, nullptr);
    std::vector<Picture> pictures;
    if (showroom == nullptr) return pictures;
    // The cars are judged, not the buttons (a pointer resting on one lights it up).
    if (GameObject* canvas = GameObject::Find("ShowroomCanvas")) canvas->SetActive(false);
    for (int index : shown) {
      showroom->SpawnExactVehicle(index);
      Frames(h, 30);
      pictures.push_back(Draw(h, std::string(builtAtStart ? "at_start_" : "on_first_show_") + std::to_string(index)));
    }
    return pictures;
  }
};

TEST_F(ShowroomCarPictures, CarsBuiltWhenFirstShownLookTheSameAsCarsBuiltAtStart) {
  if (window_ == nullptr) GTEST_SKIP() << "no display for a window";
  CarCatalogue catalogue;
  {
    EngineHarness content;  // the catalogue is read from the game's content folder
    auto read = CarCatalogue::LoadFromContent();
    ASSERT_TRUE(read.ok());
    catalogue = std::move(read).value();
  }
  int police = -1;
  for (std::size_t i = 0; i < catalogue.cars.size() && police < 0; ++i)
    if (catalogue.cars[i].police) police = static_cast<int>(i);
  ASSERT_GE(police, 0) << "the catalogue has a police car";
  const std::vector<int> shown = {0, police, static_cast<int>(catalogue.cars.size()) - 1};

  const std::vector<Picture> atStart = Browse(true, shown);
  const std::vector<Picture> onFirstShow = Browse(false, shown);
  ASSERT_EQ(atStart.size(), shown.size());
  ASSERT_EQ(onFirstShow.size(), shown.size());
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const Picture& a = atStart[k];
    const Picture& b = onFirstShow[k];
    ASSERT_EQ(a.width, kWidth);
    ASSERT_EQ(b.width, kWidth);
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    std::size_t different = 0, unlikeTheCorner = 0;
    for (std::size_t p = 0; p + 2 < a.rgb.size(); p += 3) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.rgb[p + c]) - int(b.rgb[p + c])));
      different += worst > 6;
      // Pixels unlike the top-left corner's: the car and the showroom are drawn at all.
      int fromCorner = 0;
      for (int c = 0; c < 3; ++c) fromCorner = std::max(fromCorner, std::abs(int(a.rgb[p + c]) - int(a.rgb[c])));
      unlikeTheCorner += fromCorner > 24;
    }
    const std::size_t pixels = a.rgb.size() / 3;
    EXPECT_GT(unlikeTheCorner, pixels / 20) << "car " << shown[k] << ": the picture shows a scene";
    EXPECT_LE(different, pixels / 2000) << "car " << shown[k] << ": " << different << " of " << pixels
                                        << " pixels differ between a car built at start and one built when shown";
  }
}

}  // namespace
}  // namespace cc
