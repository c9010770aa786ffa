// The preference file: whatever bytes stand there, opening it must give a usable store
// (moving a damaged file aside, or keeping this run in memory) and never crash.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "platform/prefs/OpenPreferenceStore.h"

namespace {

const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        std::string made = (std::filesystem::temp_directory_path() / "bd-fuzz-prefs-XXXXXX").string();
        if (::mkdtemp(made.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        ::setenv("BD_QUIET_LOG", "1", 1);
        return std::filesystem::path(made);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& folder = ScratchFolder();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored); // files moved aside by the last run
    }
    const std::filesystem::path file = folder / "prefs.sqlite";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) {
        std::perror("writing the scratch preference file");
        std::abort();
    }
    auto store = bd::OpenPreferenceStore(file, std::chrono::milliseconds(0));
    if (!store) {
        std::abort(); // always a usable store
    }
    const int stored = store->GetInt("Cash");
    const int cash = stored == std::numeric_limits<int>::max() ? 0 : stored;
    (void)store->GetFloat("Volume");
    store->SetInt("Cash", cash + 1);
    if (store->GetInt("Cash") != cash + 1) {
        std::abort(); // a write is read back, on disk or in memory
    }
    store->SetFloat("Volume", 0.5f);
    return 0;
}
