// Moves of the display's pointer through xdotool (XTEST), as a mouse makes them.
#pragma once

#include <string>

namespace ytest {

// xdotool's arguments for a move of the pointer to (x, y), in the window's
// coordinates when one is named, that end once the server has it there.
// --sync waits for the pointer to leave where it was, so a move to where it
// already is would wait out xdotool's own time-out of 15 s: a step beside the
// target comes first.
inline std::string SyncedPointerMove(int x, int y, const std::string& window = {}) {
    const std::string in = window.empty() ? std::string() : " --window " + window;
    return " mousemove" + in + " " + std::to_string(x + 1) + " " + std::to_string(y) +
           " mousemove --sync" + in + " " + std::to_string(x) + " " + std::to_string(y);
}

} // namespace ytest
