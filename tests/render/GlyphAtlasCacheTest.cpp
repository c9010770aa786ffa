// The glyph atlas's cache file: a later start reads back exactly what the first baked,
// and a cache that does not fit (damaged, other fonts) is baked anew, never trusted.
#if BARBERSHOP_WINDOW
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/gl/GlyphAtlas.h"
#include "platform/ui/UiFont.h"
#include "tests/support/PrefsTestSupport.h"

namespace bd {
namespace {

namespace fs = std::filesystem;

// Load must succeed whatever state the cache is in; fromCache() on the result tells whether the
// glyphs were read or baked.
std::unique_ptr<GlyphAtlas> LoadAtlas(const fs::path& cache)
{
    auto atlas = std::make_unique<GlyphAtlas>();
    std::string error;
    EXPECT_TRUE(atlas->Load(UiFont::RegularPath(), UiFont::BoldPath(), error, cache)) << error;
    return atlas;
}

// Compares the pixels and then every glyph of both weights, field by field. The assertion stops at
// the first differing glyph, which avoids a flood of follow-up failures.
void ExpectSameAtlas(const GlyphAtlas& a, const GlyphAtlas& b)
{
    EXPECT_TRUE(a.pixels() == b.pixels());
    for (bool bold : {false, true}) {
        for (std::uint32_t c = GlyphAtlas::kFirst; c <= GlyphAtlas::kLast; ++c) {
            const Glyph& x = a.glyph(bold, c);
            const Glyph& y = b.glyph(bold, c);
            ASSERT_TRUE(x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height &&
                        x.offsetX == y.offsetX && x.offsetY == y.offsetY && x.advance == y.advance &&
                        x.present == y.present)
                << "glyph " << c << (bold ? " (bold)" : "");
        }
    }
}

// Opening for both input and output keeps the existing content, so only the bytes from `at`
// onwards change and the file size stays the same if the patch lies within it.
void Overwrite(const fs::path& file, std::streamoff at, const std::string& bytes)
{
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(at);
    io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(GlyphAtlasCacheTest, TheSecondLoadReadsTheCacheAndMatchesTheBake)
{
    test::TempFolder folder;
    const fs::path cache = folder / std::string(GlyphAtlas::kCacheFileName);
    const auto baked = LoadAtlas(cache);
    EXPECT_FALSE(baked->fromCache());
    ASSERT_TRUE(fs::is_regular_file(cache));
    // A leftover file with this suffix would mean that the cache write did not finish cleanly.
    EXPECT_FALSE(fs::exists(fs::path(cache.string() + ".partial")));

    const auto read = LoadAtlas(cache);
    EXPECT_TRUE(read->fromCache());
    ExpectSameAtlas(*baked, *read);
}

TEST(GlyphAtlasCacheTest, AnUnfitCacheIsBakedAnewAndRewritten)
{
    // An empty path means no cache file takes part, so the reference is a pure bake.
    const auto reference = LoadAtlas({});
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    };
    // Each entry damages one aspect of a good file. Glyph records start at byte 24, so adding
    // offsetof(Glyph, present) reaches that field of the first record. The patches contain no zero
    // byte, because a std::string built from a literal would end there.
    const Case cases[] = {
        {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::trunc); }},
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 100); }},
        {"longer", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::app) << "x"; }},
        {"other magic", [](const fs::path& f) { Overwrite(f, 0, "XXXX"); }},
        {"other fonts (key)", [](const fs::path& f) { Overwrite(f, 16, "\x01\x02\x03\x04"); }},
        {"glyph outside the atlas", [](const fs::path& f) { Overwrite(f, 24, "\xff\xff\xff\x7f"); }},
        {"not a bool", [](const fs::path& f) { Overwrite(f, 24 + static_cast<std::streamoff>(offsetof(Glyph, present)), "\x07"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const fs::path cache = folder / "atlas";
        // The result is dropped; this load is only there to write a good cache for spoil to
        // damage.
        LoadAtlas(cache);
        c.spoil(cache);
        // Three things must hold: the damaged file is refused, the new bake equals the reference,
        // and the next load reads the rewritten file.
        const auto rebaked = LoadAtlas(cache);
        EXPECT_FALSE(rebaked->fromCache());
        ExpectSameAtlas(*reference, *rebaked);
        EXPECT_TRUE(LoadAtlas(cache)->fromCache()) << "the rebake rewrites the cache";
    }
}

TEST(GlyphAtlasCacheTest, AnUnwritableCacheOnlyCostsTheBake)
{
    test::TempFolder folder;
    // The parent folder does not exist, so the cache file cannot be created there.
    const fs::path cache = folder / "missing-folder" / "atlas";
    EXPECT_FALSE(LoadAtlas(cache)->fromCache());
    // The second load bakes too, since the first left nothing behind, and neither load may create
    // the folder.
    EXPECT_FALSE(LoadAtlas(cache)->fromCache());
    EXPECT_FALSE(fs::exists(cache.parent_path()));
}

} // namespace
} // namespace bd
#endif
