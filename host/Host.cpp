/*
 * Runs script commands against the engine, either from a file with a fixed frame step or from a
 * prompt in real time, and turns the outcome into an exit status. Process-wide tables hold the
 * roots, screen sections and event sources, and the Host constructor fills in the built-in ones.
 * Start attaches the log listener, sets up the device, loads the content and makes the event
 * watches, so it comes before the first command. Each command then goes through Execute, which
 * runs it and prints the events it caused. Finish, called by the destructor, takes the device down
 * and gives the log back.
 */
#include "host/Host.h"

#include "host/Expect.h"
#include "host/HostEngine.h"
#include "host/SaveShow.h"
#include "host/ScreenGrants.h"
#include "host/ScreenSdk.h"
#include "host/ScreenTalk.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace host {
namespace {

// Built at first use, so a registration made from another file's static initialiser finds the
// table ready. The table belongs to the process and not to one Host, so a registered root outlives
// the host that added it.
std::map<std::string, Root>& Roots() {
    static std::map<std::string, Root> roots;
    return roots;
}

// A vector and not a map, so that the sections keep the order in which they were registered.
std::vector<std::pair<std::string, ScreenSection>>& Sections() {
    static std::vector<std::pair<std::string, ScreenSection>> sections;
    return sections;
}

// Sorted by name, which is also the order in which Start makes the watches and PollEvents prints
// their lines.
std::map<std::string, EventSource>& EventSources() {
    static std::map<std::string, EventSource> sources;
    return sources;
}

bool HasSection(const std::string& name) {
    for (const auto& [n, section] : Sections())
        if (n == name) return true;
    return false;
}

// A value as a failure message shows it: quoted unless it is one plain word or number, so blanks,
// emptiness and punctuation cannot blur where it ends.
std::string Shown(const std::string& v) {
    // An empty value starts out as not plain and prints as a bare pair of quotes. City prints as
    // it is, while Carrot seeds is quoted because of its blank.
    bool plain = !v.empty();
    for (char c : v) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                          c == '-' || c == '+' || c == ':' || c == '/';
        plain = plain && word;
    }
    if (plain) return v;
    std::string out = "\"";
    for (char c : v) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The beginnings of the log lines in which the engine reports bad content it met while running:
// a scene or template with content errors, a resource that is missing or no template, a data
// asset that does not read. The game logs them and goes on; a script run still ends with status 2.
bool IsContentErrorLine(std::string_view text) {
    // These have to match the start of the engine's messages exactly, blanks included. If a
    // message is reworded there and not here, its errors no longer count towards the exit status.
    static constexpr std::string_view kMarks[] = {"Content: ", "Content ", "Resources: ", "Data asset: "};
    for (std::string_view mark : kMarks)
        if (text.starts_with(mark)) return true;
    // "Instantiate 'PATH': no such template ..." or one of the template's content errors.
    if (text.starts_with("Instantiate '")) return text.find("': the parent object is destroyed") == std::string_view::npos;
    // "Scene 'NAME' couldn't be loaded: ..." names the scene file's errors.
    return text.starts_with("Scene '") && text.find("' couldn't be loaded: ") != std::string_view::npos;
}

// The step handed to the game for each script frame. The clock is moved separately, in whole
// ticks, by RunFrames.
constexpr float kScriptFrameSeconds = 1.0f / kScriptFrameRate;

// Ctrl-C at the prompt quits as `quit` does, so the quit callbacks run and the preferences are
// flushed.
volatile std::sig_atomic_t gInterrupted = 0;
// A signal handler may do very little, so this one just sets the flag. The loop in Play looks at
// it at the start of each turn and quits from ordinary code.
void OnInterrupt(int) {
    gInterrupted = 1;
}

} // namespace

void Host::RegisterRoot(const std::string& name, Root root) {
    Roots()[name] = std::move(root);
}
void Host::UnregisterRoot(const std::string& name) {
    Roots().erase(name);
}
bool Host::HasRoot(const std::string& name) {
    return Roots().count(name) != 0;
}

