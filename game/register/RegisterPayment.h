#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/Wallet.h"

namespace bd {

// Where the front customer's payment stands.
enum class PaymentStage {
    Idle,     // nobody called yet: the queue was empty when the player stepped up
    Called,   // the front customer holds out cash or card; a tap on it takes it
    Counting, // the cash was taken: the player counts out the change
    Typing,   // the card was taken: the player types the amount on the terminal
    Paid,     // the payment went through; presses wait for the next customer's tap
};

// The front customer's payment at the register, with no screen: its stage, the amounts in
// whole cents (due, handed over, change, counted so far) and the keys typed on the card
// terminal. The register handler moves it on from the player's taps and presses and shows
// it on the cash and card popups; presses count only while counting or typing.
class RegisterPayment {
public:
    static constexpr std::size_t kMaxCardKeys = 5;

    // What the customer owes, what they handed over and the change that is owed back.
    Cents due = 0;
    Cents handedOver = 0;
    Cents change = 0;
    // The change counted out so far, and each note or coin in the order counted.
    Cents counted = 0;
    std::vector<Cents> countedNotes;

    PaymentStage stage() const { return stage_; }
    // The front customer has been called and has not paid yet.
    bool customerCalled() const
    {
        return stage_ == PaymentStage::Called || stage_ == PaymentStage::Counting || stage_ == PaymentStage::Typing;
    }
    bool awaitingTap() const { return stage_ == PaymentStage::Called; }
    bool counting() const { return stage_ == PaymentStage::Counting; }
    bool typing() const { return stage_ == PaymentStage::Typing; }

    // Calls the front customer, who then holds out their cash or card.
    void Call();
    // The held-out payment was taken: the card owes `owed`; cash owes `owed` out of `given`.
    void TakeCard(Cents owed);
    void TakeCash(Cents owed, Cents given);
    // The payment went through.
    void Pay();

    // Counting: a note or coin counted, the last one taken back (false: none), all cleared.
    void AddNote(Cents note);
    bool UndoNote();
    void ClearNotes();
    bool CountIsChange() const { return counted == change; }

    // Typing: the keys so far ("25.5"), at most five with one decimal point.
    const std::string& typed() const { return typed_; }
    // A digit or "."; false when the terminal refuses it (a sixth key, a second point).
    bool TypeKey(char key);
    // Takes the last key back; false when nothing was typed.
    bool Backspace();
    void ClearKeys() { typed_.clear(); }
    bool TypedIsDue() const;

private:
    PaymentStage stage_ = PaymentStage::Idle;
    std::string typed_;
};

} // namespace bd
