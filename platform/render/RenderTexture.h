#pragma once
#include "platform/render/Texture.h"

namespace bd {

enum class RenderTextureFormat { ARGB32, ARGBHalf };

// An image a camera draws into (Camera::targetTexture) and materials then sample,
// e.g. a security screen or a mirror. The backend allocates its pixels on first use;
// changing the size reallocates them.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 16, RenderTextureFormat format = RenderTextureFormat::ARGB32);

    int depth() const { return depthBits_; }
    RenderTextureFormat format() const { return format_; }
    void SetSize(int width, int height);
    bool isPowerOfTwo() const { return isPowerOfTwo_; }
    void setIsPowerOfTwo(bool value) { isPowerOfTwo_ = value; }

private:
    int depthBits_;
    RenderTextureFormat format_;
    bool isPowerOfTwo_ = false;
};

} // namespace bd
