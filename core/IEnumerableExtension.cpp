/*
 * Small helpers for text, tagged objects and vectors. They keep no state between calls; the tag
 * searches walk the object tree recursively, depth first.
 */
#include "core/IEnumerableExtension.h"

#include "core/TamrinTools.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Text.h"

#include <stdexcept>

namespace {

// Adds a child before its own descendants, and never tests the parent itself.
void CollectTagged(const engine::GameObject& parent, std::string_view tag, std::vector<engine::GameObject*>& out) {
    for (engine::GameObject* child : parent.children()) {
        if (child->CompareTag(tag)) out.push_back(child);
        CollectTagged(*child, tag, out);
    }
}

} // namespace

std::vector<std::string> IEnumerableExtension::SplitBy(std::string_view str, int chunkLength) {
    if (str.empty()) throw std::invalid_argument("SplitBy: the text is empty");
    // Checked before the cast below, which would turn a negative length into a huge unsigned one.
    if (chunkLength <= 0)
        throw std::invalid_argument("SplitBy: the chunk length must be at least 1, not " + std::to_string(chunkLength));
    return engine::text::Utf16Chunks(str, static_cast<std::size_t>(chunkLength));
}

bool IEnumerableExtension::StartsWithVowel(std::string_view text) {
    for (std::string_view vowel : TamrinTools::vowels) {
        // A prefix test, so a list entry may be longer than one byte.
        if (text.starts_with(vowel)) return true;
    }
    return false;
}

// Only the first character counts: " abc" is empty here, while a leading tab is not.
bool IEnumerableExtension::IsEmpty(std::string_view text) {
    return text.empty() || text.front() == ' ' || text.front() == '\n' || text.front() == '\r';
}

std::vector<engine::GameObject*> IEnumerableExtension::FindObjectsWithTag(const engine::GameObject& parent,
                                                                          std::string_view tag) {
    std::vector<engine::GameObject*> out;
    CollectTagged(parent, tag, out);
    return out;
}

// Unlike FindObjectsWithTag, this tests the parent too, and stops at the first match.
engine::GameObject* IEnumerableExtension::FindObjectWithTag(engine::GameObject& parent, std::string_view tag) {
    if (parent.CompareTag(tag)) return &parent;
    for (engine::GameObject* child : parent.children()) {
        if (engine::GameObject* found = FindObjectWithTag(*child, tag)) return found;
    }
    return nullptr;
}

engine::Vector2 IEnumerableExtension::ClosestVector(engine::Vector2 vec, std::span<const engine::Vector2> args) {
    if (args.empty()) {
        engine::Log::Error("IEnumerableExtension::ClosestVector: no vectors to choose from");
        return vec;
    }
    engine::Vector2 best = args.front();
    // Squared lengths order the same as real ones and spare the root: offsets (3,4) and (0,6)
    // compare as 25 and 36.
    float bestDistance = (best - vec).sqrMagnitude();
    for (engine::Vector2 v : args.subspan(1)) {
        const float d = (v - vec).sqrMagnitude();
        if (d < bestDistance) { // strict: the earliest wins a tie
            best = v;
            bestDistance = d;
        }
    }
    return best;
}