// A name already present keeps its place and just gets the new function; a new name goes to the
// end.
void Host::RegisterScreenSection(const std::string& name, ScreenSection section) {
    for (auto& [n, existing] : Sections()) {
        if (n != name) continue;
        existing = std::move(section);
        return;
    }
    Sections().emplace_back(name, std::move(section));
}
void Host::UnregisterScreenSection(const std::string& name) {
    std::erase_if(Sections(), [&](const auto& entry) { return entry.first == name; });
}
const std::vector<std::pair<std::string, ScreenSection>>& Host::ScreenSections() {
    return Sections();
}

// Start is what turns sources into watches, so registering or removing one has no effect on a host
// that has already started.
void Host::RegisterEventSource(const std::string& name, EventSource source) {
    EventSources()[name] = std::move(source);
}
void Host::UnregisterEventSource(const std::string& name) {
    EventSources().erase(name);
}

// The stream is held by reference and must outlive the host, since taking the device down in the
// destructor can still print log lines to it.
Host::Host(Options options, std::ostream& out) : options_(std::move(options)), out_(out) {
    if (options_.contentDir.empty()) options_.contentDir = NIBU_DEFAULT_CONTENT_DIR;
    RegisterBuiltinRoots();
}

Host::~Host() {
    Finish();
}

// A script error points to its place, as in "day.txt:12: error: ...". At the prompt the line has
// just been typed, so the place is left out.
void Host::PrintError(int line, const std::string& message) {
    if (interactive_) {
        out_ << "error: " << message << "\n";
    } else {
        out_ << scriptName_ << ":" << line << ": error: " << message << "\n";
    }
    out_.flush();
}

int Host::Start() {
    if (started_) return kExitOk;
    interactive_ = options_.mode == Mode::Play;
    // The host prints the log itself, in order with everything else it prints.
    engine::Log::SetEcho(false);
    // Attached before the device and the content are set up, so that errors logged during those
    // steps are printed and counted too. The listener holds this, so Finish has to detach it
    // before the host is gone.
    engine::Log::SetListener([this](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error && IsContentErrorLine(e.text)) ++contentErrors_;
        out_ << "[" << engine::Log::LevelName(e.level) << "] " << e.text << "\n";
        out_.flush();
    });
    // Set before the steps that can fail, because Finish does nothing while it is false. A start
    // that fails halfway is thus still taken down and the log is still given back.
    started_ = true;

    std::string error;
    if (!SetUpDevice(options_, interactive_, error)) {
        out_ << "nibu: " << error << "\n";
        return kExitError;
    }
    std::vector<std::string> contentErrors;
    if (!LoadContent(options_, contentErrors, error)) {
        for (const std::string& e : contentErrors)
            out_ << e << "\n";
        out_ << "nibu: " << error << "\n";
        out_.flush();
        return kExitError;
    }
    // These two go together: RunFrames works out the clock's target from the first and subtracts
    // the second.
    framesRun_ = 0;
    ticksAdvanced_ = 0;
    // Made once the start scene is up, so the first lines tell the state the script starts from.
    watches_.clear();
    for (const auto& [name, source] : EventSources())
        if (source) watches_.push_back(source());
    PollEvents();
    return kExitOk;
}

// Watches append to one shared buffer, which is cleared before each of them so that no line is
// printed twice. This runs after every frame, so the stream is flushed once per poll and just when
// something was printed.
void Host::PollEvents() {
    bool printed = false;
    for (const EventWatch& watch : watches_) {
        eventLines_.clear();
        if (watch) watch(eventLines_);
        for (const std::string& line : eventLines_)
            out_ << "[event] " << line << "\n";
        printed = printed || !eventLines_.empty();
    }
    if (printed) out_.flush();
}

// Does nothing when Start was not called or when it has already run. The device goes first, while
// the listener is still attached, so the last log lines come out through the host; after that the
// log gets its own echo back.
void Host::Finish() {
    if (finished_ || !started_) return;
    finished_ = true;
    TearDownDevice();
    engine::Log::SetListener({});
    engine::Log::SetEcho(true);
}

