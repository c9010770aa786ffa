#pragma once
#include <memory>

namespace bd {

// Backend-side copy of a mesh or texture (buffers, texture names). The render data
// owns it through a GpuSlot so it dies with the data; the backend creates it on first
// draw and refreshes it when the data's version moves on. Headless runs never make one.
class GpuResource {
public:
    GpuResource() = default;
    virtual ~GpuResource() = default;
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;
};

// The slot a mesh or texture keeps its backend copy in. Mutable through const data,
// because uploading does not change what the data holds.
class GpuSlot {
public:
    GpuResource* get() const { return resource_.get(); }
    void reset(std::unique_ptr<GpuResource> resource) const { resource_ = std::move(resource); }

private:
    mutable std::unique_ptr<GpuResource> resource_;
};

} // namespace bd
