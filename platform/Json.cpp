#include "platform/Json.h"

#include "platform/Log.h"

#include <charconv>
#include <exception>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace engine::json {

namespace {

// Builds a Tree from the parser's events. nlohmann's own builder inserts each key of an ordered
// object with a linear search, so an object of n keys costs n^2; text from outside could use that
// to stall us. This one indexes the keys of large objects. It also enforces the depth limit as it
// goes: the parser itself is iterative, but copies, comparisons and dumps of a tree recurse.
class TreeBuilder {
  public:
    TreeBuilder(Tree& root, std::size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return Put(Tree(nullptr)) != nullptr; }
    bool boolean(bool value) { return Put(Tree(value)) != nullptr; }
    bool number_integer(Tree::number_integer_t value) { return Put(Tree(value)) != nullptr; }
    bool number_unsigned(Tree::number_unsigned_t value) { return Put(Tree(value)) != nullptr; }
    bool number_float(Tree::number_float_t value, const Tree::string_t&) { return Put(Tree(value)) != nullptr; }
    bool string(Tree::string_t& value) { return Put(Tree(std::move(value))) != nullptr; }
    bool binary(Tree::binary_t& value) { return Put(Tree::binary(std::move(value))) != nullptr; }

    bool start_object(std::size_t) { return Open(Tree::object()); }
    bool start_array(std::size_t) { return Open(Tree::array()); }
    bool key(Tree::string_t& key) {
        key_ = std::move(key);
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 1, column 9: syntax error ..."
        std::string_view what = error.what();
        constexpr std::string_view marker = "parse error at ";
        if (const auto at = what.find(marker); at != std::string_view::npos) {
            what.remove_prefix(at + marker.size());
        } else if (const auto bracket = what.find("] "); bracket != std::string_view::npos) {
            what.remove_prefix(bracket + 2);
        }
        message_ = what;
        const int id = error.id;
        kind_ = id == 406               ? ParseFailure::Kind::Number // out_of_range.406: number overflow
                : id >= 100 && id < 200 ? ParseFailure::Kind::Syntax
                                        : ParseFailure::Kind::Other;
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    ParseFailure::Kind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    /// The JSON pointer of the container that went too deep.
    const std::string& deepPointer() const { return deepPointer_; }

  private:
    static constexpr std::size_t kIndexFrom = 16; // keys of smaller objects are searched in order

    using Entries = std::vector<Tree::object_t::value_type>;

    struct OpenValue {
        Tree* node;
        std::size_t place; // index in the enclosing array or object, for the pointer of a refusal
        std::unordered_map<std::string, std::size_t> index; // key -> place, once the object is large
    };

    bool Open(Tree&& value) {
        if (open_.size() >= maxDepth_) {
            tooDeep_ = true;
            deepPointer_ = OpenPointer();
            return false;
        }
        std::size_t place = 0;
        Tree* node = Put(std::move(value), &place);
        open_.push_back({node, place, {}});
        return true;
    }

    // The pointer of the value about to be stored in the innermost open container, cut short.
    std::string OpenPointer() const {
        std::string pointer;
        const auto token = [&](const OpenValue& parent, std::size_t place, bool next) {
            pointer += '/';
            if (parent.node->is_array()) {
                pointer += std::to_string(next ? parent.node->size() : place);
                return;
            }
            const auto& entries = static_cast<const Entries&>(parent.node->get_ref<const Tree::object_t&>());
            for (const char c : next ? key_ : entries[place].first) {
                if (c == '~')
                    pointer += "~0";
                else if (c == '/')
                    pointer += "~1";
                else
                    pointer += c;
            }
        };
        for (std::size_t i = 0; i < open_.size() && pointer.size() <= ParseFailure::kPointerBytes; ++i) {
            if (i + 1 < open_.size())
                token(open_[i], open_[i + 1].place, false);
            else
                token(open_[i], 0, true);
        }
        if (pointer.size() > ParseFailure::kPointerBytes) {
            std::size_t cut = ParseFailure::kPointerBytes;
            while (cut > 0 && (static_cast<unsigned char>(pointer[cut]) & 0xC0) == 0x80)
                --cut; // keep UTF-8 whole
            pointer.resize(cut);
            pointer += "...";
        }
        return pointer;
    }

    // Stores a value in the open array or object (or as the root) and returns where it went.
    // Earlier values of the open container never move while it is open, so the pointers on the
    // stack stay valid.
    Tree* Put(Tree&& value, std::size_t* placed = nullptr) {
        std::size_t unused = 0;
        std::size_t& at = placed != nullptr ? *placed : unused;
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        OpenValue& top = open_.back();
        if (top.node->is_array()) {
            auto& items = top.node->get_ref<Tree::array_t&>();
            at = items.size();
            items.push_back(std::move(value));
            return &items.back();
        }
        // The ordered object is a vector of pairs underneath; its own operator[] takes keys.
        auto& entries = static_cast<Entries&>(top.node->get_ref<Tree::object_t&>());
        if (const std::size_t place = Find(top, entries); place != kMissing) {
            at = place;
            entries[place].second = std::move(value);
            return &entries[place].second;
        }
        if (!top.index.empty()) top.index.emplace(key_, entries.size());
        at = entries.size();
        entries.emplace_back(std::move(key_), std::move(value));
        return &entries.back().second;
    }

    static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

    std::size_t Find(OpenValue& top, const Entries& object) {
        if (top.index.empty()) {
            if (object.size() < kIndexFrom) {
                for (std::size_t i = 0; i < object.size(); ++i) {
                    if (object[i].first == key_) return i;
                }
                return kMissing;
            }
            for (std::size_t i = 0; i < object.size(); ++i)
                top.index.emplace(object[i].first, i);
        }
        const auto found = top.index.find(key_);
        return found == top.index.end() ? kMissing : found->second;
    }

    Tree& root_;
    std::size_t maxDepth_;
    std::vector<OpenValue> open_;
    std::string key_;
    bool tooDeep_ = false;
    ParseFailure::Kind kind_ = ParseFailure::Kind::Other;
    std::string message_;
    std::string deepPointer_;
};

// Where the nesting first goes deeper than the limit, for the error message.
std::size_t DeepOffset(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return text.size();
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The parser takes a NUL byte for the end of the text, so "{}\0junk" would pass: any NUL left
// after a complete value is trailing bytes. Gives the message, or "" when there is no NUL.
std::string TrailingNul(std::string_view text) {
    const std::size_t at = text.find('\0');
    if (at == std::string_view::npos) return {};
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) +
           ": syntax error - a NUL byte after the JSON value; expected nothing but white space";
}

std::string Clip(std::string text) {
    constexpr std::size_t kLongest = 40;
    if (text.size() > kLongest) {
        std::size_t cut = kLongest;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut; // keep UTF-8 whole
        text.resize(cut);
        text += "...";
    }
    return text;
}

} // namespace

std::optional<Tree> ParseTree(std::string_view text, std::string* error, const ParseOptions& options, ParseFailure* failure) {
    ParseFailure refused;
    if (text.size() > options.maxBytes) {
        SetError(error, "text of " + std::to_string(text.size()) + " bytes is longer than the limit of " +
                            std::to_string(options.maxBytes));
        refused.kind = ParseFailure::Kind::TooLong;
    } else {
        try {
            Tree root;
            TreeBuilder builder(root, options.maxDepth);
            if (Tree::sax_parse(text.data(), text.data() + text.size(), &builder)) {
                std::string trailing = TrailingNul(text);
                if (trailing.empty()) return root;
                SetError(error, std::move(trailing));
                refused.kind = ParseFailure::Kind::Syntax;
            } else if (builder.tooDeep()) {
                SetError(error, "offset " + std::to_string(DeepOffset(text, options.maxDepth)) + ": nesting deeper than " +
                                    std::to_string(options.maxDepth) + " levels");
                refused.kind = ParseFailure::Kind::TooDeep;
                refused.pointer = builder.deepPointer();
            } else {
                SetError(error, builder.message().empty() ? "not valid JSON" : builder.message());
                refused.kind = builder.kind();
            }
        } catch (const std::exception& e) {
            SetError(error, std::string("JSON text could not be read: ") + e.what());
            refused.kind = ParseFailure::Kind::Other;
        }
    }
    if (failure) *failure = std::move(refused);
    return std::nullopt;
}

std::string TreeText(const Tree& tree, Format format) {
    const int indent = format == Format::Pretty ? 4 : -1;
    return tree.dump(indent, ' ', false, Tree::error_handler_t::replace);
}

namespace detail {

std::string Describe(const Tree& value) {
    switch (value.type()) {
    case Tree::value_t::null:
        return "null";
    case Tree::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Tree::value_t::string:
        return "a string";
    case Tree::value_t::number_float:
        if (!std::isfinite(value.get<double>())) return "a number beyond the range of a double"; // "1e999"
        return Clip(TreeText(value));
    case Tree::value_t::number_integer:
    case Tree::value_t::number_unsigned:
        return Clip(TreeText(value));
    case Tree::value_t::object:
        return "an object";
    case Tree::value_t::array:
        return "an array";
    case Tree::value_t::binary:
        return "binary data";
    case Tree::value_t::discarded:
        break;
    }
    return "nothing";
}

bool ReadInteger(const Tree& value, long long min, long long max, long long& out, std::string& problem) {
    const auto range = [&] {
        problem = "expected an integer in [" + std::to_string(min) + ", " + std::to_string(max) + "], found " + Describe(value);
        return false;
    };
    long long v = 0;
    switch (value.type()) {
    case Tree::value_t::number_integer:
        v = value.get<std::int64_t>();
        break;
    case Tree::value_t::number_unsigned: {
        const std::uint64_t u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) return range();
        v = static_cast<long long>(u);
        break;
    }
    case Tree::value_t::number_float: {
        // Integral floats (3.0, 1e3) are accepted: they are the same number to a reader of the text.
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) {
            problem = "expected an integer, found " + Describe(value);
            return false;
        }
        if (d < -0x1p63 || d >= 0x1p63) return range();
        v = static_cast<long long>(d);
        break;
    }
    default:
        problem = "expected an integer, found " + Describe(value);
        return false;
    }
    if (v < min || v > max) return range();
    out = v;
    return true;
}

