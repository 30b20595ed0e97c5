/*
 * Turns the argument strings into an Options record, or into one error message that names the
 * argument at fault. ParseCommandLine walks the list once from left to right, taking an option
 * with its value or a command with its operands at each step, and hands the values with rules of
 * their own to the small checkers above it. Those checkers put their message in the shared error
 * string, so the parser just returns false after them. The caller's Options is written at the end
 * of a good parse or when help is asked for, so a refused command line leaves it as it was.
 */
#include "host/CommandLine.h"

#include "host/Script.h"
#include "platform/Text.h"

#include <charconv>
#include <initializer_list>
#include <string_view>

namespace host {
namespace {

// "1920x1080": two whole numbers of pixels, each from 1 to 16384.
bool ParseScreenSize(const std::string& text, int& width, int& height) {
    // The split is at the first 'x', so "1920x1080x2" gives "1920" and "1080x2", and the second
    // part is refused because its number ends before the text does. A capital 'X' is no separator.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // from_chars skips no blanks and takes no plus sign, and p == end refuses trailing text, so "
    // 5", "+5" and "5px" all fail. A minus sign does parse, and the range test then refuses the
    // number.
    const auto whole = [](std::string_view part, int& out) {
        const char* end = part.data() + part.size();
        auto [p, ec] = std::from_chars(part.data(), end, out);
        return !part.empty() && ec == std::errc() && p == end && out >= 1 && out <= 16384;
    };
    const std::string_view view = text;
    // The numbers are stored before their range is tested, so a refused size can still change
    // width or height: "0x1080" leaves width at 0. ParseCommandLine can accept that because it
    // passes fields of a local record that it drops on failure.
    return whole(view.substr(0, x), width) && whole(view.substr(x + 1), height);
}

// The length test comes first, so b[i] stays in range while the loop runs over a. Letters are
// compared one pair at a time, with no copy of either string.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (engine::text::ToLowerAscii(a[i]) != engine::text::ToLowerAscii(b[i])) return false;
    }
    return true;
}

/// One of `names`, in any letter case, stored as `names` spell it.
bool CheckName(const char* option, const std::string& value, std::initializer_list<std::string_view> names, std::string& out,
               std::string& error) {
    // The list of names grows while the loop searches. It is complete when no name matched, which
    // is the one case where the message needs it.
    std::string list;
    for (std::string_view name : names) {
        if (SameLetters(name, value)) {
            // The table's spelling is stored instead of the user's, so "noad" becomes "NoAd" and
            // later code can compare the name exactly.
            out = std::string(name);
            return true;
        }
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    // On a refusal out keeps its old value, and the message quotes the rejected text so that stray
    // blanks in it can be seen.
    error = std::string(option) + ": expected one of " + list + ", got '" + value + "'";
    return false;
}

// The spellings here are the ones stored in Options: "tiktok" and "TikTok" both come out as
// "TiKTok". A channel added here has to be added to the help text by hand as well.
bool CheckChannelName(const std::string& value, std::string& out, std::string& error) {
    return CheckName("--channel", value, {"Android", "Ios", "WeiXin", "TiKTok", "NoAd"}, out, error);
}

bool CheckPlatformName(const std::string& value, std::string& out, std::string& error) {
    return CheckName("--platform", value, {"Android", "Editor", "Other"}, out, error);
}

} // namespace

