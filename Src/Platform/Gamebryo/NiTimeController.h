#pragma once

#include "Platform/Gamebryo/NiObject.h"

#include <cstdint>

// Drives a property of its target over time. Controllers of one object form
// a chain through their next pointers; the target does not hold a count on
// the controller from this side, the object's chain does.
class NiTimeController : public NiObject
{
    NiDeclareRTTI;

public:
    enum EAnimType
    {
        APP_TIME = 0,
        APP_INIT = 1,
    };
    enum ECycleType
    {
        LOOP = 0,
        REVERSE = 1,
        CLAMP = 2,
    };
    // Flag bits as stored: bit 0 anim type, bits 1-2 cycle type, bit 3 active.
    static constexpr uint16_t ANIMTYPE_MASK = 0x0001;
    static constexpr uint16_t CYCLETYPE_MASK = 0x0006;
    static constexpr uint16_t ACTIVE_MASK = 0x0008;

    NiTimeController();

    NiTimeController* GetNext() const { return m_spNext; }
    void SetNext(NiTimeController* pkNext) { m_spNext = pkNext; }
    NiObjectNET* GetTarget() const { return m_pkTarget; }
    // Targets this controller without touching the target's chain.
    void SetTargetPointer(NiObjectNET* pkTarget) { m_pkTarget = pkTarget; }
    // Moves this controller into the target's chain.
    void SetTarget(NiObjectNET* pkTarget);

    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t usFlags) { m_usFlags = usFlags; }
    EAnimType GetAnimType() const { return static_cast<EAnimType>(m_usFlags & ANIMTYPE_MASK); }
    void SetAnimType(EAnimType eType);
    ECycleType GetCycleType() const { return static_cast<ECycleType>((m_usFlags & CYCLETYPE_MASK) >> 1); }
    void SetCycleType(ECycleType eType);
    bool GetActive() const { return (m_usFlags & ACTIVE_MASK) != 0; }
    void SetActive(bool bActive);

    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float f) { m_fFrequency = f; }
    float GetPhase() const { return m_fPhase; }
    void SetPhase(float f) { m_fPhase = f; }
    float GetBeginKeyTime() const { return m_fLoKeyTime; }
    float GetEndKeyTime() const { return m_fHiKeyTime; }
    void SetBeginKeyTime(float f) { m_fLoKeyTime = f; }
    void SetEndKeyTime(float f) { m_fHiKeyTime = f; }

    // Starts an application-initialised controller at that time.
    void Start(float fTime);
    void Stop() { SetActive(false); }
    // Starts every application-initialised controller in the subtree.
    static void StartAnimations(NiObjectNET* pkRoot, float fTime);

    // The controller's own time for an application time, after phase,
    // frequency and cycle type.
    float ComputeScaledTime(float fTime) const;
    // A time brought into [lo, hi] by the cycle type: wrapped, mirrored or clamped.
    static float ApplyCycle(float fTime, float fLoKeyTime, float fHiKeyTime, ECycleType eCycle);
    virtual void Update(float fTime) = 0;

    void Stream(NiArchive& kArchive) override;

protected:
    NiTimeControllerPtr m_spNext;
    NiObjectNET* m_pkTarget = nullptr;
    uint16_t m_usFlags;
    float m_fFrequency = 1.0f;
    float m_fPhase = 0.0f;
    float m_fLoKeyTime = 0.0f;
    float m_fHiKeyTime = 0.0f;
    float m_fStartTime = 0.0f;
};

template <class T> T* NiObjectNET::GetController() const
{
    for (NiTimeController* pk = m_spControllers; pk; pk = pk->GetNext())
    {
        if (NiIsKindOf<T>(pk))
            return static_cast<T*>(pk);
    }
    return nullptr;
}

// Base of controllers fed by interpolators.
class NiInterpController : public NiTimeController
{
    NiDeclareRTTI;
};
