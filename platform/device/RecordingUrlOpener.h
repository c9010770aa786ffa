#pragma once
#include <string>
#include <vector>

#include "platform/device/UrlOpener.h"

namespace bd {

// Keeps the URLs instead of opening them: Device's opener in headless runs and tests.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override
    {
        opened_.push_back(url);
        return true;
    }
    const std::vector<std::string>& opened() const { return opened_; }
    void Clear() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
};

} // namespace bd
