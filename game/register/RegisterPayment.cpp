/*
 * Moves a payment from Called through Counting or Typing to Paid and keeps its sums along the way.
 * The methods do not check the stage themselves, so the key handlers test it before they call.
 * Notes are kept in order beside their running total, so the last can be taken back.
 */
#include "game/register/RegisterPayment.h"

#include "game/register/RegisterAmounts.h"

namespace bd {

void RegisterPayment::Call()
{
    stage_ = PaymentStage::Called;
    counted = 0;
    countedNotes.clear();
    typed_.clear();
}

void RegisterPayment::TakeCard(Cents owed)
{
    stage_ = PaymentStage::Typing;
    due = owed;
    handedOver = 0;
    change = 0;
}

void RegisterPayment::TakeCash(Cents owed, Cents given)
{
    stage_ = PaymentStage::Counting;
    due = owed;
    handedOver = given;
    change = given - owed;
}

void RegisterPayment::Pay()
{
    // The amounts due and handed over stay readable after this, until the next payment is taken.
    stage_ = PaymentStage::Paid;
    change = 0;
    counted = 0;
    countedNotes.clear();
    typed_.clear();
}

void RegisterPayment::AddNote(Cents note)
{
    countedNotes.push_back(note);
    counted += note;
}

bool RegisterPayment::UndoNote()
{
    if (countedNotes.empty()) {
        return false;
    }
    // The total drops by the very note that leaves the list, which keeps counted equal to the
    // list's sum.
    counted -= countedNotes.back();
    countedNotes.pop_back();
    return true;
}

void RegisterPayment::ClearNotes()
{
    countedNotes.clear();
    counted = 0;
}

bool RegisterPayment::TypeKey(char key)
{
    if (typed_.size() >= kMaxCardKeys || (key == '.' && typed_.find('.') != std::string::npos)) {
        return false;
    }
    typed_.push_back(key);
    return true;
}

bool RegisterPayment::Backspace()
{
    if (typed_.empty()) {
        return false;
    }
    typed_.pop_back();
    return true;
}

bool RegisterPayment::TypedIsDue() const { return CardCentsMatch(typed_, due); }

} // namespace bd
