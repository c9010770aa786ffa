// glTF binaries: any bytes must load as a model or fail with a ContentError naming the
// file, and a model that loads must instantiate into a scene.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/content/ContentError.h"
#include "platform/engine/Engine.h"
#include "platform/render/Model.h"

namespace {

// One scratch file per fuzzing process: the loader reads from a path.
const std::filesystem::path& ScratchFile()
{
    static const std::filesystem::path file = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "bd-fuzz-model-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return std::filesystem::path(folder) / "fuzz.glb";
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& file = ScratchFile();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) {
        std::perror("writing the scratch model");
        std::abort();
    }
    try {
        const auto model = bd::Model::Load(file, "fuzz.glb");
        bd::Engine engine;
        model->Instantiate(engine.activeScene());
        engine.Step(1.0f / 60.0f);
    } catch (const bd::ContentError&) {
        // a named load failure is the promised answer to a broken file
    }
    return 0;
}
