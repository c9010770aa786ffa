/*
 * Keeps OpenGL copies of meshes and textures in step with their CPU-side objects. A request by
 * mesh or texture looks up the GPU object stored on that asset, creates it on first use, and
 * uploads again when the stored version differs from the asset's. Meshes become one interleaved
 * vertex buffer plus an index buffer behind a vertex array; images get a mip chain built on the
 * CPU; render textures get storage and a framebuffer. Uploads change GL bindings, so a current
 * context is needed and callers should bind what they draw with after asking for it.
 */
#include "platform/render/gl/GlResources.h"

#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MipChain.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace bd {
namespace {

// Owned by the mesh through its gpu() slot. Construction generates GL names, so a context must be
// current by then.
class GlMesh final : public GpuResource {
public:
    GlMesh()
    {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
    }
    ~GlMesh() override
    {
        // Once the context is gone its objects went with it, and GL calls would be invalid, so the
        // names are simply dropped.
        if (GlResources::contextAlive()) {
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ebo);
            glDeleteVertexArrays(1, &vao);
        }
    }
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    // Mesh version last uploaded; a mesh edit reaches the GPU only if it changes the mesh's
    // version.
    std::uint64_t version = 0;
    // Exact vertex count of the allocated buffer, not an upper bound: a smaller mesh reallocates
    // too.
    size_t vertexCapacity = 0;
    size_t indexCapacity = 0;
};

class GlTexture final : public GpuResource {
public:
    GlTexture() { glGenTextures(1, &texture); }
    ~GlTexture() override
    {
        if (GlResources::contextAlive()) {
            glDeleteTextures(1, &texture);
            // The framebuffer and depth renderbuffer are generated together, so one test covers
            // both.
            if (framebuffer != 0) {
                glDeleteFramebuffers(1, &framebuffer);
                glDeleteRenderbuffers(1, &depth);
            }
        }
    }
    GLuint texture = 0;
    MipChain mips; // Texture2D only
    // One rectangle per mip level, passed to the mip update and then read back to send just those
    // parts.
    std::vector<MipChain::Region> mipRegions;
    GLuint framebuffer = 0;
    GLuint depth = 0;
    std::uint64_t version = 0;
    int width = 0; // size of the allocated image; 0 until the first upload
    int height = 0;
};

// Interleaved position, normal, uv; the scratch buffer is kept between uploads.
std::vector<float> interleaved;

void Upload(const Mesh& mesh, GlMesh& gl)
{
    const size_t count = mesh.vertices().size();
    // A normal or uv list whose length differs from the vertex count is ignored as a whole; up and
    // (0, 0) stand in for it.
    const bool hasNormals = mesh.normals().size() == count;
    const bool hasUv = mesh.uv().size() == count;
    // Eight floats per vertex, so 100 vertices take 800 floats, or 3200 bytes. The layout set
    // below must agree with this order.
    interleaved.resize(count * 8);
    for (size_t i = 0; i < count; ++i) {
        float* v = &interleaved[i * 8];
        const Vector3 p = mesh.vertices()[i];
        const Vector3 n = hasNormals ? mesh.normals()[i] : Vector3::up();
        const Vector2 uv = hasUv ? mesh.uv()[i] : Vector2{};
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = n.x, v[4] = n.y, v[5] = n.z, v[6] = uv.x, v[7] = uv.y;
    }
    // The vertex array has to be bound first, because it records the index buffer binding and the
    // attribute setup that follow.
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    // Same size: update in place (deforming meshes re-upload often).
    if (count == gl.vertexCapacity) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                     GL_DYNAMIC_DRAW);
        gl.vertexCapacity = count;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ebo);
    const auto& indices = mesh.triangles();
    if (indices.size() == gl.indexCapacity) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                        indices.data());
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        gl.indexCapacity = indices.size();
    }
    // The attribute pointers capture whichever buffer is bound to GL_ARRAY_BUFFER, here this
    // mesh's own.
    GlResources::BindSurfaceVertexLayout();
    gl.indexCount = static_cast<GLsizei>(indices.size());
    gl.version = mesh.version();
}

// One rectangle of a level from an RGBA image `rowWidth` pixels wide.
void SubImage(GLint level, int x, int y, int width, int height, int rowWidth, const std::uint8_t* pixels)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    // Byte offset of the rectangle's first pixel: x 2, y 3 in a 16 pixel wide image gives (3 * 16
    // + 2) * 4 = 200.
    const size_t first = (static_cast<size_t>(y) * static_cast<size_t>(rowWidth) + static_cast<size_t>(x)) * 4;
    // Makes GL step by the full image row between lines of the rectangle; it is put back to 0
    // afterwards so other uploads read tightly packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowWidth);
    glTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels + first);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Sends what the image's copy lacks: everything on first use, else only the pending