void Host::RunFrames(long long count) {
    for (long long i = 0; i < count && !quit_; ++i) {
        // The clock follows the frame count exactly (60 frames are one second, not 60 rounded
        // frame lengths), so long waits do not drift from the time a script expects.
        ++framesRun_;
        // The target is worked out from the total frame count, so rounding does not add up. At ten
        // million ticks a second and 60 frames a second, the targets are 166666, 333333 and
        // 500000, and the steps between them 166666, 166667 and 166667.
        const std::int64_t target = framesRun_ * kTicksPerSecond / kScriptFrameRate;
        // The clock moves before the tick, so game code running in this frame already reads the
        // frame's new time.
        engine::Clock::Advance(engine::TimeSpan::FromTicks(target - ticksAdvanced_));
        ticksAdvanced_ = target;
        TickEngine(kScriptFrameSeconds);
        PollEvents();
        if (GameAskedToQuit()) {
            out_ << "nibu: the game quit at frame " << CurrentFrame() << "\n";
            Quit();
        }
    }
}

// The flag is set before the callbacks are sent, so they go out once, however many ways lead here:
// the quit verb, Ctrl-C, the end of input or the game itself.
void Host::Quit() {
    if (quit_) return;
    quit_ = true;
    SendQuit();
}

Outcome Host::MoveClock(const ClockMove& move, int line) {
    if (!move.absolute) {
        // The frame counters are left alone, so the jump stays in force and later frames add their
        // usual length on top of it.
        engine::Clock::Advance(engine::TimeSpan::FromTicks(move.ticks));
        return Outcome::Continue;
    }
    std::int64_t ticks = 0;
    if (!ParseDateTimeTicks(move.dateTime, ticks)) {
        PrintError(line, "clock: expected a local date-time, got '" + move.dateTime + "'");
        return Outcome::ScriptError;
    }
    const engine::DateTime target(ticks, engine::DateTimeKind::Local);
    // A manual clock is set to the target directly. A running one is shifted by the distance from
    // now and keeps running: at 10:00 a target of 12:30 advances it by two and a half hours, and
    // an earlier target gives a negative shift.
    if (engine::Clock::IsManual()) {
        engine::Clock::SetManual(target);
    } else {
        engine::Clock::Advance(engine::TimeSpan::FromTicks(target.Ticks() - engine::Clock::Now().Ticks()));
    }
    return Outcome::Continue;
}

// Fills in just the names that are still free, so a root, section or event source registered
// before the host was made takes the place of the built-in one.
void Host::RegisterBuiltinRoots() {
    for (auto& [name, root] : BuiltinRoots()) {
        if (!HasRoot(name)) RegisterRoot(name, std::move(root));
    }
    for (auto& [name, section] : BuiltinScreenSections()) {
        if (!HasSection(name)) RegisterScreenSection(name, std::move(section));
    }
    for (auto& [name, source] : BuiltinEventSources()) {
        if (!EventSources().count(name)) RegisterEventSource(name, std::move(source));
    }
}

std::string Host::ScreenText() {
    return RenderScreen();
}

// An unknown root fails with the usage text of every registered root, which is how a mistyped name
// is explained both at the prompt and in a script.
Eval Host::Get(const Expr& expr) {
    auto it = Roots().find(expr.root);
    if (it == Roots().end()) {
        std::string known;
        for (const auto& [name, root] : Roots())
            known += (known.empty() ? "" : ", ") + root.usage;
        return Eval::Fail("unknown expression root '" + expr.root + "' (roots: " + known + ")");
    }
    return it->second.get(expr);
}

Eval Host::Set(const Expr& expr, std::string_view value) {
    auto it = Roots().find(expr.root);
    if (it == Roots().end()) return Get(expr); // the same message
    // A root without a set function is read-only. RunScript makes the same test before the run,
    // while at the prompt this is where it is found out.
    if (!it->second.set) return Eval::Fail(expr.root + ": read-only, it cannot be set");
    return it->second.set(expr, value);
}

