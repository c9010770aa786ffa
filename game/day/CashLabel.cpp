/*
 * Hooks the label to the wallet's changes on waking and formats every total it hears.
 */
#include "game/day/CashLabel.h"

#include "base/CashFormat.h"
#include "game/Wallet.h"
#include "platform/ui/Text.h"

namespace bd {

void CashLabel::Awake()
{
    listening_ = Wallet::Changed().Listen([this](Cents total) { SetText(text, FormatCents(total)); });
}

} // namespace bd
