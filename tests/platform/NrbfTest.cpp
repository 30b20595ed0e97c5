/*
 * Exercises the writer and reader of .NET binary serialization streams by round trips, by damaged
 * copies and by streams assembled byte by byte. A record names its stored class in kRecord and
 * lists its fields in Reflect, so structs sharing one class name can stand in for other builds of
 * the same save. Whole records are compared through the text of DumpNrbfRecord. Failures are held
 * to two rules throughout: the error begins with an offset, and the caller's record stays as it
 * was. Tiny, Stream and With supply the streams whose bytes a test has to control exactly.
 */
#include "platform/Nrbf.h"

#include "support/NrbfTestRecord.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace nrbf = engine::nrbf;

// A record of an older build: fields in another order, most missing.
struct OlderSave {
    static constexpr engine::RecordInfo kRecord{"NrbfTest+Save"};
    std::string name;
    int count = 0;
    template <class V> void Reflect(V& v) {
        v.Field("name", name);
        v.Field("count", count);
    }
};

// A class of the same name with members the current record does not have.
struct ForeignSave {
    static constexpr engine::RecordInfo kRecord{"NrbfTest+Save"};
    std::string name;
    std::optional<engine::List<int>> retired;
    int count = 0;
    float retiredRatio = 0;
    template <class V> void Reflect(V& v) {
        v.Field("name", name);
        // Stands between two members that the current record knows, so the error must name index
        // 1, counted from 0.
        v.Field("retired", retired);
        v.Field("count", count);
        v.Field("retiredRatio", retiredRatio);
    }
};

// The same names with other member types than NrbfTestRecord's.
struct MistypedSave {
    static constexpr engine::RecordInfo kRecord{"NrbfTest+Save"};
    // A float where the current record has an int: the name matches and only the stored type gives
    // it away.
    float count = 0;
    template <class V> void Reflect(V& v) { v.Field("count", count); }
};

