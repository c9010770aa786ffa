#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/device/UrlOpener.h"

namespace bd {

// Opens URLs with the desktop's opener (xdg-open), started directly with the URL as
// its one argument: no shell ever sees the URL. A store link the desktop has no handler
// for (asked of xdg-mime the same way) opens the store's web page for the same package
// instead, since a desktop rarely has a store app and the button would do nothing.
// The windowed player installs it. Finished openers are reaped on the next Open and on
// destruction.
class SystemUrlOpener final : public UrlOpener {
public:
    explicit SystemUrlOpener(std::string program = "xdg-open", std::string handlerQuery = "xdg-mime");
    ~SystemUrlOpener() override;
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

    bool Open(const std::string& url) override;
    // Blocks until every started opener has exited (tests).
    void WaitForAll();

private:
    void ReapFinished();
    // The desktop names a default program for links of this scheme.
    bool HasHandlerFor(std::string_view scheme) const;

    std::string program_;
    std::string handlerQuery_;
    std::vector<pid_t> children_;
};

} // namespace bd
