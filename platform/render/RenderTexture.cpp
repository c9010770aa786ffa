/*
 * Holds the size and format of a drawable texture, keeping both sides at least 1 pixel.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

namespace bd {

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture(std::max(width, 1), std::max(height, 1)), depthBits_(depthBits), format_(format)
{
    setWrapMode(TextureWrapMode::Clamp);
}

void RenderTexture::SetSize(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Setting the same size again must not count as a change, or the pixels would be reallocated
    // needlessly.
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        MarkChanged();
    }
}

} // namespace bd
