#pragma once
// The host program `nibu`: sets up the device, preferences, clock, random seeds and content, loads
// the start scene, then runs frames, either for a script (`run`: as fast as frames go, the clock
// manual and moved by each frame's delta) or for a player at a prompt (`play`: real time). The
// script verbs, the expressions of get/set/expect and the text screen live here; tests drive a
// Host in-process exactly as the program does.
//
// Expression roots are pluggable: a subsystem that owns reflected state registers a root
// (`Host::RegisterRoot("save", RecordRoot<Save>("save", [] { return &SaveManager::save; }))`),
// and `get save.items[2].name` reads through it. The game's own roots live in host/GameRoots.cpp.
// The same goes for the parts of `screen` after the host's own (RegisterScreenSection) and for the
// event log (RegisterEventSource): the host prints what the game contributes without knowing it.

#include "host/CommandLine.h"
#include "host/Reflected.h"
#include "host/Script.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

/// A root of expressions: `get` and `expect` call `get`; `set` calls `set` (empty: read-only).
struct Root {
    std::string usage; ///< how an expression of this root reads ("pref.KEY"), for messages
    std::function<Eval(const Expr&)> get;
    std::function<Eval(const Expr&, std::string_view value)> set;
};

/// A root over a live reflected record: `NAME.FIELD`, `NAME.FIELD[2].name`; `NAME` alone dumps it.
/// `record` returns nullptr when there is none right now (the root then says so).
template <engine::Reflected T> Root RecordRoot(std::string name, std::function<T*()> record) {
    Root root;
    root.usage = name + ".FIELD";
    root.get = [name, record](const Expr& e) {
        if (!e.args.empty()) return Eval::Fail(name + ": expected " + name + ".FIELD, with no words after it");
        T* r = record();
        if (!r) return Eval::Fail(name + ": there is no " + name + " record right now");
        Eval v = GetField(*r, e.path);
        if (!v.ok()) v.error = name + ": " + v.error;
        return v;
    };
    root.set = [name, record](const Expr& e, std::string_view value) {
        if (!e.args.empty()) return Eval::Fail(name + ": expected " + name + ".FIELD, with no words after it");
        T* r = record();
        if (!r) return Eval::Fail(name + ": there is no " + name + " record right now");
        Eval v = SetField(*r, e.path, value);
        if (!v.ok()) v.error = name + ": " + v.error;
        return v;
    };
    return root;
}

/// A part of `screen` after the host's own: its lines, each indented by two blanks and ending in a
/// newline. An empty answer leaves the section out (nothing of that kind is loaded right now).
using ScreenSection = std::function<std::string()>;

/// Notes what changed since it was last called, one short line a change, without the "[event] "
/// the host puts before each ("activity 12 -> 40 Sleeping"). Its first call reports what it finds.
using EventWatch = std::function<void(std::vector<std::string>& lines)>;
/// Makes a fresh watch for each host that starts, so one run's state never leaks into the next.
using EventSource = std::function<EventWatch()>;

/// What running a command did.
enum class Outcome {
    Continue,
    Stop,        ///< quit: the script ends here, successfully
    ScriptError, ///< the command could not run; the script ends with exit status 2
};

class Host {
  public:
    /// Exit statuses of the program.
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1; ///< an expectation failed
    static constexpr int kExitError = 2;  ///< a script, command-line or content error

    /// Adds or replaces a root of expressions for every host in the process. The host's own roots
    /// (pref, object, component, time, clock, screen) and the game's (save) are added only where
    /// none is registered, so a registration made before a host starts wins over them.
    static void RegisterRoot(const std::string& name, Root root);
    static void UnregisterRoot(const std::string& name);
    static bool HasRoot(const std::string& name);

    /// Adds or replaces a section of `screen` (sections print in the order they were first added,
    /// after the host's own); the game's are added only where none of that name is registered.
    static void RegisterScreenSection(const std::string& name, ScreenSection section);
    static void UnregisterScreenSection(const std::string& name);
    /// The sections in print order.
    static const std::vector<std::pair<std::string, ScreenSection>>& ScreenSections();

    /// Adds or replaces a source of the event log. A host makes its watches when it starts and
    /// asks them after every frame and every command; each line is printed as "[event] LINE".
    static void RegisterEventSource(const std::string& name, EventSource source);
    static void UnregisterEventSource(const std::string& name);

    /// `out` receives everything the program prints: answers, the screen, the log, failures.
    Host(Options options, std::ostream& out);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// Sets up the device, preferences, clock, random seeds and content, and loads the start
    /// scene (run mode: manual clock; play mode: system clock). Prints what went wrong and returns
    /// kExitError when the content or the start scene has errors; kExitOk otherwise.
    int Start();
    /// Flushes the preferences and stops listening to the log. Called by the destructor too.
    void Finish();

    /// Parses and runs a whole script; prints the summary line. Returns the exit status.
    int RunScript(std::string_view text, std::string_view scriptName);
    /// Runs a script file ("-" reads standard input).
    int RunScriptFile(const std::string& path);
    /// Real-time frames with a prompt reading lines from the file descriptor `inputFd` between
    /// frames (never blocking a frame). Ends at end of input or `quit`.
    int Play(int inputFd);

    /// Runs one parsed command (both modes). Failures are printed, named by script and line.
    Outcome Execute(const Command& command);
    /// Asks every event watch what changed and prints it. The host does this after every frame and
    /// every command; a test driving the engine itself may call it too.
    void PollEvents();
    /// Evaluates an expression through its root.
    Eval Get(const Expr& expr);
    Eval Set(const Expr& expr, std::string_view value);
    /// Runs frames of 1/60 s with the manual clock moved by each; stops early when the game quits.
    void RunFrames(long long count);
    /// The text of `screen`.
    std::string ScreenText();

    int passed() const { return passed_; }
    int failed() const { return failed_; }
    bool quitRequested() const { return quit_; }

  private:
    void PrintError(int line, const std::string& message);
    void RegisterBuiltinRoots();
    Outcome RunCommand(const Command& command);
    Outcome MoveClock(const ClockMove& move, int line);
    void Quit();
    /// Says how many content errors the log reported while running; true when there were any.
    bool ReportContentErrors();

    Options options_;
    std::ostream& out_;
    std::string scriptName_ = "prompt";
    bool interactive_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool quit_ = false;
    int passed_ = 0;
    int failed_ = 0;
    int contentErrors_ = 0;           ///< content errors the log reported since Start
    long long framesRun_ = 0;         ///< frames run by RunFrames since Start
    long long ticksAdvanced_ = 0;     ///< clock ticks advanced by RunFrames since Start
    long long holdFrames_ = 0;        ///< play: frames to let pass before the next prompt line runs
    std::vector<EventWatch> watches_; ///< made at Start, one per event source
    std::vector<std::string> eventLines_;
};

/// The whole program: parses the command line, runs, returns the exit status. Standard input of
/// `run -` and `play` is file descriptor 0.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// Prints every content error of the folder, one a line as FILE: PATH: EXPECTED, and a closing
/// count. Returns kExitOk when there were none, kExitError otherwise.
int CheckContentCommand(const std::string& contentDir, std::ostream& out);

} // namespace host
