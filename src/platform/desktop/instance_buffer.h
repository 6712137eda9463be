#pragma once
// The lit pass's batches: per piece, what the instanced shaders read (pose, normal turn, size,
// colour, glow and gloss), all of a frame's pieces in one buffer refilled each frame, and the
// vertex arrays of a shape that read it from a batch's first piece. Needs a current OpenGL 3.3
// context; used by the scene renderer only.

#include <cstddef>
#include <vector>

namespace cc {

struct PieceInstance {
  float model[16];    // column by column, as the uniform was
  float normal[9];    // the normal matrix, column by column
  float size[4];      // metres along the piece's axes; w: 1 when it takes the sun's shadows
  float color[4];
  float emission[4];  // rgb: glow; a: gloss
};

class InstanceBuffer {
 public:
  InstanceBuffer();
  ~InstanceBuffer();
  InstanceBuffer(const InstanceBuffer&) = delete;
  InstanceBuffer& operator=(const InstanceBuffer&) = delete;

  void Upload(const std::vector<PieceInstance>& pieces);
  // A vertex array reading the shape's vertices (position, normal, uv, colour at 0 to 3) and,
  // once `Point` says from where, this buffer's pieces (4 to 13).
  [[nodiscard]] unsigned MakeVertexArray(unsigned shapeBuffer) const;
  // With such a vertex array bound: its pieces start at `first`.
  void Point(std::size_t first) const;

 private:
  unsigned buffer_ = 0;
};

// Points attributes 0 to 3 of the bound vertex array at a buffer of mesh vertices.
void PointMeshAttributes(unsigned shapeBuffer);
// Points attribute `index` of the bound vertex array at `size` floats, `offset` bytes into each
// `stride`-byte record of the bound array buffer, and switches it on.
void PointFloats(unsigned index, int size, std::size_t stride, std::size_t offset);

}  // namespace cc
