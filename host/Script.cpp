/*
 * Turns script text into Command records and runs nothing itself. ParseScript cuts the text into
 * lines; ParseLine splits one line into words, finds the verb's entry in the Verbs() table and
 * calls that entry's parser, which fills the command or reports through Fail. The same table
 * supplies the usage quoted in errors, the list of known verbs and the help text, so these stay in
 * step with what is accepted. A bad line does not stop the parse: its error is stored with its
 * line number and the next line is read.
 */
#include "host/Script.h"

#include "platform/DateTime.h"
#include "platform/ReflectPath.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace host {
namespace {

// The text has its quotes and escapes already removed, so the flag is what later steps rely on: a
// quoted "12" is a widget path for drag, and a quoted first word is refused as a verb.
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
        // This is tested only where a word begins, so a#b stays one word while a #b drops the rest
        // of the line.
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
            // Text glued to a closing quote, as in "a"b, is an error rather than two words or one
            // joined word.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                error = "a quoted word must end at a blank";
                return false;
            }
        } else {
            // Quotes have no meaning once an unquoted word has begun: name="x y" gives the two
            // words name="x and y", with the quote signs kept.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') {
                word.text += line[i++];
            }
        }
        // An empty word can only come from a pair of quotes with nothing between them; it is kept
        // and counts as an argument.
        words.push_back(std::move(word));
    }
    return true;
}

// Writes a word so that SplitWords would read it back the same. A word that came unquoted holds no
// blanks and needs nothing; a quoted one gets its quotes back and a backslash before each inner
// quote or backslash.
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

// Joins the half-open range from..to with single blanks, so the spacing and the trailing comment
// of the line are lost: "get   pref.A # note" becomes "get pref.A". An empty range gives an empty
// string.
std::string Join(const std::vector<Word>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out += ' ';
        out += Quoted(words[i]);
    }
    return out;
}

