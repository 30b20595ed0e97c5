#pragma once
// Which view edge of a sub-location a world icon snaps to, and where that edge lies.

#include "platform/Reflect.h"

enum class SnapToEdges : int {
    NONE = 0,
    LEFT = 1,
    RIGHT = 2
};

NIBU_REFLECT_ENUM(SnapToEdges, "TravelIcon+SnapToEdges", {"NONE", SnapToEdges::NONE}, {"LEFT", SnapToEdges::LEFT},
                  {"RIGHT", SnapToEdges::RIGHT});

/// The x a LEFT or RIGHT snap puts an icon at for a sub-location (an int of GameManager::SubLocation),
/// by its borders' fixed view; `freeMargin` is the inset in a free view. Returns `x` for NONE.
/// Throws std::runtime_error "no borders defined or activity location doesnt exist" when the
/// sub-location has no borders (or there is no camera driver).
float SnapEdgeX(SnapToEdges snap, int subLocation, float freeMargin, float x);
