#pragma once
#include <span>

namespace bd {

struct BotMind;
struct BotStep;

// The bot behind the counter: it taps the card or cash the next customer holds out,
// counts the change the register's screen asks for or keys the amount the card terminal
// shows, and leaves once nobody is left to pay. Its memory: the change whose first note
// it has decided on.
struct RegisterPlay {
    static std::span<const BotStep> Steps();

    int slipDecidedFor = -1; // the change (cents) whose first note was decided
};

} // namespace bd
