#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "game/customers/AICharacterControl.h"
#include "game/grooming/CameraFollow.h"
#include "game/grooming/DragObjectWithMouse.h"
#include "game/day/GameplayController.h"
#include "game/grooming/GroomedHead.h"
#include "game/grooming/GroomingColors.h"
#include "game/grooming/RemoveBeard.h"
#include "game/grooming/SeatHandling.h"
#include "game/customers/SeatPlaceHandler.h"
#include "game/customers/SofaSittingHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/Prefab.h"
#include "platform/input/Input.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/kits/paint/CoverageFillDriver.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/kits/paint/SpherePainter.h"
#include "platform/math/Mathf.h"
#include "platform/kits/paint/SurfaceTexelMap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "base/PhysicsLayers.h"
#include "scenes/grooming/GroomHead.h"
#include "scenes/grooming/ShavingFoam.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// One id for every touch, so that Began, Moved and Ended belong to the same finger.
constexpr std::int64_t kFinger = 1;
// Degrees in one radian: multiply to get degrees, divide to go back.
constexpr float kDegrees = 57.29578f;

// The real shop's working view, played with a finger: the player walks into a taken
// seat, closes the reference, orbits the close-up camera and drags the style's tool
// over the head until the percentage allows Complete.
class ShopGroomingTest : public FrontendTest {
protected:
    void OpenShop()
    {
        Screen::SetSize(1280, 720);
        prefs.SetInt(PrefKeys::Tutorial, 1);
        prefs.SetInt(PrefKeys::Day, 2);
        Load(SceneTable::Shop.name);
        Step();
        area = WorkingAreaController::instance;
        ASSERT_NE(area, nullptr);
        player = &area->PlayerMain->transform();
        orbit = area->SeatCamera->GetComponent<CameraFollow>();
        view = area->SeatCamera->GetComponent<Camera>();
    }

    // A customer of `style` takes seat 0, wanting yellow on a mask and paint 3 on a colouring.
    void SeatCustomer(int style)
    {
        // The walker is a bare object that carries only a StyleHandler. Its wishes must be filled
        // in before setCharacterOnSeat is given the walker. Style 5 is the colouring, so it alone
        // wants a colour from the after-paint list; the others want the first before-paint colour.
        // The mask value is set for every style, though only a mask style is judged by it.
        GameObject& walker = engine->activeScene().CreateGameObject("Walker");
        auto* styles = walker.AddComponent<StyleHandler>();
        styles->selectedStyle = style;
        styles->SetPaintMaterialStarting(area->otherBeforepaintColor[0]);
        styles->SetPaintMaterialRequired(style == 5 ? area->otherAfterpaintColor[3] : area->otherBeforepaintColor[0]);
        styles->setMaskValue(1);
        // A customer in the chair is shown by the chair's own model, so the walker is hidden
        // first, as one who walked there would be.
        walker.SetActive(false);
        // Marks the seat as reserved, the state a customer sent by Interact leaves it in.
        Place().isAllowed = true;
        area->setCharacterOnSeat(&walker, 0, 0, 0);
    }
    SeatPlaceHandler& Place() { return *area->SeatPoint[0]->gameObject().GetComponent<SeatPlaceHandler>(); }

    void WalkIntoTheSeat()
    {
        // Three frames at 3 m away come first, so the move onto the seat is an arrival even if the
        // player was already standing there.
        player->setPosition(area->SeatPoint[0]->position() + Vector3{0.0f, 0.0f, 3.0f});
        Step(3);
        player->setPosition(area->SeatPoint[0]->position());
        Step(3);
    }

