#include "game/CashRegisterHandler.h"

#include <algorithm>

namespace bd {

Transform* CashRegisterHandler::returnEmptyPosition() const
{
    if (PointForQue.empty()) {
        return nullptr;
    }
    return PointForQue[std::min(CharactersInRegister.size(), PointForQue.size() - 1)];
}

} // namespace bd
