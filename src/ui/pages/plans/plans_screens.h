#pragma once

// Registers the plans, checkout, wallet and purchase history screens with
// the shell's screen registry.
namespace PlansScreens {
void registerScreens();
} // namespace PlansScreens
