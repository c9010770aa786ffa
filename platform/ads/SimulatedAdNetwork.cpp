/*
 * Plays an ads SDK on a seeded random generator, so loads, fills, failures and early closes run
 * without a real network. Requests change a unit's phase at once (Idle, Loading, Ready, and back
 * to Idle when shown), but what listeners hear is queued as notices. Pump drives the rest: it
 * advances the load, retry, pacing and show clocks, then delivers the notices. Notices, the
 * current ad and the two views point into units_, so units have to stay at their addresses until
 * Reset drops everything together. Loads need Initialize first, and Initialize expects a key.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/input/ScreenCover.h"

namespace bd {
namespace {

// Seconds, indexed by the AdFormat value, so the rows must keep the enum's order.
constexpr std::array<float, kAdFormatCount> kShowDurations = {
    3.0f, // app-open
    5.0f, // interstitial
    8.0f, // rewarded
    0.0f, // banner
    0.0f, // mrec
};

std::string_view ErrorMessage(AdErrorCode code)
{
    switch (code) {
    case AdErrorCode::NoFill: return "no fill";
    case AdErrorCode::NotInitialized: return "SDK not initialised: call Initialize before loading ads";
    case AdErrorCode::NotReady: return "no ad loaded for this unit: load it and wait for its loaded notification";
    case AdErrorCode::AlreadyShowing: return "another full-screen ad is showing";
    case AdErrorCode::DisplayFailed: return "the ad could not be displayed";
    case AdErrorCode::NoNetwork: return "the device is offline; the load is retried when the network is back";
    }
    return "unknown error";
}

// Keeps a tuning value in range; bad input is named in the log, never silently used.
float Checked(std::string_view what, float value, float low, float high)
{
    // Both comparisons are false for NaN, so it falls through to the repair below. There it
    // becomes the low bound, because std::clamp would hand NaN back. A fill rate of 1.5 in 0..1
    // becomes 1.
    if (value >= low && value <= high) {
        return value;
    }
    const float fixed = std::isnan(value) ? low : std::clamp(value, low, high);
    Debug::LogWarning("Ads: " + std::string(what) + " " + std::to_string(value) + " is outside " +
                      std::to_string(low) + ".." + std::to_string(high) + "; using " + std::to_string(fixed));
    return fixed;
}

// Large but finite, so an infinite delay or duration is also cut to a number the clocks can count
// down.
constexpr float kNoUpperLimit = 1.0e9f;

} // namespace

SimulatedAdNetwork::SimulatedAdNetwork(std::uint32_t seed)
{
    Reset(seed);
}

// An ad may still be up at this point, and its cover is held under this object's address.
SimulatedAdNetwork::~SimulatedAdNetwork() { ScreenCover::Lower(this); }

void SimulatedAdNetwork::Reset(std::uint32_t seed)
{
    // Pump is walking delivering_ at that moment, and its notices point at the units cleared
    // below.
    if (isDelivering_) {
        Debug::LogError("Ads: SimulatedAdNetwork::Reset called from a notification; reset between frames instead");
        return;
    }
    generator_.seed(seed);
    // Every holder of a unit pointer (both notice lists, showingUnit_, banner_ and mrec_) is
    // emptied in this same call. A new field that points at a unit must be reset here too.
    units_.clear();
    tuning_.clear();
    pending_.clear();
    delivering_.clear();
    pending_.reserve(32);
    delivering_.reserve(32);
    showing_.reset();
    showingUnit_ = nullptr;
    ScreenCover::Lower(this);
    banner_ = nullptr;
    mrec_ = nullptr;
    sdkKey_.clear();
    initialized_ = false;
    defaultFillRate_ = 1.0f;
    defaultLoadDelay_ = 1.0f;
    defaultShowDuration_ = kShowDurations;
    closedEarlyOdds_ = 0.10f;
    displayFailedOdds_ = 0.05f;
    forcedOutcome_.reset();
    playerClosesAds_ = false;
    pacingSeconds_ = 0.0f;
    pacingSecondsLeft_ = 0.0f;
    // If the device is in fact offline, the next Pump notices it. Starting from true keeps a reset
    // from looking like a network that just came back.
    wasOnline_ = true;
    calls_.clear();
}

void SimulatedAdNetwork::setReachability(std::function<bool()> isOnline)
{
    isOnline_ = std::move(isOnline);
    // Taking the new answer as the baseline means that installing the callback does not itself
    // count as an end of an outage.
    wasOnline_ = online();
}

void SimulatedAdNetwork::Reseed(std::uint32_t seed)
{
    // Units, tuning and queued notices stay. Loads already under way keep the fill they drew at
    // their start.
    generator_.seed(seed);
}

void SimulatedAdNetwork::SetSdkKey(std::string_view key)
{
    // The key itself is left out of the recorded call.
    Remember("set sdk key");
    sdkKey_ = std::string(key);
}

void SimulatedAdNetwork::Initialize()
{
    Remember("initialise");
    if (initialized_) {
        return;
    }
    if (sdkKey_.empty()) {
        Debug::LogWarning("Ads: Initialize called without an SDK key; call SetSdkKey first "
                          "(the simulated network starts anyway)");
    }
    // Loads begun before this stay unfilled even if they finish later, because StartLoad has
    // already settled their result.
    initialized_ = true;
}

void SimulatedAdNetwork::Load(AdFormat format, std::string_view unitId)
{
    Record("load", format, unitId);
    Unit& unit = FindOrAdd(format, unitId);
    if (unit.phase != Phase::Idle) {
        return; // one load at a time; a loaded ad stays until shown
    }
    StartLoad(unit);
}

bool SimulatedAdNetwork::IsReady(AdFormat format, std::string_view unitId) const
{
    const Unit* unit = Find(format, unitId);
    // A loaded ad held back by pacing reports not ready, yet keeps its phase, so it becomes ready
    // again without a new load.
    return unit != nullptr && unit->phase == Phase::Ready && !IsPaced(format);
}

bool SimulatedAdNetwork::IsPaced(AdFormat format) const
{
    // Rewarded ads are exempt from the wait, though closing one starts it for the other two
    // formats.
    return pacingSecondsLeft_ > 0.0f && (format == AdFormat::Interstitial || format == AdFormat::AppOpen);
}

void SimulatedAdNetwork::Show(AdFormat format, std::string_view unitId)
{
    Record("show", format, unitId);
    Unit& unit = FindOrAdd(format, unitId);
    // This check and the next leave the phase alone, so a refused show does not use up a loaded
    // ad. They also come before the draw, so a refusal takes no random number and leaves a forced
    // outcome waiting.
    if (unit.phase != Phase::Ready || IsPaced(format)) {
        Queue(NoticeKind::DisplayFailed, unit, AdErrorCode::NotReady);
        return;
    }
    if (showing_) {
        Queue(NoticeKind::DisplayFailed, unit, AdErrorCode::AlreadyShowing);
        return;
    }
    unit.phase = Phase::Idle; // a shown ad is used up
    // Drawn even when an outcome is forced, so forcing one does not shift the random results that
    // follow.
    AdOutcome outcome = DrawOutcome();
    if (forcedOutcome_) {
        outcome = *forcedOutcome_;
        forcedOutcome_.reset();
    }
    if (outcome == AdOutcome::DisplayFailed) {
        // The ad is spent, but no cover was raised and no pacing starts.
        Queue(NoticeKind::DisplayFailed, unit, AdErrorCode::DisplayFailed);
        return;
    }
    const float duration = ShowDurationFor(unit);
    showing_ = ShowingAd{format, unit.id, duration, duration, outcome};
    showingUnit_ = &unit;
    // The cover goes up immediately, while the displayed notice waits for Pump, so input is
    // covered before listeners hear of the ad.
    ScreenCover::Raise(this, "full-screen ad");
    Queue(NoticeKind::Displayed, unit);
}

void SimulatedAdNetwork::CloseCurrentAd()
{
    if (showing_) {
        // The drawn outcome plays no part here: closing before the countdown ends forfeits the
        // reward, closing after it counts as watched.
        EndShowing(showing_->countdownEnded());
    }
}

void SimulatedAdNetwork::CreateView(AdFormat format, std::string_view unitId, AdAnchor anchor)
{
    Record("create", format, unitId, AdAnchorName(anchor));
    Unit& unit = FindOrAdd(format, unitId);
    // Creating the same view again only moves it; the load starts the first time. Creating another
    // unit of the format makes that one the view ViewState reports.
    unit.view.anchor = anchor;
    (format == AdFormat::Banner ? banner_ : mrec_) = &unit;
    if (!unit.view.created) {
        unit.view.created = true;
        StartLoad(unit);
    }
}

void SimulatedAdNetwork::SetViewShown(AdFormat format, std::string_view unitId, bool shown)
{
    Record(shown ? "show" : "hide", format, unitId);
    // Uses Find rather than FindOrAdd, so a wrong id gets a warning instead of a new unit.
    Unit* unit = Find(format, unitId);
    if (unit == nullptr || !unit->view.created) {
        Debug::LogWarning("Ads: " + std::string(shown ? "show " : "hide ") + std::string(AdFormatName(format)) +
                          " \"" + std::string(unitId) + "\" before it was created; create it first");
        return;
    }
    // Independent of loading: a view may be marked shown before its ad has arrived.
    unit->view.shown = shown;
}

AdViewState SimulatedAdNetwork::ViewState(AdFormat format) const
{
    const Unit* unit = format == AdFormat::Banner ? banner_ : mrec_;
    return unit != nullptr ? unit->view : AdViewState{};
}

void SimulatedAdNetwork::Pump(float unscaledDeltaTime)
{
    const float dt = unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f; // NaN and negatives stop no clock
    // Runs before the unit loop, so a reload started here already loses this frame's time: a 1.0 s
    // delay with a 0.1 s frame stands at 0.9 after this Pump. A retry started inside the loop
    // first counts down in the next Pump.
    ReloadAfterOutage();
    pacingSecondsLeft_ = std::max(0.0f, pacingSecondsLeft_ - dt);

    for (Unit& unit : units_) {
        if (unit.phase == Phase::Loading) {
            unit.loadSecondsLeft -= dt;
            if (unit.loadSecondsLeft <= 0.0f) {
                FinishLoad(unit);
            }
        } else if (unit.phase == Phase::Idle && unit.retrySecondsLeft > 0.0f) {
            unit.retrySecondsLeft -= dt;
            if (unit.retrySecondsLeft <= 0.0f) {
                unit.retrySecondsLeft = 0.0f;
                StartLoad(unit);
            }
        }
    }

    // The countdown runs even when the player closes ads, since CloseCurrentAd judges by it.
    // Pacing was reduced earlier in this call, so a wait started by a close here loses nothing
    // until the next Pump.
    if (showing_) {
        showing_->secondsLeft = std::max(0.0f, showing_->secondsLeft - dt);
        if (!playerClosesAds_) {
            const float elapsed = showing_->duration - showing_->secondsLeft;
            // Half the duration marks an early close: an 8 s rewarded ad ends after 4 s, without a
            // reward.
            if (showing_->outcome == AdOutcome::ClosedEarly && elapsed >= 0.5f * showing_->duration) {
                EndShowing(false);
            } else if (showing_->outcome == AdOutcome::WatchedToEnd && showing_->countdownEnded()) {
                EndShowing(true);
            }
        }
    }

    // Notices queued by listeners wait for the next Pump, so a listener that reloads
    // on failure cannot spin inside one frame.
    std::swap(pending_, delivering_);
    // Set while listeners run so that Reset can refuse. Notices from the clocks above go out in
    // this same Pump, because the swap comes after them.
    isDelivering_ = true;
    for (const Notice& notice : delivering_) {
        Deliver(notice);
    }
    isDelivering_ = false;
    delivering_.clear();
}

void SimulatedAdNetwork::ReloadAfterOutage()
{
    const bool now = online();
    // True only in the Pump that sees offline turn to online, so one outage leads to one round of
    // reloads.
    const bool cameBack = now && !wasOnline_;
    wasOnline_ = now;
    if (!cameBack) {
        return;
    }
    for (Unit& unit : units_) {
        // The flag marks units whose last load ended offline; a unit already loading again is left
        // to finish.
        if (unit.waitingForNetwork && unit.phase == Phase::Idle) {
            Record("reload", unit.format, unit.id, "network back");
            unit.retrySecondsLeft = 0.0f;
            StartLoad(unit);
        }
    }
}

void SimulatedAdNetwork::StartLoad(Unit& unit)
{
    // Always one draw per load, so changing a fill rate does not shift later outcomes.
    const double draw = NextUnit();
    // The result is fixed here, not when the load ends. Draws lie in 0 up to but not including 1,
    // so a rate of 1 fills every time and a rate of 0 never does.
    unit.willFill = initialized_ && draw < FillRateFor(unit);
    unit.phase = Phase::Loading;
    unit.loadSecondsLeft = LoadDelayFor(unit);
}

void SimulatedAdNetwork::FinishLoad(Unit& unit)
{
    unit.loadSecondsLeft = 0.0f;
    // Asked when the load ends, so an outage that starts and passes during the delay does no harm.
    const bool reachable = online();
    unit.waitingForNetwork = !reachable;
    if (unit.willFill && reachable) {
        unit.phase = Phase::Ready;
        unit.view.loaded = true;
        Queue(NoticeKind::Loaded, unit);
        return;
    }
    unit.phase = Phase::Idle;
    const AdErrorCode error =
        !initialized_ ? AdErrorCode::NotInitialized : (reachable ? AdErrorCode::NoFill : AdErrorCode::NoNetwork);
    Queue(NoticeKind::LoadFailed, unit, error);
    // Views that have never loaded retry by themselves. Full-screen units wait for another Load
    // call, unless the failure was an outage.
    if (unit.view.created && !unit.view.loaded) {
        unit.retrySecondsLeft = kViewRetrySeconds;
    }
}

void SimulatedAdNetwork::EndShowing(bool watched)
{
    Unit& unit = *showingUnit_;
    // The reward is queued before the hidden notice, so listeners know of it by the time the ad is
    // reported closed.
    if (watched && unit.format == AdFormat::Rewarded) {
        Queue(NoticeKind::RewardReceived, unit);
    }
    Queue(NoticeKind::Hidden, unit);
    showing_.reset();
    showingUnit_ = nullptr;
    pacingSecondsLeft_ = pacingSeconds_; // from the close, as the player counts it
    ScreenCover::Lower(this);
}

void SimulatedAdNetwork::Queue(NoticeKind kind, Unit& unit, AdErrorCode error)
{
    pending_.push_back(Notice{kind, &unit, error});
}

void SimulatedAdNetwork::Deliver(const Notice& notice)
{
    // Listeners may call Load or Show from here and so add units; this reference and the id handed
    // to them rely on existing units staying in place.
    const Unit& unit = *notice.unit;
    AdUnitEvents& listeners = events(unit.format);
    const AdInfo info{unit.format, kNetworkName};
    const AdError error{notice.error, ErrorMessage(notice.error)};
    switch (notice.kind) {
    case NoticeKind::Loaded: listeners.onLoaded.Invoke(unit.id, info); break;
    case NoticeKind::LoadFailed: listeners.onLoadFailed.Invoke(unit.id, error); break;
    case NoticeKind::Displayed: listeners.onDisplayed.Invoke(unit.id, info); break;
    case NoticeKind::DisplayFailed: listeners.onDisplayFailed.Invoke(unit.id, error, info); break;
    case NoticeKind::Hidden: listeners.onHidden.Invoke(unit.id, info); break;
    case NoticeKind::RewardReceived:
        listeners.onRewardReceived.Invoke(unit.id, AdReward{kRewardLabel, kRewardAmount}, info);
        break;
    }
}

void SimulatedAdNetwork::setRecordsCalls(bool records)
{
    recordsCalls_ = records;
    if (!records) {
        // Swapping with an empty deque drops the recorded calls and their storage too.
        std::deque<std::string>().swap(calls_);
    }
}

void SimulatedAdNetwork::Record(std::string_view verb, AdFormat format, std::string_view unitId,
                                std::string_view extra)
{
    if (!recordsCalls_) {
        return;
    }
    std::string line;
    // The 16 covers the longest format name, "interstitial" with 12 letters, plus up to three
    // spaces.
    line.reserve(verb.size() + unitId.size() + extra.size() + 16);
    line.append(verb).append(" ").append(AdFormatName(format)).append(" ").append(unitId);
    if (!extra.empty()) {
        line.append(" ").append(extra);
    }
    Remember(std::move(line));
}

void SimulatedAdNetwork::Remember(std::string call)
{
    // Checked again because SetSdkKey and Initialize come here without going through Record.
    if (!recordsCalls_) {
        return;
    }
    calls_.push_back(std::move(call));
    if (calls_.size() > kMaxRecordedCalls) {
        calls_.pop_front();
    }
}

SimulatedAdNetwork::Unit* SimulatedAdNetwork::Find(AdFormat format, std::string_view unitId)
{
    for (Unit& unit : units_) {
        // The same id under two formats makes two units, while tuning is looked up by id alone and
        // applies to both.
        if (unit.format == format && unit.id == unitId) {
            return &unit;
        }
    }
    return nullptr;
}

const SimulatedAdNetwork::Unit* SimulatedAdNetwork::Find(AdFormat format, std::string_view unitId) const
{
    // The cast is sound because the other overload only reads.
    return const_cast<SimulatedAdNetwork*>(this)->Find(format, unitId);
}

SimulatedAdNetwork::Unit& SimulatedAdNetwork::FindOrAdd(AdFormat format, std::string_view unitId)
{
    if (Unit* unit = Find(format, unitId)) {
        return *unit;
    }
    Unit& unit = units_.emplace_back();
    unit.format = format;
    unit.id = std::string(unitId);
    unit.view.unitId = unit.id;
    return unit;
}

SimulatedAdNetwork::UnitTuning& SimulatedAdNetwork::TuningFor(std::string_view unitId)
{
    for (UnitTuning& tuning : tuning_) {
        if (tuning.unitId == unitId) {
            return tuning;
        }
    }
    UnitTuning& tuning = tuning_.emplace_back();
    tuning.unitId = std::string(unitId);
    return tuning;
}

const SimulatedAdNetwork::UnitTuning* SimulatedAdNetwork::FindTuning(std::string_view unitId) const
{
    for (const UnitTuning& tuning : tuning_) {
        if (tuning.unitId == unitId) {
            return &tuning;
        }
    }
    return nullptr;
}

float SimulatedAdNetwork::FillRateFor(const Unit& unit) const
{
    const UnitTuning* tuning = FindTuning(unit.id);
    // Each tuned value falls back on its own: a unit with just a load delay set still uses the
    // default fill rate. Fill rate and delay are read when a load starts, the show duration when
    // an ad is shown.
    return tuning != nullptr && tuning->fillRate ? *tuning->fillRate : defaultFillRate_;
}

float SimulatedAdNetwork::LoadDelayFor(const Unit& unit) const
{
    const UnitTuning* tuning = FindTuning(unit.id);
    return tuning != nullptr && tuning->loadDelay ? *tuning->loadDelay : defaultLoadDelay_;
}

float SimulatedAdNetwork::ShowDurationFor(const Unit& unit) const
{
    const UnitTuning* tuning = FindTuning(unit.id);
    return tuning != nullptr && tuning->showDuration ? *tuning->showDuration
                                                      : defaultShowDuration_[static_cast<int>(unit.format)];
}

void SimulatedAdNetwork::setDefaultFillRate(float rate)
{
    defaultFillRate_ = Checked("fill rate", rate, 0.0f, 1.0f);
}

void SimulatedAdNetwork::setDefaultLoadDelay(float seconds)
{
    defaultLoadDelay_ = Checked("load delay", seconds, 0.0f, kNoUpperLimit);
}

void SimulatedAdNetwork::setDefaultShowDuration(AdFormat format, float seconds)
{
    defaultShowDuration_[static_cast<int>(format)] = Checked("show duration", seconds, 0.0f, kNoUpperLimit);
}

void SimulatedAdNetwork::setOutcomeOdds(float closedEarly, float displayFailed)
{
    // Must be set first, as it limits the other. With 0.5 here, a closed-early value of 0.6 is cut
    // to 0.5, so the two never add up to more than the whole range.
    displayFailedOdds_ = Checked("display-failed odds", displayFailed, 0.0f, 1.0f);
    closedEarlyOdds_ = Checked("closed-early odds", closedEarly, 0.0f, 1.0f - displayFailedOdds_);
}

void SimulatedAdNetwork::setUnitFillRate(std::string_view unitId, float rate)
{
    TuningFor(unitId).fillRate = Checked("fill rate", rate, 0.0f, 1.0f);
}

void SimulatedAdNetwork::setUnitLoadDelay(std::string_view unitId, float seconds)
{
    TuningFor(unitId).loadDelay = Checked("load delay", seconds, 0.0f, kNoUpperLimit);
}

void SimulatedAdNetwork::setUnitShowDuration(std::string_view unitId, float seconds)
{
    TuningFor(unitId).showDuration = Checked("show duration", seconds, 0.0f, kNoUpperLimit);
}

void SimulatedAdNetwork::setFullscreenPacing(float seconds)
{
    pacingSeconds_ = Checked("full-screen pacing", seconds, 0.0f, kMaxPacingSeconds);
    // A shorter setting cuts a running wait, from 20 s left to 5 for a setting of 5. A longer one
    // leaves it alone until the next close.
    pacingSecondsLeft_ = std::min(pacingSecondsLeft_, pacingSeconds_);
}

std::uint32_t SimulatedAdNetwork::NextBelow(std::uint32_t bound)
{
    // Also keeps a bound of 0 away from the modulo below, and takes no number from the generator.
    if (bound <= 1) {
        return 0;
    }
    // Reject the top sliver of the 32-bit range so every residue is equally likely.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
    std::uint32_t r = static_cast<std::uint32_t>(generator_());
    // For a bound of 10 the threshold is 2^32 mod 10 = 6, so 0 to 5 are drawn again and the
    // 4294967290 values left divide evenly by 10.
    while (r < threshold) {
        r = static_cast<std::uint32_t>(generator_());
    }
    return r % bound;
}

double SimulatedAdNetwork::NextUnit()
{
    // 2^24 divides 2^32, so the threshold in NextBelow is 0 and one call takes exactly one number
    // from the generator. The largest result is just under 1.
    constexpr std::uint32_t kSteps = 1u << 24;
    return static_cast<double>(NextBelow(kSteps)) / static_cast<double>(kSteps);
}

AdOutcome SimulatedAdNetwork::DrawOutcome()
{
    // One draw is split into bands. With the odds from Reset, below 0.05 fails to display, from
    // there to 0.15 closes early, and the rest is watched to the end; 0.12 closes early.
    const double draw = NextUnit();
    if (draw < displayFailedOdds_) {
        return AdOutcome::DisplayFailed;
    }
    if (draw < static_cast<double>(displayFailedOdds_) + closedEarlyOdds_) {
        return AdOutcome::ClosedEarly;
    }
    return AdOutcome::WatchedToEnd;
}

} // namespace bd
