#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "game/grooming/CameraFollow.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "scenes/FrontendLook.h"
#include "scenes/grooming/PercentBar.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// The screens as a player reads them, laid out by the real builders on the 1280 x 720
// reference screen: labels that stand out from their buttons, popup texts clear of the
// popup's buttons, working controls that do not cover one another, and the chosen
// variant's tick in front of its button.
class ScreenLayoutTest : public FrontendTest {
protected:
    void Open(std::string_view scene)
    {
        Screen::SetSize(1280, 720);
        prefs.SetInt(PrefKeys::Tutorial, 1);
        prefs.SetInt(PrefKeys::Day, 3);
        prefs.SetInt(PrefKeys::PolicyConsent, 100);
        Load(scene);
        Step();
    }

    std::vector<GameObject*> Objects() const
    {
        std::vector<GameObject*> all;
        for (const auto& object : engine->activeScene().objects()) {
            if (!object->isDestroyed()) {
                all.push_back(object.get());
            }
        }
        return all;
    }

    static Rect RectOf(const GameObject& object) { return object.GetComponent<RectTransform>()->GetWorldRect(); }
};

bool Overlap(const Rect& a, const Rect& b)
{
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool InsideButton(const GameObject& object, const GameObject& stop)
{
    for (const Transform* t = object.transform().parent(); t != nullptr && &t->gameObject() != &stop; t = t->parent()) {
        if (t->gameObject().GetComponent<Button>() != nullptr) {
            return true;
        }
    }
    return false;
}

bool IsShadow(const GameObject& object) { return std::string_view(object.name()).ends_with("Shadow"); }

std::string Describe(const Rect& r)
{
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
}

TEST(ContrastRatioTest, MeasuresAsTheWebDoes)
{
    EXPECT_NEAR(look::ContrastRatio(Color::black(), Color::white()), 21.0f, 0.01f);
    EXPECT_NEAR(look::ContrastRatio(Color::white(), Color::black()), 21.0f, 0.01f);
    EXPECT_NEAR(look::ContrastRatio(look::Palette::orange, look::Palette::orange), 1.0f, 1e-5f);
    // Mid grey #777777 on white is the web's well-known 4.48.
    EXPECT_NEAR(look::ContrastRatio(Color::Hex(0x777777), Color::white()), 4.48f, 0.02f);
}

TEST(ContrastRatioTest, PaleFacesGetInkLabels)
{
    struct Case {
        Color face;
        Color label;
    };
    const Case cases[] = {
        {look::Palette::orange, look::Palette::cream}, // PLAY keeps its cream label
        {look::Palette::green, look::Palette::cream},
        {look::Palette::gold, look::Palette::ink},
        {Color::Hex(0xC9CCD1), look::Palette::ink}, // the silver of a quarter
        {look::Palette::cream, look::Palette::ink},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(look::LabelColorOn(c.face), c.label) << c.face.r << " " << c.face.g << " " << c.face.b;
    }
}

// Every text a button carries (its label, a variant's name, a price) stands out from the
// button's face by at least the ratio the palest kept pairing has.
TEST_F(ScreenLayoutTest, ButtonTextsStandOutFromTheirFaces)
{
    for (std::string_view scene : {SceneTable::MainMenu.name, SceneTable::Shop.name}) {
        Open(scene);
        int checked = 0;
        for (GameObject* object : Objects()) {
            const Button* button = object->GetComponent<Button>();
            Transform* faceObject = object->transform().Find("Face");
            if (button == nullptr || faceObject == nullptr || faceObject->gameObject().GetComponent<Image>() == nullptr) {
                continue;
            }
            const Color face = faceObject->gameObject().GetComponent<Image>()->color;
            for (const Transform* child : object->transform().children()) {
                const Text* text = child->gameObject().GetComponent<Text>();
                if (text == nullptr || IsShadow(child->gameObject()) || text->text.empty()) {
                    continue;
                }
                ++checked;
                EXPECT_GE(look::ContrastRatio(text->color, face), look::kCreamLabelContrast)
                    << scene << ": \"" << text->text << "\" on " << object->name();
            }
        }
        EXPECT_GT(checked, 5) << scene;
    }
}

// A popup's headline and message never run into its buttons: every popup (a dimmer
// holding a "Card") of the menu and the shop, the working view's and register's included.
TEST_F(ScreenLayoutTest, PopupTextsKeepClearOfThePopupsButtons)
{
    for (std::string_view scene : {SceneTable::MainMenu.name, SceneTable::Shop.name}) {
        Open(scene);
        int popups = 0;
        for (GameObject* root : Objects()) {
            if (root->transform().Find("Card") == nullptr) {
                continue;
            }
            ++popups;
            std::vector<const GameObject*> buttons;
            std::vector<const GameObject*> texts;
            std::vector<const Transform*> open{&root->transform()};
            while (!open.empty()) {
                const Transform* t = open.back();
                open.pop_back();
                for (const Transform* child : t->children()) {
                    open.push_back(child);
                    const GameObject& object = child->gameObject();
                    if (object.GetComponent<Button>() != nullptr) {
                        buttons.push_back(&object);
                    } else if (object.GetComponent<Text>() != nullptr && !IsShadow(object) && !InsideButton(object, *root)) {
                        texts.push_back(&object);
                    }
                }
            }
            for (const GameObject* text : texts) {
                for (const GameObject* button : buttons) {
                    EXPECT_FALSE(Overlap(RectOf(*text), RectOf(*button)))
                        << scene << ", " << root->name() << ": text " << text->name() << " " << Describe(RectOf(*text))
                        << " runs into " << button->name() << " " << Describe(RectOf(*button));
                }
            }
        }
        EXPECT_GT(popups, 2) << scene;
    }
}

// The working view's controls sit apart, so none hides a part of another; Complete and
// Skip share their corner because only one of them is ever offered.
TEST_F(ScreenLayoutTest, WorkingControlsDoNotCoverOneAnother)
{
    Open(SceneTable::Shop.name);
    GameObject* items = Find(UiNames::SeatCanvasItems);
    ASSERT_NE(items, nullptr);
    std::vector<const GameObject*> controls;
    for (const Transform* child : items->transform().children()) {
        if (child->gameObject().GetComponent<RectTransform>() != nullptr) {
            controls.push_back(&child->gameObject());
        }
    }
    ASSERT_GE(controls.size(), 6u);
    const auto alternates = [](std::string_view a, std::string_view b) {
        return (a == UiNames::CompleteBtn && b == UiNames::SkipBtn) || (a == UiNames::SkipBtn && b == UiNames::CompleteBtn);
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (alternates(controls[i]->name(), controls[j]->name())) {
                continue;
            }
            EXPECT_FALSE(Overlap(RectOf(*controls[i]), RectOf(*controls[j])))
                << controls[i]->name() << " " << Describe(RectOf(*controls[i])) << " covers " << controls[j]->name() << " "
                << Describe(RectOf(*controls[j]));
        }
    }
}