// The whole text must be the number: 12x stops from_chars before the end and is refused, as is a
// value too large for the type. A leading minus is read, a leading plus is not. After a refusal,
// out may still hold the leading digits' value.
bool ParseWhole(std::string_view text, long long& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// std::from_chars does not take a leading plus, so one is skipped by hand; a lone "+" then leaves
// nothing to read and fails. The isfinite test is needed because from_chars reads inf and nan as
// numbers.
bool ParseFloat(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    if (*begin == '+') ++begin;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Matches a whole word only, so a==b written without blanks is not seen as an operator. Quoting
// lets a name or value such as "contains" pass as plain text.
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
    // No dot at all is fine and leaves the path empty; a dot with nothing after it is not.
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

// Context of one verb's parse: the line's words (the verb first) and the verb's table entry.
struct VerbSpec;
// Holds references, so it must not outlive the word list it was made from. Index 0 is the verb, so
// arg(1) is the first argument and arg(n) the last; arg checks no range, which is why parsers test
// n before reading.
struct Line {
    const std::vector<Word>& words;
    const VerbSpec& spec;
    std::size_t n; ///< words after the verb
    const std::string& arg(std::size_t i) const { return words[i].text; }
};

// The result is false in every case, which lets a parser end with "condition || Fail(...)". It is
// declared here because the parsers use it, while its body needs VerbSpec complete.
bool Fail(std::string& error, const Line& line, std::string message);

/// One script verb: its name, the usage its errors quote, its lines in `nibu --help`, and its parser.
struct VerbHelpLine {
    std::string_view syntax;
    std::string_view text; ///< may hold line breaks; each goes on its own help line
};
// The table in Verbs() fills these fields by position, so a change of their order must be made
// there too. The views point at string literals, which live as long as the program.
struct VerbSpec {
    std::string_view name;
    std::string_view usage;
    std::vector<VerbHelpLine> help;
    bool (*parse)(const Line& line, Command& c, std::string& error);
};

// Shared by the verbs that stand alone; the table's small lambdas supply the verb value, since a
// table entry's parser has no parameter for it.
bool NoArgs(const Line& line, Command& c, std::string& error, Verb v) {
    if (line.n != 0) return Fail(error, line, "takes no arguments");
    c.verb = v;
    return true;
}

bool ParseFrames(const Line& l, Command& c, std::string& error) {
    // A parser may set fields before its checks are done: ParseLine drops the command when the
    // parser returns false.
    c.verb = Verb::Frames;
    if (l.n != 1) return Fail(error, l, "expected one number of frames");
    if (!ParseWhole(l.arg(1), c.frames) || c.frames < 1 || c.frames > 1'000'000'000) {
        return Fail(error, l, "expected a whole number of frames from 1 to 1000000000, got '" + l.arg(1) + "'");
    }
    return true;
}

bool ParseWait(const Line& l, Command& c, std::string& error) {
    c.verb = Verb::Wait;
    std::int64_t ticks = 0;
    if (l.n != 1) return Fail(error, l, "expected one duration");
    if (!ParseDuration(l.arg(1), ticks) || ticks <= 0) {
        return Fail(error, l, "expected a positive duration with a unit ms, s, m, h or d, got '" + l.arg(1) + "'");
    }
    // Whole frames covering at least the span; a hair of slack so 1.5s is 90 frames, not 91.
    const double frames = static_cast<double>(ticks) * kScriptFrameRate / static_cast<double>(kTicksPerSecond);
    // The max keeps the wait at one frame or more. At 60 frames a second, 200ms is 12 frames, and
    // 10ms is 0.6 of a frame, rounded up to 1.
    c.frames = std::max<long long>(1, static_cast<long long>(std::ceil(frames - 1e-6)));
    // The limit is the same as for the frames verb, so a wait cannot ask for more than could be
    // written as a frame count.
    return c.frames <= 1'000'000'000 || Fail(error, l, "'" + l.arg(1) + "' is longer than a script may wait");
}

// The first character picks the form: a sign means a span to move by, anything else must be a
// date-time. The sign is cut off first because ParseDuration refuses signed numbers, then put back
// on the ticks, so -1h gives the negative of one hour. A span of zero is accepted here, unlike in
// wait.
bool ParseClock(const Line& l, Command& c, std::string& error) {
    c.verb = Verb::Clock;
    if (l.n != 1) return Fail(error, l, "expected one signed span or date-time");
    const std::string& a = l.arg(1);
    LocalDateTimeParts parts;
    if (!a.empty() && (a[0] == '+' || a[0] == '-')) {
        std::int64_t ticks = 0;
        if (!ParseDuration(std::string_view(a).substr(1), ticks)) {
            return Fail(error, l, "expected a span like +90m, +2h, +3d or -1h, got '" + a + "'");
        }
        c.clock.ticks = a[0] == '-' ? -ticks : ticks;
        return true;
    }
    // The parts serve only to check the date; the command keeps the text as it was written.
    if (ParseLocalDateTime(a, parts)) {
        c.clock.absolute = true;
        c.clock.dateTime = a;
        return true;
    }
    return Fail(error, l, "expected a signed span (+90m) or a local date-time YYYY-MM-DDTHH:MM:SS, got '" + a + "'");
}

// The number of words picks the form. One word is a name even when it looks like a number; two
// words must both be numbers, so an unquoted name with a blank, such as Old Tree, fails with the
// hint to quote it.
bool ParseTap(const Line& l, Command& c, std::string& error) {
    double x = 0, y = 0;
    if (l.n == 1) {
        c.verb = Verb::Tap;
        c.target = l.arg(1);
        return !c.target.empty() || Fail(error, l, "the object name is empty");
    }
    if (l.n == 2) {
        c.verb = Verb::TapPoint;
        if (!ParseFloat(l.arg(1), x) || !ParseFloat(l.arg(2), y)) {
            return Fail(error, l,
                        "expected a screen point of two numbers, got '" + l.arg(1) + " " + l.arg(2) +
                            "' (quote a name that has blanks)");
        }
        c.x = static_cast<float>(x);
        c.y = static_cast<float>(y);
        return true;
    }
    return Fail(error, l, "expected an object name or a screen point");
}

// A widget path is a word that is not a number (or is quoted).
bool IsPathWord(const Line& l, std::size_t i) {
    // A widget whose name reads as a number, such as 12, must be quoted to be taken as a path.
    double ignored = 0;
    return l.words[i].quoted || !ParseFloat(l.arg(i), ignored);
}

// The index i is where the optional count would stand, so n equal to i means that it was given.
// Otherwise the default set first remains. The caller must already have refused longer lines.
bool ParseDragFrames(const Line& l, std::size_t i, Command& c, std::string& error) {
    c.frames = kDragFrames;
    if (l.n == i && (!ParseWhole(l.arg(i), c.frames) || c.frames < 1 || c.frames > 100000)) {
        return Fail(error, l, "expected a frame count from 1 to 100000, got '" + l.arg(i) + "'");
    }
    return true;
}

// drag PATH DX DY [FRAMES]: from the widget's centre, moved by DX, DY screen pixels.
bool ParseDragWidget(const Line& l, Command& c, std::string& error) {
    if (l.n != 3 && l.n != 4) return Fail(error, l, "expected a widget path, DX DY and optionally a frame count");
    c.target = l.arg(1);
    if (c.target.empty()) return Fail(error, l, "the widget path is empty");
    double v[2] = {};
    for (std::size_t i = 0; i < 2; ++i) {
        if (!ParseFloat(l.arg(i + 2), v[i])) return Fail(error, l, "expected a number, got '" + l.arg(i + 2) + "'");
    }
    // Here x2 and y2 hold a movement, while the point form of drag stores an end point in them.
    // Both forms share one verb; this one requires a non-empty target and the point form sets
    // none. For example, drag Canvas/Book -300 0 5 gives target Canvas/Book, x2 -300, y2 0 and 5
    // frames.
    c.x2 = static_cast<float>(v[0]);
    c.y2 = static_cast<float>(v[1]);
    return ParseDragFrames(l, 4, c, error);
}

bool ParseDrag(const Line& l, Command& c, std::string& error) {
    c.verb = Verb::Drag;
    // The first argument alone decides the form, so a path followed by the wrong number of words
    // gets the path form's error. The count is tested first because IsPathWord reads that word.
    if (l.n >= 1 && IsPathWord(l, 1)) return ParseDragWidget(l, c, error);
    if (l.n != 4 && l.n != 5) return Fail(error, l, "expected two screen points and optionally a frame count");
    double v[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!ParseFloat(l.arg(i + 1), v[i])) return Fail(error, l, "expected a number, got '" + l.arg(i + 1) + "'");
    }
    c.x = static_cast<float>(v[0]);
    c.y = static_cast<float>(v[1]);
    c.x2 = static_cast<float>(v[2]);
    c.y2 = static_cast<float>(v[3]);
    c.frames = kDragFrames;
    if (l.n == 5 && (!ParseWhole(l.arg(5), c.frames) || c.frames < 1 || c.frames > 100000)) {
        return Fail(error, l, "expected a frame count from 1 to 100000, got '" + l.arg(5) + "'");
    }
    return true;
}

// hold PATH DURATION | hold X Y DURATION: a press that lasts the duration, released where it began.
bool ParseHold(const Line& l, Command& c, std::string& error) {
    // With two words the first is a path even if it looks like a number, so hold 5 2s presses a
    // widget named 5; a point needs three words.
    c.verb = Verb::Hold;
    if (l.n == 2) {
        c.target = l.arg(1);
        if (c.target.empty()) return Fail(error, l, "the widget path is empty");
    } else if (l.n == 3) {
        double x = 0, y = 0;
        if (!ParseFloat(l.arg(1), x) || !ParseFloat(l.arg(2), y)) {
            return Fail(error, l,
                        "expected a screen point of two numbers, got '" + l.arg(1) + " " + l.arg(2) +
                            "' (quote a path that has blanks)");
        }
        c.x = static_cast<float>(x);
        c.y = static_cast<float>(y);
    } else {
        return Fail(error, l, "expected a widget path or a screen point, then a duration");
    }
    std::int64_t ticks = 0;
    // The duration is the last word in both forms, so one read serves them both.
    const std::string& duration = l.arg(l.n);
    if (!ParseDuration(duration, ticks) || ticks <= 0) {
        return Fail(error, l, "expected a positive duration with a unit ms, s, m, h or d, got '" + duration + "'");
    }
    const double frames = static_cast<double>(ticks) * kScriptFrameRate / static_cast<double>(kTicksPerSecond);
    // Rounds up in the same way as wait, so 2s is 120 frames at 60 a second. The cap below is much
    // lower than for a wait: 100000 frames are about 27 minutes and 46 seconds.
    c.frames = std::max<long long>(1, static_cast<long long>(std::ceil(frames - 1e-6)));
    return c.frames <= 100000 || Fail(error, l, "'" + duration + "' is longer than a hold may last");
}

// press PATH | press X Y, move PATH | move X Y: the held pointer, on a widget's centre or a point.
bool ParsePointer(const Line& l, Command& c, std::string& error, Verb verb) {
    // Serves both press and move, which differ only in the verb. One word is a widget path, two
    // must be numbers; everything else, a wrong count or a word that is no number, falls through
    // to the one error at the end.
    c.verb = verb;
    if (l.n == 1) {
        c.target = l.arg(1);
        return !c.target.empty() || Fail(error, l, "the widget path is empty");
    }
    double x = 0, y = 0;
    if (l.n == 2 && ParseFloat(l.arg(1), x) && ParseFloat(l.arg(2), y)) {
        c.x = static_cast<float>(x);
        c.y = static_cast<float>(y);
        return true;
    }
    return Fail(error, l, "expected a widget path or a screen point of two numbers (quote a path that has blanks)");
}

bool ParseClick(const Line& l, Command& c, std::string& error) {
    c.verb = Verb::Click;
    if (l.n != 1 || l.arg(1).empty()) return Fail(error, l, "expected one widget path (quote a path that has blanks)");
    c.target = l.arg(1);
    return true;
}

bool ParseKey(const Line& l, Command& c, std::string& error) {
    c.verb = Verb::Key;
    if (l.n == 1 && l.arg(1) == "back") {
        c.key = KeyName::Back;
        return true;
    }
    if (l.n == 1 && l.arg(1) == "home") {
        c.key = KeyName::Home;
        return true;
    }
    return Fail(error, l, l.n == 1 ? "unknown key '" + l.arg(1) + "'" : std::string("expected one key"));
}

// The range starts at 1 to leave out the verb. ParseExpr writes a bare message into error, and
// Fail then wraps that message with the verb and the usage; set and expect do the same.
bool ParseGet(const Line& l, Command& c, std::string& error) {
    c.verb = Verb::Get;
    return ParseExpr(l.words, 1, l.words.size(), c.expr, error) || Fail(error, l, error);
}

bool ParseSet(const Line& l, Command& c, std::string& error) {
    c.verb = Verb::Set;
    if (l.n < 2) return Fail(error, l, "expected an expression and a value");
    // The last word is the value and all between it and the verb is the expression. In set
    // pref.NAME Old Tree the value would be Tree and Old an argument of the expression, so a value
    // with blanks must be quoted. The count test above leaves at least one word for the
    // expression.
    c.value = l.words.back().text;
    return ParseExpr(l.words, 1, l.words.size() - 1, c.expr, error) || Fail(error, l, error);
}

bool ParseExpect(const Line& l, Command& c, std::string& error) {
    c.verb = Verb::Expect;
    const std::vector<Word>& words = l.words;
    std::size_t at = 0;
    // Looks for the first unquoted operator. Index 0 is the verb, so at can use 0 to mean "not
    // found". An argument of the expression that is spelled like an operator has to be quoted, or
    // the expression would end there.
    for (std::size_t i = 1; i < words.size() && !at; ++i) {
        if (auto op = OperatorOf(words[i])) {
            c.op = *op;
            at = i;
        }
    }
    if (!at) return Fail(error, l, "expected an operator");
    if (at + 1 == words.size()) return Fail(error, l, std::string("expected a value after '") + CompareOpText(c.op) + "'");
    if (at + 2 != words.size()) {
        return Fail(error, l,
                    std::string("expected one value after '") + CompareOpText(c.op) + "', got '" +
                        Join(words, at + 1, words.size()) + "' (quote a value that has blanks)");
    }
    c.value = words[at + 1].text;
    // The expression is what stands between the verb and the operator. In expect == 5 the operator
    // is word 1, the range is empty and ParseExpr reports the missing expression.
    return ParseExpr(words, 1, at, c.expr, error) || Fail(error, l, error);
}

// Checks only the number of words; whether the object, component and method exist is not looked at
// here. The static form fits the same fields: call - SaveManager SaveSleep has target "-" and the
// class name as its component.
bool ParseCall(const Line& l, Command& c, std::string& error) {
    c.verb = Verb::Call;
    if (l.n != 3 && l.n != 4) {
        return Fail(error, l, "expected an object, a component type, a method and at most one argument");
    }
    c.target = l.arg(1);
    c.component = l.arg(2);
    c.method = l.arg(3);
    if (l.n == 4) c.argument = l.arg(4);
    return true;
}

bool ParseOutside(const Line& l, Command& c, std::string& error) {
    // Answers of the publisher's SDK and the app store: the words are kept as written, and the
    // host reports at run time that it has no stand-in to hand them to.
    c.verb = Verb::Outside;
    // The verb's own name becomes the target, which keeps sdk, store and nettime apart under the
    // one Outside verb. For sdk video finished the target is sdk and the value "video finished";
    // words that were quoted keep their quotes in the value.
    c.target = std::string(l.spec.name);
    c.value = Join(l.words, 1, l.words.size());
    return l.n > 0 || Fail(error, l, "expected an answer");
}

bool ParseNetTime(const Line& l, Command& c, std::string& error) {
    // Kept as written, like the other outside answers; the host hands it to the network-date stand-in.
    c.verb = Verb::Outside;
    c.target = std::string(l.spec.name);
    c.value = Join(l.words, 1, l.words.size());
    if (l.n == 0) return Fail(error, l, "expected a date or fail TEXT");
    // This must come before the date check, which would refuse the word fail. The text after it
    // may be several words, since value already holds them joined.
    if (l.arg(1) == "fail") return l.n > 1 || Fail(error, l, "expected the failure's text after fail");
    // Parsed only to refuse a malformed date while the script is read; the ticks are dropped and
    // the text in value is what goes on.
    std::int64_t ticks = 0;
    return (l.n == 1 && engine::ParseDateTimeTicks(l.arg(1), ticks)) ||
           Fail(error, l, "expected a local date-time such as 2026-12-27T08:30:00");
}

// The verbs in the order unknown-verb errors and `nibu --help` list them.
const std::vector<VerbSpec>& Verbs() {
    // Built once, on the first call, and then shared, so pointers into it stay valid. A new verb
    // needs a row here and a parser; the lookup, the errors and the help follow from the row. The
    // lambdas capture nothing, as they must to convert to the plain function pointer in VerbSpec.
    static const std::vector<VerbSpec> verbs = {
        {"frames", "frames N", {{"frames N", "run N frames of 1/60 s"}}, ParseFrames},
        {"wait",
         "wait DURATION (1.5s, 200ms, 3m, 2h)",
         {{"wait 1.5s | 200ms | 3m | 2h", "run frames of 1/60 s for that long"}},
         ParseWait},
        {"clock",
         "clock +90m | -1h | +3d | 2026-12-27T08:30:00",
         {{"clock +90m | +2h | +3d | -1h | 2026-12-27T08:30:00", "move the device clock (runs no frames)"}},
         ParseClock},
        {"tap",
         "tap NAME | tap X Y",
         {{"tap NAME", "tap the centre of a world object's collider"}, {"tap X Y", "tap a screen point"}},
         ParseTap},
        {"drag",
         "drag X1 Y1 X2 Y2 [FRAMES] | drag PATH DX DY [FRAMES]",
         {{"drag X1 Y1 X2 Y2 [FRAMES]", "one finger from the first screen point to the second: down, FRAMES-1\n"
                                        "moves and a release that makes the last step (10 frames when not\n"
                                        "given); like a tap it is queued: run frames after it"},
          {"drag PATH DX DY [FRAMES]", "the same from the centre of a UI widget, moved DX, DY screen pixels;\n"
                                       "a few frames make a flick"}},
         ParseDrag},
        {"hold",
         "hold PATH DURATION | hold X Y DURATION",
         {{"hold PATH DURATION | hold X Y DURATION", "one finger pressed on a UI widget's centre (or a screen point), still\n"
                                                     "for DURATION, then released there; queued like a tap: run\n"
                                                     "frames after it (wait DURATION sees it through)"}},
         ParseHold},
        {"press",
         "press PATH | press X Y",
         {{"press PATH | press X Y", "the held pointer: one finger goes down on a UI widget's centre (or a\n"
                                     "screen point) and stays down, still, until release; run frames\n"
                                     "(wait) between press, move and release"}},
         [](const Line& l, Command& c, std::string& e) { return ParsePointer(l, c, e, Verb::Press); }},
        {"move",
         "move PATH | move X Y",
         {{"move PATH | move X Y", "the held finger moves to a UI widget's centre (whatever covers it) or a\n"
                                   "screen point in one frame"}},
         [](const Line& l, Command& c, std::string& e) { return ParsePointer(l, c, e, Verb::Move); }},
        {"release",
         "release",
         {{"release", "the held finger goes up where it was last moved"}},
         [](const Line& l, Command& c, std::string& e) { return NoArgs(l, c, e, Verb::Release); }},
        {"click", "click PATH", {{"click PATH", "click the UI widget at that object path"}}, ParseClick},
        {"key", "key back | key home", {{"key back | key home", "press a key"}}, ParseKey},
        {"pause",
         "pause",
         {{"pause", "the application goes to the background"}},
         [](const Line& l, Command& c, std::string& e) { return NoArgs(l, c, e, Verb::Pause); }},
        {"resume",
         "resume",
         {{"resume", "the application comes back from the background"}},
         [](const Line& l, Command& c, std::string& e) { return NoArgs(l, c, e, Verb::Resume); }},
        {"quit",
         "quit",
         {{"quit", "the application quits; the script stops"}},
         [](const Line& l, Command& c, std::string& e) { return NoArgs(l, c, e, Verb::Quit); }},
        {"screen",
         "screen",
         {{"screen", "print what is shown: the scenes, the world objects, the UI pages, then\n"
                     "the game: location, activity, queued activity, day or night, and every\n"
                     "sleep-time object of the loaded scenes, shown or away (shown: active\n"
                     "in the hierarchy; a sleep scene: its subscene is loaded); then the\n"
                     "fade status and the camera's x, mode and sub-location; then the\n"
                     "grants: carrots, pickups in flight, the daily popup, the moon card"}},
         [](const Line& l, Command& c, std::string& e) { return NoArgs(l, c, e, Verb::Screen); }},
        {"get", "get EXPR", {{"get EXPR", "print EXPR = VALUE"}}, ParseGet},
        {"set", "set EXPR VALUE", {{"set EXPR VALUE", "change reflected state"}}, ParseSet},
        {"expect",
         "expect EXPR OP VALUE (OP: == != < <= > >= contains)",
         {{"expect EXPR OP VALUE", "OP is == != < <= > >= contains; numbers compare as numbers, else as text;\n"
                                   "an enum compares by its name, or by its number against a whole number"}},
         ParseExpect},
        {"call",
         "call OBJECT COMPONENT METHOD [ARG]",
         {{"call OBJECT COMPONENT METHOD [ARG]", "call a component method that scenes may bind"},
          {"call - CLASS METHOD [ARG]", "call one of the game's static operations: SaveManager SaveSleep,\n"
                                        "RemoveSleep, AddInventoryItem, RemoveInventoryItem (one), SaveGacha, SaveGame,\n"
                                        "PhotoPage SavePhoto"}},
         ParseCall},
        {"sdk",
         "sdk ANSWER ...",
         {{"sdk video finished|failed|CODE", "the SDK's rewarded-video code to \"ZelReceive\" (finished is \"1\", failed \"0\")"},
          {"sdk send TEXT", "the raw text to \"ZelReceive\", delivered between frames"},
          {"sdk login ok|fail, logout, init ok|fail, switch", "the SDK's account messages"},
          {"sdk pay CODE PRODUCT ORDER", "a pay answer (type 5; CODE 0 paid, 1 failed)"},
          {"sdk redeem NUMBER TYPE MSG", "a gift-code answer (type 6)"},
          {"sdk ad TYPE STATUS [CODE]", "an advert status (type 14)"},
          {"sdk order PRODUCT [PRICE]", "the facade's PayCall for PRODUCT; [event] order paid|failed PRODUCT ORDER"}},
         ParseOutside},
        {"nettime",
         "nettime DATE | nettime fail TEXT",
         {{"nettime 2026-12-27T08:30:00", "the network date answers every waiting request"},
          {"nettime fail TEXT", "every waiting network-date request fails with TEXT"}},
         ParseNetTime},
        {"store",
         "store ANSWER ...",
         {{"store ...", "an answer of the app store; this host has no store stand-in, so a\n"
                        "script that gives one stops with an error"}},
         ParseOutside},
    };
    return verbs;
}

// The line "frames x 2" gives "frames: expected one number of frames (usage: frames N)". The
// message is taken by value, so a caller may pass error itself, as get, set and expect do.
bool Fail(std::string& error, const Line& line, std::string message) {
    error = std::string(line.spec.name) + ": " + message + " (usage: " + std::string(line.spec.usage) + ")";
    return false;
}

} // namespace