    Vector2 ScreenOf(Vector3 world) const
    {
        // The depth is dropped, so a point behind the camera also yields a screen position;
        // callers face the point first.
        const Vector3 s = view->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // Whether the close-up shows the seated head at a screen point.
    bool HeadAt(Vector2 at) const
    {
        RaycastHit hit;
        return Physics::Raycast(view->ScreenPointToRay({at.x, at.y, 0.0f}), hit, DragObjectWithMouse::kFaceReach, 1u << PhysicsLayers::Head);
    }
    // A point of the screen beside the head, at its height, where a drag turns the view.
    Vector2 BesideTheHead() const
    {
        for (float x = 640.0f; x < 1200.0f; x += 20.0f) {
            if (!HeadAt({x, 360.0f})) {
                return {x + 40.0f, 360.0f};
            }
        }
        ADD_FAILURE() << "the head fills the screen's right half";
        return {1200.0f, 360.0f};
    }

    // One finger drags across empty screen to turn the close-up camera to yaw/pitch.
    void OrbitTo(float yaw, float pitch)
    {
        const float perPixel = orbit->rotationSpeed * kFrame;
        const Vector2 from = BesideTheHead();
        Input::feed().Touch(kFinger, TouchPhase::Began, from);
        Step();
        const Vector2 delta{(yaw - orbit->currentX) / perPixel, -(pitch - orbit->currentY) / perPixel};
        Input::feed().Touch(kFinger, TouchPhase::Moved, from + delta);
        Step();
        Input::feed().Touch(kFinger, TouchPhase::Ended, from + delta);
        Step(2);
    }

    // Turns the camera to look at `point` on the head from outside.
    void FacePoint(Vector3 point)
    {
        // The camera has to stand on the point's side of the head and look back at it, hence the
        // negated x and z. A point straight out along +x gives a yaw of -90, and an out.y of 0.5
        // gives a pitch of 30. The clamp to -1 and 1 keeps a rounding excess from making asin
        // return NaN.
        const Vector3 out = (point - orbit->target->position()).normalized();
        const float pitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, out.y))) * kDegrees;
        const float yaw = std::atan2(-out.x, -out.z) * kDegrees;
        // Keep the yaw near the current one so a turn never takes the long way round.
        float target = yaw;
        while (target - orbit->currentX > 180.0f) target -= 360.0f;
        while (target - orbit->currentX < -180.0f) target += 360.0f;
        // With the camera at 170 and a yaw of -170, the target becomes 190, a turn of 20 degrees
        // instead of 340. The pitch is held to the orbit's limits, so a point above or below them
        // is seen at a slant.
        OrbitTo(target, std::fmax(orbit->minYRotation, std::fmin(orbit->maxYRotation, pitch)));
    }

    // Grabs the active tool, rests the finger over each point for `hold` frames, lets go.
    // Brushes the whole mask row by row, as a finger paints: only where the face is under
    // the brush (the head is round; beside it the brush would leave the face).
    void BrushTheMask(GameObject& tool, Transform& mask)
    {
        FacePoint(mask.TransformPoint({0.0f, -0.02f, 0.3f}));
        const DragObjectWithMouse& brush = *tool.transform().GetChild(0).gameObject().GetComponent<DragObjectWithMouse>();
        std::vector<Vector3> stroke;
        for (float y = -0.11f; y <= 0.065f; y += 0.02f) {
            for (float x = -0.095f; x <= 0.096f; x += 0.019f) {
                const float across = static_cast<int>((y + 0.11f) / 0.02f) % 2 == 0 ? x : -x;
                const Vector3 point = mask.TransformPoint({across, y, 0.117f});
                const Vector2 at = ScreenOf(point);
                RaycastHit hit;
                if (Physics::Raycast(view->ScreenPointToRay({at.x, at.y, 0.0f}), hit, DragObjectWithMouse::kFaceReach,
                                     brush.LayerMaskForMachine)) {
                    stroke.push_back(point);
                }
            }
        }
        DragOver(tool, stroke, 3);
    }

    // Grabs the active tool, rests the finger over each point for `hold` frames, lets go.
    void DragOver(GameObject& tool, const std::vector<Vector3>& points, int hold)
    {
        // The first child carries the drag component and is what the finger has to land on. Its
        // screen position is taken now, after any turn of the camera.
        GameObject& body = tool.transform().GetChild(0).gameObject();
        Input::feed().Touch(kFinger, TouchPhase::Began, ScreenOf(body.transform().position()));
        Step();
        if (!body.GetComponent<DragObjectWithMouse>()->isDragging) {
            // Repeats the pick with a ray of its own, so that the failure names the collider
            // standing in front of the tool.
            RaycastHit hit;
            const Vector2 at = ScreenOf(body.transform().position());
            const bool any = Physics::Raycast(view->ScreenPointToRay({at.x, at.y, 0.0f}), hit);
            ADD_FAILURE() << tool.name() << " was not grabbed; the ray met " << (any ? hit.collider->name() : "nothing")
                          << " at yaw " << orbit->currentX << " pitch " << orbit->currentY;
            return;
        }
        for (const Vector3& point : points) {
            Input::feed().Touch(kFinger, TouchPhase::Moved, ScreenOf(point));
            // The finger rests because the tool works over several frames; moving on at once would
            // leave the point unfinished.
            Step(hold);
        }

        // Released where it last rested, so letting go adds no movement. The list must not be
        // empty.
        Input::feed().Touch(kFinger, TouchPhase::Ended, ScreenOf(points.back()));
        Step(2);
    }

    // Puts the finger down on the head at the first point, as a player does, rests it
    // over each point for `hold` frames, lifts it.
    void DragOnHead(const std::vector<Vector3>& points, int hold)
    {
        Input::feed().Touch(kFinger, TouchPhase::Began, ScreenOf(points.front()));
        Step();
        for (const Vector3& point : points) {
            Input::feed().Touch(kFinger, TouchPhase::Moved, ScreenOf(point));
            Step(hold);
        }
        Input::feed().Touch(kFinger, TouchPhase::Ended, ScreenOf(points.back()));
        Step(2);
    }

    GameObject& ActiveTool() const
    {
        GameObject* tools[] = {nullptr, area->Razor, area->Trimmer, area->FaceMask, area->ShowerMask, area->HairColor};
        return *tools[static_cast<int>(area->myCurrentTool)];
    }
    Button& ChoiceOf(const std::vector<GameObject*>& marks, int index) const
    {
        // The mark sits behind its button, under the same panel.
        Transform& panel = *marks[static_cast<std::size_t>(index)]->transform().parent();
        return *panel.Find(UiNames::ChoicePrefix + std::to_string(index))->gameObject().GetComponent<Button>();
    }

    // A customer the day makes on sofa 0, asking for `style` (a colouring wanting paint
    // 3, a mask wanting yellow), picked as the USE button does and walked to seat 0.
    AICharacterControl& CustomerWalkedToTheChair(int style)
    {
        std::set<const AICharacterControl*> before;
        for (const auto& object : engine->activeScene().objects()) {
            if (const auto* agent = object->GetComponent<AICharacterControl>()) {
                before.insert(agent);
            }
        }
        auto* day = GameplayController::instance;
        day->CreateCharacter(&day->sofaArea[0]->transform(), 0);
        AICharacterControl* made = nullptr;
        for (const auto& object : engine->activeScene().objects()) {
            if (auto* agent = object->GetComponent<AICharacterControl>(); agent != nullptr && !before.count(agent)) {
                made = agent;
            }
        }
        EXPECT_NE(made, nullptr);
        auto& wants = *made->GetComponent<StyleHandler>();
        wants.selectedStyle = style;
        Step(); // it starts: draws its hair and what it wants
        wants.SetPaintMaterialRequired(wants.returnPaintState() ? area->otherAfterpaintColor[3] : wants.returnBeforePaintMaterial());
        wants.setMaskValue(1);
        made->CustomerSelected();
        const SeatHandling& chair = *area->CharacterOnSeat[0]->GetComponent<SeatHandling>();
        RunUntil([&] { return chair.gameObject().activeSelf() && chair.selectCharacter == &made->gameObject(); }, 40.0);
        return *made;
    }

    // Closes the reference and does the style's work with real drags, leaving the last
    // `leave` of the pieces to do untouched.
    void DoTheWork(std::size_t leave)
    {
        if (Shown(UiNames::ReferenceCloseBtn)) {
            Press(UiNames::ReferenceCloseBtn);
            Step();
        }
        const Style& wanted = area->SeatedStyle()->selected();
        GameObject& tool = ActiveTool();
        if (wanted.isFaceMask) {
            EXPECT_TRUE(ChoiceOf(area->FaceMaskSelected, 1).Press());
            BrushTheMask(tool, wanted.FaceMask->transform());
            return;
        }
        if (wanted.isColoringHair) {
            EXPECT_TRUE(ChoiceOf(area->HairColorSelected, 3).Press());
        }
        // The tool reaches a little round where it lands: next to a piece left undone it
        // lands on the far side of its own piece.
        // The pieces left are those standing farthest from their neighbours, so the tool
        // can work all round them.
        std::vector<std::pair<float, RemoveBeard*>> loneliness;
        for (RemoveBeard* piece : wanted.Removeable) {
            float nearest = 1e9f;
            for (const RemoveBeard* other : wanted.Removeable) {
                if (other != piece) {
                    nearest = std::min(nearest, Vector3::Distance(piece->transform().position(), other->transform().position()));
                }
            }
            loneliness.emplace_back(nearest, piece);
        }
        std::sort(loneliness.begin(), loneliness.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        left.clear();
        std::vector<Vector3> spare; // the pieces left undone and those that must stay
        for (std::size_t i = 0; i < std::min(leave, loneliness.size()); ++i) {
            left.push_back(loneliness[i].second);
            spare.push_back(loneliness[i].second->transform().position());
        }
        for (const RemoveBeard* keep : wanted.UnRemoveable) {
            spare.push_back(keep->transform().position());
        }
        for (RemoveBeard* piece : wanted.Removeable) {
            if (!piece->isChecked && std::find(left.begin(), left.end(), piece) == left.end()) {
                const std::optional<Vector3> at = AimClearOf(piece->transform().position(), spare);
                if (at) {
                    // The seated head breathes: the aim goes with the piece, in the head's own space.
                    const Transform& head = *piece->transform().parent();
                    const Vector3 local = head.InverseTransformPoint(*at);
                    FacePoint(*at);
                    DragOnHead({head.TransformPoint(local)}, 14);
                }
            }
        }
    }

    // Where to put the tool down for a piece at `piece` without taking any of `spare`
    // too: off the piece's middle, away from those beside it, as far as the tool's reach
    // (its contact's and a piece's radii) allows; nothing when they are too close.
    static std::optional<Vector3> AimClearOf(Vector3 piece, const std::vector<Vector3>& spare)
    {
        constexpr float kClear = 0.027f; // the reach, 0.024 m, and a margin
        constexpr float kAside = 0.02f;
        Vector3 aim = piece;
        for (int pass = 0; pass < 3; ++pass) {
            for (const Vector3& other : spare) {
                const float apart = Vector3::Distance(aim, other);
                if (apart < kClear && apart > 1e-5f) {
                    aim = aim + (aim - other) / apart * (kClear - apart);
                }
            }
        }
        const bool clear = std::none_of(spare.begin(), spare.end(), [&](Vector3 other) { return Vector3::Distance(aim, other) < kClear * 0.98f; });
        if (!clear || Vector3::Distance(aim, piece) > kAside) {
            return std::nullopt;
        }
        return aim;
    }

    std::vector<RemoveBeard*> left; // the pieces the last DoTheWork left undone
    // Borrowed from the loaded scene and valid until the next OpenShop.
    WorkingAreaController* area = nullptr;
    Transform* player = nullptr;
    CameraFollow* orbit = nullptr;
    Camera* view = nullptr;
};

