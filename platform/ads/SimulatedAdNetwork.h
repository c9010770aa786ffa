#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdsSdk.h"

namespace bd {

// How a shown full-screen ad ends.
enum class AdOutcome {
    WatchedToEnd,  // rewarded: displayed, reward, hidden; others: displayed, hidden
    ClosedEarly,   // displayed, hidden (closed at half its duration)
    DisplayFailed, // display failed only
};

// The full-screen test ad covering the screen, for the window to draw ("TEST AD", the
// countdown, the close button).
struct ShowingAd {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    float duration = 0.0f;
    float secondsLeft = 0.0f;
    AdOutcome outcome = AdOutcome::WatchedToEnd;
    bool countdownEnded() const { return secondsLeft <= 0.0f; }
};

// A banner or medium rectangle as the game left it. It is on screen when visible().
struct AdViewState {
    std::string unitId;
    AdAnchor anchor = AdAnchor::BottomCenter;
    bool created = false;
    bool shown = false;  // the game asked to show it
    bool loaded = false; // the network filled it
    bool visible() const { return created && shown && loaded; }
};

// An ad network that serves test ads on this machine, reproducibly from a seed. Each
// load fills with the unit's fill rate after the unit's load delay; each shown
// full-screen ad ends with a drawn (or forced) outcome after its show duration. All
// clocks advance only in Pump. It records every call as text ("load interstitial ID")
// for tests. While a full-screen ad shows it raises the ScreenCover, so the game's
// input, sound and back key stand aside. Like a real network it hears the device's
// reachability: while offline no load fills, and when the device comes back every unit
// whose load failed for want of a network loads again by itself. Installed by default
// behind Ads::sdk() listening to Device; tests and the command line tune it. Like a
// real network it paces full-screen ads it was not asked for: after any full-screen ad
// closes, no interstitial or app-open ad is ready for the pacing interval (a loaded one
// waits); rewarded ads, which the player asks for, are never paced.
class SimulatedAdNetwork final : public AdsSdk {
public:
    static constexpr std::string_view kNetworkName = "Simulated";
    static constexpr std::string_view kRewardLabel = "reward";
    static constexpr int kRewardAmount = 1;
    // A view whose load failed tries again after this many seconds.
    static constexpr float kViewRetrySeconds = 10.0f;

    explicit SimulatedAdNetwork(std::uint32_t seed = 1);
    ~SimulatedAdNetwork() override;

    void SetSdkKey(std::string_view key) override;
    void Initialize() override;
    bool isInitialized() const override { return initialized_; }

    void LoadAppOpenAd(std::string_view unitId) override { Load(AdFormat::AppOpen, unitId); }
    bool IsAppOpenAdReady(std::string_view unitId) const override { return IsReady(AdFormat::AppOpen, unitId); }
    void ShowAppOpenAd(std::string_view unitId) override { Show(AdFormat::AppOpen, unitId); }
    void LoadInterstitial(std::string_view unitId) override { Load(AdFormat::Interstitial, unitId); }
    bool IsInterstitialReady(std::string_view unitId) const override { return IsReady(AdFormat::Interstitial, unitId); }
    void ShowInterstitial(std::string_view unitId) override { Show(AdFormat::Interstitial, unitId); }
    void LoadRewardedAd(std::string_view unitId) override { Load(AdFormat::Rewarded, unitId); }
    bool IsRewardedAdReady(std::string_view unitId) const override { return IsReady(AdFormat::Rewarded, unitId); }
    void ShowRewardedAd(std::string_view unitId) override { Show(AdFormat::Rewarded, unitId); }

    void CreateBanner(std::string_view unitId, AdAnchor anchor) override { CreateView(AdFormat::Banner, unitId, anchor); }
    void ShowBanner(std::string_view unitId) override { SetViewShown(AdFormat::Banner, unitId, true); }
    void HideBanner(std::string_view unitId) override { SetViewShown(AdFormat::Banner, unitId, false); }
    void CreateMrec(std::string_view unitId, AdAnchor anchor) override { CreateView(AdFormat::Mrec, unitId, anchor); }
    void ShowMrec(std::string_view unitId) override { SetViewShown(AdFormat::Mrec, unitId, true); }
    void HideMrec(std::string_view unitId) override { SetViewShown(AdFormat::Mrec, unitId, false); }

    void Pump(float unscaledDeltaTime) override;
    AdUnitEvents& events(AdFormat format) override { return events_[static_cast<int>(format)]; }

    // Tuning. Rates are clamped to 0..1 and times to >= 0, with a warning naming the value.
    void Reseed(std::uint32_t seed);
    void setDefaultFillRate(float rate);
    float defaultFillRate() const { return defaultFillRate_; }
    void setDefaultLoadDelay(float seconds);
    void setDefaultShowDuration(AdFormat format, float seconds);
    // Odds of the two bad outcomes; the rest of the time ads are watched to the end.
    void setOutcomeOdds(float closedEarly, float displayFailed);
    void setUnitFillRate(std::string_view unitId, float rate);
    void setUnitLoadDelay(std::string_view unitId, float seconds);
    void setUnitShowDuration(std::string_view unitId, float seconds);
    // Seconds after a full-screen ad during which interstitials and app-open ads are not
    // ready; 0 (a fresh network's) paces nothing. Clamped to 0..kMaxPacingSeconds.
    static constexpr float kMaxPacingSeconds = 3600.0f;
    void setFullscreenPacing(float seconds);
    float fullscreenPacing() const { return pacingSeconds_; }
    float pacingSecondsLeft() const { return pacingSecondsLeft_; }
    // The next shown full-screen ad ends this way, whatever the odds say.
    void ForceNextOutcome(AdOutcome outcome) { forcedOutcome_ = outcome; }
    // Windowed play: ads stay up until CloseCurrentAd (the close button) instead of
    // ending by their outcome.
    void setPlayerClosesAds(bool playerCloses) { playerClosesAds_ = playerCloses; }
    bool playerClosesAds() const { return playerClosesAds_; }
    // Where the network learns whether the device is online; empty means always online.
    // Wiring rather than tuning, so Reset keeps it.
    void setReachability(std::function<bool()> isOnline);

