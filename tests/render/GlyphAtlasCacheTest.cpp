// The glyph atlas's cache file: a later start reads back exactly what the first baked,
// and a cache that does not fit (damaged, other fonts) is baked anew, never trusted.
#if BARBERSHOP_WINDOW
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/render/gl/GlyphAtlas.h"
#include "platform/ui/UiFont.h"
#include "tests/support/NotRegularTargets.h"
#include "tests/support/PrefsTestSupport.h"

namespace bd {
namespace {

namespace fs = std::filesystem;

// Reports a failed load with its error text but still returns the atlas, so callers can use the
// result without a null check. Each call makes a new GlyphAtlas: what one load passes to the next
// can only go through the cache file.
std::unique_ptr<GlyphAtlas> LoadAtlas(const fs::path& cache)
{
    auto atlas = std::make_unique<GlyphAtlas>();
    std::string error;
    EXPECT_TRUE(atlas->Load(UiFont::RegularPath(), UiFont::BoldPath(), error, cache)) << error;
    return atlas;
}

// Both character bounds are inclusive. The ASSERT returns from this helper alone at the first
// differing glyph; the calling test goes on.
void ExpectSameAtlas(const GlyphAtlas& a, const GlyphAtlas& b)
{
    // Compared inside EXPECT_TRUE, so a mismatch reports a plain false instead of printing pixel
    // values.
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

// Opening with both in and out keeps the existing content, where out alone would truncate it. The
// file's length stays the same as long as the patch ends inside it, so the spoiled bytes are the
// only difference.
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
    // Counts the folder's entries; the one allowed is the cache itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "no partial file is left beside the cache";

    const auto read = LoadAtlas(cache);
    EXPECT_TRUE(read->fromCache());
    ExpectSameAtlas(*baked, *read);
}

TEST(GlyphAtlasCacheTest, AnUnfitCacheIsBakedAnewAndRewritten)
{
    // Loaded with an empty cache path and used as the yardstick for every rebake below.
    const auto reference = LoadAtlas({});
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
    };
    // The patches at 0, 16 and 24 hit the magic, the key and the first glyph record. A change to
    // the file's layout has to move these offsets too, or a case spoils something other than what
    // its label says.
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
        // A new folder for each case keeps one case's spoiled or rewritten cache out of the next.
        test::TempFolder folder;
        const fs::path cache = folder / "atlas";
        // Only the file this load writes matters here, so the atlas is dropped.
        LoadAtlas(cache);
        c.spoil(cache);
        const auto rebaked = LoadAtlas(cache);
        EXPECT_FALSE(rebaked->fromCache());
        ExpectSameAtlas(*reference, *rebaked);
        EXPECT_TRUE(LoadAtlas(cache)->fromCache()) << "the rebake rewrites the cache";
    }
}

// A FIFO in the cache's place blocked the start; a link was followed out of the folder.
// Each is named once, the atlas is baked, and nothing there is opened or replaced.
TEST(GlyphAtlasCacheTest, WhatIsNoFileOfOursIsNamedAndLeftAlone)
{
    struct Target {
        const char* name;
        std::function<void(const fs::path& cache, const fs::path& outside)> make;
        const char* kind;
    };
    // The link kinds stop at "(to", so the match does not depend on the target's path.
    const Target targets[] = {
        {"Fifo", [](const fs::path& c, const fs::path&) { ASSERT_EQ(mkfifo(c.c_str(), 0600), 0); }, "is a FIFO"},
        {"Folder", [](const fs::path& c, const fs::path&) { fs::create_directory(c); }, "is a directory"},
        {"LinkToAFile",
         [](const fs::path& c, const fs::path& outside) {
             // A real file behind the link, so that following it would have something to read or
             // replace.
             test::WriteBytes(outside / "mine.txt", "the player's own file");
             fs::create_symlink(outside / "mine.txt", c);
         },
         "is a symbolic link (to"},
        {"DanglingLink", [](const fs::path& c, const fs::path& outside) { fs::create_symlink(outside / "gone", c); },
         "is a symbolic link (to"},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        test::TempFolder folder;
        fs::create_directory(folder / "area");
        fs::create_directory(folder / "outside");
        const fs::path cache = folder / "area" / "glyph-atlas.cache";
        target.make(cache, folder / "outside");
        // Listed after the target is made, so the comparison below covers the target itself as
        // well as the folder outside.
        const std::vector<std::string> before = test::Listing(folder.path());

        LogCapture capture;
        // Opening a FIFO to read blocks until a writer comes, so the load runs on its own thread
        // and a hang becomes a failure after ten seconds.
        auto load = std::async(std::launch::async, [&cache] { return LoadAtlas(cache); });
        if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Without a writer the get() below would wait forever. O_NONBLOCK keeps this open from
            // blocking in its turn when no reader is there.
            ADD_FAILURE() << "the load waits on the FIFO";
            ::close(::open(cache.c_str(), O_WRONLY | O_NONBLOCK)); // a writer that leaves lets it go
        }
        EXPECT_FALSE(load.get()->fromCache());
        EXPECT_EQ(test::Listing(folder.path()), before);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(QuotedPath(cache) + " " + target.kind)) << capture.lines()[0].text;
    }
}

TEST(GlyphAtlasCacheTest, AnUnwritableCacheOnlyCostsTheBake)
{
    test::TempFolder folder;
    const fs::path cache = folder / "missing-folder" / "atlas";
    EXPECT_FALSE(LoadAtlas(cache)->fromCache());
    // The second load bakes again because the first had nowhere to store its result.
    EXPECT_FALSE(LoadAtlas(cache)->fromCache());
    // The load must not create the missing folder either.
    EXPECT_FALSE(fs::exists(cache.parent_path()));
}

} // namespace
} // namespace bd
#endif
