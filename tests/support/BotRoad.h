#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace bd::test {

// The steps an autoplay run took, in order, for the e2e fixtures to check its road and to
// print it in failure messages. Fixtures inherit it and call NoteStep once a frame.
class BotRoad {
protected:
    // Notes `step` unless it is empty or the step already noted last.
    void NoteStep(std::string_view step)
    {
        if (!step.empty() && (steps.empty() || steps.back() != step)) {
            steps.emplace_back(step);
        }
    }

    // Every step taken, one a line, for failure messages (gtest cuts long lists short).
    std::string Road() const
    {
        std::string road;
        for (const std::string& step : steps) {
            road += "\n  " + step;
        }
        return road;
    }

    bool Visited(const std::string& step) const { return std::find(steps.begin(), steps.end(), step) != steps.end(); }

    // The bot took these steps in this order (others, such as waiting out an ad, may come between).
    bool TookInOrder(const std::vector<std::string>& road) const
    {
        auto next = steps.begin();
        for (const std::string& step : road) {
            next = std::find(next, steps.end(), step);
            if (next == steps.end()) {
                return false;
            }
        }
        return true;
    }

    std::vector<std::string> steps;
};

} // namespace bd::test
