#pragma once
#include <string_view>
#include <vector>

namespace bd {

// Whether something outside the game takes the whole screen: a full-screen ad, a
// system dialog, a store sheet. Whoever puts such a thing up raises the cover with
// itself as holder and lowers it when it goes; the screen is covered while any holder
// is up. The ads layer raises it while a full-screen ad shows; the event system, the
// audio system, the menu's back key and the first-person controls read it through
// Input::IsCovered() instead of asking the ads SDK. Main thread only.
class ScreenCover {
public:
    // Raising twice with the same holder keeps one entry; `what` names it in logs.
    static void Raise(const void* holder, std::string_view what);
    static void Lower(const void* holder);
    static bool covered() { return !holders_.empty(); }
    // What covers the screen now, for logs and test messages ("" when nothing does).
    static std::string_view coveredBy() { return holders_.empty() ? std::string_view{} : holders_.back().what; }

private:
    struct Holder {
        const void* holder;
        std::string_view what;
    };
    static inline std::vector<Holder> holders_{};
};

} // namespace bd
