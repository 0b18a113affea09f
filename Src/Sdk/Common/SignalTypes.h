#pragma once

#include "Sdk/Common/Signal.h"

namespace CEGUI
{
class EventArgs;
} // namespace CEGUI

namespace Sdk
{
class CTimingClock;

// The application's window-message signal: (window handle, message number);
// a slot that answers true consumes the message (last-result combiner).
using CSignalWindowMessage = CSignal2<bool, void*, unsigned int>;
using CSlotWindowMessage = CSlot<bool(void*, unsigned int)>;

// The frame clock's tick signal, emitted with the clock that ticked; the
// clock installs the while-true combiner.
using CSignalTimingClock = CSignal1<bool, CTimingClock*>;
using CSlotTimingClock = CSlot1<bool, CTimingClock*>;

// The keyboard input's code signal (a code handed on by the application).
using CSignalInputCode = CSignal1<void, unsigned int>;
using CSlotInputCode = CSlot1<void, unsigned int>;

// The keyboard input's key signals (keys pressed, keys released), on the
// input's key type.
template <class TKey> using CSignalInputKey = CSignal1<void, const TKey&>;
template <class TKey> using CSlotInputKey = CSlot1<void, const TKey&>;

// One signal per event name of a GUI window; its result goes back to CEGUI.
using CSignalGuiEvent = CSignal1<bool, const CEGUI::EventArgs&>;
using CSlotGuiEvent = CSlot<bool(const CEGUI::EventArgs&)>;
} // namespace Sdk
