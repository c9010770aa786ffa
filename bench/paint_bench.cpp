// What the face mask's coverage costs: one brush stamp plus a read of the incremental
// coverage counter, against the full-texture recount a counter without bookkeeping
// would need for every read (the speed-up is FullRecount's time over a stamp's, at
// the same texture size). A 1 m quad with a full UV map.
// Args: texture side in texels, brush radius in millimetres.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/kits/paint/PaintableTexture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"

namespace bd {
namespace {

struct QuadSurface {
    Engine engine;
    PaintableSurface* surface = nullptr;
    ChannelCoverage* alpha = nullptr;

    explicit QuadSurface(int side)
    {
        GameObject& object = engine.activeScene().CreateGameObject("Mask");
        object.AddComponent<MeshRenderer>(PrimitiveMesh::Create(PrimitiveType::Quad), nullptr);
        surface = object.AddComponent<PaintableSurface>();
        surface->setPaintTexture(std::make_shared<PaintableTexture>(side, side, Color::clear()));
        surface->Bake();
        alpha = &surface->paintTexture()->TrackCoverage(PaintChannel::Alpha, 0.5f);
    }
};

// A dragged brush: each stamp moves a quarter of the radius along a circle, so most
// of its texels already carry the paint and a crescent is new; the colour changes
// each lap, so the crescent really is painted (and counters go down as well as up).
void BM_StrokeStampAndRead(benchmark::State& state)
{
    QuadSurface quad(static_cast<int>(state.range(0)));
    const float radius = static_cast<float>(state.range(1)) / 1000.0f;
    const Rgba8 colours[2] = {Rgba8::From(Color::black()), Rgba8::From(Color{0.0f, 1.0f, 0.0f, 0.4f})};
    const float step = 0.25f * radius / 0.3f; // radians per stamp on the 0.3 m circle
    const long stampsPerLap = static_cast<long>(6.2831853f / step) + 1;
    long stamps = 0;
    long texels = 0;
    float sink = 0.0f;
    for (auto _ : state) {
        const float angle = static_cast<float>(stamps) * step;
        const Vector3 center{0.3f * std::cos(angle), 0.3f * std::sin(angle), 0.0f};
        texels += quad.surface->PaintSphere(center, radius, colours[(stamps / stampsPerLap) % 2]);
        sink += quad.alpha->ratio();
        ++stamps;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["changed_per_stamp"] = static_cast<double>(texels) / static_cast<double>(stamps);
}

// The worst case: every stamp lands on fresh ground in a colour the texels lack, so
// each of its texels is rewritten and counted.
void BM_RepaintStampAndRead(benchmark::State& state)
{
    QuadSurface quad(static_cast<int>(state.range(0)));
    const float radius = static_cast<float>(state.range(1)) / 1000.0f;
    const Rgba8 colours[2] = {Rgba8::From(Color::black()), Rgba8::From(Color{0.0f, 1.0f, 0.0f, 0.4f})};
    long stamps = 0;
    long texels = 0;
    float sink = 0.0f;
    for (auto _ : state) {
        const float angle = static_cast<float>(stamps) * 0.37f;
        const Vector3 center{0.3f * std::cos(angle), 0.3f * std::sin(angle), 0.0f};
        texels += quad.surface->PaintSphere(center, radius, colours[stamps % 2]);
        sink += quad.alpha->ratio();
        ++stamps;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["changed_per_stamp"] = static_cast<double>(texels) / static_cast<double>(stamps);
}

void BM_FullRecount(benchmark::State& state)
{
    QuadSurface quad(static_cast<int>(state.range(0)));
    quad.surface->PaintSphere({}, 0.3f, Rgba8::From(Color::black()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(quad.surface->paintTexture()->CountCovered(PaintChannel::Alpha, 0.5f));
    }
}

// Radii 10, 20 and 50 mm on the 1 m quad: 2.5, 5 and 13 texels at 256, 10, 20 and 51 at 1024.
BENCHMARK(BM_StrokeStampAndRead)->ArgsProduct({{256, 1024}, {10, 20, 50}});
BENCHMARK(BM_RepaintStampAndRead)->ArgsProduct({{256, 1024}, {10, 20, 50}});
BENCHMARK(BM_FullRecount)->Arg(256)->Arg(1024);

// Mapping a surface's texels, done once per face when the scene loads (or the
// surface is first switched on): a quad its UVs fill, and a round head.
void BM_BakeSurface(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const auto shape = state.range(1) == 0 ? PrimitiveType::Quad : PrimitiveType::Sphere;
    const auto mesh = PrimitiveMesh::Create(shape);
    SurfaceTexelMap map;
    for (auto _ : state) {
        map.Build(*mesh, side, side, 2);
        benchmark::DoNotOptimize(map.texelCount());
    }
    state.counters["mapped_texels"] = map.texelCount();
}
BENCHMARK(BM_BakeSurface)->ArgsProduct({{256, 1024}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace bd

BENCHMARK_MAIN();
