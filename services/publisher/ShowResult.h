#pragma once
// The answer to a rewarded-video request.

/// Features grant only on Finished.
enum class ShowResult : int {
    Failed = 0,
    Skipped = 1,
    Finished = 2,
};
