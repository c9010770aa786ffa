/*
 * Keeps the fill share in range, catching NaN by its being unequal to itself.
 */
#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"

namespace bd {

void Image::setFillAmount(float amount) { fillAmount_ = amount == amount ? Mathf::Clamp01(amount) : 0.0f; }

} // namespace bd
