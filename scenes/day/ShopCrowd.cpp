/*
 * Fills the shop room with copies of the day controller's customer and keeps part of them walking.
 * BuildShopCrowdScene builds the room, raises the navigation crowd limit and adds the component;
 * its Start then seats copies on the sofas while there are places, sends the next three to the
 * queue and the others round the stops. Update moves only those last ones on. Building and Start
 * both read the crowd size, so it has to be set before the scene is built.
 */
#include "scenes/day/ShopCrowd.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "game/customers/AICharacterControl.h"
#include "game/day/GameplayController.h"
#include "game/customers/SofaSittingHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "scenes/day/ShopRoomScene.h"

namespace bd {
namespace {

constexpr int kDefaultCustomers = 30;
int crowdSize = kDefaultCustomers;
constexpr int kQueueing = 3;
constexpr float kPauseSeconds = 1.5f;
constexpr float kGiveUpSeconds = 20.0f; // a crowded stop is left for the next one

// Where walkers go, by the room's marker names: in at the door, round the shop, out.
constexpr std::array<std::string_view, 9> kStops{"Door",      "PlayerStart", "SeatPlace0", "SeatPlace1", "QueuePoint2",
                                                 "Footstep4", "SofaA_Point1", "FootstepStart", "SofaB_Point2"};
constexpr std::array<std::string_view, kQueueing> kQueue{"QueuePoint0", "QueuePoint1", "QueuePoint2"};

// Sends the copies on their way once the day controller and the room exist, then moves
// each walker on to its next stop a while after it arrives.
class ShopCrowd final : public Component {
public:
    void Start() override
    {
        GameplayController* day = GameplayController::instance;
        if (day == nullptr || day->Character == nullptr) {
            return;
        }
        day->gameObject().SetActive(false); // this crowd replaces the day's own customers
        // A marker name the room lacks is skipped, so the route is as long as the stops found.
        for (std::string_view name : kStops) {
            if (Transform* stop = Find(name)) {
                stops_.push_back(stop);
            }
        }
        walkers_.reserve(static_cast<std::size_t>(crowdSize));
        int sofaIndex = 0;
        for (int i = 0; i < crowdSize; ++i) {
            Transform* start = stops_[static_cast<std::size_t>(i) % stops_.size()];
            const Vector3 at = start->position() + Vector3{0.3f * static_cast<float>(i % 3), 0.0f, 0.0f};
            GameObject& copy = Instantiate(*day->Character, at, Quaternion{});
            auto& customer = *copy.GetComponent<AICharacterControl>();
            int point = -1;
            // sofaIndex lives outside the customer loop: each customer first asks the sofa the
            // last one stopped at, and a sofa that answered below zero is not asked again. Past
            // the last sofa, point stays -1 and the customer goes to the queue or the stops.
            while (point < 0 && sofaIndex < static_cast<int>(day->sofaArea.size())) {
                point = day->sofaArea[static_cast<std::size_t>(sofaIndex)]->checkPosition();
                if (point < 0) {
                    ++sofaIndex;
                }
            }
            if (point >= 0) { // waits on a sofa
                customer.sofa = day->sofaArea[static_cast<std::size_t>(sofaIndex)];
                customer.sittingPoint = point;
                customer.target = &customer.sofa->transform();
            } else {
                // Only customers without a sofa place enter walkers_, so its size is the number
                // already queued or walking; 0, 1 and 2 pick the queue points. A stop of -1 marks
                // them as staying.
                const int queued = static_cast<int>(walkers_.size());
                if (queued < kQueueing) {
                    customer.target = Find(kQueue[static_cast<std::size_t>(queued)]);
                    walkers_.push_back({&customer, -1, 0.0f});
                } else {
                    // Steps of five spread neighbours over the stops: with all nine found, copies
                    // 9, 10 and 11 head for stops 0, 5 and 1.
                    const int stop = (i * 5) % static_cast<int>(stops_.size());
                    customer.target = stops_[static_cast<std::size_t>(stop)];
                    walkers_.push_back({&customer, stop, 0.0f});
                }
            }
            copy.SetActive(true);
            customer.stage = point >= 0 ? VisitStage::Arriving : VisitStage::Strolling;
        }
    }

    void Update() override
    {
        for (Walker& walker : walkers_) {
            if (walker.stop < 0) {
                continue; // queueing: stays
            }
            walker.elapsed += Time::deltaTime();
            const NavMeshAgent* agent = walker.customer->agent;
            const bool there = agent != nullptr && agent->remainingDistance() <= agent->stoppingDistance;
            // elapsed counts from when the target was set, not from arrival. A walker that is
            // there after 1 s leaves at about 1.5 s, one that takes 8 s leaves as soon as it is
            // there, and one still on its way after 20 s gives up.
            if ((there && walker.elapsed > kPauseSeconds) || walker.elapsed > kGiveUpSeconds) {
                walker.stop = (walker.stop + 1) % static_cast<int>(stops_.size());
                walker.customer->target = stops_[static_cast<std::size_t>(walker.stop)];
                walker.elapsed = 0.0f;
            }
        }
    }

private:
    struct Walker {
        AICharacterControl* customer;
        int stop;
        float elapsed;
    };

    // Scans the scene's objects in order and returns the first live one of that name, or nullptr.
    Transform* Find(std::string_view name) const
    {
        for (const auto& object : gameObject().scene().objects()) {
            if (object->name() == name && !object->isDestroyed()) {
                return &object->transform();
            }
        }
        return nullptr;
    }

    std::vector<Transform*> stops_;
    std::vector<Walker> walkers_;
};

} // namespace

void BuildShopCrowdScene(Scene& scene)
{
    BuildShopRoomScene(scene);
    for (const auto& object : scene.objects()) {
        if (auto* surface = object->GetComponent<NavMeshSurface>()) {
            // Only ever raised: 30 customers ask for 46 places, and a surface that already allows
            // more keeps its own number.
            surface->crowdCapacity = std::max(surface->crowdCapacity, crowdSize + 16); // walkers and the rest
        }
    }
    scene.CreateGameObject("ShopCrowd").AddComponent<ShopCrowd>();
}

// Zero or a negative count becomes 1.
void SetShopCrowdSize(int customers) { crowdSize = std::max(customers, 1); }

} // namespace bd
