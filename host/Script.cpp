#include "host/Script.h"

#include "platform/DateTime.h"
#include "platform/ReflectPath.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace host {
namespace {

struct Word {
    std::string text;
    bool quoted = false; // a quoted word is never an operator or a comment
};

// Splits a line into words. A `#` that starts a word outside quotes ends the line.
bool SplitWords(std::string_view line, std::vector<Word>& words, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '#') break;
        Word word;
        if (c == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word.text += line[i++];
                    continue;
                }
                word.text += q;
            }
            if (!closed) {
                error = "a quoted word is not closed: add the ending \"";
                return false;
            }
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                error = "a quoted word must end at a blank";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') {
                word.text += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

std::string Quoted(const Word& w) {
    bool needs = w.text.empty() || w.quoted;
    if (!needs) return w.text;
    std::string out = "\"";
    for (char c : w.text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Join(const std::vector<Word>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out += ' ';
        out += Quoted(words[i]);
    }
    return out;
}

bool ParseWhole(std::string_view text, long long& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

bool ParseFloat(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    if (*begin == '+') ++begin;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

std::optional<CompareOp> OperatorOf(const Word& w) {
    if (w.quoted) return std::nullopt;
    static constexpr std::pair<std::string_view, CompareOp> kOps[] = {
        {"==", CompareOp::Equal},          {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
        {"<=", CompareOp::LessEqual},      {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual},
        {"contains", CompareOp::Contains},
    };
    for (const auto& [text, op] : kOps) {
        if (w.text == text) return op;
    }
    return std::nullopt;
}

bool ParseExpr(const std::vector<Word>& words, std::size_t from, std::size_t to, Expr& out, std::string& error) {
    if (from >= to) {
        error = "expected an expression (pref.KEY, object PATH active, component PATH TYPE FIELD, time.frameCount, "
                "clock, save.FIELD)";
        return false;
    }
    const Word& first = words[from];
    const std::size_t dot = first.quoted ? std::string::npos : first.text.find('.');
    out.root = first.text.substr(0, dot);
    out.path = dot == std::string::npos ? std::string() : first.text.substr(dot + 1);
    if (out.root.empty()) {
        error = "an expression starts with a root name, got '" + first.text + "'";
        return false;
    }
    if (dot != std::string::npos && out.path.empty()) {
        error = "'" + first.text + "': expected a name after the dot";
        return false;
    }
    out.args.clear();
    for (std::size_t i = from + 1; i < to; ++i)
        out.args.push_back(words[i].text);
    out.text = Join(words, from, to);
    return true;
}

struct Usage {
    std::string_view verb;
    std::string_view usage;
};

constexpr Usage kUsages[] = {
    {"frames", "frames N"},
    {"wait", "wait DURATION (1.5s, 200ms, 3m, 2h)"},
    {"clock", "clock +90m | -1h | +3d | 2026-12-27T08:30:00"},
    {"tap", "tap NAME | tap X Y"},
    {"click", "click PATH"},
    {"key", "key back | key home"},
    {"pause", "pause"},
    {"resume", "resume"},
    {"quit", "quit"},
    {"screen", "screen"},
    {"get", "get EXPR"},
    {"set", "set EXPR VALUE"},
    {"expect", "expect EXPR OP VALUE (OP: == != < <= > >= contains)"},
    {"call", "call OBJECT COMPONENT METHOD [ARG]"},
    {"sdk", "sdk ANSWER ..."},
    {"store", "store ANSWER ..."},
};

std::string UsageOf(std::string_view verb) {
    for (const Usage& u : kUsages) {
        if (u.verb == verb) return "usage: " + std::string(u.usage);
    }
    return {};
}

bool Fail(std::string& error, std::string_view verb, std::string message) {
    error = std::string(verb) + ": " + message + " (" + UsageOf(verb) + ")";
    return false;
}

} // namespace

const char* CompareOpText(CompareOp op) {
    switch (op) {
    case CompareOp::Equal:
        return "==";
    case CompareOp::NotEqual:
        return "!=";
    case CompareOp::Less:
        return "<";
    case CompareOp::LessEqual:
        return "<=";
    case CompareOp::Greater:
        return ">";
    case CompareOp::GreaterEqual:
        return ">=";
    case CompareOp::Contains:
        return "contains";
    }
    return "?";
}

bool ParseLocalDateTime(std::string_view t, LocalDateTimeParts& out) {
    std::int64_t ticks = 0;
    if (!engine::ParseDateTimeTicks(t, ticks)) return false;
    const engine::DateTime d(ticks);
    out = {d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second(), ticks % kTicksPerSecond};
    return true;
}

bool ParseDuration(std::string_view text, std::int64_t& ticks) {
    static constexpr std::pair<std::string_view, double> kUnits[] = {
        {"ms", 0.001}, {"s", 1.0}, {"m", 60.0}, {"h", 3600.0}, {"d", 86400.0},
    };
    for (const auto& [unit, seconds] : kUnits) {
        if (text.size() <= unit.size() || !text.ends_with(unit)) continue;
        std::string_view number = text.substr(0, text.size() - unit.size());
        if (number.front() == '-' || number.front() == '+') return false;
        double amount = 0;
        if (!ParseFloat(number, amount)) return false;
        const double t = amount * seconds * static_cast<double>(kTicksPerSecond);
        if (t > 9.0e17) return false; // beyond any date-time's range
        ticks = static_cast<std::int64_t>(std::llround(t));
        return true;
    }
    return false;
}

bool ParseLine(std::string_view line, int lineNumber, std::optional<Command>& out, std::string& error) {
    out.reset();
    std::vector<Word> words;
    if (!SplitWords(line, words, error)) return false;
    if (words.empty()) return true;

    Command c;
    c.line = lineNumber;
    c.source = Join(words, 0, words.size());
    const std::string verb = words[0].text;
    const std::size_t n = words.size() - 1; // words after the verb

    auto noArgs = [&](Verb v) {
        if (n != 0) return Fail(error, verb, "takes no arguments");
        c.verb = v;
        return true;
    };

    bool ok = false;
    if (words[0].quoted) {
        error = "a line starts with a verb, got \"" + verb + "\"";
        return false;
    } else if (verb == "frames") {
        c.verb = Verb::Frames;
        if (n != 1) {
            ok = Fail(error, verb, "expected one number of frames");
        } else if (!ParseWhole(words[1].text, c.frames) || c.frames < 1 || c.frames > 1'000'000'000) {
            ok = Fail(error, verb, "expected a whole number of frames from 1 to 1000000000, got '" + words[1].text + "'");
        } else {
            ok = true;
        }
    } else if (verb == "wait") {
        c.verb = Verb::Wait;
        std::int64_t ticks = 0;
        if (n != 1) {
            ok = Fail(error, verb, "expected one duration");
        } else if (!ParseDuration(words[1].text, ticks) || ticks <= 0) {
            ok = Fail(error, verb, "expected a positive duration with a unit ms, s, m, h or d, got '" + words[1].text + "'");
        } else {
            // Whole frames covering at least the span; a hair of slack so 1.5s is 90 frames, not 91.
            const double frames = static_cast<double>(ticks) * kScriptFrameRate / static_cast<double>(kTicksPerSecond);
            c.frames = std::max<long long>(1, static_cast<long long>(std::ceil(frames - 1e-6)));
            ok = c.frames <= 1'000'000'000 || Fail(error, verb, "'" + words[1].text + "' is longer than a script may wait");
        }
    } else if (verb == "clock") {
        c.verb = Verb::Clock;
        if (n != 1) {
            ok = Fail(error, verb, "expected one signed span or date-time");
        } else {
            const std::string& a = words[1].text;
            LocalDateTimeParts parts;
            if (!a.empty() && (a[0] == '+' || a[0] == '-')) {
                std::int64_t ticks = 0;
                if (!ParseDuration(std::string_view(a).substr(1), ticks)) {
                    ok = Fail(error, verb, "expected a span like +90m, +2h, +3d or -1h, got '" + a + "'");
                } else {
                    c.clock.ticks = a[0] == '-' ? -ticks : ticks;
                    ok = true;
                }
            } else if (ParseLocalDateTime(a, parts)) {
                c.clock.absolute = true;
                c.clock.dateTime = a;
                ok = true;
            } else {
                ok = Fail(error, verb, "expected a signed span (+90m) or a local date-time YYYY-MM-DDTHH:MM:SS, got '" + a + "'");
            }
        }
    } else if (verb == "tap") {
        double x = 0, y = 0;
        if (n == 1) {
            c.verb = Verb::Tap;
            c.target = words[1].text;
            ok = !c.target.empty() || Fail(error, verb, "the object name is empty");
        } else if (n == 2) {
            c.verb = Verb::TapPoint;
            if (!ParseFloat(words[1].text, x) || !ParseFloat(words[2].text, y)) {
                ok = Fail(error, verb,
                          "expected a screen point of two numbers, got '" + words[1].text + " " + words[2].text +
                              "' (quote a name that has blanks)");
            } else {
                c.x = static_cast<float>(x);
                c.y = static_cast<float>(y);
                ok = true;
            }
        } else {
            ok = Fail(error, verb, "expected an object name or a screen point");
        }
    } else if (verb == "click") {
        c.verb = Verb::Click;
        if (n != 1 || words[1].text.empty()) {
            ok = Fail(error, verb, "expected one widget path (quote a path that has blanks)");
        } else {
            c.target = words[1].text;
            ok = true;
        }
    } else if (verb == "key") {
        c.verb = Verb::Key;
        if (n == 1 && words[1].text == "back") {
            c.key = KeyName::Back;
            ok = true;
        } else if (n == 1 && words[1].text == "home") {
            c.key = KeyName::Home;
            ok = true;
        } else {
            ok = Fail(error, verb, n == 1 ? "unknown key '" + words[1].text + "'" : std::string("expected one key"));
        }
    } else if (verb == "pause") {
        ok = noArgs(Verb::Pause);
    } else if (verb == "resume") {
        ok = noArgs(Verb::Resume);
    } else if (verb == "quit") {
        ok = noArgs(Verb::Quit);
    } else if (verb == "screen") {
        ok = noArgs(Verb::Screen);
    } else if (verb == "get") {
        c.verb = Verb::Get;
        ok = ParseExpr(words, 1, words.size(), c.expr, error) || Fail(error, verb, error);
    } else if (verb == "set") {
        c.verb = Verb::Set;
        if (n < 2) {
            ok = Fail(error, verb, "expected an expression and a value");
        } else {
            c.value = words.back().text;
            ok = ParseExpr(words, 1, words.size() - 1, c.expr, error) || Fail(error, verb, error);
        }
    } else if (verb == "expect") {
        c.verb = Verb::Expect;
        std::size_t at = 0;
        for (std::size_t i = 1; i < words.size() && !at; ++i) {
            if (auto op = OperatorOf(words[i])) {
                c.op = *op;
                at = i;
            }
        }
        if (!at) {
            ok = Fail(error, verb, "expected an operator");
        } else if (at + 1 == words.size()) {
            ok = Fail(error, verb, std::string("expected a value after '") + CompareOpText(c.op) + "'");
        } else if (at + 2 != words.size()) {
            ok = Fail(error, verb,
                      std::string("expected one value after '") + CompareOpText(c.op) + "', got '" +
                          Join(words, at + 1, words.size()) + "' (quote a value that has blanks)");
        } else {
            c.value = words[at + 1].text;
            ok = ParseExpr(words, 1, at, c.expr, error) || Fail(error, verb, error);
        }
    } else if (verb == "call") {
        c.verb = Verb::Call;
        if (n != 3 && n != 4) {
            ok = Fail(error, verb, "expected an object, a component type, a method and at most one argument");
        } else {
            c.target = words[1].text;
            c.component = words[2].text;
            c.method = words[3].text;
            if (n == 4) c.argument = words[4].text;
            ok = true;
        }
    } else if (verb == "sdk" || verb == "store") {
        // Answers of the publisher's SDK and the app store: the words are kept as written, and the
        // host reports at run time that it has no stand-in to hand them to.
        c.verb = Verb::Outside;
        c.target = verb;
        c.value = Join(words, 1, words.size());
        ok = n > 0 || Fail(error, verb, "expected an answer");
    } else {
        std::string known;
        for (const Usage& u : kUsages)
            known += (known.empty() ? "" : ", ") + std::string(u.verb);
        error = "unknown verb '" + verb + "' (verbs: " + known + ")";
        return false;
    }
    if (!ok) return false;
    out = std::move(c);
    return true;
}

bool ParseScript(std::string_view text, std::vector<Command>& commands, std::vector<ScriptError>& errors) {
    const std::size_t before = errors.size();
    int lineNumber = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        std::optional<Command> command;
        std::string error;
        if (!ParseLine(text.substr(at, end - at), lineNumber, command, error)) {
            errors.push_back({lineNumber, std::move(error)});
        } else if (command) {
            commands.push_back(std::move(*command));
        }
        if (end == text.size()) break;
        at = end + 1;
    }
    return errors.size() == before;
}

} // namespace host
