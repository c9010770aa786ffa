#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bd {

class AICharacterControl;
class Engine;
class SofaSittingHandler;

// The shop's promises, checked on its live state and never changing it: no customer in
// two places (a sofa point, a barber seat, the register queue), at most one owner per sofa
// point and per seat, no customer twice in the queue, the saved cash finite and never below
// 0, and the time scale 0 only while the settings popup is open. The monkey run asks it
// after every frame; tests build broken states to see each one named. The customers are
// looked up again only when the scenes' structure changed, which keeps a check per frame cheap.
class GameInvariants {
public:
    // Empty when everything holds; otherwise the first broken promise and what was seen.
    std::string Check(Engine& engine);

private:
    std::vector<AICharacterControl*> customers_; // every customer in the scenes as of `customersAt_`
    std::uint64_t customersAt_ = 0;              // Scene::structureChanges() when they were gathered
    std::vector<std::pair<const SofaSittingHandler*, int>> sofaOwners_;
    std::vector<int> seatOwners_;
};

} // namespace bd