// The events are polled after a failed command as well, so whatever it changed before failing is
// printed below its error.
Outcome Host::Execute(const Command& command) {
    const Outcome outcome = RunCommand(command);
    // A command may change the game without a frame (resume runs the checks at once).
    if (started_) PollEvents();
    return outcome;
}

// A verb that cannot be carried out prints one error line and gives ScriptError, which ends a
// script but not the prompt. Stop is returned once the host has quit.
Outcome Host::RunCommand(const Command& c) {
    auto fail = [&](const std::string& message) {
        PrintError(c.line, message);
        return Outcome::ScriptError;
    };
    std::string error;
    switch (c.verb) {
    case Verb::Frames:
    case Verb::Wait:
        // At the prompt the loop in Play ticks the frames, so a wait is just noted here and the
        // lines after it stay queued until the count is back at 0. In a script the frames run
        // right here.
        if (interactive_) {
            holdFrames_ += c.frames;
        } else {
            RunFrames(c.frames);
        }
        return quit_ ? Outcome::Stop : Outcome::Continue;
    case Verb::Clock:
        return MoveClock(c.clock, c.line);
    case Verb::Tap: {
        if (!TapObject(c.target, error)) return fail("tap " + c.target + ": " + error);
        return Outcome::Continue;
    }
    case Verb::TapPoint:
        if (!TapPoint(c.x, c.y, error)) return fail("tap: " + error);
        return Outcome::Continue;
    case Verb::Drag:
        // With a named target just x2 and y2 are passed on; the starting point x and y counts when
        // no target is given.
        if (!c.target.empty()) {
            if (!DragWidget(c.target, c.x2, c.y2, static_cast<int>(c.frames), error))
                return fail("drag " + c.target + ": " + error);
            return Outcome::Continue;
        }
        if (!DragPoints(c.x, c.y, c.x2, c.y2, static_cast<int>(c.frames), error)) return fail("drag: " + error);
        return Outcome::Continue;
    // Hold, press and move pass on both the target and the point. The target may be empty, and the
    // message then reads "hold: ..." without a name.
    case Verb::Hold:
        if (!Hold(c.target, c.x, c.y, static_cast<int>(c.frames), error))
            return fail("hold" + (c.target.empty() ? std::string() : " " + c.target) + ": " + error);
        return Outcome::Continue;
    case Verb::Press:
        if (!Press(c.target, c.x, c.y, error))
            return fail("press" + (c.target.empty() ? std::string() : " " + c.target) + ": " + error);
        return Outcome::Continue;
    case Verb::Move:
        if (!Move(c.target, c.x, c.y, error))
            return fail("move" + (c.target.empty() ? std::string() : " " + c.target) + ": " + error);
        return Outcome::Continue;
    case Verb::Release:
        if (!Release(error)) return fail("release: " + error);
        return Outcome::Continue;
    case Verb::Click:
        if (!ClickWidget(c.target, error)) return fail("click " + c.target + ": " + error);
        return Outcome::Continue;
    case Verb::Key:
        if (!PressKey(c.key, error)) return fail("key: " + error);
        return Outcome::Continue;
    case Verb::Pause:
    case Verb::Resume:
        if (!SendPause(c.verb == Verb::Pause, error)) return fail(error);
        return Outcome::Continue;
    case Verb::Quit:
        Quit();
        return Outcome::Stop;
    case Verb::Screen:
        out_ << ScreenText();
        out_.flush();
        return Outcome::Continue;
    case Verb::Get: {
        const Eval v = Get(c.expr);
        if (!v.ok()) return fail(v.error);
        out_ << c.expr.text << " = " << v.value << "\n";
        out_.flush();
        return Outcome::Continue;
    }
    case Verb::Set: {
        const Eval v = Set(c.expr, c.value);
        if (!v.ok()) return fail(v.error);
        return Outcome::Continue;
    }
    case Verb::Expect: {
        // An expression that cannot be read is a script error and ends the run. A comparison that
        // does not hold is counted as failed and the script goes on.
        const Eval v = Get(c.expr);
        if (!v.ok()) return fail(v.error);
        if (Compare(v, c.op, c.value)) {
            ++passed_;
            if (interactive_) out_ << "ok\n";
        } else {
            ++failed_;
            const std::string where = interactive_ ? std::string() : scriptName_ + ":" + std::to_string(c.line) + ": ";
            // An enum shows its number too, whichever form the script compared with.
            std::string actual = Shown(v.value);
            // An enum prints as its name with the number behind it, such as NAME (5). When the
            // value is already the text 5, the number is not repeated.
            if (v.enumNumber && v.value != std::to_string(*v.enumNumber)) actual += " (" + std::to_string(*v.enumNumber) + ")";
            // Cuts off the verb: "expect save.language == 5" is shown as "save.language == 5".
            // Without a blank, find gives npos, adding 1 wraps to 0, and the whole text is shown.
            out_ << where << "expect failed: " << std::string_view(c.source).substr(c.source.find(' ') + 1) << " (expected "
                 << CompareOpText(c.op) << " " << Shown(c.value) << ", actual " << actual << ")\n";
        }
        out_.flush();
        return Outcome::Continue;
    }
    case Verb::Outside:
        if (c.target == "nettime") {
            if (!AnswerNetworkTime(c.value, error)) return fail("nettime: " + error);
            return Outcome::Continue;
        }
        if (c.target == "sdk") {
            // The text is offered to AnswerSdkPeer first. If that fails with peerAnswer set, its
            // error is the one to report; if the flag is still false, the text goes on to
            // AnswerSdk.
            bool peerAnswer = false;
            if (AnswerSdkPeer(c.value, peerAnswer, error)) return Outcome::Continue;
            if (peerAnswer) return fail(error);
            if (!AnswerSdk(c.value, error)) return fail(error);
            return Outcome::Continue;
        }
        return fail("store: this host has no app store stand-in, so store answers cannot be scripted");
    case Verb::Call:
        if (!CallMethod(c.target, c.component, c.method, c.argument, error)) {
            return fail("call " + c.target + " " + c.component + " " + c.method + ": " + error);
        }
        return Outcome::Continue;
    }
    return Outcome::Continue;
}

