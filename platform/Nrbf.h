#pragma once
// The save-file codec: MS-NRBF, the binary format of the .NET BinaryFormatter, for reflected
// records (platform/Reflect.h). The writer lays a record out as BinaryFormatter does: the root
// class first, its value-type members (structs, boxed enums) inline, every reference-type member
// (records, lists, arrays) as a MemberReference whose object follows later in the stream.
//
// The reader parses the whole stream into a flat object table first and binds it onto the
// record afterwards, so forward references resolve naturally (the tables are kept per thread
// from one read to the next). It is strict:
//   - only the classes the record can hold are accepted (its records and enums by type name,
//     under any library name; System.Collections.Generic.List`1 of the element types it holds);
//   - every count, length and id is checked against the bytes left, the ids already seen and the
//     record's shape; a member's stored type must be the type of the field it fills;
//   - members are matched by name, in any order: a field the stream lacks keeps the value of a
//     default-made record (a file of an older build); a stored member the record has no field for
//     is an error at its class record (a damaged name would otherwise leave its field at the
//     default); a List`1 holds '_items', '_size' (and '_version') only, a boxed enum 'value__';
//   - nesting is bounded, reference cycles are refused, and the work of copying shared objects
//     is bounded by the input size, so no input can make it hang or allocate without bound.
// Not accepted: the member-type-less class records (ClassWithMembers, SystemClassWithMembers, which
// BinaryFormatter writes only when asked to leave types out), multi-dimensional and jagged
// arrays, and the primitives no record holds (Char, Decimal). Strings are taken as the UTF-8
// bytes they are stored as, without validation.
// A failure leaves `out` untouched and sets `error` to "offset N, RecordType: path: what was expected".

#include "platform/DateTime.h"
#include "platform/Reflect.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::nrbf {

/// The library name written beside our classes when WriterOptions leaves it empty.
/// Default "Assembly-CSharp". A simple name gets ", Version=0.0.0.0, Culture=neutral,
/// PublicKeyToken=null" appended when written; a name holding a comma is written as it is.
void SetDefaultLibraryName(std::string name);
const std::string& DefaultLibraryName();

struct WriterOptions {
    std::string libraryName;       ///< empty: DefaultLibraryName()
    bool shareEqualStrings = true; ///< a string equal to one already written becomes a MemberReference
};

/// The MS-NRBF form of a record (a class: the root of a stream is a reference type). Writing
/// cannot fail for a reflected record; `error`, when given, is cleared.
template <Reflected T> std::string Write(const T& record, std::string* error = nullptr, const WriterOptions& options = {});
/// Reads a stream written by Write or by BinaryFormatter for a class of T's shape. On failure
/// returns false, leaves `out` as it was and sets `error` (offset, record type, expectation).
template <Reflected T> bool Read(std::string_view bytes, T& out, std::string* error = nullptr);

namespace detail {

static_assert(std::endian::native == std::endian::little, "the codec copies little-endian values as they are");

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class Prim : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

const char* RecordTypeName(RecordType type);
const char* PrimName(Prim prim);
/// Size in bytes of a fixed-size primitive; 0 for the ones the codec does not carry.
int PrimSize(Prim prim);

struct MemberType {
    BinType bin = BinType::Primitive;
    Prim prim = Prim::None;     ///< Primitive, PrimitiveArray
    std::string_view className; ///< Class, SystemClass (for Class: "Name" or "Name[]")
};

std::string DescribeType(const MemberType& type);

struct ClassMeta {
    std::string_view name;
    bool system = false;
    RecordType record = RecordType::ClassWithMembersAndTypes; ///< the record that carried the member list
    std::uint32_t offset = 0;
    std::vector<std::string_view> names;
    std::vector<MemberType> types;
    std::vector<std::uint8_t> sizes; ///< per member: a primitive's size in bytes, 0 for the other types
};

/// Trivially constructible, so the parser can grow the value table by thousands at a time
/// without constructing each slot; `Value{}` is a null.
struct Value {
    enum class Kind : std::uint8_t {
        Null,
        NullRun,
        Primitive,
        Object,
        Ref
    };
    Kind kind;
    Prim prim;
    RecordType record; ///< the record that carried it (a raw member: MemberPrimitiveTyped)
    std::uint32_t offset;
    std::uint64_t bits; ///< Primitive: the value's bytes; Object: object index; Ref: id; NullRun: count
};

struct Object {
    enum class Kind : std::uint8_t {
        Class,
        String,
        PrimitiveArray,
        StringArray,
        ObjectArray
    };
    Kind kind = Kind::Class;
    RecordType record = RecordType::ClassWithId;
    bool inlined = false;   ///< written in place of a member or element (value types)
    std::uint8_t state = 0; ///< binding: 1 while being bound (cycle detection)
    std::int32_t id = 0;
    std::uint32_t offset = 0;
    std::uint32_t meta = 0;   ///< Class
    std::uint32_t first = 0;  ///< Class members, array elements: first entry in Graph::values
    std::uint32_t count = 0;  ///< entries in Graph::values (a null run is one entry)
    std::uint32_t length = 0; ///< arrays: elements
    std::string_view text;    ///< String: UTF-8 bytes; PrimitiveArray: the raw values
    MemberType elem;          ///< arrays: the element type
};

/// An allocator whose vectors grow without setting the new elements (the parser writes each
/// value slot once; zeroing the table first would double the work).
template <class T> struct UnsetAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UnsetAllocator<U>; };
    UnsetAllocator() = default;
    template <class U> UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
};

/// The class names a record type can hold, gathered once per record type.
struct KnownTypes {
    std::vector<std::string> classes;      ///< record and enum type names
    std::vector<std::string> listElements; ///< element type names of the generic lists ("System.Int32", "A+B")
    bool HasClass(std::string_view name) const;
    bool HasListOf(std::string_view element) const;
};