// rectangle (a brush's few changed rows), so painting stays cheap per frame.
void Upload(const Texture2D& image, GlTexture& gl)
{
    const PixelRect region = image.TakePendingUpload();
    // False on first use, when the stored size is 0, and after a resize; the pending rectangle
    // alone would not be enough then.
    const bool allocated = gl.width == image.width() && gl.height == image.height();
    const bool whole = region == PixelRect{0, 0, image.width(), image.height()};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Mipmaps are made here rather than by glGenerateMipmap, which software OpenGL runs
    // through its blitter and a pipeline flush: tens of milliseconds even for a tiny texture.
    if (!allocated || whole) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels().data());
        gl.width = image.width();
        gl.height = image.height();
        gl.mips.Build(image.pixels(), image.width(), image.height());
        gl.mipRegions.resize(gl.mips.levels().size());
        // The chain excludes the full-size image, so its entry 0 is GL level 1.
        GLint level = 1;
        for (const MipChain::Level& mip : gl.mips.levels()) {
            glTexImage2D(GL_TEXTURE_2D, level++, GL_RGBA8, mip.width, mip.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         mip.pixels.data());
        }
    } else if (!region.empty()) {
        SubImage(0, region.x, region.y, region.width, region.height, image.width(), image.pixels().data());
        // The smaller levels are refreshed from the changed rectangle, then each is sent by its
        // own region; empty ones are skipped in SubImage.
        gl.mips.Update(image.pixels(), {region.x, region.y, region.width, region.height}, gl.mipRegions);
        for (std::size_t i = 0; i < gl.mips.levels().size(); ++i) {
            const MipChain::Level& mip = gl.mips.levels()[i];
            const MipChain::Region& r = gl.mipRegions[i];
            SubImage(static_cast<GLint>(i + 1), r.x, r.y, r.width, r.height, mip.width, mip.pixels.data());
        }
    }
}

// Sets parameters on the currently bound texture. `mipmaps` must be false when only level 0
// exists, since a mipmap filter would leave such a texture incomplete. Point filtering ignores the
// mips either way.
void ApplySampling(const Texture& texture, bool mipmaps)
{
    const bool linear = texture.filterMode() == FilterMode::Bilinear;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    linear ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = texture.wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Returns the texture's up-to-date GL object. When the version matches it returns without binding;
// otherwise the texture stays bound on the active unit.
GlTexture& Prepare(const Texture& texture)
{
    auto* gl = static_cast<GlTexture*>(texture.gpu().get());
    if (gl == nullptr) {
        auto made = std::make_unique<GlTexture>();
        gl = made.get();
        texture.gpu().reset(std::move(made));
    }
    if (gl->version == texture.version()) {
        return *gl;
    }
    glBindTexture(GL_TEXTURE_2D, gl->texture);
    if (const auto* image = dynamic_cast<const Texture2D*>(&texture)) {
        Upload(*image, *gl);
        ApplySampling(texture, true);
    } else if (const auto* target = dynamic_cast<const RenderTexture*>(&texture)) {
        const GLint format = target->format() == RenderTextureFormat::ARGBHalf ? GL_RGBA16F : GL_RGBA8;
        // Null data allocates storage with undefined contents, so the target has to be cleared or
        // fully drawn before it is sampled.
        glTexImage2D(GL_TEXTURE_2D, 0, format, target->width(), target->height(), 0, GL_RGBA,
                     format == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_HALF_FLOAT, nullptr);
        ApplySampling(texture, false);
        if (gl->framebuffer == 0) {
            glGenFramebuffers(1, &gl->framebuffer);
            glGenRenderbuffers(1, &gl->depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, gl->depth);
        // A depth of 24 gets 24 bits plus stencil; 16 or less, even 0, gets a 16-bit depth buffer.
        glRenderbufferStorage(GL_RENDERBUFFER, target->depth() > 16 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16,
                              target->width(), target->height());
        // A render texture may be prepared while another target is being drawn to, so the current
        // framebuffer is remembered and restored below.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, target->depth() > 16 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, gl->depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Debug::LogError("RenderTexture '" + texture.name() + "' (" + std::to_string(texture.width()) + "x" +
                            std::to_string(texture.height()) + "): the driver refused the framebuffer");
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    // Recorded even when the framebuffer was refused, so the error is logged once per version
    // rather than at every use.
    gl->version = texture.version();
    return *gl;
}

} // namespace

// The index count comes from the last upload, so it matches the buffers behind the returned vertex
// array.
GLuint GlResources::MeshVertexArray(const Mesh& mesh, GLsizei& indexCount)
{
    auto* gl = static_cast<GlMesh*>(mesh.gpu().get());
    if (gl == nullptr) {
        auto made = std::make_unique<GlMesh>();
        gl = made.get();
        mesh.gpu().reset(std::move(made));
    }
    if (gl->version != mesh.version()) {
        Upload(mesh, *gl);
    }
    indexCount = gl->indexCount;
    return gl->vao;
}

GLuint GlResources::TextureName(const Texture& texture) { return Prepare(texture).texture; }

// Gives 0 for a texture that is not a RenderTexture, as no framebuffer is made for it.
GLuint GlResources::RenderTargetFramebuffer(const Texture& texture) { return Prepare(texture).framebuffer; }

// Needs the target vertex array and vertex buffer bound already. Position, normal and uv go to
// locations 0, 1 and 2, at byte offsets 0, 12 and 24, which vertex shaders using this layout must
// match.
void GlResources::BindSurfaceVertexLayout()
{
    const GLsizei stride = kSurfaceVertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
}

} // namespace bd
