#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/PrefKeys.h"
#include "frontend/GameManager.h"
#include "frontend/Loading.h"
#include "frontend/_1MainMenu.h"
#include "platform/ads/Ads.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/Haptics.h"
#include "platform/kits/RecordingHaptics.h"
#include "platform/kits/Tweens.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/UIFactory.h"
#include "scenes/GameScenes.h"
#include "tests/support/FrameTime.h"

namespace bd::test {

// A memory store that also keeps every write in order ("Day=1"), so a test can tell a
// value that was rewritten from one that was left alone.
class WriteLogStore final : public PreferenceStore {
public:
    int GetInt(std::string_view key) override { return store_.GetInt(key); }
    float GetFloat(std::string_view key) override { return store_.GetFloat(key); }
    void SetInt(std::string_view key, int value) override
    {
        writes.push_back(std::string(key) + "=" + std::to_string(value));
        store_.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override
    {
        writes.push_back(std::string(key) + "=" + std::to_string(value));
        store_.SetFloat(key, value);
    }
    std::vector<std::string> keysWritten() const
    {
        std::vector<std::string> keys;
        for (const std::string& write : writes) {
            keys.push_back(write.substr(0, write.find('=')));
        }
        return keys;
    }

    std::vector<std::string> writes;

private:
    MemoryPreferenceStore store_;
};

// The game's real scenes in an engine with the outside world faked: preferences in
// memory, analytics and haptics recorded, the simulated ad network reseeded (fill 1,
// pumped every frame as the app does), the network reachable and no URL opened for real.
class FrontendTest : public ::testing::Test {
protected:
    static constexpr float kFrame = test::kFrame;

    void SetUp() override
    {
        previousPrefs_ = PlayerPrefs::Install(&prefs);
        Analytics::Install(&analytics);
        Haptics::InstallBackend(&haptics);
        Restart();
    }

    // A new run of the application: a fresh engine and ad network, nothing surviving,
    // the run's counters back at their start; the stored preferences stay.
    void Restart()
    {
        engine.reset();
        Time::SetTimeScale(1.0f);
        Ads::simulatedNetwork().Reset(7);
        Device::SetSimulatedOffline(false);
        Device::SetFixedReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        Device::urlRecorder().Clear();
        Device::ClearQuitRequest();
        GameManager::Reset();

        engine = std::make_unique<Engine>();
        Input::Install(*engine);
        engine->AddFrameHook(FramePhase::Input, [] { Ads::sdk().Pump(Time::unscaledDeltaTime()); });
        Tweens::Install(*engine);
        RegisterGameScenes(*engine);
    }

    void TearDown() override
    {
        engine.reset();
        Time::SetTimeScale(1.0f);
        Device::SetFixedReachability(std::nullopt);
        Haptics::InstallBackend(nullptr);
        Analytics::Install(nullptr);
        PlayerPrefs::Install(previousPrefs_);
    }

    void Load(std::string_view scene) { ASSERT_TRUE(engine->LoadNow(scene)) << scene; }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            engine->Step(kFrame);
        }
    }
    void Run(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

    // Steps frames until `done` holds and returns the real time that took; fails the
    // test (returning -1) when `limit` seconds pass first.
    double RunUntil(const std::function<bool()>& done, double limit = 60.0)
    {
        const double start = Time::unscaledTimeAsDouble();
        while (!done()) {
            if (Time::unscaledTimeAsDouble() - start > limit) {
                ADD_FAILURE() << "still waiting after " << limit << " s";
                return -1.0;
            }
            engine->Step(kFrame);
        }
        return Time::unscaledTimeAsDouble() - start;
    }
    double RunUntilScene(std::string_view name, double limit = 60.0)
    {
        return RunUntil([&] { return sceneName() == name; }, limit);
    }

    std::string sceneName() const { return engine->activeScene().name(); }

    // The first object with this name in the active or persistent scene, active or not.
    GameObject* Find(std::string_view name) const
    {
        for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()}) {
            for (const auto& object : scene->objects()) {
                if (!object->isDestroyed() && object->name() == name) {
                    return object.get();
                }
            }
        }
        return nullptr;
    }
    bool Shown(std::string_view name) const
    {
        GameObject* object = Find(name);
        return object != nullptr && object->activeInHierarchy();
    }
    // Presses the active button with this name, as a script does.
    void Press(std::string_view name)
    {
        Button* button = ui::FindButton(name);
        ASSERT_NE(button, nullptr) << "no active button named " << name;
        EXPECT_TRUE(button->Press()) << name;
    }
    // The phone's back key: down one frame, released the next.
    void PressBack()
    {
        Input::feed().PressKey(KeyCode::Escape);
        Step();
        Input::feed().ReleaseKey(KeyCode::Escape);
        Step();
    }

    // Calls made to the simulated ad network that begin with `prefix` ("show interstitial").
    int AdCalls(std::string_view prefix) const
    {
        const auto& calls = Ads::simulatedNetwork().calls();
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.starts_with(prefix); }));
    }
    bool LogHas(std::string_view entry) const
    {
        const auto& log = analytics.log();
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    // Brings up the main menu with the consent already given, as on every later start.
    void OpenAcceptedMenu()
    {
        prefs.SetInt(PrefKeys::PolicyConsent, 100);
        Load(SceneTable::MainMenu.name);
        Step();
    }

    WriteLogStore prefs;
    RecordingAnalytics analytics;
    RecordingHaptics haptics;
    std::unique_ptr<Engine> engine;

private:
    PreferenceStore* previousPrefs_ = nullptr;
};

} // namespace bd::test
