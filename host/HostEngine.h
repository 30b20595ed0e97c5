#pragma once
// The host's calls into the engine, kept in one place: setting up the device and content, the
// frame step, input injection, application messages, the text screen and the built-in expression
// roots. Host.cpp holds the script and prompt logic on top.

#include "host/CommandLine.h"
#include "host/Host.h"
#include "host/Script.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

/// Resets the engine, then sets up the device (data folder, screen), preferences, the clock (manual
/// for scripts, system time plus an offset for play), the time zone and the random seeds.
bool SetUpDevice(const Options& options, bool interactive, std::string& error);
/// Flushes the preferences.
void TearDownDevice();

/// Reads the project, sets the content scene source and loads the start scene. A start scene with
/// content errors is refused: `errorLines` gets them as check-content prints them.
bool LoadContent(const Options& options, std::vector<std::string>& errorLines, std::string& error);
/// Every content error of the folder, as FILE: PATH: EXPECTED lines: the engine's checks of every
/// file, then what the game needs (a build list, the item catalogue, the activity table and each
/// activity's template). Defined in ContentCheck.cpp.
std::vector<std::string> CheckContentErrors(const std::string& contentDir);

void TickEngine(float dt);
long long CurrentFrame();
int TargetFrameRate();
/// The game called the device's quit.
bool GameAskedToQuit();
/// Sends the application's quit messages.
void SendQuit();
bool SendPause(bool paused, std::string& error);

bool TapObject(const std::string& name, std::string& error);
bool TapPoint(float x, float y, std::string& error);
/// Queues one finger from (x1, y1) to (x2, y2) over `frames` frames.
bool DragPoints(float x1, float y1, float x2, float y2, int frames, std::string& error);
/// Queues a drag from the centre of the UI widget at `path`, moved by (dx, dy) screen pixels.
bool DragWidget(const std::string& path, float dx, float dy, int frames, std::string& error);
/// Queues a press of `frames` frames on the UI widget at `path` (its centre), or at (x, y) when
/// the path is empty.
bool Hold(const std::string& path, float x, float y, int frames, std::string& error);
/// The held pointer: a press on the widget's centre (or at (x, y) when the path is empty) that
/// lasts until Release; Move takes the held finger to a widget's centre (whatever is in front of
/// it: the finger may pass over anything) or to (x, y).
bool Press(const std::string& path, float x, float y, std::string& error);
bool Move(const std::string& path, float x, float y, std::string& error);
bool Release(std::string& error);
bool ClickWidget(const std::string& path, std::string& error);
bool PressKey(KeyName key, std::string& error);
bool CallMethod(const std::string& object, const std::string& component, const std::string& method,
                const std::optional<std::string>& argument, std::string& error);

/// What `screen` prints.
std::string RenderScreen();

/// The host's own roots (pref, object, component, time, clock, screen) and the game's (save).
std::map<std::string, Root> BuiltinRoots();
/// The game's sections of `screen` and sources of the event log, in print order.
std::vector<std::pair<std::string, ScreenSection>> BuiltinScreenSections();
std::vector<std::pair<std::string, EventSource>> BuiltinEventSources();

} // namespace host
