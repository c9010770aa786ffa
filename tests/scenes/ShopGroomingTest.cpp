#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "camera/CameraFollow.h"
#include "game/AICharacterControl.h"
#include "game/DragObjectWithMouse.h"
#include "game/GroomingColors.h"
#include "game/GameplayController.h"
#include "game/RemoveBeard.h"
#include "game/SeatHandling.h"
#include "game/SeatPlaceHandler.h"
#include "game/SofaSittingHandler.h"
#include "game/StyleHandler.h"
#include "game/WorkingAreaController.h"
#include "platform/engine/Prefab.h"
#include "platform/input/Input.h"
#include "platform/kits/paint/SpherePainter.h"
#include "platform/kits/paint/CoverageFillDriver.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/kits/paint/SurfaceTexelMap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/MeshCollider.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

constexpr std::int64_t kFinger = 1;
constexpr float kDegrees = 57.29578f;

// The real shop's working view, played with a finger: the player walks into a taken
// seat, closes the reference, orbits the close-up camera and drags the style's tool
// over the head until the percentage allows Complete.
class ShopGroomingTest : public FrontendTest {
protected:
    void OpenShop()
    {
        Screen::SetSize(1280, 720);
        prefs.SetInt("Tutorial", 1);
        prefs.SetInt("Day", 2);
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
        GameObject& walker = engine->activeScene().CreateGameObject("Walker");
        auto* styles = walker.AddComponent<StyleHandler>();
        styles->selectedStyle = style;
        styles->SetPaintMaterialStarting(area->otherBeforepaintColor[0]);
        styles->SetPaintMaterialRequired(style == 5 ? area->otherAfterpaintColor[3] : area->otherBeforepaintColor[0]);
        styles->setMaskValue(1);
        walker.SetActive(false);
        Place().isAllowed = true;
        area->setCharacterOnSeat(&walker, 0, 0, 0);
    }
    SeatPlaceHandler& Place() { return *area->SeatPoint[0]->gameObject().GetComponent<SeatPlaceHandler>(); }

    void WalkIntoTheSeat()
    {
        player->setPosition(area->SeatPoint[0]->position() + Vector3{0.0f, 0.0f, 3.0f});
        Step(3);
        player->setPosition(area->SeatPoint[0]->position());
        Step(3);
    }

