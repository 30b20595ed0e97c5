#include "host/SaveShow.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "host/Host.h"
#include "host/Reflected.h"
#include "platform/AtomicFile.h"
#include "platform/Nrbf.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <type_traits>

namespace host {
namespace {

// A string as one line shows it: as it is, unless it could be misread (empty, "null", blanks at
// an end, a quote first, control characters), then quoted with escapes.
std::string ShownText(const std::string& v) {
    bool plain = !v.empty() && v != "null" && v.front() != ' ' && v.back() != ' ' && v.front() != '"';
    for (unsigned char c : v)
        plain = plain && c >= 0x20 && c != 0x7f;
    if (plain) return v;
    std::string out = "\"";
    for (unsigned char c : v) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

const char* KindName(engine::DateTimeKind kind) {
    switch (kind) {
    case engine::DateTimeKind::Utc:
        return "Utc";
    case engine::DateTimeKind::Local:
        return "Local";
    default:
        return "Unspecified";
    }
}

// Visits the record's fields, keeping the path of the value at hand ("charSave[1].conditions[0]").
class FieldPrinter {
  public:
    template <class T> void Field(std::string_view name, T& value, unsigned = 0) {
        const std::size_t mark = path_.size();
        if (mark != 0) path_ += '.';
        path_ += name;
        Value(static_cast<const T&>(value));
        path_.resize(mark);
    }

    template <class T> void Value(const T& v) {
        if constexpr (engine::IsOptional<T>::value) {
            if (v) {
                Value(*v);
            } else {
                Line("null");
            }
        } else if constexpr (std::is_same_v<T, bool>) {
            Line(v ? "true" : "false");
        } else if constexpr (std::is_same_v<T, float>) {
            Line(FormatFloat(v));
        } else if constexpr (std::is_same_v<T, double>) {
            Line(FormatDouble(v));
        } else if constexpr (std::is_integral_v<T>) {
            Line(FormatValue(v));
        } else if constexpr (std::is_same_v<T, std::string>) {
            Line(ShownText(v));
        } else if constexpr (std::is_same_v<T, engine::DateTime>) {
            Line(v.Format("yyyy-MM-dd'T'HH:mm:ss.fffffff") + " (ticks " + std::to_string(v.Ticks()) + "; kind " +
                 KindName(v.Kind()) + ")");
        } else if constexpr (engine::ReflectedEnum<T>) {
            const std::string_view name = engine::EnumName(v);
            const std::string number = std::to_string(static_cast<long long>(v));
            Line(name.empty() ? number + " (no name)" : std::string(name));
        } else if constexpr (engine::IsList<T>::value || engine::IsVector<T>::value) {
            const char* shape = engine::IsList<T>::value ? "list" : "array";
            Line(std::string(shape) + " of " + std::to_string(v.size()) + (v.size() == 1 ? " entry" : " entries"));
            const std::size_t mark = path_.size();
            for (std::size_t i = 0; i < v.size(); ++i) {
                path_ += '[' + std::to_string(i) + ']';
                const typename T::value_type& element = v[i]; // a bool for std::vector<bool>
                Value(element);
                path_.resize(mark);
            }
        } else {
            static_assert(engine::Reflected<T>, "a save field of a shape save show does not know");
            engine::ReflectConst(v, *this);
        }
    }

    std::string text;

  private:
    void Line(const std::string& value) {
        text += path_;
        text += " = ";
        text += value;
        text += '\n';
    }

    std::string path_;
};

} // namespace

std::string SaveFieldLines(const GameManager::Save& record) {
    FieldPrinter printer;
    engine::ReflectConst(record, printer);
    return std::move(printer.text);
}

int SaveShowCommand(const std::string& path, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        err << "nibu: save show: there is no file " << path << "\n";
        return Host::kExitError;
    }
    if (!fs::is_regular_file(status)) {
        err << "nibu: save show: " << path << " is not a file\n";
        return Host::kExitError;
    }
    std::string bytes;
    std::string error;
    if (!engine::AtomicFile::ReadAll(path, bytes, &error)) {
        err << "nibu: save show: cannot read " << path << ": " << error << "\n";
        return Host::kExitError;
    }
    GameManager::Save record;
    if (!engine::nrbf::Read(bytes, record, &error)) {
        err << "nibu: save show: " << path << " is not a save file: " << error << "\n";
        return Host::kExitError;
    }
    out << SaveFieldLines(record);
    out.flush();
    return Host::kExitOk;
}

} // namespace host
