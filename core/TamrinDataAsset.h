#pragma once
// The base of the game's catalogue data assets (items, capsules): a record loaded by the engine
// from content/resources, reached through Instance(), the first loaded asset of its type in
// resource-path order.

#include "platform/Resources.h"

template <class T> class TamrinDataAsset {
  public:
    /// The first loaded data asset of type T; null when the content holds none.
    ///
    /// The engine owns the assets and drops them with its caches (a reset, a new content folder),
    /// so the asset is looked up at every call rather than cached here: a cached pointer could not
    /// tell that its asset was gone. The engine loads the assets once, so the answer is the same
    /// first asset a cache would give.
    static const T* Instance() { return engine::Resources::FindDataAsset<T>(); }

  protected:
    TamrinDataAsset() = default;
};
