#include "host/GameRoots.h"

#include "core/SaveManager.h"
#include "host/Host.h"

#include <charconv>
#include <functional>
#include <string_view>

namespace host {

std::map<std::string, Root> GameRoots() {
    std::map<std::string, Root> roots;
    // The live record always exists: a default one before the first load, the loaded or new game
    // after it, so the root never reports "no record".
    roots["save"] = RecordRoot<GameManager::Save>("save", [] { return &SaveManager::save; });
    return roots;
}

namespace {

struct StaticCall {
    std::string_view cls, method;
    bool takesArgument;
    std::function<bool(const std::string& argument, std::string& error)> run;
};

bool ParseInt(const std::string& text, int& out, std::string& error) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc() && end == text.data() + text.size()) return true;
    error = "expected a whole number, found '" + text + "'";
    return false;
}

const std::vector<StaticCall>& StaticCalls() {
    static const std::vector<StaticCall> calls = {
        {"SaveManager", "SaveSleep", true, [](const std::string& a, std::string&) { SaveManager::SaveSleep(a); return true; }},
        {"SaveManager", "RemoveSleep", true, [](const std::string& a, std::string&) { SaveManager::RemoveSleep(a); return true; }},
        {"SaveManager", "AddInventoryItem", true,
         [](const std::string& a, std::string&) { SaveManager::AddInventoryItem(std::string_view(a)); return true; }},
        // One at a time: a script line carries one argument.
        {"SaveManager", "RemoveInventoryItem", true,
         [](const std::string& a, std::string&) { SaveManager::RemoveInventoryItem(std::string_view(a), 1); return true; }},
        {"SaveManager", "SaveGacha", true,
         [](const std::string& a, std::string& error) {
             int n = 0;
             if (!ParseInt(a, n, error)) return false;
             SaveManager::SaveGacha(n);
             return true;
         }},
        {"SaveManager", "SaveGame", false, [](const std::string&, std::string&) { SaveManager::SaveGame(false); return true; }},
    };
    return calls;
}

} // namespace

bool CallGameStatic(const std::string& cls, const std::string& method, const std::optional<std::string>& argument,
                    std::string& error) {
    std::string known;
    for (const StaticCall& call : StaticCalls()) {
        if (call.cls != cls) continue;
        if (call.method == method) {
            if (call.takesArgument != argument.has_value()) {
                error = method + (call.takesArgument ? " takes one argument" : " takes no argument");
                return false;
            }
            return call.run(argument.value_or(""), error);
        }
        known += (known.empty() ? "" : ", ") + std::string(call.method);
    }
    error = known.empty() ? "no static operations of '" + cls + "' are open to scripts (SaveManager's are)"
                          : cls + " has no operation '" + method + "' open to scripts (" + known + ")";
    return false;
}

} // namespace host
