#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/kits/paint/PaintColor.h"
#include "platform/kits/paint/PaintableTexture.h"

namespace bd {

class Mesh;

// What a surface's last stamp left behind: its sphere in object space and its colour,
// and the texture's write count just after it. While the texture has seen no other
// write, every texel inside that sphere carries that colour, so a following stamp in
// the same colour skips the cells it held whole (a dragged brush repaints little).
struct StampMemory {
    Vector3 center;
    float radius = -1.0f; // none yet
    Rgba8 color;
    std::uint64_t generation = 0;
    const PaintableTexture* texture = nullptr;
};

// Where each texel of a texture lies on a mesh: the mesh's UV triangles rasterised
// into the texture, every covered texel holding its object-space surface point, plus
// a ring of seam padding (texels just outside a UV island copy their neighbours'
// points, so bilinear sampling at island edges shows paint instead of a dark seam).
// Points are sorted into a uniform object-space grid sized so a cell holds a handful
// of texels: a stamp visits only the cells its sphere reaches, and writes the cells
// it holds whole without testing each texel. Built once per mesh and texture size
// by PaintableSurface; read-only afterwards.
class SurfaceTexelMap {
public:
    // Where two UV triangles overlap, the first in index order keeps the texel.
    void Build(const Mesh& mesh, int width, int height, int seamPadding);
    void Reset();

    // Paints `color` into every mapped texel whose surface point, taken to world
    // space by `localToWorld`, lies within `radius` of `center`; returns how many
    // texels changed colour. Cost follows the sphere's area on the surface, less
    // what `memory` (read, then replaced by this stamp) shows is painted already.
    int PaintSphere(const Matrix4x4& localToWorld, const Matrix4x4& worldToLocal, Vector3 center, float radius,
                    Rgba8 color, PaintableTexture& target, StampMemory& memory) const;

    int texelCount() const { return static_cast<int>(points_.size()); }
    // Mapped texel i (any order) and its object-space surface point.
    TexelCoord texelAt(int i) const { return texels_.at(static_cast<size_t>(i)); }
    Vector3 pointAt(int i) const
    {
        const SurfacePoint& p = points_.at(static_cast<size_t>(i));
        return {p.x, p.y, p.z};
    }
    // The mapped texels as y * width + x, for the texture's coverage area.
    std::vector<std::uint32_t> MappedTexels() const;
    int gridCellCount() const { return cellsX_ * cellsY_ * cellsZ_; }

private:
    struct SurfacePoint {
        float x, y, z;
    };
    int PaintRound(Vector3 localCenter, float localRadius, const StampMemory* previous, TexelWriter& writer) const;
    int PaintSkewed(const Matrix4x4& localToWorld, const Matrix4x4& worldToLocal, Vector3 center, float radius,
                    TexelWriter& writer) const;
    int CellIndex(float value, float origin, int cells) const;

    // Both sorted by grid cell, same order: positions for the distance test, texel
    // coordinates alone for runs of cells wholly inside a stamp.
    std::vector<SurfacePoint> points_;
    std::vector<TexelCoord> texels_;
    std::vector<std::uint32_t> cellStart_; // cell c holds points_[cellStart_[c] .. cellStart_[c + 1])
    Vector3 origin_;
    Vector3 boundsMax_;
    float inverseCellSize_ = 1.0f;
    int cellsX_ = 0, cellsY_ = 0, cellsZ_ = 0;
    int width_ = 0;
};

} // namespace bd