// The walking view's top row and what drops in under it (who waits to pay, the coming
// ad's countdown) stay apart on the screen shapes a desktop or a phone gives.
TEST_F(ScreenLayoutTest, TheWalkingHudsPillsKeepApart)
{
    const std::vector<std::string_view> pills{UiNames::DayPopup, "GoalPanel", "ServedPanel", UiNames::CashPanel,
                                              UiNames::WatchAdCashBtn, UiNames::QueuePanel, UiNames::AdComingPopup};
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1280, 720}, {1024, 768}, {1680, 720}, {2340, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        Open(SceneTable::Shop.name);
        Screen::SetSize(width, height);
        Step();
        std::vector<const GameObject*> shown;
        for (std::string_view name : pills) {
            GameObject* pill = Find(name);
            ASSERT_NE(pill, nullptr) << name;
            shown.push_back(pill);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(Overlap(RectOf(*shown[i]), RectOf(*shown[j])))
                    << shown[i]->name() << " " << Describe(RectOf(*shown[i])) << " covers " << shown[j]->name() << " "
                    << Describe(RectOf(*shown[j]));
            }
        }
    }
}

// Every soft shadow shows the words of the text it lies under, also once the game has
// rewritten them: the HUD's cash, day and goal, the percentage, the wish looked at.
TEST_F(ScreenLayoutTest, ShadowsRepeatTheTextsTheGameRewrote)
{
    prefs.SetFloat(PrefKeys::Cash, 152.5f);
    for (std::string_view scene : {SceneTable::Shop.name, SceneTable::ShopGroomTrim.name}) {
        Open(scene);
        Step(90);
        if (GameObject* wish = Find(UiNames::InteractText)) {
            wish->GetComponent<Text>()->text = "A clean shave, please";
            Step();
        }
        int rewritten = 0;
        for (GameObject* object : Objects()) {
            const std::string_view name = object->name();
            const Text* shadow = object->GetComponent<Text>();
            if (shadow == nullptr || !name.ends_with("Shadow") || object->transform().parent() == nullptr) {
                continue;
            }
            const Transform* shown = object->transform().parent()->Find(name.substr(0, name.size() - 6));
            if (shown == nullptr || shown->gameObject().GetComponent<Text>() == nullptr) {
                continue;
            }
            const std::string& text = shown->gameObject().GetComponent<Text>()->text;
            rewritten += text == "152.5" || text == "54%" || text == "3" || text == "A clean shave, please" ? 1 : 0;
            EXPECT_EQ(shadow->text, text) << scene << ": the shadow of " << shown->gameObject().name();
        }
        EXPECT_GE(rewritten, 2) << scene;
    }
}

