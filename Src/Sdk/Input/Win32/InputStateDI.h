#pragma once

#include "Sdk/Input/InputStateDevice.h"
#include "Sdk/Input/Win32/InputStateDeviceDI.h"

namespace Sdk
{
namespace Win32
{
// The per-key questions of a DirectInput state, asked of its two readings at
// the byte its key codes map to.
template <class TState> class CInputStateDI : public TState, public CInputStateDeviceDI
{
public:
    bool IsPressed(EInputKey::CType eKey) override
    {
        const int iIndex = GetDeviceIndex(eKey);
        return IsCurrentDown(iIndex) && !IsPreviousDown(iIndex);
    }

    bool IsReleased(EInputKey::CType eKey) override
    {
        const int iIndex = GetDeviceIndex(eKey);
        return !IsCurrentDown(iIndex) && IsPreviousDown(iIndex);
    }

    bool IsDown(EInputKey::CType eKey) override { return IsCurrentDown(GetDeviceIndex(eKey)); }

    // 1.0 only in the frame of the press.
    float GetValue(EInputKey::CType eKey) override { return IsPressed(eKey) ? 1.0f : 0.0f; }

    bool IsAvailable() override { return true; }

    bool ReadState() override { return ReadReading(); }

    bool HasUnseenChanges() const override { return HasUnseenButtons(); }
    std::uint64_t GetSeenRecordCount() const override { return GetSeenButtonRecords(); }

protected:
    // The byte of the readings a key code is read at, -1 for none.
    virtual int GetDeviceIndex(EInputKey::CType eKey) const = 0;

    void ReleaseDevice()
    {
        CloseDevice();
        m_vCurrent.clear();
        m_vPrevious.clear();
        TState::Release();
    }
};
} // namespace Win32
} // namespace Sdk
