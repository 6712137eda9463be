#pragma once
// The shapes and surfaces the game gives its meshes, by name: a mesh renderer whose mesh names an
// entry here draws in that shape and surface; any other name draws as one of the renderer's own
// primitives ("Sphere", "Plane", "Quad", "Prism") or as the box. Per engine run.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

// One corner of a triangle list in model space.
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
  // rgb: the vertex's own colour; a: how much the material's colour replaces it (1 for painted
  // surfaces, 0 for fixed ones such as a tyre's rubber).
  float color[4];
};

using MeshVertices = std::vector<MeshVertex>;

// The patterns the lit surface can draw on a piece, sized by the piece's scale.
enum class SurfacePattern : int { Plain = 0, Road = 1, Crossing = 2, Pavement = 3, Building = 4, Tiles = 5 };

struct MeshLook {
  // Triangles of a unit-sized shape (the object's scale is its size); none keeps the box.
  std::shared_ptr<const MeshVertices> shape;
  SurfacePattern pattern = SurfacePattern::Plain;
  // Drawn instead of `pattern` on a piece as wide as it is long (a square road piece is a crossing).
  SurfacePattern squarePattern = SurfacePattern::Plain;
  bool squareDiffers = false;
  // How shiny the piece is when its material has no "_Smoothness" of its own.
  float gloss = 0;
  // A soft dark patch on the ground under the piece where there is no shadow map (a car's body).
  bool contactShadow = false;
};

class MeshLibrary {
 public:
  // Keeps the look under its name, replacing one of the same name.
  static void Register(std::string name, MeshLook look);
  static const MeshLook* Find(std::string_view name);
  // The names registered, in the order they first were.
  static const std::vector<std::string>& Names();
  // Grows with every registration of any run, so a renderer knows when to upload shapes again.
  static std::uint64_t Version();
};

}  // namespace cc
