#pragma once
#include <cstdint>
#include <string>

#include "platform/render/GpuResource.h"

namespace bd {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// What every texture has: a size, sampling modes and its backend copy. Texture2D
// holds pixels made on the CPU; RenderTexture is drawn into by a camera.
class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    FilterMode filterMode() const { return filterMode_; }
    void setFilterMode(FilterMode mode) { filterMode_ = mode; ++version_; }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(TextureWrapMode mode) { wrapMode_ = mode; ++version_; }

    // Moves on whenever the backend copy is out of date.
    std::uint64_t version() const { return version_; }
    const GpuSlot& gpu() const { return gpu_; }

protected:
    Texture(int width, int height) : width_(width), height_(height) {}
    void MarkChanged() { ++version_; }
    int width_;
    int height_;

private:
    std::string name_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    std::uint64_t version_ = 1;
    GpuSlot gpu_;
};

} // namespace bd
