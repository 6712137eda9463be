/*
 * Describes vertex data for instanced drawing: attributes 0 to 3 come from a mesh, 4 to 13 from
 * one PieceInstance per piece. Upload refills the same GL buffer, so vertex arrays from
 * MakeVertexArray keep working. Point changes whichever vertex array is bound, so the caller binds
 * the right one first.
 */
#include "platform/desktop/instance_buffer.h"

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/render/mesh_library.h"

namespace cc {

void PointFloats(unsigned index, int size, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  // The attribute remembers the buffer bound to GL_ARRAY_BUFFER at this moment, so callers bind
  // theirs first; the pointer argument is a byte offset into it.
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
}

void PointMeshAttributes(unsigned shapeBuffer) {
  glBindBuffer(GL_ARRAY_BUFFER, shapeBuffer);
  PointFloats(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  PointFloats(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  PointFloats(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
  PointFloats(3, 4, sizeof(MeshVertex), offsetof(MeshVertex, color));
}

InstanceBuffer::InstanceBuffer() { glGenBuffers(1, &buffer_); }

InstanceBuffer::~InstanceBuffer() {
  if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
}

void InstanceBuffer::Upload(const std::vector<PieceInstance>& pieces) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // A fresh store each frame: the driver need not wait for the last frame's draws to end.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pieces.size() * sizeof(PieceInstance)), pieces.data(),
               GL_STREAM_DRAW);
}

unsigned InstanceBuffer::MakeVertexArray(unsigned shapeBuffer) const {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  PointMeshAttributes(shapeBuffer);
  for (GLuint index = 4; index <= 13; ++index) {
    glEnableVertexAttribArray(index);
    // Divisor 1 moves on once per instance instead of once per vertex.
    glVertexAttribDivisor(index, 1);
  }
  Point(0);
  glBindVertexArray(0);
  return vao;
}

void InstanceBuffer::Point(std::size_t first) const {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Instance 0 of the next draw reads piece `first`, so one upload can serve several draws.
  const std::uintptr_t base = first * sizeof(PieceInstance);
  const auto attribute = [base](GLuint index, GLint size, std::size_t offset) {
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(PieceInstance), reinterpret_cast<void*>(base + offset));
  };
  // A matrix takes one attribute per column: column 2 of model is attribute 6, 32 bytes in.
  for (GLuint column = 0; column < 4; ++column) attribute(4 + column, 4, offsetof(PieceInstance, model) + column * 4 * sizeof(float));
  for (GLuint column = 0; column < 3; ++column) attribute(8 + column, 3, offsetof(PieceInstance, normal) + column * 3 * sizeof(float));
  attribute(11, 4, offsetof(PieceInstance, size));
  attribute(12, 4, offsetof(PieceInstance, color));
  attribute(13, 4, offsetof(PieceInstance, emission));
}

}  // namespace cc
