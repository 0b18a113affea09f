/*
 * Splits a cast into character states: a casting time, one of two gestures, and a hold for the
 * spells that have one. Each state receives its FX through SetFx and keeps a plain pointer that it
 * never deletes, so the FX must outlive the state.
 */
#pragma once

#include "Thalk/Game/Actors/Character/CharacterStates.h"

namespace Thalk
{
// The casting time before a spell leaves the caster's hands.
class CCharacterStateIncantation : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateIncantation, CCharacterState)

public:
    void SetFx(const FX* pFx) override;
    void Exit(Sdk::CState* pNext) override;
    bool Step(const unsigned& uiDt) override;
    void StopAnim(const char* szReason, bool bIdleWhenReached);
    // Acts only while casting time is left. Pass false to keep the current command when it already
    // belongs to something else.
    void StopIncantation(bool bClearCommand);
    std::string GetFxName() const;
    float GetRemaining() const { return m_fRemaining; }

protected:
    void OnEnter() override;

private:
    float m_fRemaining = 0.0f;
    const FX* m_pFx = nullptr;
    CCharacter* m_pTarget = nullptr;
    // Raised from construction and only ever lowered, by a stop, a replaced command or a completed
    // cast, so that Exit can recognise a cast cut short from outside.
    bool m_bIncanting = true;
};

// A channelled spell that lasts while the caster holds it.
class CCharacterStateConcentration : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateConcentration, CCharacterState)

public:
    void SetFx(const FX* pFx) override;
    void Exit(Sdk::CState* pNext) override;
    bool Step(const unsigned& uiDt) override;
    void StopAnim(const char* szReason, bool bIdleWhenReached);
    std::int32_t GetDuration() const { return m_iDuration; }

protected:
    void OnEnter() override;

private:
    std::int32_t m_iDuration = 0;
    std::int32_t m_iElapsed = 0;
    const FX* m_pFx = nullptr;
    CCharacter* m_pTarget = nullptr;
};

// The gesture of a special spell ("JinxUsed" "SpecialJinx").
class CCharacterStateSpecial : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateSpecial, CCharacterState)

public:
    void SetFx(const FX* pFx) override;
    bool Step(const unsigned& uiDt) override;

protected:
    void OnEnter() override;

private:
    std::int32_t m_iRemaining = 0;
    const FX* m_pFx = nullptr;
};

// The casting gesture of a normal spell.
class CCharacterStateJinx : public CCharacterState
{
    SDK_CLASS_DESC(CCharacterStateJinx, CCharacterState)

public:
    bool Init() override;
    void SetFx(const FX* pFx) override;
    bool Step(const unsigned& uiDt) override;
    std::int32_t GetDuration() const { return m_iDuration; }

protected:
    void OnEnter() override;

private:
    void StepOwn(std::int32_t iDtMs);

    // Set by Init, then replaced in OnEnter for the kinds whose clip length is measured.
    std::int32_t m_iDuration = 0;
    std::int32_t m_iElapsed = 0;
    const FX* m_pFx = nullptr;
};
} // namespace Thalk