// The spellings must match the table in OperatorOf, because error messages quote them back to the
// script's writer. The question mark is reached only by a value outside the enumeration.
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

// Lets the platform's date parser decide what is valid, then breaks its ticks into calendar
// fields. The last field is the part of a second left over, counted in ticks. When the text is
// refused, out is left as it was.
bool ParseLocalDateTime(std::string_view t, LocalDateTimeParts& out) {
    std::int64_t ticks = 0;
    if (!engine::ParseDateTimeTicks(t, ticks)) return false;
    const engine::DateTime d(ticks);
    out = {d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second(), ticks % kTicksPerSecond};
    return true;
}

bool ParseDuration(std::string_view text, std::int64_t& ticks) {
    // The order matters: "ms" must come before "s", because 200ms ends in both. With "s" first,
    // the number left would be 200m, which does not parse.
    static constexpr std::pair<std::string_view, double> kUnits[] = {
        {"ms", 0.001}, {"s", 1.0}, {"m", 60.0}, {"h", 3600.0}, {"d", 86400.0},
    };
    for (const auto& [unit, seconds] : kUnits) {
        // A unit with no number before it is passed over here. A bare "ms" then matches "s" and
        // fails on the number "m", so it is refused all the same.
        if (text.size() <= unit.size() || !text.ends_with(unit)) continue;
        std::string_view number = text.substr(0, text.size() - unit.size());
        // Signs belong to the clock verb, which removes its own before calling; a second one, as
        // in +-5m, is refused here. The size test above ensures there is a first character to look
        // at.
        if (number.front() == '-' || number.front() == '+') return false;
        double amount = 0;
        if (!ParseFloat(number, amount)) return false;
        const double t = amount * seconds * static_cast<double>(kTicksPerSecond);
        // The test has to come before the rounding, since a value too large for 64 bits has no
        // defined result there. Zero passes, and callers that need a positive span check for it
        // themselves.
        if (t > 9.0e17) return false; // beyond any date-time's range
        ticks = static_cast<std::int64_t>(std::llround(t));
        return true;
    }
    return false;
}