TEST_F(ShopGroomingTest, EachOfTheSixStylesReaches90PercentThroughRealDrags)
{
    OpenShop();
    for (int style = 0; style < StyleHandler::kStyleCount; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        SeatCustomer(style);
        WalkIntoTheSeat();
        ASSERT_TRUE(area->isWorking) << "walking into the taken seat starts the work";
        EXPECT_EQ(CameraFollow::instance, orbit) << "a held tool pauses the close-up orbit";
        EXPECT_TRUE(Shown(UiNames::ReferenceCloseBtn));
        Press(UiNames::ReferenceCloseBtn);
        Step();
        StyleHandler& seated = *area->SeatedStyle();
        const Style& wanted = seated.selected();
        EXPECT_EQ(static_cast<int>(area->myCurrentTool), wanted.machineValue);
        GameObject& tool = ActiveTool();

        if (wanted.isFaceMask) {
            EXPECT_TRUE(ChoiceOf(area->FaceMaskSelected, 1).Press()); // yellow, as wanted
            BrushTheMask(tool, wanted.FaceMask->transform());


        } else {
            if (wanted.isColoringHair) {
                EXPECT_TRUE(ChoiceOf(area->HairColorSelected, 3).Press()); // red, as wanted
            }
            DoTheWork(0); // each piece with a drag that starts on it, clear of what must stay
        }
        Step();
        const float percent = seated.getPercentage();
        EXPECT_GE(percent, 90.0f) << wanted.styleName << " reads " << area->PercentageText->text;
        ASSERT_TRUE(Shown(UiNames::CompleteBtn)) << wanted.styleName;
        Press(UiNames::CompleteBtn);
        Step();
        EXPECT_FALSE(area->isWorking);
        player->setPosition(area->SeatPoint[0]->position() + Vector3{0.0f, 0.0f, 3.0f});
        // The ad countdown, then its interstitial over the whole screen until it closes.
        Run(7.0);
        RunUntil([] { return !Input::IsCovered(); }, 60.0);
    }
}