/// "System.Collections.Generic.List`1[[Elem, Library...]]" → "Elem"; empty when not a list name.
std::string_view ListElementName(std::string_view className);

class Graph {
  public:
    /// Replaces the graph's contents with the stream's objects (a reused graph keeps its capacity).
    bool Parse(std::string_view bytes, const KnownTypes& known, std::string* error);

    std::vector<Object> objects;
    std::vector<Value, UnsetAllocator<Value>> values;
    std::vector<ClassMeta> metas;
    std::uint32_t root = 0;
    std::size_t size = 0;

    // The parser's working tables.
    std::vector<std::uint32_t> idsPositive; ///< object id → object index, for ids 0..bound
    std::vector<std::uint32_t> idsNegative; ///< the same for negative ids (value types)
    std::vector<Value> scratch;             ///< elements of the arrays being parsed
    std::vector<std::uint32_t> refs;        ///< the values holding a reference, resolved once the stream is in
};

/// The calling thread's reused graph for the length of one read (a fresh one inside a read).
class GraphLease {
  public:
    GraphLease();
    ~GraphLease();
    GraphLease(const GraphLease&) = delete;
    GraphLease& operator=(const GraphLease&) = delete;
    Graph& graph() { return *graph_; }

  private:
    Graph* graph_ = nullptr;
    std::unique_ptr<Graph> own_;
};

// ---- element and field type traits --------------------------------------------------------------

template <class T> struct PrimOf { static constexpr Prim value = Prim::None; };
template <> struct PrimOf<bool> { static constexpr Prim value = Prim::Boolean; };
template <> struct PrimOf<std::uint8_t> { static constexpr Prim value = Prim::Byte; };
template <> struct PrimOf<std::int32_t> { static constexpr Prim value = Prim::Int32; };
template <> struct PrimOf<std::int64_t> { static constexpr Prim value = Prim::Int64; };
template <> struct PrimOf<float> { static constexpr Prim value = Prim::Single; };
template <> struct PrimOf<double> { static constexpr Prim value = Prim::Double; };
template <> struct PrimOf<engine::DateTime> { static constexpr Prim value = Prim::DateTime; };

template <class T> constexpr bool kIsPrim = PrimOf<T>::value != Prim::None;

template <class T> struct Unopt { using type = T; };
template <class T> struct Unopt<std::optional<T>> { using type = T; };
template <class T> using UnoptT = typename Unopt<T>::type;

/// The .NET name of a primitive list element.
constexpr std::string_view SystemName(Prim prim) {
    switch (prim) {
    case Prim::Boolean:
        return "System.Boolean";
    case Prim::Byte:
        return "System.Byte";
    case Prim::Int32:
        return "System.Int32";
    case Prim::Int64:
        return "System.Int64";
    case Prim::Single:
        return "System.Single";
    case Prim::Double:
        return "System.Double";
    case Prim::DateTime:
        return "System.DateTime";
    default:
        return {};
    }
}

template <class E> std::string_view ElementTypeName() {
    using U = UnoptT<E>;
    if constexpr (kIsPrim<U>)
        return SystemName(PrimOf<U>::value);
    else if constexpr (std::is_same_v<U, std::string>)
        return "System.String";
    else if constexpr (ReflectedEnum<U>)
        return EnumTraits<U>::typeName;
    else if constexpr (Reflected<U>)
        return RecordInfo(U::kRecord).typeName;
    else
        static_assert(sizeof(U) == 0, "unsupported list or array element");
}

template <class E> constexpr bool kElementIsSystem = kIsPrim<UnoptT<E>> || std::is_same_v<UnoptT<E>, std::string>;

// ---- known types --------------------------------------------------------------------------------

struct TypeCollector {
    KnownTypes& known;

    template <class F> void Field(std::string_view, F&, unsigned = 0) { Add<F>(); }

    template <class F> void Add() {
        using U = UnoptT<F>;
        if constexpr (kIsPrim<U> || std::is_same_v<U, std::string>) {
        } else if constexpr (ReflectedEnum<U>) {
            AddName(EnumTraits<U>::typeName);
        } else if constexpr (Reflected<U>) {
            if (AddName(RecordInfo(U::kRecord).typeName)) {
                U probe{};
                probe.Reflect(*this);
            }
        } else if constexpr (IsList<U>::value) {
            using E = typename U::value_type;
            std::string name(ElementTypeName<E>());
            bool found = false;
            for (const auto& n : known.listElements)
                found = found || n == name;
            if (!found) known.listElements.push_back(std::move(name));
            Add<E>();
        } else if constexpr (IsVector<U>::value) {
            Add<typename U::value_type>();
        } else {
            static_assert(sizeof(U) == 0, "field type the save-file codec does not carry");
        }
    }

    bool AddName(std::string_view name) {
        for (const auto& n : known.classes) {
            if (n == name) return false;
        }
        known.classes.emplace_back(name);
        return true;
    }
};

template <Reflected T> const KnownTypes& KnownTypesOf() {
    static const KnownTypes known = [] {
        KnownTypes k;
        TypeCollector c{k};
        c.template Add<T>();
        return k;
    }();
    return known;
}

// ---- writer -------------------------------------------------------------------------------------

class Out {
  public:
    std::string bytes;

    void U8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void Rec(RecordType t) { U8(static_cast<std::uint8_t>(t)); }
    void I32(std::int32_t v) { Raw(&v, 4); }
    void Raw(const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); }
    void Str(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80) {
            U8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<std::uint8_t>(n));
        bytes.append(s);
    }
    template <class T> void PrimValue(const T& v) {
        if constexpr (std::is_same_v<T, bool>)
            U8(v ? 1 : 0);
        else if constexpr (std::is_same_v<T, engine::DateTime>) {
            std::int64_t raw = v.ToBinaryRaw();
            Raw(&raw, 8);
        } else
            Raw(&v, sizeof(T));
    }
};

