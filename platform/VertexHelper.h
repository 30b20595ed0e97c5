#pragma once
// A UI graphic's mesh as a graphic builds it: vertices (position in the rectangle's own units,
// relative to the pivot; colour; one texture coordinate) and triangles as index triples. Nothing
// draws it; tests, the host's screen and coverage checks read it.

#include "platform/Math.h"

#include <cstddef>
#include <vector>

namespace engine {

struct UIVertex {
    Vector2 position;
    Color color = Color::white();
    Vector2 uv0;
};

class VertexHelper {
  public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

    void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
    /// Indices of vertices already added.
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    /// Four vertices in order round the quad, as two triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(const UIVertex (&quad)[4]) {
        const int start = currentVertCount();
        for (const UIVertex& v : quad)
            AddVert(v);
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    /// The corners of triangle `i`.
    void Triangle(int i, Vector2& a, Vector2& b, Vector2& c) const {
        const std::size_t k = static_cast<std::size_t>(i) * 3;
        a = vertices_[static_cast<std::size_t>(indices_[k])].position;
        b = vertices_[static_cast<std::size_t>(indices_[k + 1])].position;
        c = vertices_[static_cast<std::size_t>(indices_[k + 2])].position;
    }

  private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