// A shave starts under lather over the whole beard; a razor drag across the chin wipes
// it along the stroke, with the beard under it, and leaves it wherever the razor did not
// go; the next shave customer is lathered afresh, and the lather goes with the work.
TEST_F(ShopGroomingTest, ARazorStrokeWipesTheLatherAlongItAndNowhereElse)
{
    OpenShop();
    auto* foam = area->CharacterOnSeat[0]->GetComponentInChildren<ShavingFoam>(true);
    ASSERT_NE(foam, nullptr) << "the chair's head carries lather";
    SeatCustomer(0); // Beard Trim
    Step();
    EXPECT_FALSE(foam->gameObject().activeInHierarchy()) << "a beard trim shows the beard, not lather";
    area->deActiveCharacterFromSeat(0);
    SeatCustomer(1); // Clean Shave
    WalkIntoTheSeat();
    ASSERT_TRUE(area->isWorking);
    Press(UiNames::ReferenceCloseBtn);
    Step();
    ASSERT_TRUE(foam->gameObject().activeInHierarchy()) << "a shave shows its lather";
    const Style& wanted = area->SeatedStyle()->selected();
    EXPECT_GT(foam->Left(), 0.99f);
    for (const RemoveBeard* piece : wanted.Removeable) {
        EXPECT_GT(foam->CoverNear(piece->transform().position(), 0.006f), 0.9f) << piece->gameObject().name() << " shows through";
    }

    // A stroke across the chin, on the skin, from the customer's right to left.
    const Transform& skin = area->SeatedSeat()->ThickCharacterHead->transform();
    std::vector<Vector3> stroke;
    for (float x = -0.035f; x <= 0.0351f; x += 0.005f) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray{skin.TransformPoint({x, -0.1f, 0.3f}), skin.TransformDirection({0, 0, -1})}, hit, 1.0f,
                                     1u << PhysicsLayers::Head));
        stroke.push_back(skin.InverseTransformPoint(hit.point));
    }
    auto world = [&](Vector3 local) { return skin.TransformPoint(local); };
    FacePoint(world(stroke[stroke.size() / 2]));
    std::vector<Vector3> path;
    for (const Vector3& local : stroke) {
        path.push_back(world(local));
    }
    DragOnHead(path, 6);

    auto fromStroke = [&](Vector3 at) {
        float nearest = 1e9f;
        for (const Vector3& local : stroke) {
            nearest = std::min(nearest, Vector3::Distance(world(local), at));
        }
        return nearest;
    };
    // The middle of the stroke, where the razor passed on its way and did not only lag.
    for (std::size_t i = 2; i + 2 < stroke.size(); ++i) {
        EXPECT_LT(foam->CoverNear(world(stroke[i]), 0.006f), 0.05f) << "lather left on the stroke at point " << i;
    }
    int wipedAway = 0, keptAway = 0;
    for (const RemoveBeard* piece : wanted.Removeable) {
        const Vector3 at = piece->transform().position();
        if (fromStroke(at) > 0.045f) {
            ++keptAway;
            EXPECT_GT(foam->CoverNear(at, 0.006f), 0.9f) << piece->gameObject().name() << " lost its lather far from the stroke";
            EXPECT_FALSE(piece->isChecked);
        } else if (piece->isChecked) {
            ++wipedAway;
            EXPECT_LT(foam->CoverNear(at, 0.004f), 0.05f) << piece->gameObject().name() << " was cut under its lather";
        }
    }
    EXPECT_GT(keptAway, 10);
    EXPECT_GT(wipedAway, 3) << "the stroke cut the chin's beard";
    EXPECT_LT(foam->Left(), 0.95f);

    // Done: the lather goes; the next shave customer wears it whole.
    area->CharacterDone(true);
    Step();
    EXPECT_FALSE(foam->gameObject().activeInHierarchy());
    SeatCustomer(1);
    Step();
    EXPECT_TRUE(foam->gameObject().activeInHierarchy());
    EXPECT_GT(foam->Left(), 0.99f);
}

// Customers made as the day makes them, seated in the chair: a colouring customer wants
// one of the brush's paints there, and a mask customer one of the mask colours.
TEST_F(ShopGroomingTest, CustomersMadeByTheDayWantWhatTheChairsToolsCanDo)
{
    OpenShop();
    auto* day = GameplayController::instance;
    ASSERT_NE(day, nullptr);
    ASSERT_FALSE(day->sofaArea.empty());
    Transform& sofa = day->sofaArea[0]->transform();
    const auto& paints = area->otherAfterpaintColor;
    // The chair's handler is one object reused for all customers; after each seating it shows the
    // wishes of the newest.
    const StyleHandler& chair = *area->CharacterOnSeat[0]->GetComponent<StyleHandler>();
    int colouring = 0;
    int masks = 0;
    // Sixty customers are made so that each kind turns up; the two counters at the end keep the
    // checks inside from passing without having run.
    for (int made = 0; made < 60; ++made) {
        day->CreateCharacter(&sofa, 0);
        Step(); // the customer starts
        for (GameObject* object : engine->activeScene().GetRootGameObjects()) {
            // Takes customers that are switched on and skips the other root objects.
            if (object->GetComponent<AICharacterControl>() == nullptr || !object->activeSelf()) {
                continue;
            }
            object->SetActive(false);
            Place().isAllowed = true;
            area->setCharacterOnSeat(object, 0, 0, 0);
            SCOPED_TRACE(chair.selected().styleName);
            if (chair.selected().isColoringHair) {
                ++colouring;
                // Looks for the very material in the brush's list, since a colour the brush does
                // not offer could never be matched.
                EXPECT_NE(std::find(paints.begin(), paints.end(), chair.returnAfterPaintMaterial()), paints.end())
                    << "the chair wants a paint the brush has";
            }
            if (chair.selected().isFaceMask && chair.selected().FaceMask != nullptr) {
                ++masks;
                EXPECT_GE(chair.returnMaskValue(), 0);
                EXPECT_LT(chair.returnMaskValue(), GroomingColors::kMaskCount);
            }
            // Empties the chair before the next customer is seated in it; the frame after the loop
            // lets the removal finish.
            area->deActiveCharacterFromSeat(0);
            Destroy(object);
        }
        Step();
    }
    EXPECT_GT(colouring, 0) << "sixty customers and not one colouring";
    EXPECT_GT(masks, 0) << "sixty customers and not one mask";
}

