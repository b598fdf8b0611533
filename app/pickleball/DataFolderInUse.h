#pragma once
#include <string>

#include "CommandLine.h"
#include "engine/storage/DataFolderLock.h"

namespace engine {
class Window;
class Renderer;
}

// What a second copy of the game started on a data folder that another copy holds says before it
// exits: a line on standard error and, with a window, a popup until the player closes it.
class DataFolderInUse {
public:
    // The exit code of a copy that found its data folder in use.
    static constexpr int kExitCode = 3;

    static std::string Explanation(const engine::DataFolderLock& lock);
    // Shows the popup in the window until it is closed (or for --frames, with --screenshot after the
    // last); returns the exit code.
    static int ShowAndWait(engine::Window& window, engine::Renderer& renderer, const CommandLine& options);
};
