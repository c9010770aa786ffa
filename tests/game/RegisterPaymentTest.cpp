/*
 * Walks one payment object through a cash and then a card payment: Call() waits for the tap,
 * TakeCash() or TakeCard() picks the way, and Pay() ends it until the next Call().
 */
#include "game/register/RegisterPayment.h"

#include <gtest/gtest.h>

#include <string>

namespace bd {
namespace {

TEST(RegisterPayment, ACashAndACardPaymentGoThroughTheirStages)
{
    RegisterPayment payment;
    EXPECT_EQ(payment.stage(), PaymentStage::Idle);
    EXPECT_FALSE(payment.customerCalled());

    payment.Call();
    EXPECT_TRUE(payment.awaitingTap());
    EXPECT_TRUE(payment.customerCalled());
    payment.TakeCash(1500, 6347);
    EXPECT_TRUE(payment.counting());
    EXPECT_EQ(payment.change, 4847) << "exact in cents, where a float difference was rounded back";
    // The notes add up to 4847; taking a 1 back leaves 4846.
    for (const Cents note : {2000, 2000, 500, 100, 100, 100, 25, 10, 10, 1, 1}) {
        payment.AddNote(note);
    }
    EXPECT_TRUE(payment.CountIsChange());
    EXPECT_TRUE(payment.UndoNote());
    EXPECT_EQ(payment.counted, 4846);
    payment.ClearNotes();
    EXPECT_FALSE(payment.UndoNote()) << "nothing left to take back";
    // The notes were just cleared, so Pay() moves on without looking at the count; comparing it is
    // up to the caller.
    payment.Pay();
    EXPECT_EQ(payment.stage(), PaymentStage::Paid);
    EXPECT_FALSE(payment.customerCalled());

    payment.Call();
    payment.TakeCard(2500);
    EXPECT_TRUE(payment.typing());
    // Five keys, the point included, fill the terminal.
    for (const char key : std::string("25.00")) {
        EXPECT_TRUE(payment.TypeKey(key)) << key;
    }
    EXPECT_FALSE(payment.TypeKey('0')) << "five keys at most";
    EXPECT_TRUE(payment.TypedIsDue());
    payment.Pay();
    payment.Call();
    EXPECT_EQ(payment.typed(), "") << "the next customer starts with an empty terminal";
    EXPECT_EQ(payment.counted, 0);
}

} // namespace
} // namespace bd
