#pragma once

#include <string_view>

#include "bot/AutoPlayer.h"

namespace bd::test {

// Counts the payments an autoplay run has taken, from the bot's steps: it leaves the
// register once a customer has paid. Call Update once a frame; it returns the count.
class PaymentsSeen {
public:
    explicit PaymentsSeen(const AutoPlayer& bot) : bot_(bot) {}

    int Update()
    {
        if (bot_.stepName() != lastStep_) {
            lastStep_ = bot_.stepName();
            paid_ += lastStep_ == "leave the register" ? 1 : 0;
        }
        return paid_;
    }

private:
    const AutoPlayer& bot_;
    std::string_view lastStep_;
    int paid_ = 0;
};

} // namespace bd::test
