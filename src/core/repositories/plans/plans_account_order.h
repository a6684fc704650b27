#pragma once

// Where the payment data of the account falls in the order in which sign-in
// and logout drop account data (after the shell's own account state).
namespace PlansAccountOrder {
inline constexpr int subscriptionHistory = 70;
inline constexpr int walletHistory = 71;
inline constexpr int paymentMethods = 72;
} // namespace PlansAccountOrder
