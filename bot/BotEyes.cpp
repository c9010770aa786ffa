#include "bot/BotEyes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/AICharacterControl.h"
#include "game/CashRegisterHandler.h"
#include "game/WorkingAreaController.h"
#include "platform/ads/AdCloseButton.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/render/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace bd {
namespace {

// What the last look saw. A button name asked about but not watched is looked for at once.
struct Sight {
    bool fresh = false;
    const std::string_view* watched = nullptr;
    std::size_t count = 0;
    std::array<Button*, BotEyes::kMostWatched> buttons{};
    FirstPersonController* player = nullptr;
};
Sight sight;

void LookThrough(const Scene& scene, bool wantPlayer)
{
    // Only what is on screen: the customers gone for the day, switched off, are passed
    // over whole instead of object by object.
    scene.VisitActive([wantPlayer](GameObject& object) {
        if (wantPlayer && sight.player == nullptr) {
            sight.player = object.GetComponent<FirstPersonController>();
        }
        const std::string_view* end = sight.watched + sight.count;
        const std::string_view* at = std::lower_bound(sight.watched, end, std::string_view(object.name()));
        if (at == end || *at != object.name()) {
            return false;
        }
        Button*& seen = sight.buttons[static_cast<std::size_t>(at - sight.watched)];
        if (seen != nullptr) {
            return false; // the first of that name on screen, as ui::FindButton finds it
        }
        for (const auto& component : object.components()) {
            if (auto* button = dynamic_cast<Button*>(component.get()); button != nullptr && button->isActiveAndEnabled()) {
                seen = button;
                break;
            }
        }
        return false;
    });
}

} // namespace

void BotEyes::Look(const std::string_view* watched, std::size_t count)
{
    sight.fresh = false;
    sight.watched = watched;
    sight.count = std::min(count, kMostWatched);
    sight.buttons.fill(nullptr);
    sight.player = nullptr;
    if (!Engine::exists()) {
        return;
    }
    Engine& engine = Engine::current();
    LookThrough(engine.activeScene(), true);
    // Found in the active scene, a name is not looked for in the persistent one.
    const std::array<Button*, kMostWatched> inActive = sight.buttons;
    LookThrough(engine.persistentScene(), true);
    for (std::size_t i = 0; i < sight.count; ++i) {
        if (inActive[i] != nullptr) {
            sight.buttons[i] = inActive[i];
        }
    }
    sight.fresh = true;
}

void BotEyes::Forget() { sight.fresh = false; }

const std::string& BotEyes::SceneName() { return Engine::current().activeScene().name(); }

bool BotEyes::Covered() { return Input::IsCovered(); }

std::optional<Vector2> BotEyes::AdCloseButtonShown()
{
    const SimulatedAdNetwork& network = Ads::simulatedNetwork();
    const ShowingAd* ad = network.currentFullscreenAd();
    if (ad == nullptr || !ad->countdownEnded() || !network.playerClosesAds()) {
        return std::nullopt;
    }
    return AdCloseButton::For(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())).center();
}

Button* BotEyes::ShownButton(std::string_view objectName)
{
    Button* button = nullptr;
    const std::string_view* end = sight.watched + sight.count;
    const std::string_view* at = sight.fresh ? std::lower_bound(sight.watched, end, objectName) : end;
    if (at != end && *at == objectName) {
        button = sight.buttons[static_cast<std::size_t>(at - sight.watched)];
    } else {
        button = ui::FindButton(objectName);
    }
    if (button == nullptr || !button->IsInteractable()) {
        return nullptr;
    }
    return button;
}

Vector2 BotEyes::ScreenPlace(const Button& button)
{
    const RectTransform* rect = button.GetComponent<RectTransform>();
    return rect != nullptr ? rect->GetWorldRect().center() : Vector2{};
}

namespace {
// Depth first through the shown objects under `object`, as a reader's eye goes.
const Text* ShownLabelUnder(const GameObject& object, std::string_view labelName)
{
    if (!object.activeInHierarchy()) {
        return nullptr;
    }
    if (object.name() == labelName) {
        if (const Text* text = object.GetComponent<Text>()) {
            return text;
        }
    }
    for (const Transform* child : object.transform().children()) {
        if (const Text* text = ShownLabelUnder(child->gameObject(), labelName)) {
            return text;
        }
    }
    return nullptr;
}
} // namespace

const std::string* BotEyes::LabelText(std::string_view objectName, std::string_view labelName)
{
    const GameObject* holder = FindGameObject(objectName);
    const Text* label = holder != nullptr ? ShownLabelUnder(*holder, labelName) : nullptr;
    return label != nullptr ? &label->text : nullptr;
}

std::optional<double> BotEyes::LabelNumber(std::string_view objectName, std::string_view labelName)
{
    const std::string* text = LabelText(objectName, labelName);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    if (end == text->c_str()) {
        return std::nullopt;
    }
    return value;
}

Transform* BotEyes::Find(std::string_view objectName)
{
    GameObject* object = FindGameObject(objectName);
    return object != nullptr ? &object->transform() : nullptr;
}

FirstPersonController* BotEyes::Player()
{
    return sight.fresh ? sight.player : FindObjectOfType<FirstPersonController>();
}

GameObject* BotEyes::Tagged(std::string_view tag) { return Engine::current().activeScene().FindWithTag(tag); }

void BotEyes::Customers(std::vector<AICharacterControl*>& shown)
{
    shown.clear();
    Engine::current().activeScene().VisitActive([&shown](GameObject& object) {
        if (AICharacterControl* customer = object.GetComponent<AICharacterControl>(); customer && customer->enabled()) {
            shown.push_back(customer);
        }
        return false;
    });
}

WorkingAreaController* BotEyes::WorkingView()
{
    WorkingAreaController* area = WorkingAreaController::instance;
    return area != nullptr && area->isWorking ? area : nullptr;
}

CashRegisterHandler* BotEyes::RegisterView()
{
    CashRegisterHandler* counter = CashRegisterHandler::instance;
    return counter != nullptr && counter->inCashRegister ? counter : nullptr;
}

CashRegisterHandler* BotEyes::Register() { return CashRegisterHandler::instance; }

std::optional<Vector2> BotEyes::OnScreen(const GameObject* cameraObject, Vector3 world)
{
    const Camera* camera = cameraObject != nullptr ? cameraObject->GetComponent<Camera>() : nullptr;
    if (camera == nullptr) {
        return std::nullopt;
    }
    const Vector3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0.0f) {
        return std::nullopt;
    }
    return Vector2{screen.x, screen.y};
}

void BotEyes::WayOverTheFloor(Vector3 from, Vector3 to, NavMeshPath& path, std::vector<Vector3>& way)
{
    way.clear();
    const NavMeshSurface* surface = FindObjectOfType<NavMeshSurface>();
    const NavMesh* mesh = surface != nullptr ? surface->navMesh() : nullptr;
    if (mesh == nullptr || mesh->CalculatePath(from, to, path) == NavMeshPathStatus::PathInvalid || path.corners.empty()) {
        return;
    }
    way.assign(path.corners.begin() + 1, path.corners.end());
}

} // namespace bd
