/*
 * Reads and writes BinaryFormatter's record stream, accepting just the class names the caller
 * lists. Graph::Parse runs a Parser once over the input, filling flat tables of objects, values
 * and class layouts, and then turns reference ids into object indices. A Binder built over the
 * parsed graph converts values to typed data and words its errors as a path from the root. Names,
 * strings and primitive arrays in the graph are views into the input, so those bytes must stay
 * alive while the graph is used. GraphLease lends out a per-thread graph so that table memory is
 * reused.
 */
#include "platform/Nrbf.h"

#include <algorithm>

namespace engine::nrbf {

namespace {

// A function-local static, so it is built on first use even during another file's static
// initialisation. A Writer takes its name when constructed, so a later change does not reach a
// writer that already exists.
std::string& DefaultLibrary() {
    static std::string name = "Assembly-CSharp";
    return name;
}

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
// Nested records are read by recursion, so this caps the stack depth. The top level is depth 0; a
// record at depth 64 is still read and one at 65 fails.
constexpr int kMaxNesting = 64;
// Member names are compared pairwise for duplicates, so the cap limits that work too: 1024 names
// take at most 1024 * 1023 / 2 = 523,776 comparisons.
constexpr std::int32_t kMaxMembers = 1024;

} // namespace

void SetDefaultLibraryName(std::string name) {
    DefaultLibrary() = std::move(name);
}
const std::string& DefaultLibraryName() {
    return DefaultLibrary();
}

namespace detail {

const char* RecordTypeName(RecordType type) {
    switch (type) {
    case RecordType::SerializedStreamHeader:
        return "SerializedStreamHeader";
    case RecordType::ClassWithId:
        return "ClassWithId";
    case RecordType::SystemClassWithMembers:
        return "SystemClassWithMembers";
    case RecordType::ClassWithMembers:
        return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes:
        return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes:
        return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString:
        return "BinaryObjectString";
    case RecordType::BinaryArray:
        return "BinaryArray";
    case RecordType::MemberPrimitiveTyped:
        return "MemberPrimitiveTyped";
    case RecordType::MemberReference:
        return "MemberReference";
    case RecordType::ObjectNull:
        return "ObjectNull";
    case RecordType::MessageEnd:
        return "MessageEnd";
    case RecordType::BinaryLibrary:
        return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256:
        return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple:
        return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive:
        return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject:
        return "ArraySingleObject";
    case RecordType::ArraySingleString:
        return "ArraySingleString";
    }
    return "unknown record";
}

// PrimType casts a raw stream byte to Prim before asking for its name, so a value matching no case
// must still come out as text.
const char* PrimName(Prim prim) {
    switch (prim) {
    case Prim::Boolean:
        return "Boolean";
    case Prim::Byte:
        return "Byte";
    case Prim::Char:
        return "Char";
    case Prim::Decimal:
        return "Decimal";
    case Prim::Double:
        return "Double";
    case Prim::Int16:
        return "Int16";
    case Prim::Int32:
        return "Int32";
    case Prim::Int64:
        return "Int64";
    case Prim::SByte:
        return "SByte";
    case Prim::Single:
        return "Single";
    case Prim::TimeSpan:
        return "TimeSpan";
    case Prim::DateTime:
        return "DateTime";
    case Prim::UInt16:
        return "UInt16";
    case Prim::UInt32:
        return "UInt32";
    case Prim::UInt64:
        return "UInt64";
    case Prim::Null:
        return "Null";
    case Prim::String:
        return "String";
    case Prim::None:
        break;
    }
    return "unknown primitive";
}

// Gives the width in the stream, and 0 doubles as a refusal: PrimType rejects a type of size 0.
// That frees 0 in a class's sizes table to mean "not a primitive member".
int PrimSize(Prim prim) {
    switch (prim) {
    case Prim::Boolean:
    case Prim::Byte:
    case Prim::SByte:
        return 1;
    case Prim::Int16:
    case Prim::UInt16:
        return 2;
    case Prim::Int32:
    case Prim::UInt32:
    case Prim::Single:
        return 4;
    case Prim::Int64:
    case Prim::UInt64:
    case Prim::Double:
    case Prim::TimeSpan:
    case Prim::DateTime:
        return 8;
    default:
        return 0; // Char (UTF-8, variable), Decimal (text), Null, String: never in our records
    }
}

std::string DescribeType(const MemberType& type) {
    switch (type.bin) {
    case BinType::Primitive:
        return std::string("Primitive ") + PrimName(type.prim);
    case BinType::String:
        return "String";
    case BinType::Object:
        return "Object";
    case BinType::SystemClass:
        return "SystemClass '" + std::string(type.className) + "'";
    case BinType::Class:
        return "Class '" + std::string(type.className) + "'";
    case BinType::ObjectArray:
        return "ObjectArray";
    case BinType::StringArray:
        return "StringArray";
    case BinType::PrimitiveArray:
        return std::string("PrimitiveArray of ") + PrimName(type.prim);
    }
    return "unknown type";
}

bool KnownTypes::HasClass(std::string_view name) const {
    for (const auto& n : classes) {
        if (n == name) return true;
    }
    return false;
}

// Takes the element's name, not the list's full type name; KnownClassName extracts it with
// ListElementName first. The match is exact, including case.
bool KnownTypes::HasListOf(std::string_view element) const {
    for (const auto& n : listElements) {
        if (n == element) return true;
    }
    return false;
}

// Cuts the element type out of a list's full name and drops the assembly part:
// "System.Collections.Generic.List`1[[Item, Assembly-CSharp]]" gives "Item". A name of another
// form gives an empty view, which KnownClassName takes as not a list. The result points into
// className and lives no longer than that text.
std::string_view ListElementName(std::string_view className) {
    // The length test must come first: it keeps the prefix and the closing brackets from
    // overlapping, and the substr below it from starting before the string.
    if (className.size() < kListPrefix.size() + 2 || className.substr(0, kListPrefix.size()) != kListPrefix ||
        className.substr(className.size() - 2) != "]]")
        return {};
    std::string_view rest = className.substr(kListPrefix.size(), className.size() - kListPrefix.size() - 2);
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ',' && rest[end] != ']')
        ++end;
    return rest.substr(0, end);
}

// ---- writer -------------------------------------------------------------------------------------

Writer::Writer(const WriterOptions& options) : shareStrings_(options.shareEqualStrings) {
    library_ = options.libraryName.empty() ? DefaultLibraryName() : options.libraryName;
    // A name with a comma is taken as already carrying its assembly details and stays unchanged; a
    // bare "Game" gets the neutral details appended.
    if (library_.find(',') == std::string::npos) library_ += ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

std::string Writer::Qualified(std::string_view name) const {
    std::string q(name);
    q += ", ";
    q += library_;
    return q;
}

// With sharing on, equal text is written once. If "axe" is first written as object 5, the next
// "axe" becomes a MemberReference to 5. With sharing off, each call writes a full string record
// under its own id.
void Writer::WriteString(const std::string& s) {
    if (shareStrings_) {
        // One lookup both finds and inserts. The 0 is a placeholder, replaced below when the
        // string is new; a repeat draws no id and so leaves the numbering alone.
        auto [it, fresh] = strings_.try_emplace(std::string_view(s), 0);
        if (!fresh) {
            out_.Rec(RecordType::MemberReference);
            out_.I32(it->second);
            return;
        }
        it->second = NextId();
        out_.Rec(RecordType::BinaryObjectString);
        out_.I32(it->second);
    } else {
        out_.Rec(RecordType::BinaryObjectString);
        out_.I32(NextId());
    }
    out_.Str(s);
}

// ---- parser -------------------------------------------------------------------------------------

namespace {

/// A little-endian value of 1, 2, 4 or 8 bytes, zero-extended.
inline std::uint64_t LoadBits(const char* p, std::uint8_t size) {
    // Values sit at arbitrary offsets, so they are copied out rather than read through a cast
    // pointer. Zero extension means an Int16 of -1 loads as 0xFFFF: whoever reads the bits must
    // narrow them to the value's primitive type to get the sign back.
    switch (size) {
    case 1:
        return static_cast<std::uint8_t>(*p);
    case 2: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case 4: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default: {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    }
}

enum class Context {
    TopLevel,
    Member,
    Element
};

/// Object id → object index. BinaryFormatter numbers objects densely from 1 (value types
/// negated), so ids within a bound of the input size go to flat tables holding index + 1 (0: no
/// object), the rest to a map. The tables outlive a parse in a reused graph: the slots a parse
/// set are cleared when it ends (every one belongs to an object of the graph), so a parse
/// starts from empty tables without filling them afresh.
class IdTable {
  public:
    // Grows the tables but does not shrink them, and the slots resize adds are zero. For a
    // 1,000-byte input bound_ is 1000 / 4 + 16 = 266, so ids from -265 to 265 have flat slots and
    // the others go to sparse_.
    IdTable(std::size_t inputSize, const std::vector<Object>& objects, std::vector<std::uint32_t>& positive,
            std::vector<std::uint32_t>& negative)
        : bound_(inputSize / 4 + 16), objects_(objects), positive_(positive), negative_(negative) {
        if (positive_.size() < bound_) positive_.resize(bound_);
        if (negative_.size() < bound_) negative_.resize(bound_);
    }

    // Touches just the slots in use instead of wiping both tables. The graph's objects must
    // therefore keep their ids until this runs, which in Graph::Parse is when the call returns,
    // after a failure too.
    ~IdTable() {
        for (const Object& o : objects_) {
            if (std::uint32_t* slot = Slot(o.id)) *slot = 0;
        }
    }

    // Returns false for an id already taken and leaves its first owner in place; AddObject then
    // removes the object it had just pushed.
    bool Add(std::int32_t id, std::uint32_t index) {
        if (std::uint32_t* slot = Slot(id)) {
            if (*slot) return false;
            *slot = index + 1;
            return true;
        }
        return sparse_.emplace(id, index).second;
    }

    std::uint32_t Find(std::int32_t id) {
        if (const std::uint32_t* slot = Slot(id)) return *slot - 1; // 0 - 1: kNone
        auto it = sparse_.find(id);
        return it == sparse_.end() ? kNone : it->second;
    }

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  private:
    /// The flat slot of an id; null for a sparse id.
    std::uint32_t* Slot(std::int32_t id) {
        // Widened before negating because -2147483648 has no positive counterpart in 32 bits.
        const std::uint64_t at = id >= 0 ? std::uint64_t(id) : std::uint64_t(-std::int64_t{id});
        if (at >= bound_) return nullptr;
        return id >= 0 ? &positive_[at] : &negative_[at];
    }

    std::size_t bound_;
    const std::vector<Object>& objects_;
    std::vector<std::uint32_t>& positive_;
    std::vector<std::uint32_t>& negative_;
    std::unordered_map<std::int32_t, std::uint32_t> sparse_;
};

// Walks the input once, front to back. pos_ is the next unread byte and moves on after a length
// check, so it does not pass the end. start_ and current_ name the record being read, for error
// messages. Functions return false after an error is written and callers pass that up, so the
// first failure is the one reported. Run does not reset the position or the libraries, so a Parser
// serves a single parse.
class Parser {
  public:
    Parser(std::string_view bytes, const KnownTypes& known, Graph& graph, std::string* error)
        : in_(bytes), known_(known), g_(graph), error_(error),
          ids_(bytes.size(), graph.objects, graph.idsPositive, graph.idsNegative), scratch_(graph.scratch) {}

    // Reads the header, then records up to MessageEnd, then checks the root and resolves
    // references. After false the graph may be partly filled and must not be bound.
    bool Run() {
        g_.size = in_.size();
        g_.objects.clear();
        g_.values.clear();
        g_.metas.clear();
        scratch_.clear();
        g_.refs.clear();
        // About one object per 24 bytes and a value per 6 in a save; growing past is fine.
        g_.objects.reserve(in_.size() / 24 + 8);
        // Uses the whole capacity a reused graph already has, so later growth is rarer. On a fresh
        // graph, a 2,400-byte input gets 2400 / 6 + 8 = 408 slots.
        g_.values.resize(std::max(g_.values.capacity(), in_.size() / 6 + 8));
        if (!Header()) return false;
        for (;;) {
            Value v{};
            bool end = false;
            if (!Record(v, Context::TopLevel, 0, &end)) return false;
            if (end) break;
        }
        // Drops the spare slots, so from here the table's size is the true number of values.
        g_.values.resize(valuesEnd_);
        if (pos_ != in_.size()) {
            start_ = pos_;
            return Fail(std::to_string(in_.size() - pos_) + " bytes after the MessageEnd record");
        }
        // The header gives the root's id before the object's own record is read, so the lookup has
        // to wait until the stream is in.
        const std::uint32_t root = ids_.Find(rootId_);
        if (root == IdTable::kNone) {
            start_ = 0;
            current_ = RecordType::SerializedStreamHeader;
            return Fail("the root object id " + std::to_string(rootId_) + " names no record");
        }
        if (g_.objects[root].kind != Object::Kind::Class) {
            start_ = g_.objects[root].offset;
            current_ = g_.objects[root].record;
            return Fail("the root object is not a class record");
        }
        g_.root = root;
        // Forward references: BinaryFormatter writes a class's objects after it, so ids resolve
        // only once the whole stream is in.
        for (const std::uint32_t at : g_.refs) {
            Value& v = g_.values[at];
            // The id was stored as an unsigned 32-bit pattern; the cast brings back its sign, so
            // 0xFFFFFFFD is id -3 again.
            const std::uint32_t it = ids_.Find(static_cast<std::int32_t>(static_cast<std::uint32_t>(v.bits)));
            if (it == IdTable::kNone) [[unlikely]]
                return Dangling();
            // From here bits is an index into g_.objects and no longer an id. The kind tells the
            // two apart, and Dangling relies on it to skip references already resolved.
            v.kind = Value::Kind::Object;
            v.bits = it;
        }
        return true;
    }

  private:
    /// Reports the first dangling reference in value order (refs are listed in parse order).
    [[gnu::noinline]] bool Dangling() {
        // The caller has just met a missing id, so the loop finds at least one. Parse order and
        // value order differ: if member 0 is an inline class and member 1 a reference, the inner
        // reference is listed first but sits in a higher slot.
        const Value* first = nullptr;
        for (const std::uint32_t at : g_.refs) {
            const Value& v = g_.values[at];
            if (v.kind == Value::Kind::Ref &&
                ids_.Find(static_cast<std::int32_t>(static_cast<std::uint32_t>(v.bits))) == IdTable::kNone &&
                (!first || &v < first))
                first = &v;
        }
        start_ = first->offset;
        current_ = RecordType::MemberReference;
        return Fail("reference to object id " + std::to_string(static_cast<std::int32_t>(first->bits)) +
                    ", which no record defines");
    }

    // Returns false so that a check can report and leave in one statement; a null error_ drops the
    // text. The message uses start_ and current_, so set them back first if nested reads have
    // moved them.
    bool Fail(const std::string& what) {
        if (error_) *error_ = "offset " + std::to_string(start_) + ", " + RecordTypeName(current_) + ": " + what;
        return false;
    }

    /// Room for n more values at the end of the table, which is grown in steps and cut to
    /// length when the stream is in; their index. The slots are left unset: the caller writes
    /// every one.
    std::uint32_t GrowValues(std::size_t n) {
        // Growth can move the table, so callers keep the index and not a reference across this
        // call. A full table of 408 slots asked for 3 more becomes max(411, 816) = 816.
        const std::size_t at = valuesEnd_;
        valuesEnd_ += n;
        if (valuesEnd_ > g_.values.size()) [[unlikely]]
            g_.values.resize(std::max(valuesEnd_, 2 * g_.values.size()));
        return static_cast<std::uint32_t>(at);
    }

    std::size_t Left() const { return in_.size() - pos_; }

    bool Need(std::size_t n, const char* what) {
        if (Left() >= n) [[likely]]
            return true;
        return Truncated(n, what);
    }

    bool Truncated(std::size_t n, const char* what) {
        return Fail(std::string("truncated: ") + what + " needs " + std::to_string(n) + " bytes, " + std::to_string(Left()) +
                    " left");
    }

    bool U8(std::uint8_t& v, const char* what) {
        if (!Need(1, what)) return false;
        v = static_cast<std::uint8_t>(in_[pos_++]);
        return true;
    }

    // The bytes are copied as they lie, so the stream's little-endian numbers come out right on a
    // little-endian host.
    bool I32(std::int32_t& v, const char* what) {
        if (!Need(4, what)) return false;
        std::memcpy(&v, in_.data() + pos_, 4);
        pos_ += 4;
        return true;
    }

    bool Count(std::int32_t& v, const char* what) {
        if (!I32(v, what)) return false;
        if (v < 0) return Fail(std::string(what) + " is negative (" + std::to_string(v) + ")");
        return true;
    }

    // The length comes in 7-bit groups, lowest first, and a set top bit means another byte
    // follows. Bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. The text is a view of the input,
    // not a copy.
    bool Str(std::string_view& s, const char* what) {
        std::uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b;
            if (!U8(b, what)) return false;
            // The fifth byte may add three bits, as 28 + 3 = 31. The mask also catches its
            // continuation bit, so the loop ends after five bytes at most and the shift stays
            // below 32.
            if (shift == 28 && (b & 0xF8)) return Fail(std::string("the length of ") + what + " overflows 31 bits");
            n |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (!Need(n, what)) return false;
        s = in_.substr(pos_, n);
        pos_ += n;
        return true;
    }

    // After a true result PrimSize(p) is 1, 2, 4 or 8, which the code reading the values depends
    // on.
    bool PrimType(Prim& p, const char* what) {
        std::uint8_t b;
        if (!U8(b, what)) return false;
        p = static_cast<Prim>(b);
        if (PrimSize(p) == 0)
            return Fail(std::string(what) + ": primitive type " + std::to_string(b) + " (" + PrimName(p) +
                        ") is not one a record holds");
        return true;
    }

    bool RawPrim(Prim p, Value& v) {
        const int size = PrimSize(p);
        v.kind = Value::Kind::Primitive;
        v.prim = p;
        v.offset = static_cast<std::uint32_t>(pos_);
        v.record = current_;
        if (!Need(static_cast<std::size_t>(size), PrimName(p))) return false;
        // Cleared first because a type narrower than 8 bytes fills just part of bits: a Byte of
        // 200 has to give exactly 200.
        v.bits = 0;
        std::memcpy(&v.bits, in_.data() + pos_, static_cast<std::size_t>(size));
        pos_ += static_cast<std::size_t>(size);
        return true;
    }

    // Takes 17 bytes: the type byte and four 32-bit numbers. The root id is kept for the end of
    // Run, while the header id is read just to step over it.
    bool Header() {
        start_ = 0;
        current_ = RecordType::SerializedStreamHeader;
        std::uint8_t type;
        if (!U8(type, "the record type")) return false;
        if (type != 0) return Fail("expected the stream header (record type 0), found record type " + std::to_string(type));
        std::int32_t headerId, major, minor;
        if (!I32(rootId_, "the root id") || !I32(headerId, "the header id") || !I32(major, "the major version") ||
            !I32(minor, "the minor version"))
            return false;
        if (major != 1 || minor != 0)
            return Fail("expected format version 1.0, found " + std::to_string(major) + "." + std::to_string(minor));
        return true;
    }

    [[gnu::always_inline]] bool AddObject(const Object& o, std::uint32_t& index) {
        // The index is the object's place in reading order, so a containing object comes before
        // those nested in it. It is set even when adding fails, so use it after a true result.
        index = static_cast<std::uint32_t>(g_.objects.size());
        if (o.id == 0) [[unlikely]]
            return BadId(o.id);
        // The object goes in first, so every id in the table belongs to an object (see IdTable).
        g_.objects.push_back(o);
        if (!ids_.Add(o.id, index)) [[unlikely]] {
            g_.objects.pop_back();
            return BadId(o.id);
        }
        return true;
    }

    [[gnu::noinline]] bool BadId(std::int32_t id) {
        return Fail(id == 0 ? std::string("object id 0") : "duplicate object id " + std::to_string(id));
    }

    // A system class passes just as a list whose element name is listed; for other names
    // ListElementName returns an empty view and the test ends there.
    bool KnownClassName(std::string_view name, bool system) {
        if (system) return !ListElementName(name).empty() && known_.HasListOf(ListElementName(name));
        return known_.HasClass(name);
    }

    bool LibraryKnown(std::int32_t id) {
        for (auto l : libraries_) {
            if (l == id) return true;
        }
        return false;
    }

    // The stream puts all the type bytes first and their details after them, hence separate
    // passes. For members of type Primitive, String, Primitive it reads three bytes, then details
    // for the first and the third.
    bool MemberTypes(ClassMeta& meta) {
        const std::size_t n = meta.names.size();
        if (!Need(n, "the member types")) return false;
        meta.types.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const auto b = static_cast<std::uint8_t>(in_[pos_++]);
            if (b > 7) return Fail("member '" + std::string(meta.names[i]) + "': binary type " + std::to_string(b));
            meta.types[i].bin = static_cast<BinType>(b);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!AdditionalInfo(meta.types[i], meta.names[i])) return false;
        }
        meta.sizes.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            meta.sizes[i] = meta.types[i].bin == BinType::Primitive ? static_cast<std::uint8_t>(PrimSize(meta.types[i].prim)) : 0;
        return true;
    }

    /// The type details after a binary type: which primitive, which class.
    bool AdditionalInfo(MemberType& t, std::string_view member) {
        switch (t.bin) {
        case BinType::Primitive:
        case BinType::PrimitiveArray:
            return PrimType(t.prim, "a member's primitive type");
        case BinType::SystemClass:
            if (!Str(t.className, "a system class name")) return false;
            if (!KnownClassName(t.className, true))
                return Fail("member '" + std::string(member) + "': unknown system class '" + std::string(t.className) + "'");
            return true;
        case BinType::Class: {
            std::int32_t lib;
            if (!Str(t.className, "a class name") || !I32(lib, "a class's library id")) return false;
            if (!LibraryKnown(lib))
                return Fail("member '" + std::string(member) + "': library id " + std::to_string(lib) +
                            " has no BinaryLibrary record");
            std::string_view base = t.className;
            // A member may be declared as "Item[]" while the known names hold "Item", so one "[]"
            // is taken off for the lookup. t.className keeps the full text.
            if (base.size() > 2 && base.substr(base.size() - 2) == "[]") base.remove_suffix(2);
            if (!KnownClassName(base, false))
                return Fail("member '" + std::string(member) + "': unknown class '" + std::string(t.className) + "'");
            return true;
        }
        default:
            return true;
        }
    }

    // Reads the identity and layout, then the members into one contiguous run of values. A full
    // record adds a ClassMeta, and a ClassWithId reuses one: after a full "Item" with id 3, a
    // record with id 4 and metadata id 3 gets the same meta index. inlined is true for a record
    // inside another object.
    [[gnu::always_inline]] bool Class(RecordType type, Value& out, int depth, bool inlined) {
        Object o;
        o.kind = Object::Kind::Class;
        o.record = type;
        o.inlined = inlined;
        o.offset = static_cast<std::uint32_t>(start_);
        std::uint32_t metaIndex = 0;
        if (type == RecordType::ClassWithId) {
            std::int32_t metaId;
            if (!I32(o.id, "the object id") || !I32(metaId, "the metadata id")) return false;
            // Looked up at once, unlike a member reference, because the members cannot be read
            // without their layout. The object named may itself be a ClassWithId, since it carries
            // the same meta index.
            const std::uint32_t from = ids_.Find(metaId);
            if (from == IdTable::kNone || g_.objects[from].kind != Object::Kind::Class)
                return Fail("metadata id " + std::to_string(metaId) + " names no earlier class record");
            metaIndex = g_.objects[from].meta;
        } else {
            ClassMeta meta;
            meta.system = type == RecordType::SystemClassWithMembersAndTypes;
            meta.record = type;
            meta.offset = static_cast<std::uint32_t>(start_);
            std::int32_t count;
            if (!I32(o.id, "the object id") || !Str(meta.name, "the class name") || !Count(count, "the member count"))
                return false;
            if (!KnownClassName(meta.name, meta.system))
                return Fail("unknown class '" + std::string(meta.name) + "' (not a type this record holds)");
            // Each member needs at least a type byte, so a count above the bytes left cannot be
            // met. Checking now keeps such a count from sizing the names table.
            if (count > kMaxMembers || static_cast<std::size_t>(count) > Left())
                return Fail("member count " + std::to_string(count) + " with " + std::to_string(Left()) + " bytes left");
            meta.names.resize(static_cast<std::size_t>(count));
            for (auto& name : meta.names) {
                if (!Str(name, "a member name")) return false;
                for (auto* other = meta.names.data(); other != &name; ++other) {
                    if (*other == name) return Fail("member '" + std::string(name) + "' named twice");
                }
            }
            if (!MemberTypes(meta)) return false;
            // The library id follows the member types, and the system form of the record has none.
            if (!meta.system) {
                std::int32_t lib;
                if (!I32(lib, "the library id")) return false;
                if (!LibraryKnown(lib)) return Fail("library id " + std::to_string(lib) + " has no BinaryLibrary record");
            }
            metaIndex = static_cast<std::uint32_t>(g_.metas.size());
            g_.metas.push_back(std::move(meta));
        }
        o.meta = metaIndex;
        const std::size_t members = g_.metas[metaIndex].types.size();
        // Reserved before members are read, so nested objects take later slots and these stay side
        // by side. A class with 3 members at slot 10 owns 10 to 12, and an object inlined in it
        // starts at 13 or later.
        o.first = GrowValues(members);
        o.count = static_cast<std::uint32_t>(members);
        std::uint32_t index;
        // Registered before its members because a nested object of the same class may be a
        // ClassWithId that names this one for its layout.
        if (!AddObject(o, index)) return false;
        const RecordType own = type;
        const std::size_t ownStart = start_;
        const std::uint32_t first = o.first;
        // Primitives, references and nulls are most of a save's members: they are read here in
        // line; other records go through Record. (g_.metas and g_.values may grow meanwhile.)
        const bool inlineRecords = depth + 1 <= kMaxNesting;
        for (std::size_t i = 0; i < members; ++i) {
            const std::uint8_t size = g_.metas[metaIndex].sizes[i];
            if (size) {
                if (Left() < size) [[unlikely]] {
                    // Nested records have moved both fields, so they go back to this class before
                    // the error is worded.
                    current_ = own;
                    start_ = ownStart;
                    return Truncated(size, PrimName(g_.metas[metaIndex].types[i].prim));
                }
                Value& v = g_.values[first + i];
                v.kind = Value::Kind::Primitive;
                v.prim = g_.metas[metaIndex].types[i].prim;
                v.record = own;
                v.offset = static_cast<std::uint32_t>(pos_);
                v.bits = LoadBits(in_.data() + pos_, size);
                pos_ += size;
                continue;
            }
            // The type byte and the id make five bytes. With fewer left, Record takes over and
            // reports the truncation.
            if (inlineRecords && Left() >= 5 && in_[pos_] == static_cast<char>(RecordType::MemberReference)) {
                std::int32_t id;
                std::memcpy(&id, in_.data() + pos_ + 1, 4);
                g_.values[first + i] = Value{Value::Kind::Ref, Prim::None, RecordType::MemberReference,
                                             static_cast<std::uint32_t>(pos_), static_cast<std::uint32_t>(id)};
                // Run resolves just the slots listed here; a reference left out would keep its raw
                // id.
                g_.refs.push_back(first + static_cast<std::uint32_t>(i));
                pos_ += 5;
                continue;
            }
            if (inlineRecords && Left() >= 1 && in_[pos_] == static_cast<char>(RecordType::ObjectNull)) {
                g_.values[first + i] =
                    Value{Value::Kind::Null, Prim::None, RecordType::ObjectNull, static_cast<std::uint32_t>(pos_), 0};
                pos_ += 1;
                continue;
            }
            // Read into a local because Record can move the value table, which would leave a
            // reference to the slot dangling.
            Value v{};
            if (!Record(v, Context::Member, depth + 1, nullptr)) return false;
            g_.values[first + i] = v;
            // A reference arrives this way when a BinaryLibrary record stands before it, since the
            // shortcut looks at the next byte alone.
            if (v.kind == Value::Kind::Ref) g_.refs.push_back(first + static_cast<std::uint32_t>(i));
        }
        out.kind = Value::Kind::Object;
        out.bits = index;
        return true;
    }

    // Keeps the elements as raw bytes in o.text, outside the value table, so first and count are
    // not set here. The product is taken in 64 bits because 2,147,483,647 elements of 8 bytes
    // would overflow 32.
    bool PrimitiveArray(Object& o, std::int32_t length, Prim prim) {
        o.kind = Object::Kind::PrimitiveArray;
        o.elem = MemberType{BinType::Primitive, prim, {}};
        const auto bytes = static_cast<std::uint64_t>(length) * static_cast<std::uint64_t>(PrimSize(prim));
        if (bytes > Left())
            return Fail("an array of " + std::to_string(length) + " " + PrimName(prim) + " needs " + std::to_string(bytes) +
                        " bytes, " + std::to_string(Left()) + " left");
        o.text = in_.substr(pos_, static_cast<std::size_t>(bytes));
        pos_ += static_cast<std::size_t>(bytes);
        return true;
    }

    // o.count is the number of stored values, not of elements, because a run of nulls stays one
    // value. A length of 10 made of a reference, a run of 8 and a reference gives a count of 3, so
    // whoever walks the values must expand the runs.
    bool Elements(Object& o, std::int32_t length, int depth) {
        // Elements gather on a shared stack (an element may itself hold an array) and are moved
        // to the value table in one piece, so each array's elements stay contiguous.
        const std::size_t base = scratch_.size();
        const RecordType own = current_;
        const std::size_t ownStart = start_;
        std::uint64_t filled = 0;
        // References and nulls, most of a list's elements, are read here in line (as members are).
        const bool inlineRecords = depth + 1 <= kMaxNesting;
        while (filled < static_cast<std::uint64_t>(length)) {
            if (inlineRecords && Left() >= 5 && in_[pos_] == static_cast<char>(RecordType::MemberReference)) {
                std::int32_t id;
                std::memcpy(&id, in_.data() + pos_ + 1, 4);
                scratch_.push_back(Value{Value::Kind::Ref, Prim::None, RecordType::MemberReference,
                                         static_cast<std::uint32_t>(pos_), static_cast<std::uint32_t>(id)});
                pos_ += 5;
                ++filled;
                continue;
            }
            if (inlineRecords && Left() >= 1 && in_[pos_] == static_cast<char>(RecordType::ObjectNull)) {
                scratch_.push_back(
                    Value{Value::Kind::Null, Prim::None, RecordType::ObjectNull, static_cast<std::uint32_t>(pos_), 0});
                pos_ += 1;
                ++filled;
                continue;
            }
            Value v{};
            if (!Record(v, Context::Element, depth + 1, nullptr)) return false;
            if (v.kind == Value::Kind::NullRun) {
                // A run must cover at least one element and no more than remain: with 7 of 10
                // filled, runs of 1 to 3 pass. Inside the loop filled is below length, so the
                // subtraction cannot wrap.
                if (v.bits == 0 || v.bits > static_cast<std::uint64_t>(length) - filled) {
                    return Fail("a run of " + std::to_string(v.bits) + " nulls where " +
                                std::to_string(static_cast<std::uint64_t>(length) - filled) + " elements remain");
                }
                filled += v.bits;
            } else {
                ++filled;
            }
            scratch_.push_back(v);
        }
        current_ = own;
        start_ = ownStart;
        o.count = static_cast<std::uint32_t>(scratch_.size() - base);
        // Claimed after the elements are read, unlike a class's slots, because the count is not
        // known until the runs of nulls have been seen.
        o.first = GrowValues(o.count);
        std::copy(scratch_.begin() + static_cast<std::ptrdiff_t>(base), scratch_.end(), g_.values.begin() + o.first);
        scratch_.resize(base);
        // References are listed now because on the scratch stack they had no final slot yet.
        for (std::uint32_t k = o.first; k < o.first + o.count; ++k) {
            if (g_.values[k].kind == Value::Kind::Ref) g_.refs.push_back(k);
        }
        return true;
    }

    // Reads the three short array records and BinaryArray, which spells out its shape, rank and
    // element type. Primitive elements stay raw bytes, while strings and objects go through
    // Elements.
    bool Array(RecordType type, Value& out, int depth, bool inlined) {
        Object o;
        o.record = type;
        o.inlined = inlined;
        o.offset = static_cast<std::uint32_t>(start_);
        std::int32_t length = 0;
        if (type == RecordType::BinaryArray) {
            std::uint8_t shape;
            std::int32_t rank;
            if (!I32(o.id, "the object id") || !U8(shape, "the array shape") || !I32(rank, "the rank")) return false;
            if (shape != 0) return Fail("array shape " + std::to_string(shape) + ": only single-dimension arrays are held");
            if (rank != 1) return Fail("rank " + std::to_string(rank) + ": only single-dimension arrays are held");
            if (!Count(length, "the array length")) return false;
            std::uint8_t bin;
            if (!U8(bin, "the element type")) return false;
            if (bin > 7) return Fail("element binary type " + std::to_string(bin));
            o.elem.bin = static_cast<BinType>(bin);
            if (!AdditionalInfo(o.elem, "[]")) return false;
            // AdditionalInfo takes one "[]" off before its lookup and so lets "Item[]" pass as an
            // element type; this check stops it.
            if (o.elem.className.size() > 2 && o.elem.className.substr(o.elem.className.size() - 2) == "[]")
                return Fail("arrays of arrays are not held");
            switch (o.elem.bin) {
            case BinType::Primitive:
                if (!PrimitiveArray(o, length, o.elem.prim)) return false;
                break;
            case BinType::String:
                o.kind = Object::Kind::StringArray;
                break;
            case BinType::Object:
            case BinType::Class:
            case BinType::SystemClass:
                o.kind = Object::Kind::ObjectArray;
                break;
            default:
                return Fail("arrays of arrays are not held");
            }
        } else {
            if (!I32(o.id, "the object id") || !Count(length, "the array length")) return false;
            if (type == RecordType::ArraySinglePrimitive) {
                Prim prim;
                if (!PrimType(prim, "the element type") || !PrimitiveArray(o, length, prim)) return false;
            } else if (type == RecordType::ArraySingleString) {
                o.kind = Object::Kind::StringArray;
                o.elem.bin = BinType::String;
            } else {
                o.kind = Object::Kind::ObjectArray;
                o.elem.bin = BinType::Object;
            }
        }
        // For strings and objects this can far exceed the input's size, since a five-byte record
        // can stand for up to 2,147,483,647 nulls. Code that allocates by length has to allow for
        // that.
        o.length = static_cast<std::uint32_t>(length);
        std::uint32_t index;
        if (o.kind == Object::Kind::PrimitiveArray) {
            if (!AddObject(o, index)) return false;
        } else {
            // The id goes in first so a duplicate is reported at the array, not its elements.
            if (!AddObject(o, index)) return false;
            // Reading elements can add objects and move g_.objects, so Elements works on a copy
            // and the results are stored through the index.
            Object copy = o;
            if (!Elements(copy, length, depth)) return false;
            g_.objects[index].first = copy.first;
            g_.objects[index].count = copy.count;
        }
        out.kind = Value::Kind::Object;
        out.bits = index;
        return true;
    }

    /// One record. TopLevel accepts objects and ends at MessageEnd (*end set); Member accepts
    /// values; Element also accepts runs of nulls. BinaryLibrary records may come before any.
    bool Record(Value& out, Context context, int depth, bool* end) {
        if (depth > kMaxNesting) return Fail("nesting deeper than " + std::to_string(kMaxNesting));
        for (;;) {
            // Set on each pass, so that after a library record an error points to the record that
            // follows it. Until the type byte is read, messages carry the stream header's name.
            start_ = pos_;
            current_ = RecordType::SerializedStreamHeader;
            std::uint8_t byte;
            if (!U8(byte, context == Context::TopLevel ? "the next record (no MessageEnd)" : "a member's record")) return false;
            if (byte > 17) return Fail("unknown record type " + std::to_string(byte));
            const auto type = static_cast<RecordType>(byte);
            current_ = type;
            out.record = type;
            out.offset = static_cast<std::uint32_t>(start_);
            const bool top = context == Context::TopLevel;
            switch (type) {
            case RecordType::BinaryLibrary: {
                std::int32_t id;
                std::string_view name;
                if (!I32(id, "the library id") || !Str(name, "the library name")) return false;
                if (LibraryKnown(id)) return Fail("duplicate library id " + std::to_string(id));
                libraries_.push_back(id);
                // Goes round again instead of returning, because the caller still waits for a
                // value.
                continue; // our classes are accepted under any library name
            }
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return Class(type, out, depth, !top);
            case RecordType::BinaryObjectString: {
                Object o;
                o.kind = Object::Kind::String;
                o.record = type;
                o.offset = static_cast<std::uint32_t>(start_);
                if (!I32(o.id, "the object id") || !Str(o.text, "the string")) return false;
                std::uint32_t index;
                if (!AddObject(o, index)) return false;
                out.kind = Value::Kind::Object;
                out.bits = index;
                return true;
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return Array(type, out, depth, !top);
            case RecordType::MessageEnd:
                // Members and elements pass a null end, so this test has to come before the write
                // through it.
                if (!top) return Fail("MessageEnd inside an object");
                *end = true;
                return true;
            // These give a value, not an object. They leave the switch together so that one check
            // below refuses them all at the top level.
            case RecordType::MemberReference:
            case RecordType::ObjectNull:
            case RecordType::MemberPrimitiveTyped:
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
                break;
            default:
                return Fail("a record type this reader does not accept here");
            }
            if (top) return Fail("a member value at the top level");
            if (type == RecordType::MemberReference) {
                std::int32_t id;
                if (!I32(id, "the referenced id")) return false;
                out.kind = Value::Kind::Ref;
                out.bits = static_cast<std::uint32_t>(id);
                return true;
            }
            if (type == RecordType::ObjectNull) {
                out.kind = Value::Kind::Null;
                return true;
            }
            if (type == RecordType::MemberPrimitiveTyped) {
                Prim p;
                if (!PrimType(p, "the primitive type") || !RawPrim(p, out)) return false;
                out.record = type;
                // Replaces the offset RawPrim set, that of the value's bytes, with the start of
                // the record.
                out.offset = static_cast<std::uint32_t>(start_);
                return true;
            }
            // Just the two forms of null run get this far, and a member has a single slot, which a
            // run cannot fill.
            if (context != Context::Element) return Fail("a run of nulls outside an array");
            std::int32_t n;
            // The short form has a one-byte count, so at most 255 nulls; the other has 32 bits. A
            // count of 0 passes here and is refused in Elements.
            if (type == RecordType::ObjectNullMultiple256) {
                std::uint8_t b;
                if (!U8(b, "the null count")) return false;
                n = b;
            } else if (!Count(n, "the null count")) {
                return false;
            }
            out.kind = Value::Kind::NullRun;
            out.bits = static_cast<std::uint64_t>(n);
            return true;
        }
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::size_t start_ = 0;
    RecordType current_ = RecordType::SerializedStreamHeader;
    const KnownTypes& known_;
    Graph& g_;
    std::string* error_;
    std::int32_t rootId_ = 0;
    IdTable ids_;
    // Belongs to the graph, so a reused graph keeps this memory from one parse to the next.
    std::vector<Value>& scratch_;
    std::size_t valuesEnd_ = 0; ///< values in use: g_.values is longer while parsing
    std::vector<std::int32_t> libraries_;
};

} // namespace

// Replaces the graph's earlier contents but keeps their memory. A null error is allowed and just
// loses the text.
bool Graph::Parse(std::string_view bytes, const KnownTypes& known, std::string* error) {
    Parser p(bytes, known, *this, error);
    return p.Run();
}

namespace {

// One graph per thread serves every read: a save's tables are a few hundred kilobytes, and
// allocating them afresh each time costs more than the parse (the allocator hands the pages back
// and faults them in again). A read inside a read, or a graph grown past the bound, is not kept.
struct GraphCache {
    Graph graph;
    bool busy = false;
};
// Each thread has its own, so no lock is needed. A lease must end on the thread it began on,
// because its destructor compares against the current thread's cache and clears busy there.
thread_local GraphCache tCache;
constexpr std::size_t kKeptGraphBytes = std::size_t{4} << 20;

} // namespace

GraphLease::GraphLease() {
    if (!tCache.busy) {
        tCache.busy = true;
        graph_ = &tCache.graph;
    } else {
        own_ = std::make_unique<Graph>();
        graph_ = own_.get();
    }
}

GraphLease::~GraphLease() {
    // A graph of the lease's own is freed with own_. The busy flag then belongs to the outer lease
    // and must stay set.
    if (graph_ != &tCache.graph) return;
    const Graph& g = tCache.graph;
    // Capacities are summed, not sizes, because a cleared vector keeps its memory. What each
    // ClassMeta holds in vectors of its own is not included.
    const std::size_t bytes = g.objects.capacity() * sizeof(Object) + g.values.capacity() * sizeof(Value) +
                              g.metas.capacity() * sizeof(ClassMeta) +
                              (g.idsPositive.capacity() + g.idsNegative.capacity() + g.refs.capacity()) * sizeof(std::uint32_t) +
                              g.scratch.capacity() * sizeof(Value);
    if (bytes > kKeptGraphBytes) tCache.graph = Graph{};
    tCache.busy = false;
}

// ---- binder -------------------------------------------------------------------------------------

Binder::Binder(Graph& graph, std::string* error) : graph_(graph), error_(error), budget_(graph.size * 64 + 65536) {
    // Both tables have one entry per class layout, so the graph must be parsed before the Binder
    // is built. The budget set above grows with the input: 1,000 bytes give 1000 * 64 + 65536 =
    // 129,536 units.
    fieldMaps_.resize(graph.metas.size());
    checked_.resize(graph.metas.size());
}

// Takes the units off the budget, or refuses and leaves it unchanged; comparing first keeps the
// unsigned subtraction from wrapping. A budget is needed because many references may name one
// object, so a small input could expand into a great deal of data.
bool Binder::Spend(std::size_t units) {
    if (units > budget_) return false;
    budget_ -= units;
    return true;
}

// path_ is read from back to front, so the innermost step must be pushed first. Steps "id", index
// 3 and "items", pushed in that order under a root class "Save", give "Save.items[3].id".
std::string Binder::Path() const {
    std::string p;
    const Object& root = graph_.objects[graph_.root];
    if (root.kind == Object::Kind::Class) p = std::string(graph_.metas[root.meta].name);
    for (auto part = path_.rbegin(); part != path_.rend(); ++part) {
        if (part->index >= 0)
            p += "[" + std::to_string(part->index) + "]";
        else {
            p += ".";
            p += part->name;
        }
    }
    return p;
}

// Stores just the parts of the message. Report joins them with Path later, so steps added to path_
// in between still appear in it.
bool Binder::Fail(std::uint32_t offset, RecordType record, const std::string& what) {
    failOffset_ = offset;
    failRecord_ = record;
    failWhat_ = what;
    return false;
}

void Binder::Report() {
    if (error_)
        *error_ = "offset " + std::to_string(failOffset_) + ", " + RecordTypeName(failRecord_) + ": " + Path() + ": " + failWhat_;
}

std::string Binder::Describe(const Object& o) const {
    switch (o.kind) {
    case Object::Kind::Class:
        return "class '" + std::string(graph_.metas[o.meta].name) + "'";
    case Object::Kind::String:
        return "a string";
    case Object::Kind::PrimitiveArray:
        return std::string("an array of ") + PrimName(o.elem.prim);
    case Object::Kind::StringArray:
        return "an array of strings";
    case Object::Kind::ObjectArray:
        return o.elem.bin == BinType::Object ? "an array of objects" : "an array of " + std::string(o.elem.className);
    }
    return "an object";
}

std::string Binder::DescribeValue(const Value& v) const {
    switch (v.kind) {
    case Value::Kind::Null:
    case Value::Kind::NullRun:
        return "null";
    case Value::Kind::Primitive:
        return std::string("a ") + PrimName(v.prim);
    case Value::Kind::Object:
        return Describe(*ObjectOf(v));
    // Run turns each reference into an Object before it returns true, so this is not expected in a
    // graph that parsed.
    case Value::Kind::Ref:
        break;
    }
    return "an unresolved reference";
}

// Null becomes an empty string, so the two cannot be told apart after binding.
bool Binder::BindString(const Value& v, std::string& out) {
    if (v.kind == Value::Kind::Null) {
        out.clear();
        return true;
    }
    const Object* o = ObjectOf(v);
    if (!o || o->kind != Object::Kind::String) return FailValue(v, "expected a string, found " + DescribeValue(v));
    // Each use is charged 1 unit plus 1 per 16 bytes, so a 160-byte string shared by 100 members
    // costs 100 * 11 = 1,100 units. The fixed unit makes empty strings count as well.
    if (!Spend(1 + o->text.size() / 16)) return FailValue(v, "more shared data than the input can hold");
    // Appending to a cleared string copies in place (into its own buffer when short); assign
    // and construct-then-move both take longer ways round.
    out.clear();
    out.append(o->text);
    return true;
}

} // namespace detail
} // namespace engine::nrbf