// There are three outcomes: false with error set, true with a command in out, and true with out
// empty for a blank or comment line. A caller must therefore look at out as well as at the result.
bool ParseLine(std::string_view line, int lineNumber, std::optional<Command>& out, std::string& error) {
    out.reset();
    std::vector<Word> words;
    if (!SplitWords(line, words, error)) return false;
    if (words.empty()) return true;

    const std::string& verb = words[0].text;
    if (words[0].quoted) {
        error = "a line starts with a verb, got \"" + verb + "\"";
        return false;
    }
    const VerbSpec* spec = nullptr;
    // Names in the table are distinct, so it does not matter that the search runs on after a
    // match.
    for (const VerbSpec& v : Verbs())
        if (v.name == verb) spec = &v;
    if (!spec) {
        std::string known;
        for (const VerbSpec& v : Verbs())
            known += (known.empty() ? "" : ", ") + std::string(v.name);
        error = "unknown verb '" + verb + "' (verbs: " + known + ")";
        return false;
    }
    Command c;
    c.line = lineNumber;
    c.source = Join(words, 0, words.size());
    // The words outlive the temporary Line, which is used only during this call. The list is not
    // empty at this point, so size minus 1 cannot wrap around.
    if (!spec->parse(Line{words, *spec, words.size() - 1}, c, error)) return false;
    out = std::move(c);
    return true;
}

