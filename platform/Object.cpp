/*
 * Hands out identities from a global slot table, and passes destruction and scene-keeping requests
 * on to the World. Registering joins a slot index to that slot's current generation; the base
 * destructor empties the slot, moves the generation on and puts the index on a free list for the
 * next registration. Requests that arrive inside an engine callback are only marked, never carried
 * out on the spot.
 */
#include "platform/Object.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace engine {

std::vector<std::uint32_t>& ObjectTable::FreeList() {
    static std::vector<std::uint32_t> free;
    return free;
}

void ObjectTable::Register(Object& object) {
    auto& slots = Slots();
    auto& free = FreeList();
    std::uint32_t index;
    if (!free.empty()) {
        // Most recently freed first: a stale handle meets a reused slot as soon as possible, which
        // is what the generation check is for.
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = &object;
    // The generation is read from the slot, not reset: if slot 3 first gave {3, 1}, its next
    // occupant gets {3, 2}, and the old id no longer matches.
    object.id_ = {index, slots[index].generation};
}

void ObjectTable::Unregister(Object& object) {
    auto& slots = Slots();
    const ObjectId id = object.id_;
    // An object that was never registered carries the null id. The pointer comparison makes a
    // repeated call do nothing, so an index cannot enter the free list twice.
    if (id.IsNull() || id.index >= slots.size() || slots[id.index].object != &object) return;
    Slot& slot = slots[id.index];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1; // 0 is the null id
    FreeList().push_back(id.index);
}

std::size_t ObjectTable::LiveCount() {
    std::size_t n = 0;
    for (const Slot& s : Slots())
        n += s.object != nullptr;
    return n;
}

Object::~Object() {
    ObjectTable::Unregister(*this);
}

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    World::Get().MarkDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    if (Engine::inCallback()) {
        Log::Warning("DestroyImmediate of '" + object->name() +
                     "' inside an engine callback would break the frame's traversal; it is destroyed at the end of "
                     "the frame instead (use Destroy)");
        World::Get().MarkDestroy(object, 0.f);
        return;
    }
    World::Get().DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = &c->gameObject();
    }
    if (!go || go->destroyed_) return;
    if (go->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '" + go->Path() +
                     "' has a parent (call it on the root, or un-parent first)");
        return;
    }
    World& w = World::Get();
    w.MoveToScene(*go, w.KeptScene().handle);
}

} // namespace engine