// Leaves a written stream in the build tree as a seed file. Binary mode matters, since text mode
// would change newline bytes on Windows.
void WriteSeed(const std::string& name, const std::string& bytes) {
    const std::filesystem::path dir = std::filesystem::path(NIBU_BINARY_DIR) / "fuzz-seeds" / "nrbf_reader";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

// An absent optional and a present but empty list are different values in the stream, so each has
// a record of its own. Every record goes through both string modes, because sharing changes the
// records written but must not change what is read back.
TEST(Nrbf, RoundTripKeepsEveryValue) {
    NrbfTestRecord nulls; // every optional absent, every plain value its default
    NrbfTestRecord empties;
    empties.items.emplace();
    empties.tags.emplace();
    empties.numbers.emplace();
    empties.stats.emplace();
    empties.shelf.emplace();
    empties.labels.emplace();
    empties.charSave.emplace();
    empties.charSave->emplace_back(); // a struct with only defaults and null lists
    NrbfTestRecord extremes = MakeNrbfSample(2);
    extremes.big = INT64_MIN;
    extremes.count = INT32_MAX;
    extremes.precise = -0.0;
    extremes.ratio = std::numeric_limits<float>::infinity();
    extremes.utcTime = engine::DateTime::MaxValue;
    // Lengths are stored seven bits per byte, low part first, so one byte reaches 127. 300 = 2 *
    // 128 + 44 becomes AC 02.
    extremes.name = std::string(300, 'x'); // a length prefix of two bytes
    extremes.perks = static_cast<NrbfTest::Perks>(-1);
    extremes.shelf = std::vector<std::optional<NrbfTest::Inner>>(600); // a null run beyond 255
    struct Case {
        const char* name;
        NrbfTestRecord record;
    } cases[] = {
        {"defaults and nulls", nulls}, {"empty lists and arrays", empties}, {"extremes", extremes},
        {"sample", MakeNrbfSample(5)}, {"huge-ish", MakeNrbfSample(3000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool share : {true, false}) {
            // Filled beforehand to show that a successful Write clears the text.
            std::string error = "stale";
            const std::string bytes = nrbf::Write(c.record, &error, {.shareEqualStrings = share});
            EXPECT_EQ(error, "");
            // Starts out with other contents, so that a field the reader failed to set would show
            // up in the dump.
            NrbfTestRecord back = MakeNrbfSample(1); // reading replaces everything
            ASSERT_TRUE(nrbf::Read(bytes, back, &error)) << error;
            EXPECT_EQ(DumpNrbfRecord(back), DumpNrbfRecord(c.record));
        }
    }
    WriteSeed("ours_sample.bin", nrbf::Write(MakeNrbfSample(3), nullptr));
    WriteSeed("ours_defaults.bin", nrbf::Write(nulls, nullptr));
}

TEST(Nrbf, EqualStringsAreSharedByReference) {
    NrbfTestRecord r;
    r.repeatA = "a long enough repeated text";
    r.repeatB = r.repeatA;
    r.labels = std::vector<std::string>(50, r.repeatA);
    const std::string shared = nrbf::Write(r, nullptr);
    const std::string copied = nrbf::Write(r, nullptr, {.shareEqualStrings = false});
    auto occurrences = [&](const std::string& bytes) {
        std::size_t n = 0;
        for (auto p = bytes.find(r.repeatA); p != std::string::npos; p = bytes.find(r.repeatA, p + 1))
            ++n;
        return n;
    };
    // The text is stored once and the other uses refer to it by object id. Without sharing it
    // appears in repeatA, repeatB and the 50 labels, 52 times.
    EXPECT_EQ(occurrences(shared), 1u);
    EXPECT_EQ(occurrences(copied), 52u);
}

TEST(Nrbf, LibraryNameIsASettingAndAnyNameReads) {
    NrbfTestRecord r = MakeNrbfSample(2);
    const std::string standard = nrbf::Write(r, nullptr);
    EXPECT_NE(standard.find("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"), std::string::npos);
    // The library name also stands inside the type names of generic lists, so the setting has to
    // reach those as well; the search below finds no trace of the standard name.
    EXPECT_NE(standard.find("List`1[[NrbfTest+Inner, Assembly-CSharp, Version=0.0.0.0"), std::string::npos);

    const std::string custom =
        nrbf::Write(r, nullptr, {.libraryName = "Game, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null"});
    EXPECT_EQ(custom.find("Assembly-CSharp"), std::string::npos);
    NrbfTestRecord back;
    std::string error;
    ASSERT_TRUE(nrbf::Read(custom, back, &error)) << error;
    EXPECT_EQ(DumpNrbfRecord(back), DumpNrbfRecord(r));

    // This default outlives the call, so it is put back right after the one Write that needs it
    // and before anything is checked. The short name is completed with version, culture and key
    // token when written.
    nrbf::SetDefaultLibraryName("Elsewhere");
    const std::string elsewhere = nrbf::Write(r, nullptr);
    nrbf::SetDefaultLibraryName("Assembly-CSharp");
    EXPECT_NE(elsewhere.find("Elsewhere, Version=0.0.0.0"), std::string::npos);
}

TEST(Nrbf, MembersMatchByNameMissingKeepDefaultsUnknownAreRefused) {
    OlderSave old;
    old.name = "old";
    old.count = 41;
    // Begins as a full sample. The comparison with a default-constructed record then proves that
    // members missing from the stream go back to their defaults and do not keep what the caller
    // had.
    NrbfTestRecord back = MakeNrbfSample(3);
    std::string error;
    ASSERT_TRUE(nrbf::Read(nrbf::Write(old, nullptr), back, &error)) << error;
    NrbfTestRecord expected;
    expected.name = "old";
    expected.count = 41;
    EXPECT_EQ(DumpNrbfRecord(back), DumpNrbfRecord(expected)); // Free true, lastDiaryPage -1 from the constructor

    // A stored member the record has no field for makes the file unreadable, even where every
    // field the record has is there: skipping it would drop a value without a word.
    ForeignSave foreign;
    foreign.retired = engine::List<int>{1, 2};
    const std::string keep = DumpNrbfRecord(back);
    EXPECT_FALSE(nrbf::Read(nrbf::Write(foreign, nullptr), back, &error));
    EXPECT_NE(error.find("ClassWithMembersAndTypes: NrbfTest+Save: member 1 'retired' is not a field of class 'NrbfTest+Save'"),
              std::string::npos)
        << error;
    // rfind with position 0 looks only at the start of the text, so this means "begins with"; the
    // other tests here use it in the same way.
    EXPECT_EQ(error.rfind("offset ", 0), 0u) << error;
    EXPECT_EQ(DumpNrbfRecord(back), keep);

    // A class the record cannot hold is refused, even in a member it does not read.
    OlderSave older;
    EXPECT_FALSE(nrbf::Read(nrbf::Write(MakeNrbfSample(3), nullptr), older, &error));
    EXPECT_NE(error.find("member 'place': unknown class 'NrbfTest+Place'"), std::string::npos) << error;
}

// One flipped bit in any member name of a written record, the lists' and enums' included, makes
// the read fail at that class record, naming the damaged member (the record's own field list, not
// a silently skipped member and a field left at its default).
TEST(Nrbf, DamagedMemberNameIsAnErrorAtItsClassRecord) {
    const std::string bytes = nrbf::Write(MakeNrbfSample(2), nullptr);
    namespace d = nrbf::detail;
    // Parsing without filling a record gives the class records with their offsets and member
    // names, which tells the loop where to do damage.
    d::Graph graph;
    std::string error;
    ASSERT_TRUE(graph.Parse(bytes, d::KnownTypesOf<NrbfTestRecord>(), &error)) << error;
    int names = 0;
    for (const d::ClassMeta& meta : graph.metas) {
        for (std::size_t i = 0; i < meta.names.size(); ++i) {
            const std::string_view name = meta.names[i];
            // The names are views into bytes, so the difference of the pointers is the position in
            // the stream. For that reason bytes must stay alive and unchanged, and the flip is
            // made in a copy.
            const auto at = static_cast<std::size_t>(name.data() - bytes.data());
            std::string flipped = bytes;
            // Flipping the lowest bit keeps the length and so the layout of everything after it:
            // "count" becomes "bount".
            flipped[at] = static_cast<char>(flipped[at] ^ 0x01);
            const std::string damaged = flipped.substr(at, name.size());
            SCOPED_TRACE(std::string(meta.name) + "." + std::string(name) + " -> " + damaged);
            ++names;
            NrbfTestRecord out = MakeNrbfSample(1);
            const std::string before = DumpNrbfRecord(out);
            ASSERT_FALSE(nrbf::Read(flipped, out, &error));
            // The error must point at the class record that declares the name, not at the later
            // place where the member's value is stored.
            EXPECT_EQ(error.rfind("offset " + std::to_string(meta.offset) + ", " + d::RecordTypeName(meta.record) + ": ", 0), 0u)
                << error;
            EXPECT_NE(error.find("'" + damaged + "'"), std::string::npos) << error;
            EXPECT_EQ(DumpNrbfRecord(out), before);
        }
    }
    // Guards against a loop that found little or nothing to damage and passed for that reason.
    EXPECT_GT(names, 40); // Save, Inner, CharacterSave, Condition, both enums and the lists
}

TEST(Nrbf, FailedReadKeepsTheCallersRecord) {
    NrbfTestRecord keep = MakeNrbfSample(2);
    const std::string before = DumpNrbfRecord(keep);
    std::string error;
    EXPECT_FALSE(nrbf::Read(nrbf::Write(MistypedSave{}, nullptr), keep, &error));
    EXPECT_NE(error.find("NrbfTest+Save.count: member stored as Primitive Single, expected Int32"), std::string::npos) << error;
    EXPECT_EQ(DumpNrbfRecord(keep), before);
}

TEST(Nrbf, EveryTruncationFailsCleanly) {
    const std::string bytes = nrbf::Write(MakeNrbfSample(4), nullptr);
    NrbfTestRecord out;
    // Takes every proper prefix, the empty one included. The full stream is read at the end to
    // show that the cut alone caused the failures.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        ASSERT_FALSE(nrbf::Read(std::string_view(bytes).substr(0, n), out, &error)) << "prefix " << n;
        ASSERT_EQ(error.rfind("offset ", 0), 0u) << "prefix " << n << ": " << error;
    }
    std::string error;
    EXPECT_TRUE(nrbf::Read(bytes, out, &error)) << error;
}

TEST(Nrbf, BitFlipsGiveAnErrorOrAValueNeverACrash) {
    // Every offset gets one flipped bit (rotating), every 16th all eight.
    const std::string bytes = nrbf::Write(MakeNrbfSample(1), nullptr);
    int failed = 0, read = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Offsets divisible by 16 run through bits 0 to 7; any other offset i runs only bit i % 8.
        // Offset 13 gets bit 5, offset 16 gets all eight.
        for (int bit = i % 16 == 0 ? 0 : static_cast<int>(i % 8); bit < (i % 16 == 0 ? 8 : static_cast<int>(i % 8) + 1); ++bit) {
            std::string flipped = bytes;
            flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
            NrbfTestRecord out;
            std::string error;
            // A successful read is accepted with whatever value it gives, as a changed digit or
            // letter cannot be told from a real one. A failure must come with a message.
            if (nrbf::Read(flipped, out, &error)) {
                ++read;
            } else {
                ++failed;
                ASSERT_FALSE(error.empty());
            }
        }
    }
    // Most flips land in values (strings, numbers) and still read; the structure catches the rest.
    EXPECT_GT(failed, 0);
    EXPECT_GT(read, 0);
}

