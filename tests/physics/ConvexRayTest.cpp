/*
 * Tries rays against a sphere, a capsule and a box centred at the origin, capsules along y. One
 * test sends random rays and judges the answers by a signed distance worked out separately, first
 * along the ray and then at the hit point and its normal. The other takes single rays whose answer
 * follows from plain numbers, such as a start inside the shape or a reach that ends just before
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "platform/physics/ConvexRay.h"

namespace bd {
namespace {

// Each closed form against the shape's exact signed distance (negative inside): a hit lies
// on the surface and the ray is outside all the way there, its normal the surface's; a
// miss never goes inside within its reach. Rays from all round, aimed near the shape.
struct ShapeCase {
    const char* label;
    std::function<float(Vector3)> distance;
    std::function<bool(Vector3, Vector3, float, ConvexRayHit&)> enters;
};

// Outside, the length of the part beyond the faces counts; inside, that part is zero and the
// shallowest axis gives the negative depth. With e = (0.3, 1.2, 0.05), p = (0.5, 0, 0) has q =
// (0.2, -1.2, -0.05) and gives 0.2, while the centre gives -0.05.
float BoxDistance(Vector3 p, Vector3 e)
{
    const Vector3 q{std::fabs(p.x) - e.x, std::fabs(p.y) - e.y, std::fabs(p.z) - e.z};
    const Vector3 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
    return outside.magnitude() + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
}

TEST(ConvexRay, HitsLieOnTheSurfaceAndMissesStayOutside)
{
    // Each size stands both in the distance and in the call, so change the two together. A
    // capsule's last number is half its inner segment without the caps: 0.28 and 0.6 end at y =
    // 0.88.
    const ShapeCase cases[] = {
        {"sphere", [](Vector3 p) { return p.magnitude() - 0.4f; },
         [](Vector3 o, Vector3 d, float m, ConvexRayHit& h) { return RayEntersSphere(o, d, m, 0.4f, h); }},
        {"customer capsule", [](Vector3 p) { return (p - Vector3{0.0f, std::clamp(p.y, -0.6f, 0.6f), 0.0f}).magnitude() - 0.28f; },
         [](Vector3 o, Vector3 d, float m, ConvexRayHit& h) { return RayEntersCapsule(o, d, m, 0.28f, 0.6f, h); }},
        {"flat capsule", [](Vector3 p) { return (p - Vector3{0.0f, std::clamp(p.y, -0.05f, 0.05f), 0.0f}).magnitude() - 0.5f; },
         [](Vector3 o, Vector3 d, float m, ConvexRayHit& h) { return RayEntersCapsule(o, d, m, 0.5f, 0.05f, h); }},
        {"box", [](Vector3 p) { return BoxDistance(p, {0.3f, 1.2f, 0.05f}); },
         [](Vector3 o, Vector3 d, float m, ConvexRayHit& h) { return RayEntersBox(o, d, m, {0.3f, 1.2f, 0.05f}, h); }},
    };
    std::mt19937 random(29);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Starts lie 3 from the centre and aim points at most about 1.63, so a reach of 5 always
    // passes the aim point.
    constexpr float kLength = 5.0f;
    constexpr int kSamples = 400;
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.label);
        int hits = 0;
        int misses = 0;
        for (int i = 0; i < 1500; ++i) {
            const Vector3 from = Vector3{unit(random), unit(random), unit(random)}.normalized() * 3.0f;
            const Vector3 aim{unit(random) * 0.7f, unit(random) * 1.3f, unit(random) * 0.7f};
            const Vector3 direction = (aim - from).normalized();
            ConvexRayHit hit;
            const bool entered = c.enters(from, direction, kLength, hit);
            const float reach = entered ? hit.distance : kLength;
            float nearest = 1e9f;
            for (int s = 0; s < kSamples; ++s) {
                // Samples stop one step before the end, at most 5 / 400 = 0.0125 apart; the hit
                // point has its own check below.
                nearest = std::min(nearest, c.distance(from + direction * (reach * static_cast<float>(s) / kSamples)));
            }
            EXPECT_GT(nearest, -1e-4f) << "ray " << i << " goes inside before its answer";
            if (!entered) {
                ++misses;
                continue;
            }
            ++hits;
            const Vector3 point = from + direction * hit.distance;
            EXPECT_NEAR(c.distance(point), 0.0f, 1e-4f) << "ray " << i;
            EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-4f);
            // The step is ten times the tolerance on the hit point, so rounding there cannot hide
            // an inward normal.
            EXPECT_GT(c.distance(point + hit.normal * 1e-3f), 0.0f) << "ray " << i << " the normal points out";
            EXPECT_LT(Vector3::Dot(hit.normal, direction), 0.0f) << "ray " << i;
        }
        EXPECT_GT(hits, 300) << "the rays are aimed to hit often";
        EXPECT_GT(misses, 100) << "and to pass by often";
    }
}

TEST(ConvexRay, ARayFromInsideOrPointingAwayMissesAndOneShortOfTheShapeToo)
{
    const Vector3 up{0.0f, 1.0f, 0.0f};
    const Vector3 down{0.0f, -1.0f, 0.0f};
    ConvexRayHit hit;
    struct Case {
        const char* label;
        bool expected;
        bool found;
    };
    // The calls run while the table is built and share one hit, so only their answers are
    // compared. From y = 2 the sphere's top is 2 - 0.5 = 1.5 away: 1.4 falls short, 1.6 reaches
    // it. The capsule ends at y = 1.3, so a start at 1.1 is inside its cap.
    const Case cases[] = {
        {"sphere from inside", false, RayEntersSphere({0.0f, 0.1f, 0.0f}, up, 10.0f, 0.5f, hit)},
        {"sphere behind", false, RayEntersSphere({0.0f, 2.0f, 0.0f}, up, 10.0f, 0.5f, hit)},
        {"sphere out of reach", false, RayEntersSphere({0.0f, 2.0f, 0.0f}, down, 1.4f, 0.5f, hit)},
        {"sphere in reach", true, RayEntersSphere({0.0f, 2.0f, 0.0f}, down, 1.6f, 0.5f, hit)},
        {"capsule from its cap", false, RayEntersCapsule({0.0f, 1.1f, 0.0f}, down, 10.0f, 0.3f, 1.0f, hit)},
        {"capsule from its side", false, RayEntersCapsule({0.25f, 0.0f, 0.0f}, up, 10.0f, 0.3f, 1.0f, hit)},
        {"capsule above, down its axis", true, RayEntersCapsule({0.0f, 3.0f, 0.0f}, down, 10.0f, 0.3f, 1.0f, hit)},
        {"capsule beside, along its axis", false, RayEntersCapsule({0.31f, -3.0f, 0.0f}, up, 10.0f, 0.3f, 1.0f, hit)},
        {"box from inside", false, RayEntersBox({0.2f, 0.0f, 0.0f}, up, 10.0f, {0.3f, 0.3f, 0.3f}, hit)},
        {"box beside, parallel", false, RayEntersBox({0.4f, -2.0f, 0.0f}, up, 10.0f, {0.3f, 0.3f, 0.3f}, hit)},
        {"box below", true, RayEntersBox({0.1f, -2.0f, 0.0f}, up, 10.0f, {0.3f, 0.3f, 0.3f}, hit)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.found, c.expected) << c.label;
    }
}

} // namespace
} // namespace bd