// Reads the whole script and gathers its syntax and root errors before the engine starts, so one
// run reports them all and a faulty script runs no command. The status is kExitError for script,
// start or content errors, kExitFailed when an expectation failed, and kExitOk otherwise.
int Host::RunScript(std::string_view text, std::string_view scriptName) {
    scriptName_ = std::string(scriptName);
    // Each return of RunScript goes through here, so the counts are printed even when nothing was
    // run.
    auto summary = [&](int status) {
        out_ << passed_ << " passed, " << failed_ << " failed\n";
        out_.flush();
        return status;
    };
    std::vector<Command> commands;
    std::vector<ScriptError> errors;
    ParseScript(text, commands, errors);
    // Roots are checked before any frame runs, like the syntax: a typo should not cost a run.
    for (const Command& c : commands) {
        if (c.verb != Verb::Get && c.verb != Verb::Set && c.verb != Verb::Expect) continue;
        if (!HasRoot(c.expr.root)) {
            // The root is unknown, so Get does no more than build its message; no root's own code
            // runs before the engine is up.
            errors.push_back({c.line, Get(c.expr).error});
        } else if (c.verb == Verb::Set && !Roots()[c.expr.root].set) {
            errors.push_back({c.line, c.expr.root + ": read-only, it cannot be set"});
        }
    }
    if (!errors.empty()) {
        // Root errors were added after the syntax errors, so the list has to be brought back into
        // line order. The stable sort keeps errors of the same line in the order they were found.
        std::stable_sort(errors.begin(), errors.end(),
                         [](const ScriptError& a, const ScriptError& b) { return a.line < b.line; });
        for (const ScriptError& e : errors)
            PrintError(e.line, e.message);
        return summary(kExitError);
    }
    if (const int status = Start(); status != kExitOk) return summary(status);
    for (const Command& c : commands) {
        const Outcome o = Execute(c);
        if (o == Outcome::ScriptError) return summary(kExitError);
        // A quit is a normal end: the remaining commands are skipped, and the status still follows
        // from the counts.
        if (o == Outcome::Stop) break;
    }
    // Content errors outrank failed expectations: two failures and one content error end with
    // kExitError, not kExitFailed.
    if (ReportContentErrors()) return summary(kExitError);
    return summary(failed_ ? kExitFailed : kExitOk);
}

