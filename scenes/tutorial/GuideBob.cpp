/*
 * Moves an object on a sine wave about the local position it had at Start, with an optional turn
 * about its y axis.
 */
#include "scenes/tutorial/GuideBob.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace bd {

void GuideBob::Start() { rest_ = transform().localPosition(); }

void GuideBob::Update()
{
    // Wrapping at 1 keeps the phase small, so float precision holds over a long session.
    phase_ = std::fmod(phase_ + Time::deltaTime() * cyclesPerSecond, 1.0f);
    const float lift = height * std::sin(phase_ * 2.0f * std::numbers::pi_v<float>);
    transform().setLocalPosition(rest_ + Vector3{0.0f, lift, 0.0f});
    if (degreesPerSecond != 0.0f) {
        transform().Rotate({0.0f, degreesPerSecond * Time::deltaTime(), 0.0f});
    }
}

} // namespace bd
