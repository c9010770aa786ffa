#pragma once

#include "game/day/DayTuning.h"

namespace bd {

// Reads content/day.json. A missing or unknown field, or a number out of its range, fails
// with a ContentError naming the file and the field.
DayTuning LoadDayTuning();

} // namespace bd