// Prints its line and returns true if there was at least one content error. The caller has to turn
// that into the exit status.
bool Host::ReportContentErrors() {
    if (contentErrors_ == 0) return false;
    out_ << "nibu: the game met " << contentErrors_ << (contentErrors_ == 1 ? " content error" : " content errors")
         << " while running (the [error] lines above); nibu check-content lists the content's errors\n";
    return true;
}

int Host::RunScriptFile(const std::string& path) {
    std::string text;
    // Standard input is read to its end before the first command runs, so a script piped in is
    // checked as a whole just like a file.
    if (path == "-") {
        std::ostringstream s;
        s << std::cin.rdbuf();
        text = s.str();
        return RunScript(text, "stdin");
    }
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    // On some systems a folder can be opened as a stream and fails just on reading, which would
    // pass for an empty script, so the path must be a regular file. The error code overload keeps
    // the test from throwing.
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
        out_ << "nibu: cannot read the script " << path << "\n";
        return kExitError;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return RunScript(s.str(), path);
}

// Each turn of the loop either waits for input until the next frame is due or runs that frame,
// then carries out the queued lines, and at last checks whether the input has ended. Frames
// therefore go on while nobody types.
int Host::Play(int inputFd) {
    if (const int status = Start(); status != kExitOk) return status;
    using clock = std::chrono::steady_clock;
    // Read once, so the pace stays the same for the whole session even if the game changes its
    // target later.
    const int rate = TargetFrameRate();
    const auto frame = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / rate));
    // Clears an interrupt left over from an earlier session, which would otherwise end this one at
    // once.
    gInterrupted = 0;
    auto previousHandler = std::signal(SIGINT, OnInterrupt);
    out_ << "nibu: playing at " << rate << " frames a second; type script verbs (nibu --help lists them), quit to end\n> ";
    out_.flush();

    std::string pending; // bytes read after the last line end
    std::deque<std::string> lines;
    bool endOfInput = false;
    int lineNumber = 0;
    auto last = clock::now();
    auto next = last + frame;
    while (!quit_) {
        if (gInterrupted) {
            out_ << "\n";
            Quit();
            break;
        }
        const auto now = clock::now();
        if (now < next) {
            // The cast rounds down, so with less than a millisecond left poll returns at once and
            // the loop comes round again, which is better than sleeping past the frame.
            const int waitMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count());
            if (!endOfInput) {
                pollfd p{inputFd, POLLIN, 0};
                // Typed input ends the wait early. So does Ctrl-C, for which poll returns -1, and
                // the next turn sees the flag.
                if (poll(&p, 1, waitMs) > 0) {
                    char buf[4096];
                    const ssize_t n = read(inputFd, buf, sizeof buf);
                    // Zero means the input has ended and a negative result that reading failed;
                    // both are taken as the end.
                    if (n <= 0) {
                        endOfInput = true;
                    } else {
                        pending.append(buf, static_cast<std::size_t>(n));
                    }
                }
            } else {
                // Once the input has ended, poll would report it ready each time and the loop
                // would spin, so the rest of the frame is slept through.
                std::this_thread::sleep_until(next);
            }
            // One read may bring several lines or a part of one. Complete lines are queued, and
            // the rest stays in pending until its line end arrives.
            for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                lines.push_back(pending.substr(0, nl));
                pending.erase(0, nl + 1);
            }
            // A last line without a line end is still run.
            if (endOfInput && !pending.empty()) {
                lines.push_back(std::move(pending));
                pending.clear();
            }
        } else {
            // A frame of the real time that passed, capped so a stall (a debugger, a suspended
            // terminal) does not hand the game one enormous step.
            const float dt = std::min(0.25f, std::chrono::duration<float>(now - last).count());
            last = now;
            // The schedule moves on by whole frames, so small delays do not add up. If it has
            // fallen behind the present, it starts again from now, and missed frames are not made
            // up in a burst.
            next += frame;
            if (next < now) next = now + frame;
            TickEngine(dt);
            PollEvents();
            // The prompt comes back after the last held frame and its events, and the queued lines
            // may run again in this same turn.
            if (holdFrames_ > 0 && --holdFrames_ == 0) {
                out_ << "> ";
                out_.flush();
            }
            if (GameAskedToQuit()) {
                out_ << "nibu: the game quit at frame " << CurrentFrame() << "\n";
                Quit();
            }
        }
        // A wait among these lines sets holdFrames_ and ends the loop, so the lines after it run
        // when the frames have passed.
        while (!quit_ && holdFrames_ == 0 && !lines.empty()) {
            const std::string line = std::move(lines.front());
            lines.pop_front();
            std::optional<Command> command;
            std::string error;
            // The number goes up for each line taken, whether it parses or not. A line can also
            // parse without giving a command, and then nothing runs.
            if (!ParseLine(line, ++lineNumber, command, error)) {
                out_ << "error: " << error << "\n";
            } else if (command) {
                // Just Stop leaves the loop. A script error has already been printed, and the
                // prompt goes on.
                if (Execute(*command) == Outcome::Stop) break;
            }
            if (holdFrames_ == 0) out_ << "> ";
            out_.flush();
        }
        // The end of input takes effect after the queued lines and any wait have finished, so
        // commands piped in are carried out in full.
        if (endOfInput && lines.empty() && holdFrames_ == 0 && !quit_) {
            out_ << "\n";
            Quit();
        }
    }
    // Gives Ctrl-C back the effect it had before the session.
    std::signal(SIGINT, previousHandler);
    const bool contentErrors = ReportContentErrors();
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    out_.flush();
    // Ranks the results as RunScript does, except that commands that failed with an error at the
    // prompt do not count.
    return contentErrors ? kExitError : failed_ ? kExitFailed : kExitOk;
}