// ---- hand-built streams for the strict reader's errors ----------------------------------------

struct Tiny {
    static constexpr engine::RecordInfo kRecord{"Tiny"};
    int count = 0;
    std::optional<std::string> name;
    std::optional<engine::List<int>> numbers;
    std::optional<engine::List<Tiny>> kids;
    template <class V> void Reflect(V& v) {
        v.Field("count", count);
        v.Field("name", name);
        v.Field("numbers", numbers);
        v.Field("kids", kids);
    }
};

// Appends the pieces of a stream; each call returns the object so that a record reads as one
// chain.
struct Bytes {
    std::string s;
    Bytes& U8(int v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    // Copies the int as it lies in memory. The format is little endian, so this relies on a little
    // endian host.
    Bytes& I32(std::int32_t v) {
        s.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    // Writes the length as a single byte, which is right only up to 127 characters. kIntList, with
    // 126, just fits.
    Bytes& Str(std::string_view v) {
        U8(static_cast<int>(v.size()));
        s.append(v);
        return *this;
    }
};

constexpr const char* kIntList = "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
                                 "PublicKeyToken=b77a5c561934e089]]";
constexpr const char* kTinyList = "System.Collections.Generic.List`1[[Tiny, Lib]]";

// Describes a complete stream for one Tiny. With the defaults it is valid; each field changes one
// detail, so a test can break a single thing and leave the rest consistent.
struct Stream {
    std::string className = "Tiny";
    int countType = 8; // Int32
    std::int32_t stringId = 3;
    std::int32_t listRef = 4;
    std::int32_t listSize = 3;
    std::int32_t arrayLength = 3;
    std::int32_t libraryOfClass = 2;
    bool cycle = false;             // kids holds the root itself
    int nullRun = 0;                // kids' array: a run of this many nulls
    bool longNullRun = false;       // the run as ObjectNullMultiple rather than ObjectNullMultiple256
    bool singleObjectArray = false; // kids' array as ArraySingleObject rather than BinaryArray
    std::int32_t kidsLength = 2;    // with no cycle: the kids' array length and List _size
    std::int32_t kidsSize = 0;
    int major = 1;
    std::string tail;      // after MessageEnd
    std::string beforeEnd; // extra records at the top level

    // Object ids are fixed: 1 is the root, 3 its string, 4 and 5 the list of numbers and its
    // array, 6 and 7 the kids list and its array; 2 is the library. The root's member values
    // follow its class record in the order of the names, and the lists come after as separate
    // records.
    std::string Build() const {
        Bytes b;
        b.U8(0).I32(1).I32(-1).I32(major).I32(0);
        // The header takes 17 bytes and this record 64, which puts the class record at offset 81.
        // An expected error text names that offset, so a change of length here has to be carried
        // over there.
        b.U8(12).I32(2).Str("Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
        b.U8(5).I32(1).Str(className).I32(4).Str("count").Str("name").Str("numbers").Str("kids");
        // First a type code for each of the four members, then extra details only for those that
        // need them: the primitive type of count and the class names of the two lists, but nothing
        // for the string.
        b.U8(0).U8(1).U8(3).U8(3).U8(countType).Str(kIntList).Str(kTinyList).I32(libraryOfClass);
        // 0x3F800000 is the bit pattern of 1.0f. Both branches write four bytes, so the wrong type
        // does not shift what follows.
        if (countType == 11)
            b.I32(0x3F800000);
        else
            b.I32(7);
        b.U8(6).I32(stringId).Str("x");
        b.U8(9).I32(listRef);
        b.U8(9).I32(6);
        b.U8(4).I32(4).Str(kIntList).I32(3).Str("_items").Str("_size").Str("_version").U8(7).U8(0).U8(0).U8(8).U8(8).U8(8);
        // The last two values are _size and _version; listSize serves for both.
        b.U8(9).I32(5).I32(listSize).I32(listSize);
        b.U8(15).I32(5).I32(arrayLength).U8(8);
        // Three numbers are written whatever arrayLength claims, so a false length disagrees with
        // the bytes that are there.
        for (int i = 0; i < 3; ++i)
            b.I32(i + 1);
        b.U8(4)
            .I32(6)
            .Str(kTinyList)
            .I32(3)
            .Str("_items")
            .Str("_size")
            .Str("_version")
            .U8(4)
            .U8(0)
            .U8(0)
            .Str("Tiny[]")
            .I32(2)
            .U8(8)
            .U8(8);
        b.U8(9).I32(7).I32(cycle ? 1 : kidsSize).I32(0);
        // Both forms hold the same elements. The general one also states the kind of array, its
        // rank and its element class, while the single object form has only id and length.
        if (singleObjectArray)
            b.U8(16).I32(7).I32(cycle ? 1 : kidsLength);
        else
            b.U8(7).I32(7).U8(0).I32(1).I32(cycle ? 1 : kidsLength).U8(4).Str("Tiny").I32(2);
        // With cycle set, the only element refers back to object 1, the root. Otherwise the nulls
        // come as a run with a four-byte count, as a run with a one-byte count of at most 255, or
        // as two single records that match the default length of 2.
        if (cycle)
            b.U8(9).I32(1);
        else if (nullRun && longNullRun)
            b.U8(14).I32(nullRun);
        else if (nullRun)
            b.U8(13).U8(nullRun);
        else
            b.U8(10).U8(10);
        // These extra records go before the one-byte end marker, whereas tail goes after it.
        b.s += beforeEnd;
        b.U8(11);
        return b.s + tail;
    }
};

// Starts from the valid stream, lets the caller change some settings and returns the finished
// bytes.
auto With(auto change) {
    Stream s;
    change(s);
    return s.Build();
}

// All four streams mean the same value, so one set of checks serves them all. The kids array has
// two null slots, but its list has _size 0, so the list read back is empty.
TEST(Nrbf, ReadsEveryFormOfArrayAndNullRun) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"BinaryArray, two ObjectNull", Stream{}.Build()},
        {"ArraySingleObject", With([](Stream& s) { s.singleObjectArray = true; })},
        {"ObjectNullMultiple256", With([](Stream& s) { s.nullRun = 2; })},
        {"ObjectNullMultiple", With([](Stream& s) { s.nullRun = 2, s.longNullRun = true; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tiny ok;
        std::string error;
        ASSERT_TRUE(nrbf::Read(c.bytes, ok, &error)) << error;
        EXPECT_EQ(ok.count, 7);
        EXPECT_EQ(*ok.name, "x");
        EXPECT_EQ(*ok.numbers, (engine::List<int>{1, 2, 3}));
        EXPECT_TRUE(ok.kids->empty());
    }
}

// Each row departs from the valid stream in one respect and gives a piece of the message it must
// cause. The row with the overlong array needs 2147483647 * 4 = 8589934588 bytes, a product that
// does not fit in 32 bits.
TEST(Nrbf, StrictReaderNamesOffsetRecordAndExpectation) {
    auto with = [](auto change) { return With(change); };
    // The end marker is the last byte, so cutting one byte off leaves a stream that lacks nothing
    // else.
    const std::string valid = Stream{}.Build();
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"unknown class name", with([](Stream& s) { s.className = "Evil"; }),
         "offset 81, ClassWithMembersAndTypes: unknown class 'Evil'"},
        {"wrong member type", with([](Stream& s) { s.countType = 11; }),
         "Tiny.count: member stored as Primitive Single, expected Int32"},
        {"duplicate object id", with([](Stream& s) { s.stringId = 1; }), "BinaryObjectString: duplicate object id 1"},
        {"dangling reference", with([](Stream& s) { s.listRef = 99; }), "reference to object id 99, which no record defines"},
        {"list size beyond its array", with([](Stream& s) { s.listSize = 0x7FFFFFFF; }),
         "Tiny.numbers: List _size 2147483647 outside its array's length 3"},
        {"negative list size", with([](Stream& s) { s.listSize = -1; }), "List _size -1 outside"},
        {"array longer than the bytes left", with([](Stream& s) { s.arrayLength = 0x7FFFFFFF; }),
         "ArraySinglePrimitive: an array of 2147483647 Int32 needs 8589934588 bytes"},
        {"negative array length", with([](Stream& s) { s.arrayLength = -5; }), "the array length is negative (-5)"},
        {"undeclared library", with([](Stream& s) { s.libraryOfClass = 9; }), "library id 9 has no BinaryLibrary record"},
        {"reference cycle", with([](Stream& s) { s.cycle = true; }), "a reference cycle through object 1"},
        {"null run beyond the array", with([](Stream& s) { s.nullRun = 3; }), "a run of 3 nulls where 2 elements remain"},
        {"2^31-1 null records in a few bytes", with([](Stream& s) {
             // Array length, list size and null run all agree, so no mismatch can be reported. The
             // refusal has to come from the size itself: a few bytes asking for over two thousand
             // million elements. The run needs the long form, as the short one has a one-byte
             // count.
             s.kidsLength = s.kidsSize = s.nullRun = 0x7FFFFFFF;
             s.longNullRun = true;
         }),
         "Tiny.kids: more shared data than the input can hold"},
        {"unsupported version", with([](Stream& s) { s.major = 2; }),
         "offset 0, SerializedStreamHeader: expected format version 1.0"},
        {"bytes after the end", with([](Stream& s) { s.tail = "zz"; }), "2 bytes after the MessageEnd record"},
        {"unknown record type", with([](Stream& s) { s.beforeEnd = "\x63"; }), "unknown record type 99"},
        {"a null at the top level", with([](Stream& s) { s.beforeEnd = "\x0a"; }), "ObjectNull: a member value at the top level"},
        {"no MessageEnd", valid.substr(0, valid.size() - 1), "truncated: the next record (no MessageEnd)"},
        {"not a stream", "hello", "expected the stream header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tiny out;
        // The streams that do carry a count say 7, so 55 afterwards means that nothing was written
        // to the record.
        out.count = 55;
        std::string error;
        EXPECT_FALSE(nrbf::Read(c.bytes, out, &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.rfind("offset ", 0), 0u) << error;
        EXPECT_EQ(out.count, 55);
    }
}

TEST(Nrbf, NestingBeyondTheBoundIsRefusedNotRecursedInto) {
    Tiny root;
    // Follows the newest record down. Each list receives a single element, so no later growth
    // moves a record that the pointer has passed.
    Tiny* at = &root;
    for (int depth = 0; depth < 40; ++depth) { // each level: a record, its list and the list's array
        at->kids.emplace();
        at->kids->emplace_back();
        at = &at->kids->back();
    }
    Tiny out;
    std::string error;
    // Forty levels of three make 120, well past the bound of 64.
    EXPECT_FALSE(nrbf::Read(nrbf::Write(root, nullptr), out, &error));
    EXPECT_NE(error.find("nesting deeper than 64"), std::string::npos) << error;
}

TEST(Nrbf, DateTimeKeepsKindBitsAndRefusesTicksBeyondTheRange) {
    NrbfTestRecord r;
    r.plainTime = engine::DateTime(5, engine::DateTimeKind::Unspecified);
    r.utcTime = engine::DateTime(6, engine::DateTimeKind::Utc);
    r.localTime = engine::DateTime(7, engine::DateTimeKind::Local);
    std::string bytes = nrbf::Write(r, nullptr);
    NrbfTestRecord back;
    std::string error;
    ASSERT_TRUE(nrbf::Read(bytes, back, &error)) << error;
    EXPECT_EQ(back.utcTime.Kind(), engine::DateTimeKind::Utc);
    // The kind sits in the top two bits and the ticks below them: Local sets the highest bit, and
    // 7 ticks give 0x8000000000000007.
    EXPECT_EQ(back.localTime.ToBinaryRaw(), static_cast<std::int64_t>(0x8000000000000007ULL));

    const std::int64_t raw = r.localTime.ToBinaryRaw();
    // Finds the field by its eight raw bytes, which works because this value, kind bits included,
    // is distinctive in the stream.
    const auto at = bytes.find(std::string(reinterpret_cast<const char*>(&raw), 8));
    ASSERT_NE(at, std::string::npos);
    // The smallest tick count out of range, with the same Local bits as before. Eight bytes
    // replace eight, so the rest of the stream stays valid and only the value can be at fault.
    const std::int64_t beyond = static_cast<std::int64_t>(0x8000000000000000ULL) | (engine::DateTime::kMaxTicks + 1);
    bytes.replace(at, 8, reinterpret_cast<const char*>(&beyond), 8);
    EXPECT_FALSE(nrbf::Read(bytes, back, &error));
    EXPECT_NE(error.find("NrbfTest+Save.localTime: a DateTime beyond 9999-12-31"), std::string::npos) << error;
}

} // namespace
