#pragma once

#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Game/Actors/Match/FX/FXActor.h"

#include <string>

namespace Thalk
{
class StateFX;

// The animation length in seconds of an FX model, looked up by its
// lower-case file name with its ".nif" extension in the compiled-in table
// that Tools/GameData writes for every FX model of the data
// ("Data/FX/ModelDurations.xml", frames at 30 a second; rows without a
// positive count below ten minutes are left out); the default for a model
// without row.
float GetModelDuration(const std::string& strModelPath, float fDefault);

// An FX actor that only shows a sub-effect's model for its lifetime; it
// survives the loss of its target.
class FXDummy : public FXActor
{
    SDK_CLASS_DESC(FXDummy, FXActor)

public:
    bool Init(const Sdk::CActorInit* pInit) override;
    bool StepFX(const unsigned& uiDt) override;
    bool KeepsOnTargetLoss() const override { return true; }

    float GetLifetime() const { return m_fLifetime; }
    // The match raises the lifetime to the sub-effect's own duration.
    void RaiseLifetime(float fSeconds)
    {
        if (fSeconds > m_fLifetime)
            m_fLifetime = fSeconds;
    }
    float GetValue() const { return m_fValue; }
    void SetValue(float fValue) { m_fValue = fValue; }

private:
    float m_fValue = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fLifetime = 0.0f;
};

// The model of a state FX shown on the character that carries it.
class StateFXActor : public CSceneActor
{
    SDK_CLASS_DESC(StateFXActor, CSceneActor)

public:
    bool Init(const Sdk::CActorInit* pInit) override;
    void Release() override;

    CCharacter* GetCharacter() const { return m_kCharacter.Get(); }
    void SetCharacter(CCharacter* pCharacter) { m_kCharacter = pCharacter; }
    const std::string& GetStateName() const { return m_strStateName; }
    void SetStateName(const std::string& strName) { m_strStateName = strName; }
    bool IsFinished() const { return m_bFinished; }
    void SetFinished() { m_bFinished = true; }

private:
    CharacterPtr<CCharacter> m_kCharacter;
    std::string m_strStateName;
    bool m_bFinished = false;
};
} // namespace Thalk