int CheckContentCommand(const std::string& contentDir, std::ostream& out) {
    // An empty folder name means the default content folder, as in the Host constructor. No Host
    // is made for this check.
    const std::vector<std::string> errors = CheckContentErrors(contentDir.empty() ? NIBU_DEFAULT_CONTENT_DIR : contentDir);
    for (const std::string& e : errors)
        out << e << "\n";
    if (errors.empty()) {
        out << "content OK\n";
        return Host::kExitOk;
    }
    out << errors.size() << (errors.size() == 1 ? " content error\n" : " content errors\n");
    return Host::kExitError;
}

// Command line errors go to err, while a host writes to out. In the run and play modes the host is
// a local object, so its destructor has taken the device down by the time Main returns.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    std::string error;
    if (!ParseCommandLine(args, options, error)) {
        err << "nibu: " << error << "\n";
        return Host::kExitError;
    }
    switch (options.mode) {
    case Mode::Help:
        out << HelpText();
        return Host::kExitOk;
    case Mode::CheckContent:
        return CheckContentCommand(options.contentDir, out);
    case Mode::SaveShow:
        return SaveShowCommand(options.saveFile, out, err);
    case Mode::Run: {
        Host host(options, out);
        return host.RunScriptFile(options.script);
    }
    case Mode::Play: {
        Host host(options, out);
        // Descriptor 0 is standard input.
        return host.Play(0);
    }
    }
    // Reached just for a mode that has no case above.
    return Host::kExitError;
}

} // namespace host
