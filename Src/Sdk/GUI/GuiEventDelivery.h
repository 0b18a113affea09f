#pragma once

#include <functional>

namespace Sdk
{
// Whether a GUI event is being delivered to the kit's handlers (game thread).
// CEGUI's code that delivers it may still use its windows and their events.
bool IsDeliveringGuiEvent();
// Leaves the action for when no delivery runs, or runs it at once outside
// one: what a handler destroys must outlive the code that called it.
void RunAfterGuiEventDelivery(const void* pOwner, std::function<void()> fnAction);
// Runs the actions left, once CEGUI has returned from the input it was
// given (the GUI inputs and each GUI update call it); nothing inside a delivery.
void RunGuiEventAfterActions();
// Drops the owner's actions that have not run yet (none for a null owner).
void CancelAfterGuiEventDelivery(const void* pOwner);
} // namespace Sdk
