#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/ScriptAction.h"

namespace bd {

// Reads an input script: one action per line, '#' starts a comment, names with spaces
// go in double quotes. Each line begins with `at SECONDS` (real time since the start;
// lines must not go back in time) or `after SECONDS` (since the previous action):
//
//   at 6.0 press PlayBtn              a UI button, by object name (waits up to 10 s for a
//                                     full-screen ad to close; `press PlayBtn within 3` sets it)
//   at 7.5 tap 640 360                reference 1280 x 720 pixels, origin top-left, y down
//   at 8.0 drag 100 100 300 300 0.5   from, to, seconds
//   at 9.0 key down Escape            key down | up | tap, KeyCode names (Escape, A, Alpha1, Return)
//   at 9.5 axis Horizontal 0.8        -1..1, held until set again (0 releases it)
//   at 10 button Interact             virtual button tap; `button Interact down` / `up` to hold
//   at 11 network off                 simulated network: off | on
//
// Bad lines are reported as "NAME:LINE: what is wrong", so a whole file is checked before
// the run starts; the first kMaxListedErrors are listed and the rest only counted. Words
// echoed in a message have their control bytes escaped.
class ScriptParser {
public:
    static constexpr std::size_t kMaxListedErrors = 20;

    struct Result {
        std::vector<ScriptAction> actions;
        std::vector<std::string> errors;  // at most kMaxListedErrors
        std::size_t unlistedErrors = 0;   // bad lines past those
        bool ok() const { return errors.empty(); }
    };

    static Result Parse(std::string_view text, std::string_view name);
};

} // namespace bd
