/*
 * Queues string messages from callers that may be on different threads and hands them to objects
 * on the frame. Send appends under a mutex and, on the first call, installs DeliverPending as the
 * hook that drains the queue. The target object is looked up at delivery, so it need not exist yet
 * when Send is called.
 */
#include "platform/Messages.h"

#include "platform/ComponentLookup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Statics.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Message {
    std::string objectName;
    std::string method;
    std::string argument;
};

struct MessageState {
    std::mutex mutex; // the host's stand-ins may queue from a callback of another library
    std::vector<Message> queue;
    bool hooked = false; ///< the Begin hook is installed; hooks outlive Engine::Reset, so this does too
};

// Built on first use, so a registration or a Send during static initialisation finds it ready.
MessageState& State() {
    static MessageState state;
    return state;
}

[[maybe_unused]] const int kResetRegistered = Statics::Register(
    [] {
        std::lock_guard lock(State().mutex);
        State().queue.clear();
    },
    "Messages");

void Deliver(const Message& message) {
    const std::string what = "message " + message.method + "(\"" + message.argument + "\") to '" + message.objectName + "'";
    GameObject* go = GameObject::Find(message.objectName);
    if (go == nullptr) {
        Log::Warning("Engine " + what + ": no active object of that name; dropped");
        return;
    }
    const bool delivered = ComponentRegistry::CallOnObject(*go, message.method, MethodArgument(message.argument)) > 0;
    if (!delivered) Log::Warning("Engine " + what + ": no component has that method; dropped");
}

} // namespace

void Messages::Send(std::string objectName, std::string method, std::string argument) {
    MessageState& state = State();
    bool hook = false;
    {
        std::lock_guard lock(state.mutex);
        state.queue.push_back({std::move(objectName), std::move(method), std::move(argument)});
        // Decided under the lock, so that just one caller installs the hook.
        hook = !state.hooked;
        state.hooked = true;
    }
    if (hook) Engine::AddHook(FrameStage::Begin, &Messages::DeliverPending);
}

void Messages::DeliverPending() {
    std::vector<Message> batch;
    {
        std::lock_guard lock(State().mutex);
        // The swap empties the queue under the lock and delivery runs without it, so a receiver
        // can call Send without blocking on this mutex.
        batch.swap(State().queue);
    }
    for (const Message& message : batch)
        Deliver(message);
}

std::size_t Messages::pendingCount() {
    std::lock_guard lock(State().mutex);
    return State().queue.size();
}

} // namespace engine