int DrawIndex(const std::vector<UIDrawItem>& items, std::string_view name, const GameObject* parent = nullptr)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const GameObject& object = items[i].graphic->gameObject();
        const Transform* up = object.transform().parent();
        if (object.name() == name && (parent == nullptr || (up != nullptr && &up->gameObject() == parent))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The chosen colour's tick is drawn after (over) its button's face, and follows the
// choice when the player picks another colour.
TEST_F(ScreenLayoutTest, ChosenTickLiesOverItsButtonAndFollowsTheChoice)
{
    Open(SceneTable::ShopGroomColour.name);
    Step(60);
    WorkingAreaController* area = WorkingAreaController::instance;
    ASSERT_NE(area, nullptr);
    for (int chosen : {0, 3, 1}) {
        area->changeHairColor(chosen);
        Step();
        std::vector<UIDrawItem> items;
        UIDrawList::Collect(items);
        for (int i = 0; i < 4; ++i) {
            const std::string choice = UiNames::ChoicePrefix + std::to_string(i);
            GameObject* mark = area->HairColorSelected[static_cast<std::size_t>(i)];
            const Transform* panel = mark->transform().parent();
            const int tick = DrawIndex(items, choice + "SelectedTick");
            if (i != chosen) {
                EXPECT_EQ(tick, -1) << choice << " shows a tick while " << chosen << " is chosen";
                continue;
            }
            const Transform* button = panel->Find(choice);
            ASSERT_NE(button, nullptr);
            const int face = DrawIndex(items, "Face", &button->gameObject());
            ASSERT_GE(face, 0) << choice;
            EXPECT_GT(tick, face) << choice << "'s tick is drawn under its button";
        }
    }
}

TEST(PercentBarTest, FillsToThePercentage)
{
    Engine engine;
    GameObject& object = engine.activeScene().CreateGameObject("Bar");
    Image& bar = *object.AddComponent<Image>();
    const PercentBar follow(bar);
    bar.setFillAmount(0.3f);
    struct Case {
        float percentage;
        float fill;
    };
    const Case cases[] = {{54.0f, 0.54f}, {0.0f, 0.0f}, {100.0f, 1.0f}, {7.0f, 0.07f}, {250.0f, 1.0f}, {-5.0f, 0.0f}};
    for (const Case& c : cases) {
        follow.Show(c.percentage);
        EXPECT_NEAR(bar.fillAmount(), c.fill, 1e-6f) << c.percentage;
    }
}

// The bar under the percentage follows it through a trim, which has no mask to cover.
TEST_F(ScreenLayoutTest, WorkingBarFollowsThePercentageOfEveryStyle)
{
    Open(SceneTable::ShopGroomTrim.name);
    Step(90);
    const Text* percentage = WorkingAreaController::instance->PercentageText;
    const Image* bar = Find(UiNames::PercentageBar)->GetComponent<Image>();
    ASSERT_TRUE(Find(UiNames::PercentageBar)->activeInHierarchy());
    const int shown = std::stoi(percentage->text);
    EXPECT_GT(shown, 0);
    EXPECT_NEAR(bar->fillAmount(), static_cast<float>(shown) / 100.0f, 1e-6f);
}

bool Under(const GameObject& object, const GameObject& root)
{
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &root) {
            return true;
        }
    }
    return false;
}

