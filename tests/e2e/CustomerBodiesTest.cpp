/*
 * Plays the shop with the autoplay bot and measures the skinned customer models while it runs. The
 * test's wait condition doubles as the sampler: whenever it is asked, it reads bone positions of
 * walkers and of the models on the barber chairs, checks each pose on the spot, and gathers
 * extremes and counts that are judged once the run is over. Walking feet need memory between
 * samples, which a per-walker track holds; seated poses are checked from a single frame against
 * the seat heights. The stored progress has to be in place before the scene loads, and the frame
 * counts at the end prove that the measurements took place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/PrefKeys.h"
#include "bot/AutoPlayer.h"
#include "game/customers/AICharacterControl.h"
#include "game/customers/PersonLook.h"
#include "game/grooming/GroomedHead.h"
#include "game/grooming/SeatHandling.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"
#include "tests/support/PaymentsSeen.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// The shop's seats as shop_room.py makes them: the sofas' cushions and the barber chairs'
// seats (their tops), and the chairs' footrests.
constexpr float kSofaCushion = 0.51f;
constexpr float kChairSeat = 0.58f;
// A foot resting here has its ankle at 0.155 + 0.09 = 0.245.
constexpr float kFootrest = 0.155f;
// The customer model: its ankle over the floor when a foot stands flat, and how far the
// thigh's joint sits over what it sits on (the thigh's thickness, a little into the cushion).
constexpr float kAnkle = 0.09f;
// Added to the seat's top: a thigh joint must lie between 0.54 and 0.60 on a sofa, and between
// 0.61 and 0.67 on a barber chair.
constexpr float kThighOverSeatMin = 0.03f, kThighOverSeatMax = 0.09f;

// Bone paths are looked up from the model's own root, so a renamed or re-parented bone breaks
// them. This one also serves to tell models with a skeleton from other objects.
constexpr const char* kHips = "Armature/Hips";
constexpr const char* kThigh = "Armature/Hips/UpperLeg.L";
constexpr const char* kFeet[] = {"Armature/Hips/UpperLeg.L/LowerLeg.L/Foot.L", "Armature/Hips/UpperLeg.R/LowerLeg.R/Foot.R"};
constexpr const char* kHead = "Armature/Hips/Spine/Chest/Neck/Head";

// World position of a bone. The path must exist in the model, as the result of Find is used
// unchecked.
Vector3 At(const GameObject& model, const char* bone) { return model.transform().Find(bone)->position(); }

// Tests the footprint only, edges included; height is left to the callers, which compare it with
// the seat tops. Working in the box's local space keeps the answer right for a turned sofa or
// chair. The object must carry a BoxCollider.
bool Inside(const GameObject& box, Vector3 p)
{
    const auto* collider = box.GetComponent<BoxCollider>();
    const Vector3 local = box.transform().InverseTransformPoint(p) - collider->center;
    return std::fabs(local.x) <= collider->size.x * 0.5f && std::fabs(local.z) <= collider->size.z * 0.5f;
}

// One walker's feet while it walks: a foot that bears the weight (the lower one, standing
// flat) stays where it came down, and the lowest foot is never under the floor nor far over.
struct FootTrack {
    // Root position and yaw at the previous sample, from which speed and turning are derived;
    // meaningless until `seen` is set.
    Vector3 lastRoot;
    float lastYaw = 0.0f;
    // Where each foot came down, valid only while the matching `planted` flag is true.
    std::array<Vector3, 2> plantedAt{};
    std::array<bool, 2> planted{};
    bool seen = false;
};

// A regular day played by the bot: every customer it sees, walking, on the sofa and in
// the barber chair, is sampled from the skinned model's bones as the shop poses them.
class CustomerBodies : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        Haptics::InstallBackend(nullptr);
        // Progress past the tutorial: its day has a single customer, too few for the four payments
        // the test waits for.
        prefs.SetInt(PrefKeys::ProgressSetUpDone, 1);
        prefs.SetInt(PrefKeys::Tutorial, 1);
        prefs.SetInt(PrefKeys::Day, 3);
        prefs.SetInt(PrefKeys::PolicyConsent, 100);
    }

    // Active objects whose name starts with the prefix and that have a hips bone, so that the bone
    // lookups made on them find a skeleton. The list is built anew for each sample because
    // customers come and go during the run.
    std::vector<GameObject*> Named(std::string_view prefix) const
    {
        std::vector<GameObject*> found;
        for (const auto& object : engine->activeScene().objects()) {
            if (!object->isDestroyed() && object->activeInHierarchy() && object->name().starts_with(prefix) &&
                object->transform().Find(kHips) != nullptr) {
                found.push_back(object.get());
            }
        }
        return found;
    }
};

TEST_F(CustomerBodies, FeetStayOnTheFloorSeatsUnderTheHipsAndTheChairWearsTheCustomer)
{
    AutoPlayer bot({});
    bot.Attach(*engine);
    Load(SceneTable::Shop.name);
    std::vector<GameObject*> sofas{Find("Col_SofaA"), Find("Col_SofaB")};
    std::vector<GameObject*> chairs{Find("Col_BarberChair0"), Find("Col_BarberChair1")};
    for (GameObject* box : {sofas[0], sofas[1], chairs[0], chairs[1]}) {
        ASSERT_NE(box, nullptr);
    }

    std::map<const GameObject*, FootTrack> tracks;
    int walkingFrames = 0, sofaFrames = 0, chairFrames = 0, chairsChecked = 0;
    // Each extreme starts on the far side, so the first sample replaces it. Without any sample
    // lowestFoot would still pass its check, which is why walkingFrames is checked too.
    float lowestFoot = 1.0f, highestLowFoot = -1.0f, slide = 0.0f;
    std::set<const Material*> skins, hairs;
    std::set<int> heights, builds;
    std::set<const GameObject*> chairSitters;
    PaymentsSeen payments(bot);
    int paid = 0;
    // The condition does the measuring as a side effect. It returns a bool, so fatal ASSERT macros
    // cannot be used inside it; failures are recorded and the run goes on.
    RunUntil(
        [&] {
            paid = payments.Update();
            for (GameObject* walker : Named("Customer")) {
                auto* customer = walker->GetComponent<AICharacterControl>();
                auto* look = walker->GetComponent<PersonLook>();
                auto* animator = walker->GetComponent<Animator>();
                // Held customers are left out of all the walking and sofa checks.
                if (customer == nullptr || look == nullptr || animator == nullptr || customer->stage == VisitStage::Held) {
                    continue;
                }
                animator->poseWhenHeadless = true; // a headless run skips posing what only shows
                skins.insert(look->appearance.skin.get());
                hairs.insert(look->appearance.hair.get());
                // Rounded to whole percent, so that 1.04 becomes 104 and tiny float differences do
                // not count as different heights.
                heights.insert(static_cast<int>(std::lround(look->appearance.torsoStretch * 100.0f)));
                builds.insert(look->appearance.body);
                EXPECT_TRUE(customer->clothedBody != nullptr && customer->clothedBody->gameObject().activeSelf() &&
                            customer->clothedBody->gameObject().name() == "Body" + std::to_string(look->appearance.body))
                    << "wearing the build it was picked";
                EXPECT_EQ(customer->CharacterValue, look->appearance.body) << "and the one the chair shows";
                // Whatever its height, the head keeps its size.
                const Vector3 headScale = walker->transform().Find(kHead)->lossyScale();
                EXPECT_NEAR(headScale.y, 1.0f, 0.02f) << "stretch " << look->appearance.torsoStretch;

                const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo();
                FootTrack& track = tracks[walker];
                const Vector3 root = walker->transform().position();
                const float yaw = walker->transform().eulerAngles().y;
                // Horizontal speed in units per second, taking one kFrame between two samples.
                const float speed = Vector3::Distance({root.x, 0.0f, root.z}, {track.lastRoot.x, 0.0f, track.lastRoot.z}) / kFrame;
                const float turning = std::fabs(Mathf::DeltaAngle(track.lastYaw, yaw)) / kFrame;
                // Only steady, nearly straight walking is measured. While starting, stopping,
                // turning or blending between animations, feet may shift without the walk cycle
                // being at fault. `seen` rules out the first sample, whose previous position is
                // just the default.
                const bool striding = track.seen && state.IsName("Grounded") && !animator->IsInTransition() &&
                                      speed > 0.9f && speed < 1.45f && turning < 20.0f;
                // Stored after speed and turning are computed, and for every sampled customer,
                // striding or not, so the next difference spans one sample.
                track.lastRoot = root;
                track.lastYaw = yaw;
                track.seen = true;
                if (striding) {
                    ++walkingFrames;
                    float low = 1.0f;
                    for (std::size_t f = 0; f < 2; ++f) {
                        const Vector3 ankle = At(*walker, kFeet[f]);
                        const float height = ankle.y - root.y;
                        // Measured from the walker's root; the check on root.y below ties that
                        // root to the floor.
                        low = std::min(low, height);
                        const bool down = height < kAnkle + 0.004f;
                        // The landing point is kept for as long as the foot stays down, so slow
                        // creep adds up: 1 mm a frame over 30 frames shows as 3 cm, not as 1 mm.
                        if (down && track.planted[f]) {
                            const float moved = Vector3::Distance({ankle.x, 0.0f, ankle.z}, {track.plantedAt[f].x, 0.0f, track.plantedAt[f].z});
                            slide = std::max(slide, moved);

                        } else if (down) {
                            track.plantedAt[f] = ankle;
                        }
                        track.planted[f] = down;
                    }
                    lowestFoot = std::min(lowestFoot, low);
                    highestLowFoot = std::max(highestLowFoot, low);
                    EXPECT_NEAR(root.y, 0.0f, 0.02f) << "walking on the shop's floor";
                } else {
                    // Forgets the landing points, so that no slide is measured across a pause or a
                    // turn.
                    track.planted = {false, false};
                }
                if (customer->stage == VisitStage::OnSofa && state.IsName("Seated") && !animator->IsInTransition()) {
                    ++sofaFrames;
                    const Vector3 thigh = At(*walker, kThigh);
                    EXPECT_TRUE(Inside(*sofas[0], thigh) || Inside(*sofas[1], thigh)) << "the hips over a sofa";
                    EXPECT_GT(thigh.y, kSofaCushion + kThighOverSeatMin);
                    EXPECT_LT(thigh.y, kSofaCushion + kThighOverSeatMax);
                    for (const char* foot : kFeet) {
                        EXPECT_NEAR(At(*walker, foot).y, kAnkle, 0.02f) << "the feet on the floor in front of the sofa";
                    }
                }
            }
            for (GameObject* seated : Named("CharacterOnSeat")) {
                auto* seat = seated->GetComponent<SeatHandling>();
                auto* animator = seated->GetComponent<Animator>();
                // A chair model counts only with a customer assigned to it and the seated
                // animation playing.
                if (seat == nullptr || seat->selectCharacter == nullptr || animator == nullptr ||
                    !animator->GetCurrentAnimatorStateInfo().IsName("Seated")) {
                    continue;
                }
                ++chairFrames;
                const Vector3 thigh = At(*seated, kThigh);
                EXPECT_TRUE(Inside(*chairs[0], thigh) || Inside(*chairs[1], thigh)) << "the hips over a barber chair";
                EXPECT_GT(thigh.y, kChairSeat + kThighOverSeatMin);
                EXPECT_LT(thigh.y, kChairSeat + kThighOverSeatMax);
                for (const char* foot : kFeet) {
                    EXPECT_NEAR(At(*seated, foot).y, kFootrest + kAnkle, 0.02f) << "the feet on the chair's footrest";
                }
                // The first frame a customer sits: the chair's model is that same person.
                if (!chairSitters.insert(seat->selectCharacter).second) {
                    continue;
                }
                // Counted before the look is examined, so a customer whose model turns out
                // incomplete is included, along with a recorded failure.
                ++chairsChecked;
                const auto* theirs = seat->selectCharacter->GetComponent<PersonLook>();
                const auto* mine = seated->GetComponent<PersonLook>();
                // Group 0 is the hair and group 1 the beard; both need an entry because front() is
                // called on them below.
                if (theirs == nullptr || mine == nullptr || seat->groomedHead == nullptr || seat->groomedHead->groups.size() < 2 ||
                    seat->groomedHead->groups[0].empty() || seat->groomedHead->groups[1].empty()) {
                    ADD_FAILURE() << "a chair model or its customer without a look or a head";
                    continue;
                }
                EXPECT_EQ(mine->appearance.skin, theirs->appearance.skin);
                // Compares the material objects themselves: chair and customer must share one
                // material, not merely look alike.
                EXPECT_EQ(seat->ThickCharacter->GetComponent<Renderer>()->materials()[0], theirs->appearance.skin)
                    << "the chair's body in the customer's skin";
                EXPECT_EQ(mine->appearance.face, theirs->appearance.face);
                EXPECT_EQ(seat->ThickCharacter->name(), "Body" + std::to_string(theirs->appearance.body)) << "the customer's build";
                EXPECT_TRUE(seat->ThickCharacter->activeSelf());
                EXPECT_NEAR(seated->transform().Find("Armature/Hips/Spine")->localScale().y, theirs->appearance.torsoStretch, 1e-4f)
                    << "the chair's customer as tall as the one who sat down";
                EXPECT_NEAR(seated->transform().Find(kHead)->lossyScale().y, 1.0f, 0.02f) << "and its head the groom head's size";
                const auto& beard = seat->groomedHead->groups[1];
                EXPECT_EQ(beard.front()->sharedMaterial(), theirs->appearance.beard) << "the chair's beard in its colour";
                const auto& hair = seat->groomedHead->groups[0];
                EXPECT_EQ(hair.front()->sharedMaterial(), theirs->appearance.hair) << "the chair's hair in its colour";
            }
            // Being stuck also ends the wait, so the assertion after it can print the bot's own
            // report.
            return paid >= 4 || bot.stuck();
        },
        400.0);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReport();
    bot.Detach();

    EXPECT_GT(walkingFrames, 300) << "customers walked in, to the chairs, the register and out";
    // The lower foot of each stride must stay between 0.084 and 0.12: under that range a foot
    // sinks, over it both feet are in the air.
    EXPECT_GE(lowestFoot, kAnkle - 0.006f) << "a foot sank into the floor";
    EXPECT_LE(highestLowFoot, kAnkle + 0.03f) << "both feet left the floor";
    EXPECT_LT(slide, 0.04f) << "a planted foot slid over the floor"; // about 1 cm; 3 cm while slowing down
    EXPECT_GT(sofaFrames, 300);
    EXPECT_GT(chairFrames, 300);
    EXPECT_GE(chairsChecked, 3);
    // The sets hold distinct materials, so this counts different skins, not customers; without
    // variety the pose checks would have covered one kind of body only.
    EXPECT_GE(skins.size(), 3u) << "customers of several skin tones";
    EXPECT_GE(hairs.size(), 2u) << "and hair colours";
    EXPECT_GE(heights.size(), 2u) << "and heights";
    EXPECT_GE(builds.size(), 2u) << "and builds (the feet and seats above held for each)";
}

} // namespace
} // namespace bd::test
