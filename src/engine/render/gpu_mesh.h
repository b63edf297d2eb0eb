// GpuMesh: a mesh's triangles in GL buffers, ready to draw (position at attribute 0, normal at 1).
// Made and destroyed while the renderer's context is current.
#pragma once

#include "engine/render/mesh_shape.h"

namespace pounce {

class GpuMesh {
 public:
  explicit GpuMesh(const MeshData& data);
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;
  ~GpuMesh();

  /// Binds the mesh's vertex array, for instance attributes to be pointed at and drawn with
  /// drawInstances().
  void bind() const;
  void drawInstances(int count) const;
  [[nodiscard]] int triangles() const noexcept { return indexCount_ / 3; }

 private:
  unsigned vao_ = 0;
  unsigned buffers_[2] = {0, 0};
  int indexCount_ = 0;
};

}  // namespace pounce
