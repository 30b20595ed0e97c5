// The script parser: what each verb accepts, and what a bad line reports.

#include "host/Script.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// Feeds text to ParseLine and ParseScript and compares the commands or messages that come back; no
// host is started and no command is carried out. Lines that must parse go through ParseOk, which
// returns the command for closer checks, while lines that must fail call ParseLine themselves to
// look at the message and the empty result. The single-line tests mostly walk tables, with
// SCOPED_TRACE naming the line at fault. The later tests parse whole scripts, where line numbers,
// skipped lines and line ends count too.
Command ParseOk(std::string_view line) {
    std::optional<Command> c;
    std::string error;
    EXPECT_TRUE(ParseLine(line, 1, c, error)) << line << ": " << error;
    EXPECT_TRUE(c.has_value()) << line;
    // The expectations above don't stop the test, so a line that failed to parse yields a default
    // Command instead of a read from an empty optional.
    return c.value_or(Command{});
}

TEST(ScriptParser, ValidLines) {
    struct Case {
        const char* line;
        Verb verb;
        // Zero marks a row whose frame count isn't checked; the loop below skips the comparison
        // for it.
        long long frames = 0;
    };
    // A wait is turned into frames at 60 a second: 1.5s gives 1.5 * 60 = 90, 200ms gives 0.2 * 60
    // = 12, and 10ms comes to 0.6 of a frame.
    const Case cases[] = {
        {"frames 10", Verb::Frames, 10},
        {"  frames 1   # one", Verb::Frames, 1},
        {"wait 1.5s", Verb::Wait, 90},
        {"wait 200ms", Verb::Wait, 12},
        {"wait 10ms", Verb::Wait, 1}, // shorter than a frame still runs one
        {"wait 3m", Verb::Wait, 3 * 60 * 60},
        {"wait 1h", Verb::Wait, 3600 * 60},
        {"pause", Verb::Pause},
        {"resume", Verb::Resume},
        {"quit", Verb::Quit},
        {"screen", Verb::Screen},
        {"key back", Verb::Key},
        {"click Canvas/Menu/Play", Verb::Click},
        {"tap Carrot", Verb::Tap},
        {"tap \"Main Camera\"", Verb::Tap},
        {"tap 540 960.5", Verb::TapPoint},
        {"call GameManager GameManager SetActivity 3", Verb::Call},
        {"sdk login ok", Verb::Outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Command cmd = ParseOk(c.line);
        EXPECT_EQ(cmd.verb, c.verb);
        if (c.frames) {
            EXPECT_EQ(cmd.frames, c.frames);
        }
    }
    EXPECT_EQ(ParseOk("tap \"Main Camera\"").target, "Main Camera");
    EXPECT_EQ(ParseOk("key home").key, KeyName::Home);
    const Command point = ParseOk("tap 540 960.5");
    EXPECT_FLOAT_EQ(point.x, 540);
    EXPECT_FLOAT_EQ(point.y, 960.5f);
    // The words after `call` fill object, component and method in that order. The argument stays
    // unset when left out, and a quoted one with a blank in it still counts as a single argument.
    const Command call = ParseOk("call Nibu Rabbit Feed");
    EXPECT_EQ(call.target, "Nibu");
    EXPECT_EQ(call.component, "Rabbit");
    EXPECT_EQ(call.method, "Feed");
    EXPECT_FALSE(call.argument.has_value());
    EXPECT_EQ(ParseOk("call Nibu Rabbit Say \"hello there\"").argument, "hello there");
}

TEST(ScriptParser, ClockMoves) {
    struct Case {
        const char* line;
        long long ticks;
    };
    // Spans become signed ticks, so +90m is 5400 seconds' worth. The last row uses a plain number
    // on purpose: 1.5 seconds being 15,000,000 ticks pins kTicksPerSecond to 10,000,000, which the
    // rows written with the constant can't do.
    const Case cases[] = {
        {"clock +90m", 90LL * 60 * kTicksPerSecond},
        {"clock +2h", 2LL * 3600 * kTicksPerSecond},
        {"clock +3d", 3LL * 86400 * kTicksPerSecond},
        {"clock -1h", -3600LL * kTicksPerSecond},
        {"clock +1.5s", 15'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Command cmd = ParseOk(c.line);
        EXPECT_EQ(cmd.verb, Verb::Clock);
        EXPECT_FALSE(cmd.clock.absolute);
        EXPECT_EQ(cmd.clock.ticks, c.ticks);
    }
    const Command abs = ParseOk("clock 2026-12-27T08:30:00");
    EXPECT_TRUE(abs.clock.absolute);
    EXPECT_EQ(abs.clock.dateTime, "2026-12-27T08:30:00");
    // 2028 is a leap year, so 29 February is a real day, and the seconds may be left out.
    EXPECT_TRUE(ParseOk("clock 2028-02-29T23:59").clock.absolute);
}

TEST(ScriptParser, Expressions) {
    const Command get = ParseOk("get pref.music_volume");
    EXPECT_EQ(get.verb, Verb::Get);
    EXPECT_EQ(get.expr.root, "pref");
    EXPECT_EQ(get.expr.path, "music_volume");
    EXPECT_TRUE(get.expr.args.empty());

    // Only the first dot separates root from path; later dots and the index stay in the path as
    // written.
    const Command save = ParseOk("get save.items[2].name");
    EXPECT_EQ(save.expr.root, "save");
    EXPECT_EQ(save.expr.path, "items[2].name");

    const Command obj = ParseOk("get object \"UI Root/Play Button\" active");
    EXPECT_EQ(obj.expr.root, "object");
    EXPECT_EQ(obj.expr.args, (std::vector<std::string>{"UI Root/Play Button", "active"}));
    EXPECT_EQ(obj.expr.text, "object \"UI Root/Play Button\" active"); // quotes kept for output

    // The last word is the value, and the words between the root and it become the arguments. The
    // value is kept as text, here "3".
    const Command set = ParseOk("set component Nibu Rabbit mood.level 3");
    EXPECT_EQ(set.verb, Verb::Set);
    EXPECT_EQ(set.expr.root, "component");
    EXPECT_EQ(set.expr.args, (std::vector<std::string>{"Nibu", "Rabbit", "mood.level"}));
    EXPECT_EQ(set.value, "3");

    struct OpCase {
        const char* line;
        CompareOp op;
        const char* value;
    };
    const OpCase ops[] = {
        {"expect time.frameCount == 10", CompareOp::Equal, "10"},
        {"expect clock != 2026-12-27T08:30:00", CompareOp::NotEqual, "2026-12-27T08:30:00"},
        {"expect pref.n < 3", CompareOp::Less, "3"},
        {"expect pref.n <= 3", CompareOp::LessEqual, "3"},
        {"expect pref.n > 3", CompareOp::Greater, "3"},
        {"expect pref.n >= -3", CompareOp::GreaterEqual, "-3"},
        {"expect screen contains \"Play now\"", CompareOp::Contains, "Play now"},
        {"expect pref.name == \"\"", CompareOp::Equal, ""},
        {"expect pref.op == \"==\"", CompareOp::Equal, "=="}, // a quoted operator is a value
    };
    for (const OpCase& c : ops) {
        SCOPED_TRACE(c.line);
        const Command cmd = ParseOk(c.line);
        EXPECT_EQ(cmd.verb, Verb::Expect);
        EXPECT_EQ(cmd.op, c.op);
        EXPECT_EQ(cmd.value, c.value);
    }
    // The expression's text ends before the operator, so neither `==` nor the value is part of it.
    EXPECT_EQ(ParseOk("expect component Nibu Rabbit mood == 2").expr.text, "component Nibu Rabbit mood");
}

TEST(ScriptParser, BadLinesNameTheProblem) {
    struct Case {
        const char* line;
        const char* error; // a part of the message
    };
    // Some rows differ by one detail. `clock 90m` fails because a span needs its sign, whereas
    // `wait -1s` fails because a duration must be positive. `tap 3 x` begins with a number and is
    // reported as a bad point, while `tap a b c` gets the general message. 30 February and hour 24
    // have the right shape but don't exist.
    const Case cases[] = {
        {"jump 3", "unknown verb 'jump'"},
        {"frames", "frames: expected one number of frames"},
        {"frames ten", "expected a whole number of frames from 1 to 1000000000, got 'ten'"},
        {"frames 0", "got '0'"},
        {"frames 1.5", "got '1.5'"},
        {"wait 3", "expected a positive duration with a unit ms, s, m, h or d, got '3'"},
        {"wait -1s", "got '-1s'"},
        {"wait 0s", "got '0s'"},
        {"clock 90m", "expected a signed span (+90m) or a local date-time"},
        {"clock +90x", "expected a span like +90m, +2h, +3d or -1h, got '+90x'"},
        {"clock 2026-02-30T08:00:00", "got '2026-02-30T08:00:00'"},
        {"clock 2026-12-27T24:00:00", "got '2026-12-27T24:00:00'"},
        {"clock", "clock: expected one signed span or date-time"},
        {"tap", "tap: expected an object name or a screen point"},
        {"tap 3 x", "expected a screen point of two numbers, got '3 x'"},
        {"tap a b c", "tap: expected an object name or a screen point"},
        {"key menu", "key: unknown key 'menu'"},
        {"pause now", "pause: takes no arguments"},
        {"get", "get: expected an expression"},
        {"get .x", "an expression starts with a root name, got '.x'"},
        {"get pref.", "'pref.': expected a name after the dot"},
        {"set pref.x", "set: expected an expression and a value"},
        {"expect pref.x 3", "expect: expected an operator"},
        {"expect pref.x ==", "expected a value after '=='"},
        {"expect pref.x == a b", "expected one value after '==', got 'a b' (quote a value that has blanks)"},
        {"call Nibu Rabbit", "call: expected an object, a component type, a method and at most one argument"},
        {"tap \"Main Camera", "a quoted word is not closed"},
        {"\"frames\" 3", "a line starts with a verb"},
        {"store", "store: expected an answer"},
        {"nettime", "nettime: expected a date or fail TEXT"},
        {"nettime fail", "expected the failure's text after fail"},
        {"nettime tomorrow", "expected a local date-time such as 2026-12-27T08:30:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh optional for each row means a command left by an earlier row can't be mistaken
        // for this one's result.
        std::optional<Command> cmd;
        std::string error;
        EXPECT_FALSE(ParseLine(c.line, 7, cmd, error));
        EXPECT_FALSE(cmd.has_value());
        EXPECT_NE(error.find(c.error), std::string::npos) << "error: " << error;
    }
}

TEST(ScriptParser, WholeScriptReportsEveryBadLineWithItsNumber) {
    const char* text = "# a script\n"
                       "frames 3\n"
                       "\n"
                       "tapp Carrot\n"
                       "expect time.frameCount == 3   # after three frames\n"
                       "wait forever\n";
    std::vector<Command> commands;
    std::vector<ScriptError> errors;
    // One bad line makes the result false, yet parsing goes on to the end and the good lines are
    // still delivered.
    EXPECT_FALSE(ParseScript(text, commands, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 4);
    EXPECT_NE(errors[0].message.find("unknown verb 'tapp'"), std::string::npos);
    EXPECT_EQ(errors[1].line, 6);
    EXPECT_NE(errors[1].message.find("wait"), std::string::npos);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].line, 5);
    // The source text is kept without the trailing comment and the blanks before it.
    EXPECT_EQ(commands[1].source, "expect time.frameCount == 3");
}

TEST(ScriptParser, ArbitraryBytesNeverCrashAndEveryErrorHasALine) {
    // Scripts come from outside; whatever they hold, the parser answers with errors, not a crash.
    std::uint32_t state = 12345;
    // A fixed seed and unsigned arithmetic, which wraps at 32 bits by definition, give the same
    // sequence on every run, so a failing round can be repeated.
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    // Verbs, operators and quotes from the script language are mixed in because raw bytes alone
    // would rarely get past the verb.
    const std::string pieces[] = {"frames", "wait", "clock", "tap", "expect", "get",  "set", "call", "\"", "#",  " ",
                                  "==",     "[",    "]",     ".",   "+1h",    "9e99", "-",   "\\",   "\t", "\n", "\r"};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // The count runs from 0 to 11, so empty scripts are tried too.
        const int count = static_cast<int>(next() % 12);
        for (int i = 0; i < count; ++i) {
            if (next() % 3 == 0) {
                text += static_cast<char>(next() % 256);
            } else {
                text += pieces[next() % std::size(pieces)];
                if (next() % 2) text += ' ';
            }
        }
        std::vector<Command> commands;
        std::vector<ScriptError> errors;
        // The result is ignored, as a random text may happen to be valid; only the errors that do
        // come back are checked.
        ParseScript(text, commands, errors);
        for (const ScriptError& e : errors) {
            EXPECT_GE(e.line, 1);
            EXPECT_FALSE(e.message.empty());
        }
    }
}

TEST(ScriptParser, WindowsLineEndsAndNoFinalNewline) {
    std::vector<Command> commands;
    std::vector<ScriptError> errors;
    EXPECT_TRUE(ParseScript("frames 2\r\nscreen\r\nquit", commands, errors));
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[2].verb, Verb::Quit);
    EXPECT_EQ(commands[2].line, 3);
}

} // namespace
} // namespace host
