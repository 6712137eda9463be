/*
 * Builds the meshes of the car parts at unit size, each call returning a fresh vertex list. The
 * wheel is put together face by face around its axle; the other parts are side outlines given to
 * ExtrudeProfile, or bevelled boxes. An outline point holds the position along the car (front
 * positive), the height and half the width there.
 */
#include "presentation/car_shapes.h"

#include <cmath>

#include "platform/render/mesh_building.h"

namespace cc {
namespace {

constexpr float kRubber[4] = {0.045f, 0.045f, 0.05f, 0};
constexpr float kRimShadow[4] = {0.07f, 0.07f, 0.08f, 0};

}  // namespace

// Goes round in 30 slices of 12 degrees. Each slice adds one strip of tread and then, on both
// sides, works inwards from the shoulder at radius 0.44 to the hub at 0.1. The tread's radius and
// the side faces both reach 0.5, which makes the wheel fill its unit box.
MeshVertices WheelVertices() {
  constexpr int kSegments = 30;
  constexpr int kSpokeEvery = 6;  // five spokes, each two segments wide
  constexpr float kTread = 0.5f, kShoulder = 0.44f, kRim = 0.34f, kSpokeEnd = 0.29f, kHub = 0.1f;
  constexpr float kTreadHalf = 0.4f, kFace = 0.5f, kRimFace = 0.42f;
  // Angle 0 points up the Y axis and a quarter turn points along Z. Segment 30 lands where segment
  // 0 does, apart from rounding, so the last slice closes the ring without wrapping its index.
  auto at = [](float x, float radius, int segment) {
    const float angle = 2 * kPi * static_cast<float>(segment) / kSegments;
    return Vector3{x, radius * std::cos(angle), radius * std::sin(angle)};
  };
  MeshTriangles wheel;
  for (int s = 0; s < kSegments; ++s) {
    const int t = s + 1;
    wheel.AddQuad(at(-kTreadHalf, kTread, s), at(kTreadHalf, kTread, s), at(kTreadHalf, kTread, t), at(-kTreadHalf, kTread, t),
                  kRubber);
    for (const float side : {-1.0f, 1.0f}) {
      wheel.AddQuad(at(side * kTreadHalf, kTread, s), at(side * kFace, kShoulder, s), at(side * kFace, kShoulder, t),
                    at(side * kTreadHalf, kTread, t), kRubber);
      wheel.AddQuad(at(side * kFace, kShoulder, s), at(side * kFace, kRim, s), at(side * kFace, kRim, t),
                    at(side * kFace, kShoulder, t), kRubber);
      // The rim's lip leads from the side face at 0.5 in to 0.42, so the spokes sit 0.08 deep in
      // the wheel.
      wheel.AddQuad(at(side * kFace, kRim, s), at(side * kRimFace, kRim, s), at(side * kRimFace, kRim, t),
                    at(side * kFace, kRim, t), kPaintedVertex);
      wheel.AddQuad(at(side * kRimFace, kRim, s), at(side * kRimFace, kSpokeEnd, s), at(side * kRimFace, kSpokeEnd, t),
                    at(side * kRimFace, kRim, t), kPaintedVertex);
      // Slices 0, 1, 6, 7 and so on up to 24, 25 are painted: five spokes of 24 degrees with dark
      // gaps of 48 degrees between them.
      const bool spoke = s % kSpokeEvery < 2;
      wheel.AddQuad(at(side * kRimFace, kSpokeEnd, s), at(side * kRimFace, kHub, s), at(side * kRimFace, kHub, t),
                    at(side * kRimFace, kSpokeEnd, t), spoke ? kPaintedVertex : kRimShadow);
      wheel.Add({side * kRimFace, 0, 0}, at(side * kRimFace, kHub, s), at(side * kRimFace, kHub, t), kPaintedVertex);
    }
  }
  return wheel.Take();
}

MeshVertices CarBodyVertices() {
  // Side outline from the rear bumper's foot round to the front's: rounded lower corners, a
  // raked bonnet edge and a shorter slope at the boot.
  return ExtrudeProfile({{-0.5f, -0.28f, 0.49f},
                  {-0.46f, -0.5f, 0.47f},
                  {0.46f, -0.5f, 0.47f},
                  {0.5f, -0.28f, 0.49f},
                  {0.5f, 0.12f, 0.5f},
                  {0.42f, 0.5f, 0.45f},
                  {-0.44f, 0.5f, 0.45f},
                  {-0.5f, 0.2f, 0.5f}});
}

// The top edge, from -0.38 to 0.24 with half width 0.43, is repeated in CarRoofVertices; change
// the two together.
MeshVertices CarGlassVertices() {
  return ExtrudeProfile({{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.24f, 0.5f, 0.43f}, {-0.38f, 0.5f, 0.43f}});
}

// Dividing by 1.02 cancels that scale: 0.24 becomes about 0.235 and is scaled back to 0.24. The
// lower edge reaches 0.02 further at each end and 0.01 further at each side, so the roof slightly
// overhangs the glass.
MeshVertices CarRoofVertices() {
  // Sits on the glasshouse's top, which the roof's object scales up by 2 %.
  const float front = 0.24f / 1.02f, rear = -0.38f / 1.02f, half = 0.43f / 1.02f;
  return ExtrudeProfile({{rear - 0.02f, -0.5f, half + 0.01f},
                  {front + 0.02f, -0.5f, half + 0.01f},
                  {front, 0.5f, half - 0.02f},
                  {rear, 0.5f, half - 0.02f}});
}

MeshVertices CarLampVertices() { return BevelledBox(0.3f, 0.06f); }

MeshVertices CarBumperVertices() { return BevelledBox(0.35f, 0.03f); }

// A wedge with a flat underside: full height at the rear, 0.4 high at the front edge.
MeshVertices CarSplitterVertices() {
  return ExtrudeProfile({{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.47f}, {0.5f, -0.1f, 0.47f}, {-0.5f, 0.5f, 0.5f}});
}

// Thickest at 0.05, where it spans -0.32 to 0.5, and thinning to 0.2 at the rear edge.
MeshVertices CarWingVertices() {
  return ExtrudeProfile({{0.5f, 0.0f, 0.5f},
                         {0.38f, 0.42f, 0.5f},
                         {0.05f, 0.5f, 0.5f},
                         {-0.5f, 0.2f, 0.5f},
                         {-0.5f, 0.0f, 0.5f},
                         {0.05f, -0.32f, 0.5f},
                         {0.38f, -0.3f, 0.5f}});
}

// Tapers from a length of 1 at the foot to 0.5 at the top, with the top's middle 0.05 further
// forward.
MeshVertices CarPostVertices() {
  return ExtrudeProfile({{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.3f, 0.5f, 0.35f}, {-0.2f, 0.5f, 0.35f}});
}

MeshVertices CarDucktailVertices() {
  return ExtrudeProfile(
      {{0.5f, -0.5f, 0.48f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.3f, 0.5f, 0.5f}, {0.5f, -0.3f, 0.46f}});
}

}  // namespace cc
