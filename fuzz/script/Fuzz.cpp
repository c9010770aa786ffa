// Input scripts come from the command line (--script): any bytes must parse to actions
// or to named errors, never crash, and what parses must keep its promises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/script/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bd::ScriptParser::Result result = bd::ScriptParser::Parse(text, "fuzz.txt");
    if (result.errors.size() > bd::ScriptParser::kMaxListedErrors) {
        std::abort(); // the list is capped; the rest are only counted
    }
    if (result.ok()) {
        double previous = 0.0;
        for (const bd::ScriptAction& action : result.actions) {
            if (!std::isfinite(action.time) || action.time < previous) {
                std::abort(); // a script never goes back in time
            }
            previous = action.time;
        }
    }
    return 0;
}
