#pragma once

namespace bd {

// The size of the drawable area in pixels, origin bottom-left, as game code reads it.
// The window sets it on start and on every resize; headless runs keep the 1280 x 720
// reference size so screen maths behaves the same in tests.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float aspect() { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f; }
    static void SetSize(int width, int height)
    {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }

    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;

private:
    static inline int width_ = kReferenceWidth;
    static inline int height_ = kReferenceHeight;
};

} // namespace bd