namespace {

/// The system-language names the first-run language pick maps, and English.
constexpr std::string_view kMappedLanguages[] = {"English",  "Chinese", "ChineseSimplified", "ChineseTraditional",
                                                 "Spanish",  "French",  "Portuguese",        "Russian",
                                                 "Japanese", "German",  "Italian",           "Korean",
                                                 "Thai"};

// Builds the list for the error message from the same table that the spelling check reads, so the
// two cannot drift apart.
std::string MappedLanguageList() {
    std::string list;
    for (std::string_view name : kMappedLanguages)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

} // namespace

// Two passes: the first refuses any character outside A-Z and a-z, the second looks for a known
// name in the wrong letter case. A name outside the table, such as "Polish", is accepted. An empty
// name passes both loops, so the caller has to refuse it.
bool CheckSystemLanguage(const std::string& name, std::string& error) {
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            error = "--lang: expected a language name of letters, as the platform reports it (" + MappedLanguageList() +
                    ", or any other), got '" + name + "'";
            return false;
        }
    }
    // "korean" equals "Korean" once both are lowered but differs as written, so it is refused with
    // the right spelling in the message. An exact "Korean" differs from every other entry even in
    // lower case, and passes.
    const std::string lower = engine::text::ToLowerAscii(name);
    for (std::string_view known : kMappedLanguages) {
        if (known != name && engine::text::ToLowerAscii(known) == lower) {
            error = "--lang: '" + name + "' is spelt '" + std::string(known) + "'";
            return false;
        }
    }
    return true;
}

bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error) {
    // Values gather in this local record, so an error halfway through the list leaves the caller's
    // Options untouched.
    Options o;
    bool haveCommand = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help wins over whatever was parsed before it and the rest of the list is not read, so
        // "play --seed 5 --help" gives help with default options. An error in an earlier argument
        // is still reported first, and a "help" taken as an option's value does not reach this
        // test.
        if (a == "--help" || a == "-h" || a == "help") {
            out = Options{};
            out.mode = Mode::Help;
            return true;
        }
        if (a.starts_with("--")) {
            // The first '=' divides name from value and later ones stay in the value: "--tz=A=B"
            // gives "A=B". With no '=', eq is npos and substr returns the whole argument as the
            // name.
            const std::size_t eq = a.find('=');
            const std::string name = a.substr(0, eq);
            std::string value;
            if (eq != std::string::npos) {
                value = a.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken as it stands, which lets "--seed -5" work. The
                // increment moves past it, so the loop does not read the value again as a command.
                value = args[++i];
            } else {
                error = name + " needs a value";
                return false;
            }
            if (name == "--data") {
                o.dataDir = value;
            } else if (name == "--content") {
                o.contentDir = value;
            } else if (name == "--scene") {
                o.scene = value;
            } else if (name == "--clock") {
                // The parts serve to test the text and are then dropped; Options carries the
                // date-time as the user typed it.
                LocalDateTimeParts parts;
                if (!ParseLocalDateTime(value, parts)) {
                    error = "--clock: expected a local date-time like 2026-12-27T08:30:00, got '" + value + "'";
                    return false;
                }
                o.clock = value;
            } else if (name == "--tz") {
                o.timeZone = value;
            } else if (name == "--lang") {
                if (!CheckSystemLanguage(value, error)) return false;
                o.systemLanguage = value;
            } else if (name == "--memory") {
                int mb = 0;
                const char* end = value.data() + value.size();
                auto [p, ec] = std::from_chars(value.data(), end, mb);
                // The lower limit of 1 keeps a given value apart from 0, which in Options means
                // the device's default. Numbers too large for an int set ec and are refused too.
                if (value.empty() || ec != std::errc() || p != end || mb < 1) {
                    error = "--memory: expected the device's memory in MB, a whole number from 1, got '" + value + "'";
                    return false;
                }
                o.memoryMB = mb;
            } else if (name == "--seed") {
                int seed = 0;
                const char* end = value.data() + value.size();
                auto [p, ec] = std::from_chars(value.data(), end, seed);
                if (value.empty() || ec != std::errc() || p != end) {
                    error = "--seed: expected a whole number from -2147483648 to 2147483647, got '" + value + "'";
                    return false;
                }
                // Any int is a valid seed, 0 and negatives included, so the field is an optional:
                // an empty one means that no seed was given.
                o.seed = seed;
            } else if (name == "--channel") {
                if (!CheckChannelName(value, o.channel, error)) return false;
            } else if (name == "--platform") {
                if (!CheckPlatformName(value, o.platform, error)) return false;
            } else if (name == "--tutorial") {
                // The two words are compared exactly, unlike the channel and platform names, so
                // "Done" is refused.
                if (value != "play" && value != "done") {
                    error = "--tutorial: expected play or done, got '" + value + "'";
                    return false;
                }
                o.tutorialDone = value == "done";
            } else if (name == "--screen") {
                if (!ParseScreenSize(value, o.screenWidth, o.screenHeight)) {
                    error = "--screen: expected a size in pixels like 1920x1080 (each 1 to 16384), got '" + value + "'";
                    return false;
                }
            } else {
                // The value has already been taken when the name is tested, so an unknown option
                // standing last without '=' is reported as needing a value.
                error = "unknown option " + name + " (see nibu --help)";
                return false;
            }
            // Catches "--data=", "--scene=" and "--lang=", whose empty text would otherwise pass
            // for the default. Options whose own check refuses an empty value have returned before
            // this. An empty --tz is allowed and means the system's zone.
            if (value.empty() && name != "--tz") {
                error = name + " needs a value";
                return false;
            }
            continue;
        }
        // One command is allowed. Its operands are consumed by the branches below, so a plain word
        // that arrives here after a command is surplus, as "run" is in "play run".
        if (haveCommand) {
            error = "unexpected argument '" + a + "' (see nibu --help)";
            return false;
        }
        haveCommand = true;
        if (a == "play") {
            o.mode = Mode::Play;
        } else if (a == "check-content") {
            o.mode = Mode::CheckContent;
        } else if (a == "run") {
            o.mode = Mode::Run;
            if (i + 1 >= args.size()) {
                error = "run needs a script file (or - for standard input)";
                return false;
            }
            o.script = args[++i];
        } else if (a == "save") {
            // The bounds test stands first, so args[i + 1] is read when it exists. "save" alone
            // and "save" with another word get the same message.
            if (i + 1 >= args.size() || args[i + 1] != "show") {
                error = "save needs a subcommand: save show FILE (see nibu --help)";
                return false;
            }
            // Steps onto "show", so the test below looks at the word after it. In "save show
            // --data DIR" that word is an option, and the file is reported as absent instead of
            // "--data" being taken for its name.
            ++i;
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                error = "save show needs a save file (savedGames.gd in a data folder)";
                return false;
            }
            o.mode = Mode::SaveShow;
            o.saveFile = args[++i];
        } else {
            error = "unknown command '" + a + "' (commands: play, run FILE, check-content, save show FILE; see nibu --help)";
            return false;
        }
    }
    // Reached with an empty list or with options alone: "--seed 5" parses well but names nothing
    // to do.
    if (!haveCommand) {
        error = "no command given (commands: play, run FILE, check-content, save show FILE; see nibu --help)";
        return false;
    }
    out = std::move(o);
    return true;
}