class Writer {
  public:
    explicit Writer(const WriterOptions& options);

    template <Reflected T> std::string Run(const T& record) {
        out_.bytes.reserve(4096);
        out_.Rec(RecordType::SerializedStreamHeader);
        out_.I32(1);
        out_.I32(-1);
        out_.I32(1);
        out_.I32(0);
        const std::int32_t rootId = NextId();
        out_.Rec(RecordType::BinaryLibrary);
        libraryId_ = NextId();
        out_.I32(libraryId_);
        out_.Str(library_);
        WriteRecordObject(rootId, record);
        // Reference-type members follow the object that refers to them, in the order met.
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            Pending p = pending_[i];
            p.write(*this, p.id, p.object);
        }
        out_.Rec(RecordType::MessageEnd);
        return std::move(out_.bytes);
    }

  private:
    struct Pending {
        std::int32_t id;
        const void* object;
        void (*write)(Writer&, std::int32_t, const void*);
    };
    struct MetaWriter {
        Writer& w;
        std::vector<std::string_view> names;
        std::vector<std::pair<BinType, std::string>> types; // string: prim byte or class name
        template <class F> void Field(std::string_view name, F&, unsigned = 0) {
            names.push_back(name);
            types.push_back(w.TypeOf<F>());
        }
    };
    struct MemberWriter {
        Writer& w;
        template <class F> void Field(std::string_view, F& value, unsigned = 0) { w.WriteMember(value); }
    };

    std::int32_t NextId() { return nextId_++; }

    /// The library-qualified name of one of our classes inside a generic argument.
    std::string Qualified(std::string_view name) const;

    template <class F> std::pair<BinType, std::string> TypeOf() {
        using U = UnoptT<F>;
        if constexpr (kIsPrim<U>)
            return {BinType::Primitive, std::string(1, static_cast<char>(PrimOf<U>::value))};
        else if constexpr (std::is_same_v<U, std::string>)
            return {BinType::String, {}};
        else if constexpr (ReflectedEnum<U>)
            return {BinType::Class, std::string(EnumTraits<U>::typeName)};
        else if constexpr (Reflected<U>)
            return {BinType::Class, std::string(RecordInfo(U::kRecord).typeName)};
        else if constexpr (IsList<U>::value)
            return {BinType::SystemClass, ListName<typename U::value_type>()};
        else if constexpr (IsVector<U>::value)
            return ArrayType<typename U::value_type>();
        else
            static_assert(sizeof(U) == 0, "field type the save-file codec does not carry");
    }

    template <class E> std::pair<BinType, std::string> ArrayType() {
        using U = UnoptT<E>;
        if constexpr (kIsPrim<U>)
            return {BinType::PrimitiveArray, std::string(1, static_cast<char>(PrimOf<U>::value))};
        else if constexpr (std::is_same_v<U, std::string>)
            return {BinType::StringArray, {}};
        else
            return {BinType::Class, std::string(ElementTypeName<U>()) + "[]"};
    }

    template <class E> std::string ListName() {
        std::string name = "System.Collections.Generic.List`1[[";
        if constexpr (kElementIsSystem<E>) {
            name += ElementTypeName<E>();
            name += ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
        } else {
            name += Qualified(ElementTypeName<E>());
        }
        name += "]]";
        return name;
    }

    template <class T> static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }

    /// Writes a class record header: ClassWithId when the metadata of class C is already out.
    /// `name` gives the class name, called only the first time.
    template <class C, class Name, class Describe>
    void ClassHeader(std::int32_t id, bool system, Name&& name, Describe&& describe) {
        for (const auto& [tag, metaId] : metaIds_) {
            if (tag == TypeTag<C>()) {
                out_.Rec(RecordType::ClassWithId);
                out_.I32(id);
                out_.I32(metaId);
                return;
            }
        }
        metaIds_.emplace_back(TypeTag<C>(), id);
        const std::string metaKey(name());
        MetaWriter meta{*this, {}, {}};
        describe(meta);
        out_.Rec(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        out_.I32(id);
        out_.Str(metaKey);
        out_.I32(static_cast<std::int32_t>(meta.names.size()));
        for (auto n : meta.names)
            out_.Str(n);
        for (const auto& t : meta.types)
            out_.U8(static_cast<std::uint8_t>(t.first));
        for (const auto& t : meta.types) {
            switch (t.first) {
            case BinType::Primitive:
            case BinType::PrimitiveArray:
                out_.U8(static_cast<std::uint8_t>(t.second[0]));
                break;
            case BinType::SystemClass:
                out_.Str(t.second);
                break;
            case BinType::Class:
                out_.Str(t.second);
                out_.I32(libraryId_);
                break;
            default:
                break;
            }
        }
        if (!system) out_.I32(libraryId_);
    }

    template <Reflected R> void WriteRecordObject(std::int32_t id, const R& record) {
        ClassHeader<R>(
            id, false, [] { return RecordInfo(R::kRecord).typeName; }, [&](MetaWriter& m) { ReflectConst(record, m); });
        MemberWriter mw{*this};
        ReflectConst(record, mw);
    }

    template <ReflectedEnum E> void WriteEnumObject(E value) {
        const std::int32_t id = -NextId();
        ClassHeader<E>(
            id, false, [] { return EnumTraits<E>::typeName; },
            [&](MetaWriter& m) {
                m.names.push_back("value__");
                m.types.push_back({BinType::Primitive, std::string(1, static_cast<char>(Prim::Int32))});
            });
        static_assert(sizeof(std::underlying_type_t<E>) == 4, "enums are stored as int32");
        out_.I32(static_cast<std::int32_t>(value));
    }

    template <class T> static void WriteDeferred(Writer& w, std::int32_t id, const void* object) {
        const T& value = *static_cast<const T*>(object);
        if constexpr (Reflected<T>)
            w.WriteRecordObject(id, value);
        else if constexpr (IsList<T>::value)
            w.WriteList(id, value);
        else
            w.WriteArray(id, value);
    }

    template <class T> void Defer(const T& value) {
        const std::int32_t id = NextId();
        out_.Rec(RecordType::MemberReference);
        out_.I32(id);
        pending_.push_back({id, &value, &WriteDeferred<T>});
    }

    void WriteString(const std::string& s);

    template <class F> void WriteMember(const F& value) {
        if constexpr (IsOptional<F>::value) {
            if (!value) {
                out_.Rec(RecordType::ObjectNull);
                return;
            }
            WriteMember(*value);
        } else if constexpr (kIsPrim<F>) {
            out_.PrimValue(value);
        } else if constexpr (std::is_same_v<F, std::string>) {
            WriteString(value);
        } else if constexpr (ReflectedEnum<F>) {
            WriteEnumObject(value);
        } else if constexpr (Reflected<F>) {
            if constexpr (RecordInfo(F::kRecord).kind == RecordKind::Struct)
                WriteRecordObject(-NextId(), value);
            else
                Defer(value);
        } else {
            Defer(value); // list or array
        }
    }

    void NullRun(std::int32_t n) {
        if (n == 1)
            out_.Rec(RecordType::ObjectNull);
        else if (n < 256) {
            out_.Rec(RecordType::ObjectNullMultiple256);
            out_.U8(static_cast<std::uint8_t>(n));
        } else {
            out_.Rec(RecordType::ObjectNullMultiple);
            out_.I32(n);
        }
    }

    template <class V> void WriteArray(std::int32_t id, const V& items) {
        using E = typename V::value_type;
        using U = UnoptT<E>;
        const auto n = static_cast<std::int32_t>(items.size());
        if constexpr (kIsPrim<U> && !IsOptional<E>::value) {
            out_.Rec(RecordType::ArraySinglePrimitive);
            out_.I32(id);
            out_.I32(n);
            out_.U8(static_cast<std::uint8_t>(PrimOf<U>::value));
            if constexpr (std::is_same_v<U, bool>) {
                for (bool b : items)
                    out_.U8(b ? 1 : 0);
            } else if constexpr (std::is_same_v<U, engine::DateTime>) {
                for (const auto& d : items)
                    out_.PrimValue(d);
            } else {
                out_.Raw(items.data(), items.size() * sizeof(U));
            }
        } else {
            if constexpr (std::is_same_v<U, std::string>) {
                out_.Rec(RecordType::ArraySingleString);
                out_.I32(id);
                out_.I32(n);
            } else {
                static_assert(!kIsPrim<U>, "arrays of optional primitives are not stored");
                out_.Rec(RecordType::BinaryArray);
                out_.I32(id);
                out_.U8(0); // Single
                out_.I32(1);
                out_.I32(n);
                out_.U8(static_cast<std::uint8_t>(BinType::Class));
                out_.Str(ElementTypeName<U>());
                out_.I32(libraryId_);
            }
            std::int32_t nulls = 0;
            for (const auto& item : items) {
                if constexpr (IsOptional<E>::value) {
                    if (!item) {
                        ++nulls;
                        continue;
                    }
                }
                if (nulls) NullRun(nulls);
                nulls = 0;
                WriteMember(item);
            }
            if (nulls) NullRun(nulls);
        }
    }

    template <class E> void WriteList(std::int32_t id, const List<E>& list) {
        ClassHeader<List<E>>(
            id, true, [this] { return ListName<E>(); },
            [&](MetaWriter& m) {
                m.names = {"_items", "_size", "_version"};
                m.types.push_back(ArrayType<E>());
                m.types.push_back({BinType::Primitive, std::string(1, static_cast<char>(Prim::Int32))});
                m.types.push_back({BinType::Primitive, std::string(1, static_cast<char>(Prim::Int32))});
            });
        const std::vector<E>& items = list;
        Defer(items);
        out_.I32(static_cast<std::int32_t>(list.size()));
        out_.I32(static_cast<std::int32_t>(list.size()));
    }

    Out out_;
    std::string library_;
    bool shareStrings_ = true;
    std::int32_t nextId_ = 1;
    std::int32_t libraryId_ = 0;
    std::vector<Pending> pending_;
    std::vector<std::pair<const void*, std::int32_t>> metaIds_; // by class; few classes: a scan beats hashing
    std::unordered_map<std::string_view, std::int32_t> strings_;
};

