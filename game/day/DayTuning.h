#pragma once

#include "game/grooming/GroomingJob.h"

namespace bd {

// The numbers that tune a shop day, as the designers set them in content/day.json: the
// quota, when customers come, when a grooming may be completed and what a lost piece
// costs, and the cap on prices. Plain data whose defaults are the shipped values, so a
// test world built without the table plays the same day. The shop's scene builders load
// it and hand each part its numbers.
struct DayTuning {
    // The day's quota is this many customers times the day's number.
    int customersPerDay = 2;
    // The first customer comes this long after the day starts, each next one after a
    // random wait between the two others.
    float firstCustomerSeconds = 5.0f;
    float nextCustomerMinSeconds = 15.0f;
    float nextCustomerMaxSeconds = 25.0f;
    GroomingRules grooming;
    // Every style's price lies below it, and a cash customer hands over at most this much.
    float priceCap = 100.0f;
};

} // namespace bd
