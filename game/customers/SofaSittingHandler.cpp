#include "game/customers/SofaSittingHandler.h"

#include <string>

#include "platform/engine/Log.h"

namespace bd {

void SofaSittingHandler::Awake()
{
    // A flag list shorter than the points would hide points; a longer one would hand out
    // points that have no transform. Both are set-up slips, so follow the points.
    if (availablePoint.size() != sittingPoints.size()) {
        if (!availablePoint.empty()) {
            Debug::LogError("SofaSittingHandler '" + name() + "': availablePoint has " +
                            std::to_string(availablePoint.size()) + " entries for " +
                            std::to_string(sittingPoints.size()) +
                            " sittingPoints; size it like sittingPoints (it is resized to match)");
        }
        availablePoint.assign(sittingPoints.size(), false);
    }
}

int SofaSittingHandler::checkPosition()
{
    for (std::size_t i = 0; i < availablePoint.size(); ++i) {
        if (!availablePoint[i]) {
            availablePoint[i] = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

Transform* SofaSittingHandler::setPosition(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= sittingPoints.size()) {
        Debug::LogError("SofaSittingHandler '" + name() + "': no sitting point " + std::to_string(index) + " (it has " +
                        std::to_string(sittingPoints.size()) + "); use an index checkPosition returned");
        return nullptr;
    }
    return sittingPoints[static_cast<std::size_t>(index)];
}

} // namespace bd