// ---- reader: binding the parsed graph onto a record ---------------------------------------------

class Binder {
  public:
    Binder(Graph& graph, std::string* error);

    template <Reflected T> bool BindRoot(T& out) {
        if (BindRecordObject(graph_.root, out)) return true;
        Report();
        return false;
    }

  private:
    /// Notes the innermost failure; Report() writes it with the path gathered on the way out.
    bool Fail(std::uint32_t offset, RecordType record, const std::string& what);
    void Report();
    bool FailValue(const Value& v, const std::string& what) { return Fail(v.offset, v.record, what); }
    bool FailObject(const Object& o, const std::string& what) { return Fail(o.offset, o.record, what); }
    std::string Path() const;
    bool Spend(std::size_t units);

    /// The object a member or element value designates (refs are resolved by the parser).
    const Object* ObjectOf(const Value& v) const {
        return v.kind == Value::Kind::Object ? &graph_.objects[static_cast<std::uint32_t>(v.bits)] : nullptr;
    }

    /// Guards one object against being entered again while it is bound (a cycle).
    struct Enter {
        Binder& b;
        Object& o;
        bool ok;
        Enter(Binder& binder, Object& object) : b(binder), o(object), ok(object.state == 0 && binder.depth_ < kMaxDepth) {
            if (ok) {
                o.state = 1;
                ++b.depth_;
            }
        }
        ~Enter() {
            if (ok) {
                o.state = 0;
                --b.depth_;
            }
        }
    };
    bool EnterFailed(const Object& o) {
        return FailObject(o, o.state ? "a reference cycle through object " + std::to_string(o.id)
                                     : "nesting deeper than " + std::to_string(kMaxDepth));
    }

