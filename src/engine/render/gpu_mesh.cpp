/*
 * Copies a mesh's vertices and indices into GL buffers once, then draws from them without the CPU
 * data. The constructor records the layout in a vertex array, so drawing takes bind() followed by
 * drawInstances().
 */
#include "engine/render/gpu_mesh.h"

#include "engine/platform/gl_api.h"
#include "engine/render/gl_context.h"

#include <cstddef>

namespace pounce {

GpuMesh::GpuMesh(const MeshData& data) : indexCount_(int(data.indices.size())) {
  gl::checkThread("a mesh was uploaded");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(2, buffers_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // Bound while the vertex array is, because that array stores the index buffer binding.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  // Unbound so that later buffer calls can't alter this mesh's array.
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  gl::checkThread("a mesh was freed");
  if (!gl::contextLive()) return;
  glDeleteBuffers(2, buffers_);
  glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::bind() const {
  glBindVertexArray(vao_);
}

void GpuMesh::drawInstances(int count) const {
  // The null pointer means offset 0 in the bound index buffer, so bind() must come first.
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace pounce
