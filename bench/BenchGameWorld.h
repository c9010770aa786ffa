#pragma once

#include "base/PrefKeys.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/GameScenes.h"

namespace bd {

// The services a benchmark in a real scene runs on: preferences and analytics kept in
// memory, with the tutorial done and "Day" set. Installed while it lives; going, it puts
// back the store installed before. The base of BenchGameWorld, so they outlive its engine.
class BenchGameServices {
public:
    explicit BenchGameServices(int day) : previous_(PlayerPrefs::Install(&prefs_))
    {
        Analytics::Install(&analytics_);
        PlayerPrefs::SetInt(PrefKeys::Tutorial, 1);
        PlayerPrefs::SetInt(PrefKeys::Day, day);
    }
    BenchGameServices(const BenchGameServices&) = delete;
    BenchGameServices& operator=(const BenchGameServices&) = delete;
    ~BenchGameServices()
    {
        Analytics::Install(nullptr);
        PlayerPrefs::Install(previous_);
    }

private:
    MemoryPreferenceStore prefs_;
    RecordingAnalytics analytics_;
    PreferenceStore* previous_;
};

// An engine with the game's scenes registered and input installed, over BenchGameServices;
// the shop benchmarks make one on their stack and load the scene they measure. An early
// return (a scene that did not load) still uninstalls everything in order.
class BenchGameWorld : private BenchGameServices {
public:
    explicit BenchGameWorld(int day) : BenchGameServices(day)
    {
        Input::Install(engine);
        RegisterGameScenes(engine);
    }

    Engine engine;
};

} // namespace bd