TEST_F(ShopGroomingTest, WalkingCustomersCarryTheSameSixStylesAsTheChairs)
{
    OpenShop();
    auto* day = GameplayController::instance;
    ASSERT_NE(day, nullptr);
    GameObject& walker = Instantiate(*day->Character, Vector3{}, Quaternion{});
    const StyleHandler& walking = *walker.GetComponent<StyleHandler>();
    const StyleHandler& chair = *area->CharacterOnSeat[0]->GetComponent<StyleHandler>();
    for (int s = 0; s < StyleHandler::kStyleCount; ++s) {
        // The style passes from walker to chair as an index, so entry s must be the same style in
        // both lists. A shift in one would have a customer ask for one thing and the chair judge
        // another.
        const Style& a = walking.AllStyles[static_cast<std::size_t>(s)];
        const Style& b = chair.AllStyles[static_cast<std::size_t>(s)];
        EXPECT_EQ(a.styleName, b.styleName) << s;
        EXPECT_EQ(a.cashValue, b.cashValue) << s;
        EXPECT_LT(a.cashValue, 100.0f) << s;
        EXPECT_EQ(a.machineValue, b.machineValue) << s;
        EXPECT_EQ(a.isFaceMask, b.isFaceMask) << s;
        EXPECT_EQ(a.isColoringHair, b.isColoringHair) << s;
        EXPECT_FALSE(a.intrectableString.empty()) << s;
    }
}

TEST_F(ShopGroomingTest, ALockedSkinIsBoughtFromTheVariantBarAndStaysBought)
{
    prefs.SetFloat(PrefKeys::Cash, 60.0f);
    OpenShop();
    SeatCustomer(1); // a shave: the razor's skins are on the bar
    WalkIntoTheSeat();
    ASSERT_TRUE(area->isWorking);
    Press(UiNames::ReferenceCloseBtn);
    Step();
    ASSERT_TRUE(Shown("UnlockGold"));
    Press("UnlockGold"); // 40 $
    Step();
    EXPECT_EQ(prefs.GetInt("UnlockRazorGold"), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat(PrefKeys::Cash), 20.0f);
    EXPECT_TRUE(Shown(UiNames::CongratulationPopup));
    EXPECT_EQ(area->CongratulationText->text, "Gold");
    Press(UiNames::CongratulationCloseBtn);
    Press("UnlockCarbon"); // 75 $: too dear now
    Step();
    EXPECT_TRUE(Shown(UiNames::NotEnoughPopup));
    ASSERT_NE(area->NotEnoughText, nullptr);
    EXPECT_EQ(area->NotEnoughText->text, "You need 55$ more.\nServe more customers to buy it.")
        << "the popup says how much more the skin needs";
    EXPECT_EQ(prefs.GetInt("UnlockRazorCarbon"), 0);
    Press(UiNames::NotEnoughCloseBtn);
    EXPECT_TRUE(ChoiceOf(area->RazorSelected, 1).Press()) << "the bought skin can be chosen";
    EXPECT_EQ(WorkingAreaController::selectedRazorValue, 1);
    WorkingAreaController::selectedRazorValue = 0;

    OpenShop(); // the next day
    SeatCustomer(1);
    WalkIntoTheSeat();
    Press(UiNames::ReferenceCloseBtn);
    Step();
    EXPECT_FALSE(Shown("UnlockGold"));
    EXPECT_TRUE(Shown("UnlockCarbon"));
}

// Each razor and trimmer skin, chosen on the variant bar, looks its own way beyond its
// colour: any two differ in at least two of body colour, body pattern, finish and trim,
// and the trim parts follow the choice.
TEST_F(ShopGroomingTest, EachToolSkinChosenOnTheBarHasALookOfItsOwn)
{
    for (const char* key : {"UnlockRazorGold", "UnlockRazorCarbon", "UnlockTrimmerRuby", "UnlockTrimmerChrome"}) {
        prefs.SetInt(key, 1);
    }
    OpenShop();
    struct ToolCase {
        int style;
        const char* tool;
        std::vector<GameObject*> WorkingAreaController::*marks;
        GameObject* WorkingAreaController::*body;
        std::vector<Renderer*> WorkingAreaController::*trim;
    };
    const ToolCase cases[] = {
        {1, "razor", &WorkingAreaController::RazorSelected, &WorkingAreaController::RazorObject, &WorkingAreaController::RazorTrimParts},
        {0, "trimmer", &WorkingAreaController::TrimmerSelected, &WorkingAreaController::TrimmerObject,
         &WorkingAreaController::TrimmerTrimParts},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.tool);
        SeatCustomer(c.style);
        WalkIntoTheSeat();
        ASSERT_TRUE(area->isWorking);
        Press(UiNames::ReferenceCloseBtn);
        Step();
        struct Look {
            Color color;
            std::vector<std::uint8_t> pattern;
            float gloss;
            Color trim;
        };
        std::vector<Look> looks;
        for (std::size_t i = 0; i < (area->*c.marks).size(); ++i) {
            ASSERT_TRUE(ChoiceOf(area->*c.marks, static_cast<int>(i)).Press());
            Step();
            const Material& body = *(area->*c.body)->GetComponent<Renderer>()->sharedMaterial();
            const auto* texture = dynamic_cast<const Texture2D*>(body.mainTexture());
            ASSERT_FALSE((area->*c.trim).empty());
            const Color trim = (area->*c.trim)[0]->sharedMaterial()->color();
            for (const Renderer* part : area->*c.trim) {
                EXPECT_EQ(part->sharedMaterial()->color(), trim) << "every trim part wears the skin's trim";
            }
            looks.push_back({body.color(), texture != nullptr ? texture->pixels() : std::vector<std::uint8_t>{},
                             body.GetFloat("_Glossiness"), trim});
        }
        ASSERT_EQ(looks.size(), 3u);
        for (std::size_t a = 0; a < looks.size(); ++a) {
            for (std::size_t b = a + 1; b < looks.size(); ++b) {
                const Look& x = looks[a];
                const Look& y = looks[b];
                const int differences = (x.color != y.color) + (x.pattern != y.pattern) + (x.gloss != y.gloss) + (x.trim != y.trim);
                EXPECT_GE(differences, 2) << "skins " << a << " and " << b << " are a recolour of each other";
            }
        }
        area->CharacterDone(true);
        Step();
    }
    WorkingAreaController::selectedRazorValue = 0;
    WorkingAreaController::selectedTrimmerValue = 0;
}