// How near a mesh comes to a point: the distance to the world box around its bounds.
float NearestDistance(const MeshRenderer& renderer, Vector3 point)
{
    const Bounds& local = renderer.mesh()->bounds();
    Vector3 lo{1e9f, 1e9f, 1e9f};
    Vector3 hi{-1e9f, -1e9f, -1e9f};
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 offset{(corner & 1) ? local.extents.x : -local.extents.x, (corner & 2) ? local.extents.y : -local.extents.y,
                             (corner & 4) ? local.extents.z : -local.extents.z};
        const Vector3 world = renderer.transform().TransformPoint(local.center + offset);
        lo = {std::min(lo.x, world.x), std::min(lo.y, world.y), std::min(lo.z, world.z)};
        hi = {std::max(hi.x, world.x), std::max(hi.y, world.y), std::max(hi.z, world.z)};
    }
    const Vector3 gap{std::max({lo.x - point.x, 0.0f, point.x - hi.x}), std::max({lo.y - point.y, 0.0f, point.y - hi.y}),
                      std::max({lo.z - point.z, 0.0f, point.z - hi.z})};
    return gap.magnitude();
}

// The reference view shows the wanted look alone: from anywhere on its orbit its
// camera reaches the whole reference model and nothing of the shop it stands outside.
TEST_F(ScreenLayoutTest, ReferenceViewShowsTheModelAndNothingOfTheShop)
{
    Open(SceneTable::Shop.name);
    WorkingAreaController* area = WorkingAreaController::instance;
    ASSERT_NE(area, nullptr);
    const Camera& camera = *area->ReferenceCamera->GetComponent<Camera>();
    const CameraFollow& orbit = *area->ReferenceCamera->GetComponent<CameraFollow>();
    const Vector3 head = orbit.target->position();
    int model = 0;
    int shop = 0;
    for (GameObject* object : Objects()) {
        const MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
        if (renderer == nullptr || renderer->mesh() == nullptr) {
            continue;
        }
        const float near = NearestDistance(*renderer, head);
        if (Under(*object, *area->ReferenceCharacterSeat)) {
            ++model;
            EXPECT_LT(near + orbit.distance, camera.farClipPlane) << object->name() << " of the model is cut off";
        } else {
            ++shop;
            EXPECT_GT(near, camera.farClipPlane + orbit.distance) << object->name() << " shows behind the reference";
        }
    }
    EXPECT_GT(model, 0);
    EXPECT_GT(shop, 50);
}