    template <Reflected R> bool BindRecordObject(std::uint32_t index, R& out) {
        Object& o = graph_.objects[index];
        if (o.kind != Object::Kind::Class)
            return FailObject(o, "expected class '" + std::string(RecordInfo(R::kRecord).typeName) + "', found " + Describe(o));
        FieldMap& map = FieldMapOf<R>(o.meta);
        if (!map.nameMatches)
            return FailObject(o, "expected class '" + std::string(RecordInfo(R::kRecord).typeName) + "', found " + Describe(o));
        if (!map.layoutError.empty()) {
            const ClassMeta& meta = graph_.metas[o.meta];
            return Fail(meta.offset, meta.record, map.layoutError);
        }
        Enter enter(*this, o);
        if (!enter.ok) return EnterFailed(o);
        if (!Spend(1 + o.count)) return FailObject(o, "more shared data than the input can hold");
        MemberBinder mb{*this, o, graph_.metas[o.meta], map.members.data(), map.fits.data()};
        out.Reflect(mb);
        return mb.ok;
    }

    /// Which stored member fills each field of a record type, worked out once per class record
    /// (a save holds hundreds of objects of a handful of classes).
    struct FieldMap {
        const void* type = nullptr;
        bool nameMatches = false;
        std::string layoutError;            ///< a stored member the record has no field for
        std::vector<std::uint32_t> members; ///< per field, in Reflect order; kMissing when not stored
        std::vector<std::uint8_t> fits;     ///< per field: its stored type is one it takes (TypeFits)
    };
    template <class R> static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }
    struct FieldLister {
        const ClassMeta& meta;
        std::vector<std::uint32_t>& members;
        std::vector<std::uint8_t>& fits;
        std::uint32_t next = 0;
        std::uint32_t matched = 0;
        std::vector<std::string_view> lacking; ///< fields the class record does not store
        template <class F> void Field(std::string_view name, F&, unsigned = 0) {
            std::uint32_t m = kMissing;
            if (next < meta.names.size() && meta.names[next] == name)
                m = next;
            else {
                for (std::uint32_t i = 0; i < meta.names.size(); ++i) {
                    if (meta.names[i] == name) m = i;
                }
            }
            if (m != kMissing) {
                next = m + 1;
                ++matched;
            } else {
                lacking.push_back(name);
            }
            members.push_back(m);
            fits.push_back(m != kMissing && TypeFits<F>(meta.types[m]));
        }
    };
    template <Reflected R> FieldMap& FieldMapOf(std::uint32_t metaIndex) {
        FieldMap* slot = &fieldMaps_[metaIndex];
        if (slot->type == TypeTag<R>()) return *slot;
        // A class record bound as two record types (one type name, two C++ records): the
        // second gets a map of its own, as a map in use must not change under its binder.
        if (slot->type) slot = &extraMaps_.emplace_back();
        FieldMap& map = *slot;
        const ClassMeta& meta = graph_.metas[metaIndex];
        map.type = TypeTag<R>();
        map.nameMatches = !meta.system && meta.name == RecordInfo(R::kRecord).typeName;
        map.members.clear();
        map.layoutError.clear();
        map.fits.clear();
        FieldLister lister{meta, map.members, map.fits};
        R probe{};
        probe.Reflect(lister);
        // Member names are unique (the parser refuses a repeat), so a stored member no field
        // took is one the record does not have: a damaged name, or another program's class.
        // Fields the class record lacks keep their defaults, as BinaryFormatter's default
        // (version-tolerant) reading leaves fields an older build did not write.
        if (map.nameMatches && lister.matched != meta.names.size()) {
            std::vector<bool> taken(meta.names.size(), false);
            for (std::uint32_t m : map.members) {
                if (m != kMissing) taken[m] = true;
            }
            std::uint32_t unknown = 0;
            while (taken[unknown])
                ++unknown;
            std::string& e = map.layoutError;
            e = "member " + std::to_string(unknown) + " '" + std::string(meta.names[unknown]) + "' is not a field of class '" +
                std::string(meta.name) + "'; expected only the fields of its layout";
            if (!lister.lacking.empty()) {
                e += " (this class record lacks ";
                for (std::size_t i = 0; i < lister.lacking.size() && i < 8; ++i) {
                    if (i) e += ", ";
                    e += "'" + std::string(lister.lacking[i]) + "'";
                }
                if (lister.lacking.size() > 8) e += ", ...";
                e += ")";
            }
        }
        return map;
    }

    struct MemberBinder {
        Binder& b;
        const Object& o;
        const ClassMeta& meta;
        const std::uint32_t* members;
        const std::uint8_t* fits;
        bool ok = true;
        template <class F> [[gnu::always_inline]] void Field(std::string_view name, F& value, unsigned = 0) {
            const std::uint32_t m = *members++;
            const bool typeFits = *fits++ != 0;
            if (!ok || m == kMissing) return; // an older file without this field: keep the default
            if constexpr (kIsPrim<F>)
                ok = b.BindPrimValue(b.graph_.values[o.first + m], meta.types[m], value, typeFits);
            else
                ok = b.BindValue(b.graph_.values[o.first + m], meta.types[m], value, typeFits);
            if (!ok) b.path_.push_back({name, -1}); // the path is gathered only while a failure unwinds
        }
    };

    std::string Describe(const Object& o) const;
    std::string DescribeValue(const Value& v) const;

    bool TypeMismatch(const Value& v, const MemberType& stored, std::string_view expected) {
        return FailValue(v, "member stored as " + DescribeType(stored) + ", expected " + std::string(expected));
    }

    /// Whether a member stored as `mt` can fill a field of type F (the value may still be refused:
    /// a null for a value type, a class record of another name). A function of the class record
    /// alone, so it is worked out once per field map or array, not once per value.
    template <class F> static bool TypeFits(const MemberType& mt) {
        if (mt.bin == BinType::Object) return true;
        if constexpr (IsOptional<F>::value)
            return TypeFits<typename F::value_type>(mt);
        else if constexpr (kIsPrim<F>)
            return mt.bin == BinType::Primitive && mt.prim == PrimOf<F>::value;
        else if constexpr (std::is_same_v<F, std::string>)
            return mt.bin == BinType::String;
        else if constexpr (ReflectedEnum<F>)
            return mt.bin == BinType::Class && mt.className == EnumTraits<F>::typeName;
        else if constexpr (Reflected<F>)
            return mt.bin == BinType::Class && mt.className == RecordInfo(F::kRecord).typeName;
        else if constexpr (IsList<F>::value)
            return mt.bin == BinType::SystemClass && ListElementName(mt.className) == ElementTypeName<typename F::value_type>();
        else if constexpr (IsVector<F>::value)
            return ArrayTypeMatches<typename F::value_type>(mt);
        else
            static_assert(sizeof(F) == 0, "field type the save-file codec does not carry");
    }

    template <class O> bool BindOptional(const Value& v, const MemberType& mt, O& out, bool fits) {
        using U = typename O::value_type;
        if (v.kind == Value::Kind::Null) {
            if (!CheckReferenceType<U>(v, mt, fits)) return false;
            out.reset();
            return true;
        }
        U value{};
        if (!BindValue(v, mt, value, fits)) return false;
        out = std::move(value);
        return true;
    }

    /// `fits`: TypeFits<F>(mt) is known to hold, so the stored type needs no second look.
    template <class F> bool BindValue(const Value& v, const MemberType& mt, F& out, bool fits = false) {
        if constexpr (IsOptional<F>::value) {
            return BindOptional(v, mt, out, fits);
        } else if constexpr (kIsPrim<F>) {
            return BindPrimValue(v, mt, out, fits);
        } else if constexpr (std::is_same_v<F, std::string>) {
            if (!fits && !TypeFits<F>(mt)) return TypeMismatch(v, mt, "String");
            return BindString(v, out);
        } else if constexpr (ReflectedEnum<F>) {
            if (!fits && !TypeFits<F>(mt)) return TypeMismatch(v, mt, "class '" + std::string(EnumTraits<F>::typeName) + "'");
            return BindEnum(v, out);
        } else if constexpr (Reflected<F>) {
            if (!fits && !TypeFits<F>(mt))
                return TypeMismatch(v, mt, "class '" + std::string(RecordInfo(F::kRecord).typeName) + "'");
            return BindRecordValue(v, out);
        } else if constexpr (IsList<F>::value) {
            if (!fits && !CheckListType<typename F::value_type>(v, mt)) return false;
            return BindList(v, out);
        } else if constexpr (IsVector<F>::value) {
            if (!fits && !CheckArrayType<typename F::value_type>(v, mt)) return false;
            if (v.kind == Value::Kind::Null) {
                out.clear();
                return true;
            }
            const Object* a = ObjectOf(v);
            if (!a) return FailValue(v, "expected an array, found " + DescribeValue(v));
            return BindArray(*a, a->length, out);
        } else {
            static_assert(sizeof(F) == 0, "field type the save-file codec does not carry");
        }
    }

    template <class U> bool CheckReferenceType(const Value& v, const MemberType& mt, bool fits) {
        if constexpr (std::is_same_v<U, std::string>) {
            if (!fits && !TypeFits<U>(mt)) return TypeMismatch(v, mt, "String");
        } else if constexpr (Reflected<U>) {
            if constexpr (RecordInfo(U::kRecord).kind == RecordKind::Struct) return FailValue(v, "a null for a value type");
            if (!fits && !TypeFits<U>(mt))
                return TypeMismatch(v, mt, "class '" + std::string(RecordInfo(U::kRecord).typeName) + "'");
        } else if constexpr (IsList<U>::value) {
            return fits || CheckListType<typename U::value_type>(v, mt);
        } else if constexpr (IsVector<U>::value) {
            return fits || CheckArrayType<typename U::value_type>(v, mt);
        } else {
            return FailValue(v, "a null for a value type");
        }
        return true;
    }

    template <class E> bool CheckListType(const Value& v, const MemberType& mt) {
        if (!TypeFits<List<E>>(mt)) return TypeMismatch(v, mt, "a List of " + std::string(ElementTypeName<E>()));
        return true;
    }

    template <class E> static bool ArrayTypeMatches(const MemberType& mt) {
        using U = UnoptT<E>;
        if constexpr (kIsPrim<U>)
            return mt.bin == BinType::PrimitiveArray && mt.prim == PrimOf<U>::value;
        else if constexpr (std::is_same_v<U, std::string>)
            return mt.bin == BinType::StringArray;
        else {
            const std::string_view name = ElementTypeName<U>();
            return mt.bin == BinType::Class && mt.className.size() == name.size() + 2 &&
                   mt.className.substr(0, name.size()) == name && mt.className.substr(name.size()) == "[]";
        }
    }

    template <class E> bool CheckArrayType(const Value& v, const MemberType& mt) {
        if (mt.bin == BinType::Object || ArrayTypeMatches<E>(mt)) return true;
        return TypeMismatch(v, mt, "an array of " + std::string(ElementTypeName<E>()));
    }

    /// A primitive member or element, in line: most of a save's values.
    template <class F> [[gnu::always_inline]] bool BindPrimValue(const Value& v, const MemberType& mt, F& out, bool fits) {
        if (!fits && !TypeFits<F>(mt)) return TypeMismatch(v, mt, PrimName(PrimOf<F>::value));
        return BindPrim(v, out);
    }

    template <class F> [[gnu::always_inline]] bool BindPrim(const Value& v, F& out) {
        constexpr Prim want = PrimOf<F>::value;
        if (v.kind != Value::Kind::Primitive || v.prim != want)
            return FailValue(v, std::string("expected a ") + PrimName(want) + ", found " + DescribeValue(v));
        if constexpr (std::is_same_v<F, bool>) {
            out = v.bits != 0;
        } else if constexpr (std::is_same_v<F, engine::DateTime>) {
            const auto raw = static_cast<std::int64_t>(v.bits);
            if (!engine::DateTime::IsValidBinaryRaw(raw)) return FailValue(v, "a DateTime beyond 9999-12-31");
            out = engine::DateTime::FromBinaryRaw(raw);
        } else {
            std::memcpy(&out, &v.bits, sizeof(F));
        }
        return true;
    }

    bool BindString(const Value& v, std::string& out);

    template <ReflectedEnum E> bool BindEnum(const Value& v, E& out) {
        const Object* o = ObjectOf(v);
        const std::string_view want = EnumTraits<E>::typeName;
        if (o && o->kind == Object::Kind::Class && checked_[o->meta].type == TypeTag<E>()) {
            out = static_cast<E>(static_cast<std::int32_t>(static_cast<std::uint32_t>(graph_.values[o->first].bits)));
            return true;
        }
        if (!o || o->kind != Object::Kind::Class || graph_.metas[o->meta].name != want)
            return FailValue(v, "expected a boxed '" + std::string(want) + "', found " + DescribeValue(v));
        const ClassMeta& meta = graph_.metas[o->meta];
        if (meta.names.size() != 1 || meta.names[0] != "value__" || meta.types[0].bin != BinType::Primitive ||
            meta.types[0].prim != Prim::Int32) {
            std::string found;
            for (std::size_t i = 0; i < meta.names.size(); ++i)
                found += (i ? ", '" : "'") + std::string(meta.names[i]) + "' of " + DescribeType(meta.types[i]);
            return Fail(meta.offset, meta.record,
                        "an enum class needs the one member 'value__' of Int32, found " + (found.empty() ? "none" : found));
        }
        checked_[o->meta] = {TypeTag<E>(), 0, 0};
        out = static_cast<E>(static_cast<std::int32_t>(static_cast<std::uint32_t>(graph_.values[o->first].bits)));
        return true;
    }

    template <Reflected R> bool BindRecordValue(const Value& v, R& out) {
        if (v.kind == Value::Kind::Null) {
            if constexpr (RecordInfo(R::kRecord).kind == RecordKind::Struct) return FailValue(v, "a null for a value type");
            out = R{};
            return true;
        }
        const Object* o = ObjectOf(v);
        if (!o)
            return FailValue(v,
                             "expected class '" + std::string(RecordInfo(R::kRecord).typeName) + "', found " + DescribeValue(v));
        return BindRecordObject(static_cast<std::uint32_t>(v.bits), out);
    }

    template <class E> bool BindList(const Value& v, List<E>& out) {
        if (v.kind == Value::Kind::Null) {
            out.clear();
            return true;
        }
        const Object* o = ObjectOf(v);
        const std::string_view elem = ElementTypeName<E>();
        const bool checked = o && o->kind == Object::Kind::Class && checked_[o->meta].type == TypeTag<List<E>>();
        if (!checked && (!o || o->kind != Object::Kind::Class || !graph_.metas[o->meta].system ||
                         ListElementName(graph_.metas[o->meta].name) != elem))
            return FailValue(v, "expected a List of " + std::string(elem) + ", found " + DescribeValue(v));
        Enter enter(*this, graph_.objects[static_cast<std::uint32_t>(v.bits)]);
        if (!enter.ok) return EnterFailed(*o);
        const ClassMeta& meta = graph_.metas[o->meta];
        const Value* items = nullptr;
        const MemberType* itemsType = nullptr;
        const Value* size = nullptr;
        if (checked) {
            items = &graph_.values[o->first + checked_[o->meta].items];
            size = &graph_.values[o->first + checked_[o->meta].size];
        }
        for (std::uint32_t i = 0; !checked && i < meta.names.size(); ++i) {
            if (meta.names[i] == "_items") {
                items = &graph_.values[o->first + i];
                itemsType = &meta.types[i];
            } else if (meta.names[i] == "_size") {
                size = &graph_.values[o->first + i];
                if (meta.types[i].bin != BinType::Primitive || meta.types[i].prim != Prim::Int32)
                    return FailValue(*size, "the List member '_size' must be an Int32");
            } else if (meta.names[i] == "_version") {
                if (meta.types[i].bin != BinType::Primitive || meta.types[i].prim != Prim::Int32)
                    return FailValue(graph_.values[o->first + i], "the List member '_version' must be an Int32");
            } else {
                return Fail(meta.offset, meta.record,
                            "member " + std::to_string(i) + " '" + std::string(meta.names[i]) +
                                "' is not a member of a List; expected '_items', '_size' and '_version'");
            }
        }
        if (!items || !size) return FailObject(*o, "a List needs the members '_items' and '_size'");
        const auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(size->bits));
        if (!checked) {
            if (!ArrayTypeMatches<E>(*itemsType))
                return FailValue(*items, "the List's '_items' stored as " + DescribeType(*itemsType) + ", expected an array of " +
                                             std::string(elem));
            checked_[o->meta] = {TypeTag<List<E>>(), static_cast<std::uint32_t>(items - &graph_.values[o->first]),
                                 static_cast<std::uint32_t>(size - &graph_.values[o->first])};
        }
        const Object* a = ObjectOf(*items);
        if (!a) {
            if (items->kind == Value::Kind::Null && n == 0) {
                out.clear();
                return true;
            }
            return FailValue(*items, "expected the List's array, found " + DescribeValue(*items));
        }
        if (n < 0 || static_cast<std::uint32_t>(n) > a->length)
            return FailValue(*size,
                             "List _size " + std::to_string(n) + " outside its array's length " + std::to_string(a->length));
        return BindArray(*a, static_cast<std::uint32_t>(n), static_cast<std::vector<E>&>(out));
    }

    template <class V> bool BindArray(const Object& a, std::uint32_t n, V& out) {
        using E = typename V::value_type;
        using U = UnoptT<E>;
        if constexpr (kIsPrim<U> && !IsOptional<E>::value) {
            if (a.kind != Object::Kind::PrimitiveArray || a.elem.prim != PrimOf<U>::value)
                return FailObject(a,
                                  std::string("expected an array of ") + PrimName(PrimOf<U>::value) + ", found " + Describe(a));
            if (!Spend(n / 8 + 1)) return FailObject(a, "more shared data than the input can hold");
            const char* p = a.text.data();
            if constexpr (std::is_same_v<U, bool>) {
                out.assign(n, false);
                for (std::uint32_t i = 0; i < n; ++i)
                    out[i] = p[i] != 0;
            } else if constexpr (std::is_same_v<U, engine::DateTime>) {
                out.assign(n, engine::DateTime{});
                for (std::uint32_t i = 0; i < n; ++i) {
                    std::int64_t raw;
                    std::memcpy(&raw, p + 8 * i, 8);
                    if (!engine::DateTime::IsValidBinaryRaw(raw)) return FailObject(a, "a DateTime beyond 9999-12-31");
                    out[i] = engine::DateTime::FromBinaryRaw(raw);
                }
            } else {
                out.resize(n);
                if (n) std::memcpy(out.data(), p, std::size_t{n} * sizeof(U));
            }
            return true;
        } else {
            const bool kindOk =
                std::is_same_v<U, std::string> ? a.kind == Object::Kind::StringArray : a.kind == Object::Kind::ObjectArray;
            if (!kindOk)
                return FailObject(a, "expected an array of " + std::string(ElementTypeName<U>()) + ", found " + Describe(a));
            if constexpr (!std::is_same_v<U, std::string>) {
                if (a.elem.bin != BinType::Object && (a.elem.bin != BinType::Class || a.elem.className != ElementTypeName<U>()))
                    return FailObject(a, "array elements stored as " + DescribeType(a.elem) + ", expected " +
                                             std::string(ElementTypeName<U>()));
            }
            if (!Spend(std::size_t{n} * (sizeof(E) / 16 + 1))) return FailObject(a, "more shared data than the input can hold");
            Enter enter(*this, graph_.objects[static_cast<std::uint32_t>(&a - graph_.objects.data())]);
            if (!enter.ok) return EnterFailed(a);
            out.clear();
            out.resize(n);
            const MemberType elemType = ElementType<E>(a.elem);
            const bool fits = TypeFits<E>(elemType);
            std::uint32_t i = 0;
            for (std::uint32_t k = 0; k < a.count && i < n; ++k) {
                const Value& v = graph_.values[a.first + k];
                if (v.kind == Value::Kind::NullRun) {
                    const std::uint64_t run = v.bits;
                    for (std::uint64_t r = 0; r < run && i < n; ++r, ++i) {
                        if (!BindValue(Value{Value::Kind::Null, Prim::None, v.record, v.offset, 0}, elemType, out[i], fits)) {
                            path_.push_back({{}, static_cast<std::int64_t>(i)});
                            return false;
                        }
                    }
                    continue;
                }
                if (!BindValue(v, elemType, out[i], fits)) {
                    path_.push_back({{}, static_cast<std::int64_t>(i)});
                    return false;
                }
                ++i;
            }
            return true;
        }
    }

    /// The member type an element is bound as: the array's element type, a class name without the "[]".
    template <class E> static MemberType ElementType(const MemberType& arrayElem) {
        using U = UnoptT<E>;
        MemberType t = arrayElem;
        if constexpr (std::is_same_v<U, std::string>)
            t = MemberType{BinType::String, Prim::None, {}};
        else if constexpr (ReflectedEnum<U> || Reflected<U>) {
            if (t.bin == BinType::Class) t.className = ElementTypeName<U>();
        }
        return t;
    }

    static constexpr int kMaxDepth = 64;
    static constexpr std::uint32_t kMissing = 0xFFFFFFFFu;

    struct PathPart {
        std::string_view name;
        std::int64_t index;
    };

    Graph& graph_;
    std::string* error_;
    std::vector<PathPart> path_;      ///< innermost first
    std::vector<FieldMap> fieldMaps_; ///< by class record (meta index), sized once
    /// By class record: the enum or List type whose checks of the class record passed, and
    /// for a List where its '_items' and '_size' are.
    struct MetaCheck {
        const void* type = nullptr;
        std::uint32_t items = 0;
        std::uint32_t size = 0;
    };
    std::vector<MetaCheck> checked_;
    std::deque<FieldMap> extraMaps_;
    std::uint32_t failOffset_ = 0;
    RecordType failRecord_ = RecordType::SerializedStreamHeader;
    std::string failWhat_;
    std::size_t budget_;
    int depth_ = 0;
};

} // namespace detail

template <Reflected T> std::string Write(const T& record, std::string* error, const WriterOptions& options) {
    static_assert(RecordInfo(T::kRecord).kind == RecordKind::Class, "the root of a save file is a class");
    if (error) error->clear();
    detail::Writer w(options);
    return w.Run(record);
}

template <Reflected T> bool Read(std::string_view bytes, T& out, std::string* error) {
    static_assert(RecordInfo(T::kRecord).kind == RecordKind::Class, "the root of a save file is a class");
    detail::GraphLease lease;
    detail::Graph& graph = lease.graph();
    if (!graph.Parse(bytes, detail::KnownTypesOf<T>(), error)) return false;
    T value{};
    detail::Binder binder(graph, error);
    if (!binder.BindRoot(value)) return false;
    out = std::move(value);
    if (error) error->clear();
    return true;
}

} // namespace engine::nrbf