// Brushing the whole mask: for each texel the close-up camera turns (within its pitch
// limits) to look at the head where that texel lies, and the brush goes where the view
// meets the head, as a drag puts it. Nothing of the mask may be out of the brush's reach.
TEST_F(ShopGroomingTest, BrushingTheWholeMaskFromTheCloseUpReachesEveryTexel)
{
    OpenShop();
    SeatCustomer(3); // the face mask, wanting yellow
    WalkIntoTheSeat();
    ASSERT_TRUE(area->isWorking);
    Press(UiNames::ReferenceCloseBtn);
    Step();
    StyleHandler& seated = *area->SeatedStyle();
    ASSERT_TRUE(seated.selected().isFaceMask);
    EXPECT_TRUE(ChoiceOf(area->FaceMaskSelected, 1).Press());
    Step();
    auto* surface = area->SeatedSeat()->FatFaceMask->GetComponent<PaintableSurface>();
    auto* painter = area->Paintable->GetComponent<SpherePainter>();
    auto* drag = area->FaceMask->transform().GetChild(0).gameObject().GetComponent<DragObjectWithMouse>();
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(painter, nullptr);
    ASSERT_NE(drag, nullptr);
    const MeshCollider* head = drag->faceMeshCollider;
    ASSERT_NE(head, nullptr);
    painter->paintEveryFrame = false; // only the stamps below paint

    const SurfaceTexelMap& map = surface->texelMap();
    const Transform& mask = surface->transform();
    const Vector3 centre = head->transform().position();
    const Vector3 orbitCentre = orbit->target->position();
    int outOfReach = 0;
    for (int i = 0; i < map.texelCount(); ++i) {
        const Vector3 point = mask.TransformPoint(map.pointAt(i));
        const Vector3 out = (point - centre).normalized();
        RaycastHit skin;
        if (!Physics::Raycast(Ray{point + out * 0.5f, -out}, skin, 1.0f, drag->LayerMaskForMachine)) {
            ++outOfReach;
            continue;
        }
        // The orbit's camera that looks most directly at that spot.
        const Vector3 look = (skin.point - orbitCentre).normalized();
        const float pitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, look.y))) * kDegrees;
        const float held = std::fmax(orbit->minYRotation, std::fmin(orbit->maxYRotation, pitch)) / kDegrees;
        const float flat = std::sqrt(look.x * look.x + look.z * look.z);
        const float across = flat > 1e-5f ? std::cos(held) / flat : 0.0f;
        const Vector3 camera = orbitCentre + Vector3{look.x * across, std::sin(held), look.z * across} * orbit->distance;
        RaycastHit seen;
        if (!Physics::Raycast(Ray{camera, (skin.point - camera).normalized()}, seen, DragObjectWithMouse::kFaceReach,
                              drag->LayerMaskForMachine) ||
            seen.collider != head) {
            ++outOfReach;
            continue;
        }
        area->Paintable->transform().setPosition(seen.point);
        painter->Paint();
    }
    Step(2);
    EXPECT_EQ(outOfReach, 0) << "mask texels no view of the head lets the brush reach";
    EXPECT_GE(seated.getPercentage(), 90.0f) << "a full brushing reads " << area->PercentageText->text;
}

