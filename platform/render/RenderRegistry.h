#pragma once
#include <vector>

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

    static void Add(Renderer* r) { AddTo(renderers_, r); }
    static void Remove(Renderer* r) { RemoveFrom(renderers_, r); }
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
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item)
    {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i)); // keeps order
                return;
            }
        }
    }

    static inline std::vector<Renderer*> renderers_;
    static inline std::vector<Camera*> cameras_;
    static inline std::vector<Light*> lights_;
    static inline std::vector<RenderZone*> zones_;
};

} // namespace bd
