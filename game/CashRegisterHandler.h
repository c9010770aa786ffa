#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace bd {

class AICharacterControl;
class Transform;

// The cash register's queue. So far: the standing points and the queued customers,
// front first; a finished customer asks for the first free point and joins the end.
// Calling customers to pay and moving the queue up come with the checkout work. The
// shop scene builder sets the points; customers reach it through `instance`.
class CashRegisterHandler : public Component {
public:
    std::vector<AICharacterControl*> CharactersInRegister;
    std::vector<Transform*> PointForQue; // index 0 at the counter, then backwards

    static inline CashRegisterHandler* instance = nullptr;

    void Awake() override { RegisterInstance(instance); }

    // The point at the queue's current length, or the last one when the queue is as
    // long as the points or longer; null without points.
    Transform* returnEmptyPosition() const;
    void AddCharacterInList(AICharacterControl* customer) { CharactersInRegister.push_back(customer); }
};

} // namespace bd