// What the player did on the chair walks to the register: for each style, a customer
// the day made is groomed with real drags, one piece left undone, and Complete pressed;
// the customer then walks away with every piece of the style's after-look as the
// chair's head had it, the undone one still there, and a mask in the painted colour.
TEST_F(ShopGroomingTest, TheWalkingCustomerShowsTheResultOfTheWork)
{
    OpenShop();
    const std::vector<StyleEntry> table = LoadStyles();
    int stylesLeftUndone = 0; // a dense beard may go whole with its neighbours
    enum { kHairGroup = bd::kHair, kBeardGroup = bd::kBeard, kMoustacheGroup = bd::kMoustache, kFoamGroup = bd::kFoam };
    for (int style = 0; style < StyleHandler::kStyleCount; ++style) {
        AICharacterControl& customer = CustomerWalkedToTheChair(style);
        SCOPED_TRACE(customer.GetComponent<StyleHandler>()->selected().styleName);
        WalkIntoTheSeat();
        ASSERT_TRUE(area->isWorking);
        const Style& work = area->SeatedStyle()->selected();
        DoTheWork(1);
        // A piece the tool never reached: the one left on purpose, or one it could not
        // reach without taking a neighbour that must stay.
        const auto still = std::find_if(work.Removeable.begin(), work.Removeable.end(), [](const RemoveBeard* p) { return !p->isChecked; });
        const RemoveBeard* undone = still != work.Removeable.end() ? *still : nullptr;
        stylesLeftUndone += undone != nullptr ? 1 : 0;
        Step();
        ASSERT_TRUE(Shown(UiNames::CompleteBtn)) << area->PercentageText->text;
        const int left = static_cast<int>(
            std::count_if(work.Removeable.begin(), work.Removeable.end(), [](const RemoveBeard* p) { return !p->isChecked; }));

        const GroomedHead& chair = *area->SeatedSeat()->groomedHead;
        std::vector<std::vector<bool>> drawn;
        std::vector<std::vector<const Material*>> worn;
        for (const auto& group : chair.groups) {
            drawn.emplace_back();
            worn.emplace_back();
            for (const Renderer* piece : group) {
                drawn.back().push_back(piece->enabled() && piece->gameObject().activeInHierarchy());
                worn.back().push_back(piece->material());
            }
        }
        const Texture2D* chairMask = dynamic_cast<const Texture2D*>(chair.mask->material()->mainTexture());
        const std::vector<std::uint8_t> painted = chairMask != nullptr ? chairMask->pixels() : std::vector<std::uint8_t>{};
        Press(UiNames::CompleteBtn);
        Step();
        ASSERT_TRUE(customer.gameObject().activeSelf()) << "back from the chair";
        ASSERT_NE(customer.groomedHead, nullptr);
        const GroomedHead& walking = *customer.groomedHead;

        std::array<int, 4> shown{};
        const std::vector<int>& after = table[static_cast<std::size_t>(style)].after;
        for (std::size_t g = 0; g < walking.groups.size(); ++g) {
            const bool stays = std::find(after.begin(), after.end(), static_cast<int>(g)) != after.end();
            for (std::size_t i = 0; i < walking.groups[g].size(); ++i) {
                const Renderer* piece = walking.groups[g][i];
                const bool isDrawn = piece->enabled() && piece->gameObject().activeInHierarchy();
                EXPECT_EQ(isDrawn, stays && drawn[g][i]) << "piece " << i << " of group " << g << " as the chair had it";
                EXPECT_EQ(piece->material(), worn[g][i]) << "piece " << i << " of group " << g;
                shown[g] += isDrawn ? 1 : 0;
                if (stays && undone != nullptr && chair.groups[g][i] == undone->GetComponent<Renderer>()) {
                    EXPECT_TRUE(isDrawn) << "the piece the player never touched stays";
                    if (work.isColoringHair) {
                        EXPECT_NE(piece->material(), area->otherAfterpaintColor[3].get()) << "and keeps its own colour";
                    }
                }
            }
        }
        const auto count = [&](int g) { return static_cast<int>(walking.groups[static_cast<std::size_t>(g)].size()); };
        switch (style) {
        case 0: // Beard Trim: the beard pieces left, the moustache kept
            EXPECT_EQ(shown[kBeardGroup], left);
            EXPECT_EQ(shown[kMoustacheGroup], count(kMoustacheGroup));
            EXPECT_EQ(shown[kHairGroup], count(kHairGroup));
            break;
        case 1: // Clean Shave: only what was left of beard and moustache
            EXPECT_EQ(shown[kBeardGroup] + shown[kMoustacheGroup], left);
            EXPECT_EQ(shown[kHairGroup], count(kHairGroup));
            break;
        case 2: // Buzz Cut: only the hair left, the beard kept
            EXPECT_EQ(shown[kHairGroup], left);
            EXPECT_EQ(shown[kBeardGroup], count(kBeardGroup));
            break;
        case 3: { // Face Mask: the mask as painted, kept while the chair's is cleared
            ASSERT_TRUE(walking.mask->gameObject().activeSelf()) << "the mask stays on";
            const auto* own = dynamic_cast<const Texture2D*>(walking.mask->material()->mainTexture());
            ASSERT_NE(own, nullptr);
            EXPECT_NE(own, chairMask) << "a copy of its own";
            EXPECT_EQ(own->pixels(), painted);
            area->SeatedSeat()->FatFaceMask->GetComponent<PaintableSurface>()->Clear(); // as the next mask customer does
            EXPECT_EQ(own->pixels(), painted);
            EXPECT_EQ(shown[kHairGroup], count(kHairGroup));
            break;
        }
        case 4: // Face Rinse: no foam, what was left of it wiped off
            EXPECT_EQ(shown[kFoamGroup], 0);
            EXPECT_EQ(shown[kBeardGroup], count(kBeardGroup));
            break;
        case 5: { // Hair Colour: all the hair in the painted colour but what was left
            int red = 0;
            for (const Renderer* piece : walking.groups[kHairGroup]) {
                red += piece->material() == area->otherAfterpaintColor[3].get() ? 1 : 0;
            }
            EXPECT_EQ(red, count(kHairGroup) - left);
            EXPECT_EQ(shown[kHairGroup], count(kHairGroup));
            break;
        }
        }
        if (style != 3) {
            EXPECT_FALSE(walking.mask->gameObject().activeSelf());
        }
        player->setPosition(area->SeatPoint[0]->position() + Vector3{0.0f, 0.0f, 3.0f});
        Run(7.0);
        RunUntil([] { return !Input::IsCovered(); }, 60.0);
    }
    EXPECT_GE(stylesLeftUndone, 3) << "styles whose walking customer showed a piece the player never cut";
}

// "Trim my beard, keep the moustache": a trim that takes the moustache with the beard
// does not reach the Complete button.
TEST_F(ShopGroomingTest, ATrimThatTakesTheMoustacheStaysBelowComplete)
{
    OpenShop();
    SeatCustomer(0);
    WalkIntoTheSeat();
    DoTheWork(0);
    StyleHandler& seated = *area->SeatedStyle();
    EXPECT_GE(seated.getPercentage(), 90.0f) << "the beard alone is a finished trim";
    const Style& trim = seated.selected();
    for (RemoveBeard* keep : trim.UnRemoveable) {
        const Vector3 at = keep->transform().position();
        FacePoint(at);
        DragOver(ActiveTool(), {at}, 14);
    }
    Step();
    EXPECT_TRUE(std::all_of(trim.UnRemoveable.begin(), trim.UnRemoveable.end(), [](const RemoveBeard* p) { return p->isChecked; }))
        << "every moustache piece gone";
    EXPECT_LT(seated.getPercentage(), 90.0f) << area->PercentageText->text;
    EXPECT_EQ(area->PercentageText->text, "50%");
}

