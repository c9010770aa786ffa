/*
 * Pixels are stored as four bytes each in one array, and edits change that array at once but reach
 * the screen only when they are published. Publishing widens or resets the pending rectangle and
 * moves the version on, which tells the backend its copy is old. The dirty flag tracks edits not
 * yet published.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cassert>

namespace bd {
namespace {
// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128 and 1.0 becomes 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
} // namespace

Texture2D::Texture2D(int width, int height, Color fill) : Texture(std::max(width, 1), std::max(height, 1))
{
    assert(width > 0 && height > 0 && "Texture2D: give a size of at least 1 x 1");
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    Fill(fill);
    // Fill marks the image dirty, but a new texture already has its whole area pending, so it
    // starts with nothing to apply.
    dirty_ = false;
    pendingUpload_ = {0, 0, width_, height_};
}

PixelRect PixelRect::Union(const PixelRect& other) const
{
    // An empty rectangle still has an x and y, usually 0, 0, which would stretch the result to the
    // corner.
    if (empty()) {
        return other;
    }
    if (other.empty()) {
        return *this;
    }
    const int left = std::min(x, other.x);
    const int bottom = std::min(y, other.y);
    const int right = std::max(x + width, other.x + other.width);
    const int top = std::max(y + height, other.y + other.height);
    return {left, bottom, right - left, top - bottom};
}

void Texture2D::Apply()
{
    pendingUpload_ = {0, 0, width_, height_};
    MarkChanged();
    dirty_ = false;
}

void Texture2D::ApplyRegion(PixelRect changed)
{
    const int left = std::max(changed.x, 0);
    const int bottom = std::max(changed.y, 0);
    const int right = std::min(changed.x + changed.width, width_);
    const int top = std::min(changed.y + changed.height, height_);
    if (right > left && top > bottom) {
        // A 10 x 10 brush at (-4, -4) is clipped to 6 x 6 at (0, 0); one wholly outside uploads
        // nothing.
        pendingUpload_ = pendingUpload_.Union({left, bottom, right - left, top - bottom});
        MarkChanged();
    }
    dirty_ = false;
}

void Texture2D::SetPixel(int x, int y, Color color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return; // painting past an edge is normal for brushes; ignore it
    }
    std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    dirty_ = true;
}

Color Texture2D::GetPixel(int x, int y) const
{
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Texture2D::GetPixelBilinear(float u, float v) const
{
    // At u = 1 this asks for column width_, which GetPixel clamps to the last one.
    return GetPixel(static_cast<int>(u * static_cast<float>(width_)), static_cast<int>(v * static_cast<float>(height_)));
}

void Texture2D::Fill(Color color)
{
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        std::copy(rgba, rgba + 4, &pixels_[i]);
    }
    dirty_ = true;
}

} // namespace bd
