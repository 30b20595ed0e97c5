#pragma once
// A line through a list of points, as state: the points, its width, whether the points are in
// world space or the object's own, and the colour of the renderer's own material instance (which,
// unlike a shared sprite material, tints this line only). Nothing is drawn; the text screen and
// tests read the points.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

#include <vector>

namespace engine {

class LineRenderer : public Behaviour {
  public:
    std::vector<Vector3> positions;       ///< the points in order
    bool useWorldSpace = false;           ///< false: the points are local to the object
    float startWidth = 0.05f;             ///< width at the first point
    float endWidth = 0.05f;               ///< width at the last point
    Color materialColor = Color::white(); ///< the colour of the line's own material
    int sortingOrder = 0;

    template <class V> void Reflect(V& v) {
        v.Field("positions", positions);
        v.Field("useWorldSpace", useWorldSpace);
        v.Field("startWidth", startWidth);
        v.Field("endWidth", endWidth);
        v.Field("materialColor", materialColor);
        v.Field("sortingOrder", sortingOrder);
    }

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Grows with points at the origin, or drops points from the end; a negative count gives 0.
    void SetPositionCount(int count);
    /// Index outside 0..positionCount-1: logged with the object's path, nothing changes.
    void SetPosition(int index, Vector3 position);
    /// Index outside the line: logged, the origin returned.
    Vector3 GetPosition(int index) const;
};

} // namespace engine
