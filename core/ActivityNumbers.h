#pragma once
// The activity numbers the game's code treats specially. An activity number is a position in the
// main scene's activity table (GameManager::activities); every other number means something to
// scene data only.

#include <algorithm>
#include <array>

namespace ActivityNumbers {

/// A new game's current and queued activity.
inline constexpr int kFirst = 37;

/// The tutorial's garden (the first harvest): every showing starts the second tutorial routine.
inline constexpr int kTutorialGarden = 32;
/// The tutorial's town: shown at tutorial step 0, it starts the third tutorial routine.
inline constexpr int kTutorialTown = 21;

/// The fertilise animation. Like kFerryHome, setting it hides its live object until its location
/// scene has loaded.
inline constexpr int kFertilise = 36;
/// The boat back home from Vuredudiz.
inline constexpr int kFerryHome = 451;

/// Set after 23:00 on 5 February in place of kLateFebruaryFifthFrom.
inline constexpr int kLateFebruaryFifth = 30;
inline constexpr int kLateFebruaryFifthFrom = 11;

/// A queued kWithoutItem71 runs as kWithItem71 while inventory item 71 is owned.
inline constexpr int kWithoutItem71 = 187;
inline constexpr int kWithItem71 = 192;
inline constexpr int kItem71 = 71;

/// A queued kBeforeStolenGas runs as kAfterStolenGas once the named flag kStolenGasFlag is set.
inline constexpr int kBeforeStolenGas = 259;
inline constexpr int kAfterStolenGas = 260;
inline constexpr const char* kStolenGasFlag = "StolenGas2";

/// The fishing activities: the tap on their use-item object hides its idle animation while the
/// bubble offers it.
inline constexpr std::array<int, 4> kFishing = {41, 172, 273, 394};

inline constexpr bool IsFishing(int activity) {
    return std::find(kFishing.begin(), kFishing.end(), activity) != kFishing.end();
}

} // namespace ActivityNumbers
