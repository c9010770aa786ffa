#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace bd::test {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A fresh folder of content files for one test, removed afterwards.
class TempContentFolder {
public:
    TempContentFolder() : folder_(std::filesystem::temp_directory_path() / FolderName()) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~TempContentFolder() { std::filesystem::remove_all(folder_); }
    TempContentFolder(const TempContentFolder&) = delete;
    TempContentFolder& operator=(const TempContentFolder&) = delete;

    void Write(const std::string& fileName, const std::string& text) const
    {
        std::ofstream(folder_ / fileName, std::ios::binary) << text;
    }
    std::string path() const { return folder_.string(); }

private:
    // A parameterised test's name holds a '/', which would make the folder a child of
    // one that is never removed.
    static std::string FolderName()
    {
        std::string name = std::string("bd-content-") + std::to_string(::getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }

    std::filesystem::path folder_;
};

} // namespace bd::test
