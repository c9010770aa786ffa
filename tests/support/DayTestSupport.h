/*
 * Runs a whole shop day without a window or real services: SetUp swaps process-wide services for
 * fakes and registers a scene builder, an Open call loads that scene, and the stepping helpers
 * then advance it by fixed frames. Build wires the objects and leaves pointers to them in the
 * fixture, so those are null until a scene is opened and must not be used after TearDown.
 * Preferences have to be written between SetUp and Open. Tests drive the day through the
 * controller and check the recorded logs, the customers and which objects are shown.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "frontend/GameManager.h"
#include "frontend/ShopExits.h"
#include "game/customers/AICharacterControl.h"
#include "game/day/CashLabel.h"
#include "game/day/GameplayController.h"
#include "game/customers/SofaSittingHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/customers/AICharacterControl.h"
#include "game/customers/SofaSittingHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/day/GameplayController.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/kits/Haptics.h"
#include "platform/kits/RecordingHaptics.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsSetup.h"
#include "services/SoundSetup.h"
#include "tests/support/FrameTime.h"

namespace bd::test {

// The smallest shop that runs a day: the controller with every text, popup and button
// it writes, two three-seat sofas and a customer template whose copies carry the agent
// and the style. The outside world is faked: preferences in memory, analytics, haptics
// and sound recorded, the simulated ad network (fill 1) pumped every frame, the network
// reachable. Prefs are written before Open(), which loads the shop.
class DayTest : public ::testing::Test {
protected:
    static constexpr int kSeatsPerSofa = 3;

    // The mixer, time scale, ad network and GameManager are shared by the whole process, so they
    // are put back to a known state here, or one test's leftovers would reach the next.
    void SetUp() override
    {
        // Install hands back the store that was active before; TearDown reinstalls it, since
        // `prefs` dies with the fixture.
        previousPrefs_ = PlayerPrefs::Install(&prefs);
        Analytics::Install(&analytics);
        Haptics::InstallBackend(&haptics);
        AudioMixer::Shared().SetMuted(false);
        AudioMixer::Shared().SetDeviceDriven(false);
        Time::SetTimeScale(1.0f);
        Ads::simulatedNetwork().Reset(7);
        Device::SetSimulatedOffline(false);
        Device::SetFixedReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        GameManager::Reset();

        engine = std::make_unique<Engine>();
        // Ads are pumped with unscaled time, so an ad still makes progress when the game has set
        // the time scale to zero.
        engine->AddFrameHook(FramePhase::Input, [] { Ads::sdk().Pump(Time::unscaledDeltaTime()); });
        customerTemplate.name = "Customer";
        customerTemplate.build = [](GameObject& root) {
            root.AddComponent<AICharacterControl>();
            root.AddComponent<StyleHandler>();
            root.SetActive(false); // as placed in the scene: only copies walk
        };
        // Only registers the builder; nothing is created until Open loads the scene. The lambda
        // keeps `this`, so the engine must not outlive the fixture.
        engine->RegisterScene("DayTest", 2, [this](Scene& scene) { Build(scene); });
    }

    void TearDown() override
    {
        // The engine goes first, while the fakes are still installed, because objects torn down
        // with the scene may still reach them. The instance check below depends on this too: the
        // controller has to be gone by then.
        engine.reset();
        EXPECT_EQ(GameplayController::instance, nullptr) << "the controller's instance outlived its scene";
        Time::SetTimeScale(1.0f);
        Device::SetFixedReachability(std::nullopt);
        Haptics::InstallBackend(nullptr);
        Analytics::Install(nullptr);
        PlayerPrefs::Install(previousPrefs_);
    }

    // A regular day `day`, the tutorial long over.
    void OpenRegularDay(int day, float cash = 0.0f)
    {
        prefs.SetInt(PrefKeys::Tutorial, 1);
        prefs.SetInt(PrefKeys::Day, day);
        prefs.SetFloat(PrefKeys::Cash, cash);
        Open();
    }
    // A new player's first day in the shop.
    void OpenTutorialDay()
    {
        // The tutorial key stays unset here: gtest builds a new fixture, and so an empty store,
        // for each test.
        prefs.SetInt(PrefKeys::Day, 1);
        Open();
    }
    void Open()
    {
        // A failed ASSERT leaves only this function, not the calling test, which would carry on
        // with `day` still null.
        ASSERT_TRUE(engine->LoadNow("DayTest"));
        Step(); // Start runs before the first Update
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            engine->Step(kFrame);
        }
    }
    // Adding 0.5 rounds to the nearest frame instead of cutting off: with a frame of 1/60 s, 2 s
    // that divides to 119.9999 still gives 120 steps, not 119.
    void Run(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
    // Steps frames until `done` holds and returns the game time that took; fails the
    // test (returning -1) when `limit` seconds of game time pass first.
    double RunUntil(const std::function<bool()>& done, double limit)
    {
        const double start = Time::timeAsDouble();
        // The condition is tested before the first step, so one that already holds returns 0
        // without running a frame. The limit can be reached only while Time::timeAsDouble
        // advances.
        while (!done()) {
            if (Time::timeAsDouble() - start > limit) {
                ADD_FAILURE() << "still waiting after " << limit << " s";
                return -1.0;
            }
            Step();
        }
        return Time::timeAsDouble() - start;
    }

    // The customers the controller made so far, in order.
    std::vector<GameObject*> Customers() const
    {
        std::vector<GameObject*> found;
        for (const auto& object : engine->activeScene().objects()) {
            // The exact match relies on the name given to customerTemplate in SetUp and leaves out
            // "CustomerPlace". Inactive customers are included, destroyed ones are not.
            if (object->name() == "Customer" && !object->isDestroyed()) {
                found.push_back(object.get());
            }
        }
        return found;
    }
    // Dereferences the component unchecked, so pass only objects that carry the agent, such as
    // those from Customers.
    static AICharacterControl& Agent(GameObject* customer) { return *customer->GetComponent<AICharacterControl>(); }

    // A customer paid `price` at the register, which then asks whether the day is over.
    void Pay(float price)
    {
        // The cash goes in first, so the end-of-day check already sees this payment.
        day->updateCashValue(price);
        day->CheckEndDay();
    }

    bool LogHas(std::string_view entry) const
    {
        const auto& log = analytics.log();
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
    // Counts whole entries equal to `entry`; a partial match does not count.
    long LogCount(std::string_view entry) const
    {
        const auto& log = analytics.log();
        return std::count(log.begin(), log.end(), entry);
    }
    // Looks at the whole parent chain: watchAdButton, though active itself, is not shown while the
    // day-end popup above it is hidden.
    static bool Shown(const GameObject* object) { return object != nullptr && object->activeInHierarchy(); }

    MemoryPreferenceStore prefs;
    RecordingAnalytics analytics;
    RecordingHaptics haptics;
    AudioRecorder sounds;
    std::unique_ptr<Engine> engine;
    Prefab customerTemplate;

    // Owned by the scene and filled in by Build; these are plain views that dangle once the engine
    // is reset.
    GameplayController* day = nullptr;
    SofaSittingHandler* sofas[2] = {nullptr, nullptr};
    Transform* outside = nullptr;
    SoundManager* soundManager = nullptr;

private:
    // Popups start hidden, so a test that finds one shown knows the game opened it.
    GameObject& Popup(Scene& scene, const char* name)
    {
        GameObject& popup = scene.CreateGameObject(name);
        popup.SetActive(false);
        return popup;
    }
    Text* Label(Scene& scene, const char* name) { return scene.CreateGameObject(name).AddComponent<Text>(); }

    void Build(Scene& scene)
    {
        AddAdsManager(scene);
        soundManager = &AddSoundManager(scene, true);
        for (int s = 0; s < 2; ++s) {
            GameObject& sofa = scene.CreateGameObject("Sofa " + std::to_string(s));
            sofa.setTag("Sofa");
            sofa.transform().setPosition({-4.0f, 0.0f, 2.0f * static_cast<float>(s)});
            sofas[s] = sofa.AddComponent<SofaSittingHandler>();
            for (int p = 0; p < kSeatsPerSofa; ++p) {
                GameObject& point = scene.CreateGameObject("Point " + std::to_string(p), &sofa.transform());
                // Seats lie 0.6 apart along the sofa, at local z 0, 0.6 and 1.2, which fits within
                // the 2 units between the two sofas.
                point.transform().setLocalPosition({0.0f, 0.0f, 0.6f * static_cast<float>(p)});
                sofas[s]->sittingPoints.push_back(&point.transform());
            }
            // Keeps one flag per sitting point, index for index, so its length must match
            // sittingPoints.
            sofas[s]->availablePoint.assign(kSeatsPerSofa, false);
        }
        GameObject& spawn = scene.CreateGameObject("CustomerPlace");
        spawn.transform().setPosition({0.0f, 0.0f, -8.0f});
        outside = &scene.CreateGameObject("outside").transform();

        GameObject& controller = scene.CreateGameObject("GameplayController");
        // The references are filled in after the component is added, which is early enough for
        // Start, as that waits for the first Step in Open.
        day = controller.AddComponent<GameplayController>();
        ConnectShopExits(*day);
        day->Character = &customerTemplate;
        day->characterPlace = &spawn.transform();
        day->sofaArea = {sofas[0], sofas[1]};
        day->outsidePoint = outside;
        day->CashText = Label(scene, UiNames::CashText);
        // The label component sits on the cash text's own object and is pointed at that same text.
        day->CashText->gameObject().AddComponent<CashLabel>()->text = day->CashText;
        day->ObjectiveText = Label(scene, UiNames::ObjectiveText);
        day->DayText = Label(scene, UiNames::DayText);
        day->ObjectivePopup = &Popup(scene, UiNames::ObjectivePopup);
        day->DayPopup = &Popup(scene, UiNames::DayPopup);
        day->WatchAdCash = &Popup(scene, UiNames::WatchAdCash);
        day->AdNotAvailblePopup = &Popup(scene, UiNames::AdNotAvailablePopup);
        day->NoInternetPopup = &Popup(scene, UiNames::NoInternetPopup);
        day->gotCashPopup = &Popup(scene, UiNames::GotCashPopup);
        GameObject& dayEnd = Popup(scene, UiNames::DayEndPopup);
        day->DayEndPopup = &dayEnd;
        // Made a child of the day-end popup, so it appears and disappears with it.
        day->watchAdButton = scene.CreateGameObject("watchAdButton", &dayEnd.transform()).AddComponent<Button>();
        day->DayEndCustomer = Label(scene, "DayEndCustomer");
        day->DayEndCash = Label(scene, "DayEndCash");
        day->DayEndTotalCash = Label(scene, "DayEndTotalCash");
        day->AdComingPopup = &Popup(scene, UiNames::AdComingPopup);
        day->adComingText = Label(scene, UiNames::AdComingText);
    }

    PreferenceStore* previousPrefs_ = nullptr;
};

} // namespace bd::test