// A finger put down on a beard piece, not on the tool in its corner, cuts it; a drag
// that starts beside the head turns the view; the next customer is met face first.
TEST_F(ShopGroomingTest, ADragOnTheHeadCutsAndADragBesideItTurnsTheView)
{
    OpenShop();
    SeatCustomer(1); // a shave
    WalkIntoTheSeat();
    Press(UiNames::ReferenceCloseBtn);
    Step();
    const Style& shave = area->SeatedStyle()->selected();
    RemoveBeard* piece = nullptr;
    for (RemoveBeard* candidate : shave.Removeable) {
        RaycastHit hit;
        const Vector2 at = ScreenOf(candidate->transform().position());
        if (HeadAt(at) && Physics::Raycast(view->ScreenPointToRay({at.x, at.y, 0.0f}), hit, 5.0f, 1u << PhysicsLayers::Head) &&
            Vector3::Distance(hit.point, candidate->transform().position()) < 0.03f) {
            piece = candidate; // in sight from the front
            break;
        }
    }
    ASSERT_NE(piece, nullptr);
    const float yaw = orbit->currentX;
    const Vector2 at = ScreenOf(piece->transform().position());
    Input::feed().Touch(kFinger, TouchPhase::Began, at);
    Step();
    Input::feed().Touch(kFinger, TouchPhase::Moved, at + Vector2{6.0f, 0.0f});
    Step(14);
    EXPECT_TRUE(piece->isChecked) << "the drag that began on the head cut";
    EXPECT_FLOAT_EQ(orbit->currentX, yaw) << "and did not turn the view";
    Input::feed().Touch(kFinger, TouchPhase::Ended, at);
    Step(2);

    OrbitTo(yaw + 60.0f, 30.0f);
    EXPECT_NEAR(orbit->currentX, yaw + 60.0f, 0.5f) << "a drag beside the head turns it";
    OrbitTo(yaw + 179.0f, 30.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(orbit->frontYaw, orbit->currentX), orbit->yawRange, 0.5f) << "never round to the chair's back";
    DoTheWork(0);
    Step();
    ASSERT_TRUE(Shown(UiNames::CompleteBtn));
    Press(UiNames::CompleteBtn);
    Step();
    player->setPosition(area->SeatPoint[0]->position() + Vector3{0.0f, 0.0f, 3.0f});
    Run(7.0);
    RunUntil([] { return !Input::IsCovered(); }, 60.0);

    SeatCustomer(0);
    WalkIntoTheSeat();
    ASSERT_TRUE(area->isWorking);
    EXPECT_FLOAT_EQ(orbit->currentX, yaw) << "the next customer is met face first";
    EXPECT_FLOAT_EQ(orbit->currentY, orbit->homePitch);
    const Vector3 toCamera = (view->transform().position() - orbit->target->position()).normalized();
    EXPECT_GT(Vector3::Dot(toCamera, area->SeatedSeat()->transform().forward()), 0.9f) << "in front of the face";
}

// The reference is this customer's own wanted result: the body, legs and clothes the
// customer walked in with, their own hair (or the wanted paint on a colouring), the
// style's finished groups and the wanted mask colour.
TEST_F(ShopGroomingTest, TheReferenceShowsThisCustomersOwnWantedLook)
{
    OpenShop();
    const std::vector<StyleEntry> table = LoadStyles();
    for (int style : {2, 3, 5, 0}) {
        AICharacterControl& customer = CustomerWalkedToTheChair(style);
        const StyleHandler& wants = *customer.GetComponent<StyleHandler>();
        SCOPED_TRACE(wants.selected().styleName);
        WalkIntoTheSeat();
        ASSERT_TRUE(area->isWorking);
        const SeatHandling& reference = *area->ReferenceCharacterSeat->GetComponent<SeatHandling>();
        ASSERT_NE(customer.clothedBody, nullptr);
        ASSERT_NE(reference.ThickCharacter, nullptr);
        EXPECT_TRUE(reference.ThickCharacter->activeInHierarchy());
        EXPECT_EQ(reference.ThickCharacter->name(), customer.clothedBody->gameObject().name()) << "the customer's body";
        EXPECT_EQ(reference.ThickCharacter->GetComponent<Renderer>()->materials(), customer.clothedBody->materials())
            << "the customer's skin and clothes";
        EXPECT_TRUE(reference.thicklegs[static_cast<std::size_t>(customer.LegValue)]->activeSelf()) << "the customer's legs";
        const SeatHandling& chair = *area->SeatedSeat();
        EXPECT_EQ(chair.ThickCharacter->GetComponent<Renderer>()->materials(), customer.clothedBody->materials())
            << "and the chair wears the same";

        const GroomedHead& head = *reference.groomedHead;
        const Material* hair = wants.returnPaintState() ? area->otherAfterpaintColor[3].get() : wants.returnBeforePaintMaterial().get();
        ASSERT_NE(hair, nullptr);
        for (const Renderer* piece : head.groups[kHair]) {
            EXPECT_EQ(piece->material(), hair) << "the customer's own hair, or the wanted paint";
        }
        const std::vector<int>& shown = table[static_cast<std::size_t>(style)].reference;
        for (int g = 0; g < kPieceGroupCount; ++g) {
            const bool wanted = std::find(shown.begin(), shown.end(), g) != shown.end();
            EXPECT_EQ(head.groups[static_cast<std::size_t>(g)].front()->gameObject().activeInHierarchy(), wanted) << "group " << g;
        }
        EXPECT_EQ(head.mask->gameObject().activeInHierarchy(), wants.selected().isFaceMask);
        if (wants.selected().isFaceMask) {
            EXPECT_EQ(head.mask->material()->color(), GroomingColors::kMask[1]) << "the wanted yellow";
        }
        Press(UiNames::ReferenceCloseBtn);
        Step();
        Press(UiNames::SkipBtn);
        Step();
        Press(UiNames::SkipNoBtn);
        Step();
        area->CharacterDone(false); // as a watched skip video does
        player->setPosition(area->SeatPoint[0]->position() + Vector3{0.0f, 0.0f, 3.0f});
        Step(3);
    }
}

} // namespace
} // namespace bd::test