// Joins two raw strings around the script verbs, which come from the script code so that they are
// written in one place. Line breaks and blanks print as typed, and a closing parenthesis followed
// at once by a double quote would end a raw string early. The option names, accepted values and
// defaults are plain text here, so a change to the parser or to a default needs the same change in
// this text.
std::string HelpText() {
    return R"(nibu: runs the game on the headless engine.

Commands:
  nibu play             play from the first scene of the build list in real time, with a prompt
                        that takes the script verbs below, one a line
  nibu run FILE         run a script as fast as frames go (FILE "-" reads standard input); prints
                        what it is asked and the log, then "N passed, N failed"
  nibu check-content    load every scene, template and data asset, check what the game needs (a
                        build list, the item catalogue, the activity table and each activity's
                        template) and print every content error
  nibu save show FILE   print every field of a save file (savedGames.gd in the data folder), one
                        a line in declaration order, path-named: inventoryItems[0].name = ...;
                        date-times with their ticks and kind, absent values as null
  nibu --help           this text

Options:
  --data DIR            persistent data folder (default: the device's, under the user's data home)
  --content DIR         content folder (default: the sample content of this build)
  --scene NAME          start scene (default: the first of the build list)
  --clock DATETIME      device clock start, local time, e.g. 2026-12-27T08:30:00 (default: now)
  --tz ZONE             time zone, as TZ (default: the system's)
  --screen WxH          screen size in pixels, e.g. 1920x1080 for a wide screen (default: 1080x1920)
  --lang NAME           the device's system language as the platform names it (English,
                        ChineseSimplified, ChineseTraditional, Korean, Japanese...), which picks the
                        display language on a first run (default: English)
  --channel NAME        the edition's channel for every scene's GameSetting: Android, Ios, WeiXin,
                        TiKTok or NoAd (default: as the scenes set it)
  --platform NAME       the platform the game runs on: Android, Editor or Other (default: Android)
  --memory MB           the device's system memory in MB; more than 2000 preloads the main scene
                        during the opening cinematic (default: 4096)
  --tutorial play|done  play: an empty data folder starts a new game, which plays the tutorial;
                        done: a data folder with no stored game gets one before the first scene
                        loads: a new game past the tutorial (tutorialProgress 5), its help page
                        seen and the day's prize taken, so the run starts as a returning player's
                        with no popup waiting (default: play)
  --seed N              seed of the engine's random generator, of the shuffle generator and of
                        fresh GUIDs (which re-seed the generator after every sleep-time pass), so
                        a script run with --clock too repeats exactly

Script verbs (one a line; # starts a comment; "double quotes" hold a word with blanks):
)" + ScriptVerbsHelp() +
           R"(
The engine's log is printed as it comes, a line an entry: [info] ..., [warning] ..., [error] ....
The event log: after every frame and every command the host looks at the game and prints a line
for each change since it last looked (the first look, at the start, prints the starting state):
  [event] activity 12 -> 40 NAME        the current activity (Save.currentActivity) changed
  [event] location City -> Yukiyama     Save.location changed
  [event] cycle Day -> Night            day or night changed
  [event] roll PATH: shown | away       a sleep-time object (CubicleSleepTime) was shown or sent
                                        away (as `screen` tells them), or it appeared
  [event] fade White -> FadeToBlack     the fade overlay's status changed
  [event] page PATH opened | closed     a page or popup (UIPage) was shown or hidden
  [event] icon NAME bound (TYPE): shown  a marker took a world icon (basic or travel), then each
  [event] icon NAME: shown | hidden     change of its shown state (the `icons` part of `screen`)
  [event] trip to PLACE, 48 h from T    the journey's destination or timed stay changed
  [event] share FILE (N bytes) "SUBJECT" "TEXT"  the game asked the share sheet to share a file
  [event] sdk sent 5 ""                  a message from the game to the SDK (code, body)
  [event] sdk call getVideoFlag() -> true  any other call into the SDK's Java side, with its answer
  [event] toast TEXT                    a toast was shown
A script starts after the start scene's loading frame (frame 1, of no length). A tap takes effect
over the next two frames: run frames after it.

Expressions:
  pref.KEY                         a preference
  object PATH active|position      an object's active flag or position (position.x, .y, .z)
  component PATH TYPE [FIELD]      a component field (FIELD may go on with .name and [index]);
                                   without FIELD, every field
  time.frameCount | time.time | time.deltaTime | time.timeScale
  clock                            the device clock, local time
  save.FIELD                       the live save record (FIELD may go on with .name and [index])
  share.count | share.last.FIELD | share.N.FIELD   the share sheet's requests (file, subject,
                                   text, size: the file's bytes when shared, -1 for none)
  screen                           the text of `screen`, for expect ... contains
  sdk.sent | sdk.sent.count        the game's messages to the SDK ("CODE BODY", " | " between)
  sdk.last | .last.code | .last.msg  the newest of them
  sdk.login | sdk.backEnd | sdk.channel | sdk.platform | sdk.calls.count

Exit status: 0 when all went well, 1 when an expectation failed, 2 on a script, command-line or
content error (check-content found one, or the game met one while the script ran), or a save
file that is missing or cannot be read.
)";
}

} // namespace host
