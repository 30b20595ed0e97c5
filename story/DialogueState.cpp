#include "story/DialogueState.h"

#include "platform/GameObject.h"
#include "platform/Statics.h"
#include "story/Dialogue.h"

#include <cstdint>
#include <unordered_map>

namespace {

// Counters by the object's instance id, which is never reused within a run, so a destroyed
// object's counter cannot leak into a new one.
std::unordered_map<std::int64_t, int>& Counters() {
    static std::unordered_map<std::int64_t, int> counters;
    return counters;
}

[[maybe_unused]] const int kDialogueStateStatics = engine::Statics::Register([] { Counters().clear(); }, "DialogueState");

} // namespace

std::string DialogueState::CharNameEN(const Dialogue& dialogue) {
    return dialogue.characterName;
}

const std::string& DialogueState::ObjectName(const Dialogue& dialogue) {
    return dialogue.gameObject().name();
}

int DialogueState::ChatCounter(const Dialogue& dialogue) {
    const auto it = Counters().find(dialogue.InstanceId());
    return it == Counters().end() ? 0 : it->second;
}

void DialogueState::SetChatCounter(const Dialogue& dialogue, int count) {
    Counters()[dialogue.InstanceId()] = count;
}