    Vector2 ScreenOf(Vector3 world) const
    {
        const Vector3 s = view->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // One finger drags across empty screen to turn the close-up camera to yaw/pitch.
    void OrbitTo(float yaw, float pitch)
    {
        const float perPixel = orbit->rotationSpeed * kFrame;
        const Vector2 from{640.0f, 300.0f};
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
        const Vector3 out = (point - orbit->target->position()).normalized();
        const float pitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, out.y))) * kDegrees;
        const float yaw = std::atan2(-out.x, -out.z) * kDegrees;
        // Keep the yaw near the current one so a turn never takes the long way round.
        float target = yaw;
        while (target - orbit->currentX > 180.0f) target -= 360.0f;
        while (target - orbit->currentX < -180.0f) target += 360.0f;
        OrbitTo(target, std::fmax(orbit->minYRotation, std::fmin(orbit->maxYRotation, pitch)));
    }

    // Grabs the active tool, rests the finger over each point for `hold` frames, lets go.
    void DragOver(GameObject& tool, const std::vector<Vector3>& points, int hold)
    {
        GameObject& body = tool.transform().GetChild(0).gameObject();
        Input::feed().Touch(kFinger, TouchPhase::Began, ScreenOf(body.transform().position()));
        Step();
        if (!body.GetComponent<DragObjectWithMouse>()->isDragging) {
            RaycastHit hit;
            const Vector2 at = ScreenOf(body.transform().position());
            const bool any = Physics::Raycast(view->ScreenPointToRay({at.x, at.y, 0.0f}), hit);
            ADD_FAILURE() << tool.name() << " was not grabbed; the ray met " << (any ? hit.collider->name() : "nothing")
                          << " at yaw " << orbit->currentX << " pitch " << orbit->currentY;
            return;
        }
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
        return *panel.Find("Choice" + std::to_string(index))->gameObject().GetComponent<Button>();
    }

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
        EXPECT_TRUE(Shown("ReferenceCloseBtn"));
        Press("ReferenceCloseBtn");
        Step();
        StyleHandler& seated = *area->SeatedStyle();
        const Style& wanted = seated.selected();
        EXPECT_EQ(static_cast<int>(area->myCurrentTool), wanted.machineValue);
        GameObject& tool = ActiveTool();

        if (wanted.isFaceMask) {
            EXPECT_TRUE(ChoiceOf(area->FaceMaskSelected, 1).Press()); // yellow, as wanted
            Transform& mask = wanted.FaceMask->transform();
            FacePoint(mask.TransformPoint({0.0f, -0.02f, 0.3f}));
            // Row by row over the face, as a finger paints: only where the face is under it
            // (the head is round; beside it the brush would leave the face).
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


        } else {
            if (wanted.isColoringHair) {
                EXPECT_TRUE(ChoiceOf(area->HairColorSelected, 3).Press()); // red, as wanted
            }
            for (RemoveBeard* piece : wanted.Removeable) {
                if (piece->isChecked) {
                    continue;
                }
                const Vector3 at = piece->transform().position();
                FacePoint(at);
                DragOver(tool, {at}, 14);
            }
        }
        Step();
        const float percent = seated.getPercentage();
        EXPECT_GE(percent, 90.0f) << wanted.styleName << " reads " << area->PercentageText->text;
        ASSERT_TRUE(Shown("CompleteBtn")) << wanted.styleName;
        Press("CompleteBtn");
        Step();
        EXPECT_FALSE(area->isWorking);
        player->setPosition(area->SeatPoint[0]->position() + Vector3{0.0f, 0.0f, 3.0f});
        // The ad countdown, then its interstitial over the whole screen until it closes.
        Run(7.0);
        RunUntil([] { return !Input::IsCovered(); }, 60.0);
    }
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
    const StyleHandler& chair = *area->CharacterOnSeat[0]->GetComponent<StyleHandler>();
    int colouring = 0;
    int masks = 0;
    for (int made = 0; made < 60; ++made) {
        day->CreateCharacter(&sofa, 0);
        Step(); // the customer starts
        for (GameObject* object : engine->activeScene().GetRootGameObjects()) {
            if (object->GetComponent<AICharacterControl>() == nullptr || !object->activeSelf()) {
                continue;
            }
            object->SetActive(false);
            Place().isAllowed = true;
            area->setCharacterOnSeat(object, 0, 0, 0);
            SCOPED_TRACE(chair.selected().styleName);
            if (chair.selected().isColoringHair) {
                ++colouring;
                EXPECT_NE(std::find(paints.begin(), paints.end(), chair.returnAfterPaintMaterial()), paints.end())
                    << "the chair wants a paint the brush has";
            }
            if (chair.selected().isFaceMask && chair.selected().FaceMask != nullptr) {
                ++masks;
                EXPECT_GE(chair.returnMaskValue(), 0);
                EXPECT_LT(chair.returnMaskValue(), GroomingColors::kMaskCount);
            }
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
    prefs.SetFloat("Cash", 60.0f);
    OpenShop();
    SeatCustomer(1); // a shave: the razor's skins are on the bar
    WalkIntoTheSeat();
    ASSERT_TRUE(area->isWorking);
    Press("ReferenceCloseBtn");
    Step();
    ASSERT_TRUE(Shown("UnlockGold"));
    Press("UnlockGold"); // 40 $
    Step();
    EXPECT_EQ(prefs.GetInt("UnlockRazorGold"), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat("Cash"), 20.0f);
    EXPECT_TRUE(Shown("CongratulationPopup"));
    EXPECT_EQ(area->CongratulationText->text, "Gold");
    Press("CongratulationCloseBtn");
    Press("UnlockCarbon"); // 75 $: too dear now
    Step();
    EXPECT_TRUE(Shown("NotEnoughPopup"));
    EXPECT_EQ(prefs.GetInt("UnlockRazorCarbon"), 0);
    Press("NotEnoughCloseBtn");
    EXPECT_TRUE(ChoiceOf(area->RazorSelected, 1).Press()) << "the bought skin can be chosen";
    EXPECT_EQ(WorkingAreaController::selectedRazorValue, 1);
    WorkingAreaController::selectedRazorValue = 0;

    OpenShop(); // the next day
    SeatCustomer(1);
    WalkIntoTheSeat();
    Press("ReferenceCloseBtn");
    Step();
    EXPECT_FALSE(Shown("UnlockGold"));
    EXPECT_TRUE(Shown("UnlockCarbon"));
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
    Press("ReferenceCloseBtn");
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

} // namespace
} // namespace bd::test