bool ReadNumber(const Tree& value, double& out) {
    switch (value.type()) {
    case Tree::value_t::null:
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    case Tree::value_t::number_integer:
        out = static_cast<double>(value.get<std::int64_t>());
        return true;
    case Tree::value_t::number_unsigned:
        out = static_cast<double>(value.get<std::uint64_t>());
        return true;
    case Tree::value_t::number_float:
        // Text beyond the double range ("1e999") parses as an infinity: not a number we wrote.
        out = value.get<double>();
        return std::isfinite(out);
    default:
        return false;
    }
}

namespace {

Tree NotFinite(double value, const std::string& path) {
    Log::Warning("json: " + (path.empty() ? std::string("value") : path) + " is " +
                 (std::isnan(value) ? "NaN"
                  : value > 0       ? "+infinity"
                                    : "-infinity") +
                 "; written as null");
    return Tree(nullptr);
}

} // namespace

Tree FloatTree(float value, const std::string& path) {
    if (!std::isfinite(value)) return NotFinite(value, path);
    // The shortest text that reads back as this float, held as the double it spells. Reading that
    // double back and narrowing it gives the float again (checked over every finite float), and
    // the tree prints the short text instead of the float's exact binary value.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double spelled = 0;
    const auto read = std::from_chars(text, written.ptr, spelled);
    // Rounding twice (text to double to float) can land on the other float when the double is
    // exactly halfway between two floats: of all finite floats only +-7.038531e-26 do. They are
    // held as their exact value, which prints longer but always narrows back.
    if (written.ec != std::errc() || read.ec != std::errc() || static_cast<float>(spelled) != value) {
        spelled = static_cast<double>(value);
    }
    return Tree(spelled);
}

Tree DoubleTree(double value, const std::string& path) {
    if (!std::isfinite(value)) return NotFinite(value, path);
    return Tree(value); // nlohmann prints doubles with a text that reads back to the same bits
}

bool Reader::Fail(std::string_view expected, const Tree& json) {
    std::string problem = "expected ";
    problem += expected;
    problem += ", found ";
    if (json.is_string() && expected.starts_with("a name of ")) {
        problem += Clip(TreeText(json));
    } else {
        problem += Describe(json);
    }
    return Fail(problem);
}

bool Reader::Fail(std::string_view problem) {
    if (error_) *error_ = (path.empty() ? std::string("(top level)") : path) + ": " + std::string(problem);
    return false;
}

bool Guard(std::string* error, bool (*read)(void*), void* context) {
    try {
        return read(context);
    } catch (const std::exception& e) {
        SetError(error, std::string("JSON could not be read: ") + e.what());
        return false;
    }
}

} // namespace detail

} // namespace engine::json
