#pragma once

#include <string_view>

namespace bd {

// SQLite keeps a NaN as NULL, so a stored NaN would come back as 0 after a restart and a
// bug upstream would silently zero the player's cash. Every store refuses NaN the same
// way instead: the key keeps its value and a warning names the key.
// Returns true (and logs) when `value` is NaN and must not be stored.
bool RefuseNotANumber(std::string_view key, float value);

} // namespace bd
