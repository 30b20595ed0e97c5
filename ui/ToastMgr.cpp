/*
 * Shows one toast at a time through a single object that is created on demand and kept across
 * scene loads. Show overwrites the current toast's state, and Update ends it once its time is up.
 * The count and last text live outside the object, so they outlast it until the registered reset
 * clears them.
 */
#include "ui/ToastMgr.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Statics.h"
#include "platform/Time.h"

#include <utility>

engine::InstanceSlot<ToastMgr> ToastMgr::instance{"ToastMgr"};

NIBU_COMPONENT(ToastMgr);

namespace {

std::size_t shownCount = 0;
std::string lastShown;
const int registered = engine::Statics::Register(
    [] {
        shownCount = 0;
        lastShown.clear();
    },
    "ToastMgr shown");

} // namespace

ToastMgr& ToastMgr::Instance() {
    if (ToastMgr* existing = instance) return *existing;
    engine::GameObject& go = engine::GameObject::Create(kTypeName);
    engine::Object::DontDestroyOnLoad(go);
    ToastMgr* made = go.AddComponent<ToastMgr>();
    instance.Claim(made);
    return *made;
}

void ToastMgr::Show(const std::string& text, std::function<void()> callback) {
    (void)registered;
    engine::Log::Info("ToastMgr: " + text);
    ToastMgr& mgr = Instance();
    mgr.showing_ = true;
    mgr.text_ = text;
    mgr.shownAt_ = engine::Time::unscaledTime();
    mgr.callback_ = std::move(callback);
    ++shownCount;
    lastShown = text;
}

const std::string* ToastMgr::Current() {
    // Reads the slot directly, so asking for the current toast never creates the object.
    const ToastMgr* mgr = instance;
    return mgr && mgr->showing_ ? &mgr->text_ : nullptr;
}

std::size_t ToastMgr::ShownCount() {
    return shownCount;
}

std::string ToastMgr::LastShown() {
    return lastShown;
}

void ToastMgr::Update() {
    if (!showing_ || engine::Time::unscaledTime() - shownAt_ < kShowSeconds) return;
    showing_ = false;
    // The callback is moved out and the state cleared before it runs, so a callback that calls
    // Show keeps its new toast and that toast's callback.
    std::function<void()> callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback();
}

void ToastMgr::OnDestroy() {
    instance.Release(this);
}
