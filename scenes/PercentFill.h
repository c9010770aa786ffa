#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace bd {

class Image;
class Text;

// Fills a bar to the whole percentage a text shows ("54%" fills it to 0.54), so the
// working view's bar follows the completion of every style, not just a face mask's
// coverage. Reads the text only when it changed; texts without a leading number leave
// the bar as it is. On the bar's object, wired by the working view's builder.
class PercentFill final : public Component {
public:
    const Text* source = nullptr;
    Image* bar = nullptr;

    void LateUpdate() override;

private:
    std::string shown_;
};

} // namespace bd