// The head the reference view films stands, from the way it opens, in the band between
// the guide's panel at the top and the bottom of the screen, clear of the caption: the
// player is there to see the hair the panel used to hide.
TEST_F(ScreenLayoutTest, ReferenceHeadStandsClearOfTheGuideAndTheCaption)
{
    Open(SceneTable::ShopGroomReference.name);
    Step(120);
    WorkingAreaController* area = WorkingAreaController::instance;
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->ReferenceCamera->activeInHierarchy());
    const Camera& camera = *area->ReferenceCamera->GetComponent<Camera>();
    const Transform& head = *area->ReferenceCamera->GetComponent<CameraFollow>()->target->parent();
    Vector2 lo{1e9f, 1e9f};
    Vector2 hi{-1e9f, -1e9f};
    int parts = 0;
    for (GameObject* object : Objects()) {
        const MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
        if (renderer == nullptr || renderer->mesh() == nullptr || !object->activeInHierarchy() || !Under(*object, head.gameObject())) {
            continue;
        }
        ++parts;
        const Bounds& local = renderer->mesh()->bounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 offset{(corner & 1) ? local.extents.x : -local.extents.x, (corner & 2) ? local.extents.y : -local.extents.y,
                                 (corner & 4) ? local.extents.z : -local.extents.z};
            const Vector3 screen = camera.WorldToScreenPoint(renderer->transform().TransformPoint(local.center + offset));
            lo = {std::min(lo.x, screen.x), std::min(lo.y, screen.y)};
            hi = {std::max(hi.x, screen.x), std::max(hi.y, screen.y)};
        }
    }
    ASSERT_GT(parts, 0);
    const Rect shown = Rect::MinMax(lo, hi);
    EXPECT_GT(shown.yMin(), 0.0f) << Describe(shown);
    for (std::string_view cover : {UiNames::DialogueHolder, UiNames::ReferenceText}) {
        GameObject* panel = Find(cover);
        ASSERT_NE(panel, nullptr) << cover;
        EXPECT_FALSE(Overlap(shown, RectOf(*panel))) << "the head " << Describe(shown) << " lies under " << cover << " "
                                                     << Describe(RectOf(*panel));
    }
}

// The screen box (pixels) of what is drawn of `root` through `camera`: the corners of
// each shown mesh's bounds.
Rect ScreenBoxOf(const Camera& camera, const std::vector<GameObject*>& objects, const GameObject& root)
{
    Vector2 lo{1e9f, 1e9f};
    Vector2 hi{-1e9f, -1e9f};
    for (GameObject* object : objects) {
        const MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
        if (renderer == nullptr || renderer->mesh() == nullptr || !renderer->enabled() || !object->activeInHierarchy() ||
            !Under(*object, root)) {
            continue;
        }
        const Bounds& local = renderer->mesh()->bounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 offset{(corner & 1) ? local.extents.x : -local.extents.x, (corner & 2) ? local.extents.y : -local.extents.y,
                                 (corner & 4) ? local.extents.z : -local.extents.z};
            const Vector3 screen = camera.WorldToScreenPoint(renderer->transform().TransformPoint(local.center + offset));
            lo = {std::min(lo.x, screen.x), std::min(lo.y, screen.y)};
            hi = {std::max(hi.x, screen.x), std::max(hi.y, screen.y)};
        }
    }
    return Rect::MinMax(lo, hi);
}

// Shows `object` and the objects above it, as the first day's guide is shown.
void ShowWithItsCanvas(GameObject& object)
{
    for (Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        t->gameObject().SetActive(true);
    }
}

