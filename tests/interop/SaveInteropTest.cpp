// The game's save record against Mono's BinaryFormatter (tests/interop/SavePeer.cs declares
// GameManager.Save and its element records in C#): our file read by BinaryFormatter, and
// BinaryFormatter's file read by us, every value compared through the text dump of
// tests/core/SaveRecordDump.h, which the peer prints in the same form. One mono process per record.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "platform/Nrbf.h"
#include "support/Peer.h"
#include "support/TextLines.h"
#include "tests/core/SaveRecordDump.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The peer's output split at its "@@ STEP" lines, by step.
std::map<std::string, std::string> Sections(const std::string& out) {
    std::map<std::string, std::string> sections;
    std::istringstream lines(out);
    std::string line;
    std::string* current = nullptr;
    while (std::getline(lines, line)) {
        if (line.starts_with("@@ ")) {
            current = &sections[line.substr(3)];
        } else if (current) {
            *current += line;
            *current += '\n';
        }
    }
    return sections;
}

using enginetest::Lines;

/// The lines of two dumps that differ ("- expected", "+ actual"), by a longest common subsequence;
/// empty when they are equal. Keeps a failure to the fields at fault instead of two 300-line dumps.
std::string DumpDiff(const std::string& expected, const std::string& actual) {
    if (expected == actual) return {};
    const std::vector<std::string> a = Lines(expected), b = Lines(actual);
    std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::string out;
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i, ++j;
        } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
            out += "- " + a[i++] + "\n";
        } else {
            out += "+ " + b[j++] + "\n";
        }
    }
    return out.empty() ? "(equal lines, different line ends)\n" : out;
}

/// Whether each record and enum the save holds is a value type, by stored type name.
struct ValueTypes {
    std::map<std::string, bool, std::less<>> byName;

    template <class F> void Field(std::string_view, F&, unsigned = 0) { Add<F>(); }

    template <class F> void Add() {
        using U = engine::nrbf::detail::UnoptT<F>;
        if constexpr (engine::ReflectedEnum<U>) {
            byName.emplace(engine::EnumTraits<U>::typeName, true);
        } else if constexpr (engine::Reflected<U>) {
            const engine::RecordInfo info = U::kRecord;
            if (byName.emplace(info.typeName, info.kind == engine::RecordKind::Struct).second) {
                U probe{};
                probe.Reflect(*this);
            }
        } else if constexpr (engine::IsList<U>::value || engine::IsVector<U>::value) {
            Add<typename U::value_type>();
        }
    }
};

/// The classes a stream stores otherwise than our records say: a value type (struct, enum) is
/// written in place, a class by reference. Reading tolerates both, so values alone cannot show a
/// struct declared as a class; the layout of BinaryFormatter's own file can.
std::string StorageMismatches(const std::string& bytes) {
    static const ValueTypes types = [] {
        ValueTypes t;
        t.Add<GameManager::Save>();
        return t;
    }();
    namespace d = engine::nrbf::detail;
    d::Graph graph;
    std::string error;
    if (!graph.Parse(bytes, d::KnownTypesOf<GameManager::Save>(), &error)) return "not parsed: " + error + "\n";
    std::set<std::string> found;
    for (const d::Object& o : graph.objects) {
        if (o.kind != d::Object::Kind::Class || graph.metas[o.meta].system) continue;
        const std::string name(graph.metas[o.meta].name);
        const auto it = types.byName.find(name);
        if (it == types.byName.end())
            found.insert(name + ": not a type of the record");
        else if (o.inlined != it->second)
            found.insert(name + (o.inlined ? ": stored in place (a value type), ours is a class"
                                           : ": stored by reference (a class), ours is a value type"));
    }
    std::string out;
    for (const std::string& f : found)
        out += f + "\n";
    return out;
}

const engine::DateTime kNow = savetest::At(2026, 12, 27, 8, 30, 0);

struct SaveCase {
    const char* name;
    GameManager::Save (*make)();
    std::string peerStep; ///< the peer's step that builds the same record (its output file follows)
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

const SaveCase kCases[] = {
    // Every field set, each list with several entries, nested nulls and empty strings.
    {"Full", [] { return savetest::FullRecord(); }, "full"},
    // Mostly defaults: null strings and lists at the top, empty lists, one shop, Local dates.
    {"NewGame", [] { return GameManager::Save::NewGame(kNow); }, "newgame " + std::to_string(kNow.ToBinaryRaw())},
};

class SaveInterop : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveInterop, BinaryFormatterAndWeKeepEveryValue) {
    const SaveCase& c = GetParam();
    const fs::path dir = fs::path(NIBU_BINARY_DIR) / "save-interop";
    fs::create_directories(dir);
    const fs::path ours = dir / (std::string("ours_") + c.name + ".bin");
    const fs::path mono = dir / (std::string("mono_") + c.name + ".bin");
    const fs::path monoPlain = mono.string() + ".plain";
    fs::remove(mono);
    fs::remove(monoPlain);

    const GameManager::Save record = c.make();
    const std::string expected = savetest::Dump(record);
    std::string error;
    std::ofstream(ours, std::ios::binary) << engine::nrbf::Write(record, &error);
    ASSERT_EQ(error, "");

    // A zone away from UTC shows whether Local date-times travel as raw kind bits.
    const std::string makeStep = c.peerStep + " '" + mono.string() + "'";
    const std::string readStep = "read '" + ours.string() + "'";
    const std::string out =
        peer::Run("TZ=Asia/Tokyo " NIBU_MONO " " NIBU_INTEROP_DIR "/SavePeer.exe " + makeStep + " " + readStep + " 2>&1");
    const auto sections = Sections(out);
    const auto sample = sections.find(c.peerStep + " " + mono.string());
    const auto readOurs = sections.find("read " + ours.string());
    ASSERT_TRUE(sample != sections.end() && readOurs != sections.end()) << "peer output:\n" << out.substr(0, 3000);
    ASSERT_EQ(DumpDiff(expected, sample->second), "") << "the two record builders disagree";
    EXPECT_EQ(DumpDiff(expected, readOurs->second), "") << "BinaryFormatter read our file differently";

    // Under "Assembly-CSharp" (the game's library name) and under the peer's own assembly name.
    for (const fs::path& file : {mono, monoPlain}) {
        SCOPED_TRACE(file.string());
        const std::string theirs = peer::ReadFile(file);
        ASSERT_FALSE(theirs.empty()) << out.substr(0, 3000);
        EXPECT_EQ(StorageMismatches(theirs), "") << "a struct and class mix-up";
        GameManager::Save back;
        ASSERT_TRUE(engine::nrbf::Read(theirs, back, &error)) << error;
        EXPECT_EQ(DumpDiff(expected, savetest::Dump(back)), "") << "we read BinaryFormatter's file differently";

        // One flipped bit in a member name makes the file unreadable, not the field a default.
        std::string damaged = theirs;
        const auto at = damaged.find("\x06volumn");
        ASSERT_NE(at, std::string::npos);
        damaged[at + 6] = 'o';
        EXPECT_FALSE(engine::nrbf::Read(damaged, back, &error));
        EXPECT_NE(error.find("ClassWithMembersAndTypes: GameManager+Save: member "), std::string::npos) << error;
        EXPECT_NE(error.find(" 'volumo' is not a field of class 'GameManager+Save'"), std::string::npos) << error;
    }

    const fs::path seeds = fs::path(NIBU_BINARY_DIR) / "fuzz-seeds" / "save_file";
    fs::create_directories(seeds);
    fs::copy_file(mono, seeds / mono.filename(), fs::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Records, SaveInterop, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

} // namespace
