#include "Platform/Gamebryo/NiTimeController.h"

#include "Platform/Gamebryo/NiArchive.h"
#include "Platform/Gamebryo/NiNode.h"

#include <cmath>

NiImplementRTTI(NiTimeController, NiObject);
NiImplementRTTI(NiInterpController, NiTimeController);

NiTimeController::NiTimeController() : m_usFlags(ACTIVE_MASK) {}

void NiTimeController::SetTarget(NiObjectNET* pkTarget)
{
    if (m_pkTarget == pkTarget)
        return;
    NiTimeControllerPtr spKeep = this;
    if (m_pkTarget)
        m_pkTarget->RemoveController(this);
    if (pkTarget)
        pkTarget->PrependController(this);
}

void NiTimeController::SetAnimType(EAnimType eType)
{
    m_usFlags = static_cast<uint16_t>((m_usFlags & ~ANIMTYPE_MASK) | (eType & ANIMTYPE_MASK));
}

void NiTimeController::SetCycleType(ECycleType eType)
{
    m_usFlags = static_cast<uint16_t>((m_usFlags & ~CYCLETYPE_MASK) | ((eType << 1) & CYCLETYPE_MASK));
}

void NiTimeController::SetActive(bool bActive)
{
    m_usFlags = static_cast<uint16_t>(bActive ? (m_usFlags | ACTIVE_MASK) : (m_usFlags & ~ACTIVE_MASK));
}

void NiTimeController::Start(float fTime)
{
    m_fStartTime = fTime;
    SetActive(true);
}

void NiTimeController::StartAnimations(NiObjectNET* pkRoot, float fTime)
{
    if (!pkRoot)
        return;
    for (NiTimeController* pk = pkRoot->GetControllers(); pk; pk = pk->GetNext())
    {
        if (pk->GetAnimType() == APP_INIT)
            pk->Start(fTime);
    }
    NiNode* pkNode = NiDynamicCast<NiNode>(pkRoot);
    if (!pkNode)
        return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        StartAnimations(pkNode->GetAt(i), fTime);
}

float NiTimeController::ComputeScaledTime(float fTime) const
{
    const float fLocal = (GetAnimType() == APP_INIT ? fTime - m_fStartTime : fTime) * m_fFrequency + m_fPhase;
    return ApplyCycle(fLocal, m_fLoKeyTime, m_fHiKeyTime, GetCycleType());
}

float NiTimeController::ApplyCycle(float fTime, float fLoKeyTime, float fHiKeyTime, ECycleType eCycle)
{
    // Times that are not numbers or infinite (from a frequency or phase out
    // of range) fall back to the first key time, which itself is finite.
    if (!std::isfinite(fLoKeyTime))
        return 0.0f;
    const float fSpan = fHiKeyTime - fLoKeyTime;
    if (!std::isfinite(fTime) || !std::isfinite(fSpan) || !(fSpan > 0.0f))
        return fLoKeyTime;
    switch (eCycle)
    {
    case LOOP:
    {
        const float fLooped = fLoKeyTime + std::fmod(fTime - fLoKeyTime, fSpan);
        return fLooped < fLoKeyTime ? fLooped + fSpan : fLooped;
    }
    case REVERSE:
    {
        float fFraction = std::fmod(fTime - fLoKeyTime, 2.0f * fSpan) / fSpan;
        if (fFraction < 0.0f)
            fFraction += 2.0f;
        if (fFraction > 1.0f)
            fFraction = 2.0f - fFraction;
        return fLoKeyTime + fFraction * fSpan;
    }
    case CLAMP:
    default:
        return fTime < fLoKeyTime ? fLoKeyTime : (fTime > fHiKeyTime ? fHiKeyTime : fTime);
    }
}

void NiTimeController::Stream(NiArchive& kArchive)
{
    NiObject::Stream(kArchive);
    kArchive.Ref(m_spNext);
    kArchive.U16(m_usFlags);
    kArchive.F32(m_fFrequency);
    kArchive.F32(m_fPhase);
    kArchive.F32(m_fLoKeyTime);
    kArchive.F32(m_fHiKeyTime);
    kArchive.Ptr(m_pkTarget);
}