// The close-up working view on a wide, a 4:3 and a 21:9 screen: the head being groomed,
// from the front, at three-quarters and from the side, lies whole on the screen and
// clear of every working control (tool bar, variant bar, percentage, buttons) and of
// the ad banner; the guide's panel, shown there on the first day, clears it too.
TEST_F(ScreenLayoutTest, TheGroomedHeadSitsWholeInTheFreeAreaOnEveryScreenShape)
{
    struct Shape {
        int width, height;
    };
    for (const Shape shape : {Shape{1280, 720}, Shape{1024, 768}, Shape{1680, 720}}) {
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
        Open(SceneTable::ShopGroomTrim.name);
        Screen::SetSize(shape.width, shape.height);
        Step(90);
        WorkingAreaController* area = WorkingAreaController::instance;
        ASSERT_NE(area, nullptr);
        ASSERT_TRUE(area->SeatCamera->activeInHierarchy()) << "the close-up is open";
        ASSERT_TRUE(area->LowerBarMain->activeInHierarchy()) << "with the trimmer's skins";
        const Camera& camera = *area->SeatCamera->GetComponent<Camera>();
        CameraFollow& orbit = *area->SeatCamera->GetComponent<CameraFollow>();
        const GameObject& head = area->SeatFollowPoint[0]->parent()->gameObject();

        std::vector<std::pair<std::string, Rect>> controls;
        for (const Transform* child : Find(UiNames::SeatCanvasItems)->transform().children()) {
            if (child->gameObject().activeInHierarchy() && child->gameObject().GetComponent<RectTransform>() != nullptr) {
                controls.emplace_back(child->gameObject().name(), RectOf(child->gameObject()));
            }
        }
        ASSERT_GE(controls.size(), 5u);
        const float unit = std::min(shape.width / 1280.0f, shape.height / 720.0f); // the banner's scale
        controls.emplace_back("the ad banner", Rect::MinMax({shape.width * 0.5f - 160.0f * unit, 0.0f},
                                                            {shape.width * 0.5f + 160.0f * unit, 50.0f * unit}));
        GameObject* guide = Find(UiNames::DialogueHolder);
        ASSERT_NE(guide, nullptr);
        ShowWithItsCanvas(*guide); // as on the first day, where the guide talks at the chair
        Step();
        controls.emplace_back("the guide's panel", RectOf(*guide));

        for (const float turn : {0.0f, 25.0f, -60.0f, 90.0f}) {
            orbit.currentX = orbit.frontYaw + turn;
            orbit.currentY = orbit.homePitch;
            orbit.UpdateCameraPosition();
            const Rect box = ScreenBoxOf(camera, Objects(), head);
            SCOPED_TRACE("turned " + std::to_string(static_cast<int>(turn)) + " degrees: head " + Describe(box));
            EXPECT_GE(box.xMin(), 0.0f);
            EXPECT_GE(box.yMin(), 0.0f);
            EXPECT_LE(box.xMax(), static_cast<float>(shape.width));
            EXPECT_LE(box.yMax(), static_cast<float>(shape.height));
            for (const auto& [name, rect] : controls) {
                EXPECT_FALSE(Overlap(box, rect)) << name << " " << Describe(rect) << " covers the head";
            }
        }
    }
}

// At the register the guide's panel keeps off the DUE figures of either payment and off
// the counting pad, where the player must read and tap while the guide talks.
TEST_F(ScreenLayoutTest, TheGuidesPanelClearsTheRegistersFigures)
{
    for (const int width : {1280, 1024, 1680}) {
        SCOPED_TRACE(width);
        Open(SceneTable::Shop.name);
        Screen::SetSize(width, width == 1024 ? 768 : 720);
        GameObject* view = Find(UiNames::CashCanvas);
        ASSERT_NE(view, nullptr);
        view->SetActive(true);
        GameObject* guide = Find(UiNames::DialogueHolder);
        ASSERT_NE(guide, nullptr);
        ShowWithItsCanvas(*guide);
        Step();
        for (std::string_view figures : {UiNames::CashScreen, UiNames::CardScreen, UiNames::CashPopup, UiNames::CardPopup}) {
            GameObject* panel = Find(figures);
            ASSERT_NE(panel, nullptr) << figures;
            EXPECT_FALSE(Overlap(RectOf(*guide), RectOf(*panel)))
                << "the guide " << Describe(RectOf(*guide)) << " covers " << figures << " " << Describe(RectOf(*panel));
        }
    }
}

} // namespace
} // namespace bd::test
