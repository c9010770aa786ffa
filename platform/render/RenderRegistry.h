#pragma once
#include <vector>

#include "platform/render/Renderer.h"

namespace bd {

class Renderer;
class Camera;
class Light;
class RenderZone;

// The enabled renderers, cameras, lights and render zones of every loaded scene, so drawing does not
// walk the scene graph. Components add themselves when enabled and leave when disabled
// or destroyed; order is enabling order (cameras of equal depth draw in it).
class RenderRegistry {
public:
    static const std::vector<Renderer*>& renderers() { return renderers_; }
    static const std::vector<Camera*>& cameras() { return cameras_; }
    static const std::vector<Light*>& lights() { return lights_; }
    static const std::vector<RenderZone*>& zones() { return zones_; }

    static void Add(Renderer* r);
    static void Remove(Renderer* r);
    static void Add(Camera* c) { AddTo(cameras_, c); }
    static void Remove(Camera* c) { RemoveFrom(cameras_, c); }
    static void Add(Light* l) { AddTo(lights_, l); }
    static void Remove(Light* l) { RemoveFrom(lights_, l); }
    static void Add(RenderZone* z) { AddTo(zones_, z); }
    static void Remove(RenderZone* z) { RemoveFrom(zones_, z); }

private:
    template <class T>
    static void AddTo(std::vector<T*>& list, T* item)
    {
        for (T* existing : list) {
            if (existing == item) {
                return;
            }
        }
        list.push_back(item);
    }
    // From both ends at once: what leaves is most often what came last (a customer's
    // parts) or, when a scene unloads, what came first.
    template <class T>
    static bool RemoveFrom(std::vector<T*>& list, T* item)
    {
        for (size_t front = 0, back = list.size(); front < back;) {
            const size_t at = list[front] == item ? front : (list[--back] == item ? back : list.size());
            if (at < list.size()) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(at)); // keeps order
                return true;
            }
            ++front;
        }
        return false;
    }

    static inline std::vector<Renderer*> renderers_;
    static inline std::vector<Camera*> cameras_;
    static inline std::vector<Light*> lights_;
    static inline std::vector<RenderZone*> zones_;
};

inline void RenderRegistry::Add(Renderer* r)
{
    if (!r->registered_) {
        renderers_.push_back(r);
        r->registered_ = true;
    }
}

inline void RenderRegistry::Remove(Renderer* r)
{
    if (r->registered_) {
        RemoveFrom(renderers_, r);
        r->registered_ = false;
    }
}

} // namespace bd
