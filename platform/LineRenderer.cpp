/*
 * Keeps access to a line's points within the list: the count is set first, then single points are
 * written or read by index. An index outside the list is logged with the object's path, and the
 * call returns without touching the vector.
 */
#include "platform/LineRenderer.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

#include <string>

namespace engine {

NIBU_COMPONENT(LineRenderer);

void LineRenderer::SetPositionCount(int count) {
    // The sign is tested before the cast, because -1 turned into a size_t would ask for an
    // enormous vector.
    positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer on '" + gameObject().Path() + "': SetPosition index " + std::to_string(index) +
                   " is outside its " + std::to_string(positionCount()) + " points; set positionCount first");
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer on '" + gameObject().Path() + "': GetPosition index " + std::to_string(index) +
                   " is outside its " + std::to_string(positionCount()) + " points");
        return {};
    }
    return positions[static_cast<std::size_t>(index)];
}

} // namespace engine
