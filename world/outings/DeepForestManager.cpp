/*
 * Defines the walk's two shared statics and registers a callback that returns both to an empty
 * walk.
 */
#include "world/outings/DeepForestManager.h"

#include "platform/Statics.h"

int DeepForestManager::exploration = 0;
std::string DeepForestManager::path;

[[maybe_unused]] static const int kDeepForestStatics = engine::Statics::Register(
    [] {
        DeepForestManager::exploration = 0;
        DeepForestManager::path.clear();
    },
    "DeepForestManager");
