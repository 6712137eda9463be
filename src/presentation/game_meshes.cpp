/*
 * Fills the mesh library with named looks of two kinds: car pieces that carry their own vertices
 * and a gloss, and city surfaces that carry only a pattern. The vertices are built on the first
 * registration and kept in statics, while the looks around them are made afresh whenever the
 * library lacks them.
 */
#include "presentation/game_meshes.h"

#include <memory>
#include <utility>

#include "platform/render/mesh_library.h"
#include "presentation/car_shapes.h"

namespace cc {
namespace {

using Shape = std::shared_ptr<const MeshVertices>;

// Made once for the process: every run shares them.
Shape Made(MeshVertices (*make)()) { return std::make_shared<const MeshVertices>(make()); }

// Copies the pointer, not the vertices, so the look shares ownership of the shape with the static
// that holds it.
MeshLook Shaped(const Shape& shape, float gloss) {
  MeshLook look;
  look.shape = shape;
  look.gloss = gloss;
  return look;
}

MeshLook Surface(SurfacePattern pattern) {
  MeshLook look;
  look.pattern = pattern;
  return look;
}

}  // namespace

void RegisterGameMeshes() {
  // One name stands for the whole set, so a car_body registered elsewhere beforehand would keep
  // all the others out.
  if (MeshLibrary::Find("car_body") != nullptr) return;  // this run has them
  // Initialised only when control first gets here; a later run with an empty library reuses the
  // same shapes.
  static const Shape wheel = Made(WheelVertices), body = Made(CarBodyVertices), glass = Made(CarGlassVertices),
                     roof = Made(CarRoofVertices), lamp = Made(CarLampVertices), bumper = Made(CarBumperVertices),
                     splitter = Made(CarSplitterVertices), wing = Made(CarWingVertices), post = Made(CarPostVertices),
                     ducktail = Made(CarDucktailVertices);
  MeshLook carBody = Shaped(body, 0.5f);
  carBody.contactShadow = true;
  MeshLibrary::Register("car_body", std::move(carBody));
  MeshLibrary::Register("car_wheel", Shaped(wheel, 0.3f));
  MeshLibrary::Register("car_glass", Shaped(glass, 0.9f));
  MeshLibrary::Register("car_roof", Shaped(roof, 0.5f));
  MeshLibrary::Register("car_lamp", Shaped(lamp, 0.5f));
  MeshLibrary::Register("car_bumper", Shaped(bumper, 0));
  MeshLibrary::Register("car_splitter", Shaped(splitter, 0));
  MeshLibrary::Register("car_wing", Shaped(wing, 0));
  MeshLibrary::Register("car_post", Shaped(post, 0));
  MeshLibrary::Register("car_ducktail", Shaped(ducktail, 0));

  MeshLook road = Surface(SurfacePattern::Road);
  road.squarePattern = SurfacePattern::Crossing;  // a square piece is where two roads cross
  road.squareDiffers = true;
  MeshLibrary::Register("road", std::move(road));
  MeshLibrary::Register("pavement", Surface(SurfacePattern::Pavement));
  MeshLibrary::Register("building", Surface(SurfacePattern::Building));
  MeshLibrary::Register("garage_floor", Surface(SurfacePattern::Tiles));
}

}  // namespace cc
