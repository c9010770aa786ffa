#pragma once
#include <string>

namespace bd {

// Reads back the frame just drawn (before the swap) and writes it as an RGB PNG.
class GlScreenshot {
public:
    // False with the reason in `error` (the file cannot be written, or nothing was drawn).
    static bool SavePng(int width, int height, const std::string& path, std::string& error);
};

} // namespace bd
