#pragma once
// The host's script language: one verb a line, `#` starts a comment, words split on blanks and
// double quotes group a word that holds blanks ("Main Camera"). A script is parsed whole before
// anything runs, so a typo on line 90 is reported before 89 lines of frames have gone by. The
// interactive prompt parses each line it reads with the same parser.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// An expression over reflected state, as `get`, `set` and `expect` take it. The first word names
/// the root and, after a dot, a path inside it (`pref.volume`, `save.items[2].name`, `time.frameCount`);
/// the words after it are the root's arguments (`object Nibu/Body active`).
struct Expr {
    std::string root;              ///< "pref", "object", "component", "clock", ...
    std::string path;              ///< what followed "root." in the first word; may be empty
    std::vector<std::string> args; ///< the words after the first
    std::string text;              ///< as written (normalised blanks), for `get` output and messages
};

enum class CompareOp {
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Contains
};

/// The operator as a script writes it ("==", "contains").
const char* CompareOpText(CompareOp op);

enum class Verb {
    Frames,   ///< frames N
    Wait,     ///< wait 1.5s: frames for that long
    Clock,    ///< clock +90m / -1h / 2026-12-27T08:30:00
    Tap,      ///< tap NAME: a world object
    TapPoint, ///< tap X Y: a screen point
    Drag,     ///< drag X1 Y1 X2 Y2 [FRAMES]: one finger across the screen
    Click,    ///< click PATH: a UI widget
    Key,      ///< key back / key home
    Pause,
    Resume,
    Quit,
    Screen,
    Get,
    Set,
    Expect,
    Call,    ///< call OBJECT COMPONENT METHOD [ARG]
    Outside, ///< sdk ... / store ...: answers of the outside world (see Command::target)
    Hold,    ///< hold PATH DURATION / hold X Y DURATION: one press held still
    Press,   ///< press PATH / press X Y: the held pointer goes down
    Move,    ///< move PATH / move X Y: the held pointer moves
    Release, ///< release: the held pointer goes up
};

enum class KeyName {
    Back,
    Home
};

/// A move of the device clock: by a signed span, or to a local date-time.
struct ClockMove {
    bool absolute = false;
    std::int64_t ticks = 0; ///< the span in 100 ns ticks (relative moves)
    std::string dateTime;   ///< as written (absolute moves), checked by the parser
};

/// One parsed line. Only the members of its verb are meaningful.
struct Command {
    int line = 0;
    Verb verb = Verb::Frames;
    std::string source; ///< the line as written, comment and outer blanks removed

    long long frames = 0; ///< Frames, Wait, Hold
    ClockMove clock;      ///< Clock
    std::string target;   ///< Tap (object), Click, Drag, Hold (widget path), Call (object), Outside ("sdk", "store")
    float x = 0, y = 0;   ///< TapPoint, Hold, Press, Move: the point; Drag: the start
    float x2 = 0, y2 = 0; ///< Drag: the end, or the move from a widget's centre (frames: the drag's length, default kDragFrames)
    KeyName key = KeyName::Back;

    Expr expr;                           ///< Get, Set, Expect
    CompareOp op = CompareOp::Equal;     ///< Expect
    std::string value;                   ///< Set, Expect; Outside: the words after the verb
    std::string component, method;       ///< Call
    std::optional<std::string> argument; ///< Call
};

struct ScriptError {
    int line = 0;
    std::string message;
};

/// The frames of 1/60 s a script runs per second of `wait`.
inline constexpr int kScriptFrameRate = 60;
/// The frames a `drag` lasts when the script does not say.
inline constexpr int kDragFrames = 10;
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

/// Parses one line. Returns false with `error` set on a bad line; true with `out` empty on a blank
/// or comment line.
bool ParseLine(std::string_view line, int lineNumber, std::optional<Command>& out, std::string& error);

/// The verb list of `nibu --help`, made from the parser's own verb table: a line or more a verb,
/// "  SYNTAX  what it does".
std::string ScriptVerbsHelp();

/// Parses a whole script. Every bad line is reported (in line order); `commands` gets the good ones.
/// Returns true when there were no errors.
bool ParseScript(std::string_view text, std::vector<Command>& commands, std::vector<ScriptError>& errors);

/// Checks an ISO local date-time as the clock verb and --clock take it ("2026-12-27T08:30:00",
/// seconds optional, fraction allowed). Fills the parts on success.
struct LocalDateTimeParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fractionTicks = 0; ///< below a second, in 100 ns ticks
};
bool ParseLocalDateTime(std::string_view text, LocalDateTimeParts& out);

/// Parses "1.5s", "200ms", "3m", "2h", "3d" into ticks; false when it is not a duration.
bool ParseDuration(std::string_view text, std::int64_t& ticks);

} // namespace host
