#include <gtest/gtest.h>

#include "tests/game/CustomerWorld.h"

namespace bd::test {
namespace {

class CustomerPassing : public CustomerWorld {
protected:
    Transform& Point(const std::string& name, Vector3 at)
    {
        Transform& point = engine.activeScene().CreateGameObject(name).transform();
        point.setPosition(at);
        return point;
    }
};

// One walks in through the door while another walks out along the same line:
// neither may stand nose to nose with the other for good.
TEST_F(CustomerPassing, TwoCustomersMeetingHeadOnPassAndReachTheirPoints)
{
    Transform& east = Point("EastPoint", {2.5f, 0.0f, -1.0f});
    Transform& west = Point("WestPoint", {-2.5f, 0.0f, -1.0f});
    AICharacterControl& goingEast = AddCustomer({-2.5f, 0.0f, -1.0f});
    AICharacterControl& goingWest = AddCustomer({2.5f, 0.0f, -1.0f});
    goingEast.target = &east;
    goingWest.target = &west;
    auto near = [](AICharacterControl& customer, Transform& point) {
        Vector3 d = customer.transform().position() - point.position();
        d.y = 0.0f;
        return d.magnitude() < 0.5f;
    };
    EXPECT_TRUE(RunUntil([&] { return near(goingEast, east) && near(goingWest, west); }, 15.0f))
        << "east-bound at " << goingEast.transform().position().x << ", " << goingEast.transform().position().z
        << "; west-bound at " << goingWest.transform().position().x << ", " << goingWest.transform().position().z;
}

} // namespace
} // namespace bd::test
