#pragma once
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/device/UrlOpener.h"

namespace bd {

// Opens URLs with the desktop's opener (xdg-open), started directly with the URL as
// its one argument: no shell ever sees the URL. The windowed player installs it.
// Finished openers are reaped on the next Open and on destruction.
class SystemUrlOpener final : public UrlOpener {
public:
    explicit SystemUrlOpener(std::string program = "xdg-open");
    ~SystemUrlOpener() override;
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

    bool Open(const std::string& url) override;
    // Blocks until every started opener has exited (tests).
    void WaitForAll();

private:
    void ReapFinished();

    std::string program_;
    std::vector<pid_t> children_;
};

} // namespace bd
