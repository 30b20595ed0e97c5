#pragma once
// The deep forest's registry: runs the walk of steps through random forest environments.
// Holds the walk's two statics that the custom conditions read (the step count and the turns
// taken); it runs no walk.

#include <string>

class DeepForestManager {
  public:
    static int exploration;  ///< steps taken in this walk
    static std::string path; ///< one character per step, "0" right and "1" left, oldest first
};