std::string ScriptVerbsHelp() {
    // A syntax of up to 20 characters has its text beside it; a longer one, below it.
    constexpr std::size_t kColumn = 24;
    const std::string indent(kColumn, ' ');
    std::string out;
    for (const VerbSpec& v : Verbs()) {
        for (const VerbHelpLine& h : v.help) {
            std::string first = "  " + std::string(h.syntax);
            // Counts the two leading blanks and at least two before the text: a syntax of 20
            // characters makes exactly 24 and still fits, one of 21 is put on a line of its own.
            // The text below it then starts at the indent.
            if (first.size() + 2 > kColumn) {
                out += first + "\n";
                first = indent;
            } else {
                first.resize(kColumn, ' ');
            }
            std::string_view text = h.text;
            bool firstLine = true;
            // Prints one line of the text per turn, the first behind the syntax and the others
            // behind the indent. With an empty text the loop does not run, and a short syntax
            // would then not be printed, so table rows need some text.
            while (!text.empty()) {
                const std::size_t nl = text.find('\n');
                out += (firstLine ? first : indent) + std::string(text.substr(0, nl)) + "\n";
                firstLine = false;
                text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
            }
        }
    }
    return out;
}

// Appends to both lists without clearing them. The result speaks only of this call, which is why
// the earlier error count is remembered. Commands from good lines are added even when others fail,
// so the caller should check the result before running them.
bool ParseScript(std::string_view text, std::vector<Command>& commands, std::vector<ScriptError>& errors) {
    const std::size_t before = errors.size();
    int lineNumber = 0;
    std::size_t at = 0;
    // The loop ends through the break below. An empty text is one empty line, and a newline at the
    // end is followed by one more empty line; neither gives a command. A carriage return before
    // the newline stays in the line, where SplitWords treats it as a blank.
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
