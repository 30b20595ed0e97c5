// A scene file through the content loader, on the sample content's project (tags, layers,
// templates): every input ends in objects or in errors that each name the file and what was
// expected. Checking and building agree: a document that checks clean builds, and one that does not
// build reports why and creates nothing.

#include "fuzz/FuzzSupport.h"
#include "platform/Content.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Project.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kFile = "fuzz/scenes/Input.json";

std::string Describe(const std::vector<engine::ContentError>& errors) {
    std::string text;
    for (const engine::ContentError& e : errors)
        text += e.ToString().substr(0, 200) + "\n";
    return text;
}

void CheckErrors(const std::vector<engine::ContentError>& errors) {
    for (const engine::ContentError& e : errors)
        if (e.file.empty() || e.expected.empty()) fuzz::Fail("an error without its file or what was expected", Describe(errors));
}

// Components that touch the data folder on Awake find a private one, never the player's.
std::string PrivateDataFolder() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/nibu-fuzz-scene-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made) fuzz::Fail("cannot make a private data folder");
        return std::string(made);
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Input(data, size);
    engine::Engine::Reset();
    engine::Device::SetPersistentDataPath(PrivateDataFolder());
    if (!engine::UseContent(NIBU_DEFAULT_CONTENT_DIR).empty()) fuzz::Fail("the sample project has errors");
    const engine::Project& project = engine::Project::Current();

    std::vector<engine::ContentError> errors;
    engine::ContentJson doc;
    if (!engine::ParseContentJson(text, kFile, doc, errors)) {
        if (errors.empty()) fuzz::Fail("a refusal that does not say why");
        CheckErrors(errors);
        return 0;
    }

    std::vector<engine::ContentError> checked;
    engine::ContentLoader::CheckScene(doc, kFile, checked, &project);
    CheckErrors(checked);

    std::vector<engine::ContentError> built;
    const bool ok = engine::ContentLoader::BuildScene(doc, kFile, built, &project);
    CheckErrors(built);
    if (ok != built.empty()) fuzz::Fail("the build's answer and its errors disagree", Describe(built));
    if (!ok && !engine::GameObject::All(true).empty()) fuzz::Fail("a refused scene left objects behind", Describe(built));
    if (checked.empty() != ok)
        fuzz::Fail("the check and the build disagree", "check:\n" + Describe(checked) + "build:\n" + Describe(built));
    engine::Engine::Reset();
    return 0;
}
