#include "bot/BotEyes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/ads/AdCloseButton.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/render/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kits/firstperson/FirstPersonController.h"

namespace bd {
namespace {

// What the last look saw. A name asked about but not watched is looked for at once.
struct Sight {
    bool fresh = false;
    const std::string_view* watched = nullptr;
    std::size_t count = 0;
    std::array<GameObject*, BotEyes::kMostWatched> objects{};
    FirstPersonController* player = nullptr;
};
Sight sight;

// The objects that can answer a look, shown or not, active scene first, each in the order
// the scene's searches go: the ones with a watched name and the ones carrying a player. Gathered again only when the scenes' objects change, so a frame looks at a few
// dozen objects instead of every one in the shop.
struct Candidates {
    std::uint64_t changes = 0;
    const std::string_view* watched = nullptr;
    std::size_t count = 0;
    std::vector<std::pair<std::size_t, GameObject*>> named; // watched slot, object
    std::vector<GameObject*> players;
};
Candidates candidates;

void Gather(const Scene& scene)
{
    const std::string_view* end = sight.watched + sight.count;
    scene.VisitAll([end](GameObject& object) {
        const std::string_view name(object.name());
        if (const std::string_view* at = std::lower_bound(sight.watched, end, name); at != end && *at == name) {
            candidates.named.emplace_back(static_cast<std::size_t>(at - sight.watched), &object);
        }
        for (const auto& component : object.components()) {
            if (dynamic_cast<FirstPersonController*>(component.get()) != nullptr) {
                candidates.players.push_back(&object);
            }
        }
    });
}

void GatherCandidates(Engine& engine)
{
    if (candidates.changes == Scene::structureChanges() && candidates.watched == sight.watched &&
        candidates.count == sight.count) {
        return;
    }
    candidates.changes = Scene::structureChanges();
    candidates.watched = sight.watched;
    candidates.count = sight.count;
    candidates.named.clear();
    candidates.players.clear();
    Gather(engine.activeScene());
    Gather(engine.persistentScene());
}

bool Shown(const GameObject& object) { return !object.isDestroyed() && object.activeInHierarchy(); }

// The first shown candidate carrying a T, as FindObjectOfType finds it.
template <class T>
T* FirstShown(const std::vector<GameObject*>& objects)
{
    for (GameObject* object : objects) {
        if (Shown(*object)) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

// The slot of a watched name in the fresh look, or kMostWatched.
std::size_t WatchedSlot(std::string_view name)
{
    const std::string_view* end = sight.watched + sight.count;
    const std::string_view* at = sight.fresh ? std::lower_bound(sight.watched, end, name) : end;
    return at != end && *at == name ? static_cast<std::size_t>(at - sight.watched) : BotEyes::kMostWatched;
}

} // namespace

void BotEyes::Look(const std::string_view* watched, std::size_t count)
{
    sight.fresh = false;
    sight.watched = watched;
    sight.count = std::min(count, kMostWatched);
    sight.objects.fill(nullptr);
    sight.player = nullptr;
    if (!Engine::exists()) {
        return;
    }
    GatherCandidates(Engine::current());
    for (const auto& [slot, object] : candidates.named) {
        if (!Shown(*object)) {
            continue;
        }
        if (sight.objects[slot] == nullptr) {
            sight.objects[slot] = object; // the first of that name, as FindGameObject finds it
        }
    }
    sight.player = FirstShown<FirstPersonController>(candidates.players);
    sight.fresh = true;
}

void BotEyes::Forget() { sight.fresh = false; }

const std::string& BotEyes::SceneName() { return Engine::current().activeScene().name(); }

bool BotEyes::Covered() { return Input::IsCovered(); }

std::optional<Vector2> BotEyes::AdCloseButtonShown()
{
    const ShownAdCloseButton& shown = ShownAdCloseButton::lastFrame();
    if (!Covered() || !shown.drawn || !shown.lit) {
        return std::nullopt;
    }
    return shown.button.center();
}

Transform* BotEyes::Find(std::string_view objectName)
{
    const std::size_t slot = WatchedSlot(objectName);
    GameObject* object = slot < kMostWatched ? sight.objects[slot] : FindGameObject(objectName);
    return object != nullptr ? &object->transform() : nullptr;
}

FirstPersonController* BotEyes::Player()
{
    return sight.fresh ? sight.player : FindObjectOfType<FirstPersonController>();
}


std::optional<Vector2> BotEyes::OnScreen(const GameObject* cameraObject, Vector3 world)
{
    const Camera* camera = cameraObject != nullptr ? cameraObject->GetComponent<Camera>() : nullptr;
    if (camera == nullptr) {
        return std::nullopt;
    }
    const Vector3 screen = camera->WorldToScreenPoint(world);
    // A point behind the camera can still project to a plausible x and y, so the depth in z
    // decides.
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
