#include "platform/Statics.h"

#include "platform/Log.h"

#include <exception>
#include <vector>

namespace engine {

namespace {
struct Entry {
    int id;
    std::string name;
    std::function<void()> reset;
};
// Function-local so that registrations from static initialisers in any order find it built.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
int g_nextId = 1;
} // namespace

int Statics::Register(std::function<void()> reset, std::string name) {
    const int id = g_nextId++;
    Entries().push_back({id, std::move(name), std::move(reset)});
    return id;
}

void Statics::Unregister(int id) {
    std::erase_if(Entries(), [id](const Entry& e) { return e.id == id; });
}

void Statics::ResetAll() {
    // By index: a reset may register another.
    auto& entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Copies: a reset may unregister entries, which moves the rest.
        const auto reset = entries[i].reset;
        const std::string name = entries[i].name;
        if (!reset) continue;
        try {
            reset();
        } catch (const std::exception& e) {
            Log::Error("Exception in a statics reset" + (name.empty() ? std::string() : " '" + name + "'") + ": " + e.what());
        } catch (...) {
            Log::Error("Unknown exception in a statics reset");
        }
    }
}

} // namespace engine