    // State for drawing the ad.
    const ShowingAd* currentFullscreenAd() const { return showing_ ? &*showing_ : nullptr; }
    bool isShowingFullscreen() const override { return showing_.has_value(); }
    // The close button: after the countdown the ad counts as watched, before it as
    // closed early. Does nothing when no ad is showing.
    void CloseCurrentAd();
    AdViewState bannerState() const { return ViewState(AdFormat::Banner); }
    AdViewState mrecState() const { return ViewState(AdFormat::Mrec); }
    bool bannerVisible() const { return bannerState().visible(); }
    AdAnchor bannerAnchor() const { return bannerState().anchor; }
    bool mrecVisible() const { return mrecState().visible(); }
    AdAnchor mrecAnchor() const { return mrecState().anchor; }

    // Recording for tests: while on (the default) it holds the latest kMaxRecordedCalls
    // calls. The game turns it off, or a long session would carry the last 4,096 for nothing.
    static constexpr std::size_t kMaxRecordedCalls = 4096;
    void setRecordsCalls(bool records);
    const std::deque<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    const std::string& sdkKey() const { return sdkKey_; }

    // Back to a fresh network with this seed (units, queue, tuning, calls); listeners
    // stay subscribed. Not from inside a notification.
    void Reset(std::uint32_t seed = 1);

private:
    enum class Phase { Idle, Loading, Ready };
    enum class NoticeKind { Loaded, LoadFailed, Displayed, DisplayFailed, Hidden, RewardReceived };

    struct Unit {
        AdFormat format;
        std::string id;
        Phase phase = Phase::Idle;
        float loadSecondsLeft = 0.0f;
        bool willFill = false;
        bool loadedOnce = false;
        float retrySecondsLeft = 0.0f; // views only
        bool waitingForNetwork = false; // its last load failed offline; reload when back
        AdViewState view;
    };
    struct UnitTuning {
        std::string unitId;
        std::optional<float> fillRate;
        std::optional<float> loadDelay;
        std::optional<float> showDuration;
    };
    struct Notice {
        NoticeKind kind;
        Unit* unit;
        AdErrorCode error;
    };

    void Load(AdFormat format, std::string_view unitId);
    bool IsReady(AdFormat format, std::string_view unitId) const;
    bool IsPaced(AdFormat format) const;
    void Show(AdFormat format, std::string_view unitId);
    void CreateView(AdFormat format, std::string_view unitId, AdAnchor anchor);
    void SetViewShown(AdFormat format, std::string_view unitId, bool shown);
    AdViewState ViewState(AdFormat format) const;

    bool online() const { return !isOnline_ || isOnline_(); }
    void ReloadAfterOutage();
    void StartLoad(Unit& unit);
    void FinishLoad(Unit& unit);
    void EndShowing(bool watched);
    void Queue(NoticeKind kind, Unit& unit, AdErrorCode error = AdErrorCode::NoFill);
    void Deliver(const Notice& notice);
    void Record(std::string_view verb, AdFormat format, std::string_view unitId, std::string_view extra = {});
    void Remember(std::string call);

    Unit* Find(AdFormat format, std::string_view unitId);
    const Unit* Find(AdFormat format, std::string_view unitId) const;
    Unit& FindOrAdd(AdFormat format, std::string_view unitId);
    UnitTuning& TuningFor(std::string_view unitId);
    const UnitTuning* FindTuning(std::string_view unitId) const;
    float FillRateFor(const Unit& unit) const;
    float LoadDelayFor(const Unit& unit) const;
    float ShowDurationFor(const Unit& unit) const;

    // Unbiased draws from the seeded generator.
    std::uint32_t NextBelow(std::uint32_t bound);
    double NextUnit(); // [0, 1)
    AdOutcome DrawOutcome();

    std::mt19937 generator_;
    std::array<AdUnitEvents, kAdFormatCount> events_;
    std::deque<Unit> units_; // deque: notices point at units while more are added
    std::vector<UnitTuning> tuning_;
    std::vector<Notice> pending_;
    std::vector<Notice> delivering_;
    bool isDelivering_ = false;
    std::optional<ShowingAd> showing_;
    Unit* showingUnit_ = nullptr;
    Unit* banner_ = nullptr;
    Unit* mrec_ = nullptr;

    std::string sdkKey_;
    bool initialized_ = false;
    float defaultFillRate_ = 1.0f;
    float defaultLoadDelay_ = 1.0f;
    std::array<float, kAdFormatCount> defaultShowDuration_{};
    float closedEarlyOdds_ = 0.10f;
    float displayFailedOdds_ = 0.05f;
    std::optional<AdOutcome> forcedOutcome_;
    bool playerClosesAds_ = false;
    float pacingSeconds_ = 0.0f;
    float pacingSecondsLeft_ = 0.0f;
    bool recordsCalls_ = true;
    std::function<bool()> isOnline_;
    bool wasOnline_ = true;
    std::deque<std::string> calls_;
};

} // namespace bd
