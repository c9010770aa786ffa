#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace bd {

// The notes and coins of the register's cash popup, largest first: the order of its
// buttons, of the cash model's meshes that fly onto the counter, and the order in which a
// cashier (or the bot) counts out change. The register, the shop's scene builder and the
// bot all read this one table.
struct Denomination {
    std::int64_t cents;
    // The popup's button is named "Cash" followed by this label, which it also shows.
    std::string_view label;
    std::string_view buttonName;
    // The mesh node of this note or coin in the cash model.
    std::string_view modelNode;

    float dollars() const { return static_cast<float>(cents) / 100.0f; }
};

inline constexpr std::array<Denomination, 10> kDenominations{{
    {5000, "50", "Cash50", "Cash50"},
    {2000, "20", "Cash20", "Cash20"},
    {1000, "10", "Cash10", "Cash10"},
    {500, "5", "Cash5", "Cash5"},
    {100, "1", "Cash1", "Cash1"},
    {50, "0.50", "Cash0.50", "Coin50c"},
    {25, "0.25", "Cash0.25", "Coin25c"},
    {10, "0.10", "Cash0.10", "Coin10c"},
    {5, "0.05", "Cash0.05", "Coin5c"},
    {1, "0.01", "Cash0.01", "Coin1c"},
}};

} // namespace bd
