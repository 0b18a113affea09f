#pragma once

#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <cstdint>
#include <string>

namespace Thalk
{
// A level trap: while in "Trap_Competence" it shoots its competence FX from
// its position in the direction its node faces, every frequency seconds
// after a cast; "Trap_Disable" lets a cast under way end with its shot.
class MecaTrap : public CMecanism
{
public:
    MecaTrap(NiAVObject* pNode, const std::string& strName, int32_t iType);

    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override
    {
        return ExecuteStateAction(strAction, vstrParams, pInstigator);
    }
    bool IsValidState(int32_t iState) const override;
    // The settings element, or the whole template its "Inherit" names.
    bool Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix) override;
    void Step(int32_t iStepMs) override;
    // Traps never enter the turn checksum.
    void UpdateCrc() override;
    void DumpInfo(Sdk::CLog* /*pLog*/) const override {}

    // One shot through the FX manager; nothing without a path grid.
    void Fire();

    const std::string& GetNameCompetence() const { return m_sNameCompetence; }
    float GetDamageMin() const { return m_fDamageMin; }
    float GetDamageMax() const { return m_fDamageMax; }
    float GetRayDamage() const { return m_fRayDamage; }
    int32_t GetDamageType() const { return m_eDamageType; }
    float GetFrequency() const { return m_fFrequency; }
    float GetFrequencyCountdown() const { return m_fFrequencyCountdown; }
    bool IsNavMapCollision() const { return m_bNavMapCollision; }
    float GetAnimationSpeed() const { return m_fAnimationSpeed; }
    float GetCastTime() const { return m_fCastTime; }
    float GetCastCountdown() const { return m_fCastCountdown; }

private:
    bool ReadDefinition(const Sdk::CDataTree& kDefinition);
    void StepCompetence(float fDts);
    void StepDisable(float fDts);
    void FireAndReload();

    std::string m_sNameCompetence;
    float m_fDamageMin = 0.0f;
    float m_fDamageMax = 0.0f;
    float m_fRayDamage = 0.0f;
    int32_t m_eDamageType = 3;
    float m_fFrequency = 0.0f;
    float m_fFrequencyCountdown = 0.0f;
    bool m_bNavMapCollision = false;
    float m_fAnimationSpeed = 0.0f;
    float m_fCastTime = 0.0f;
    float m_fCastCountdown = 0.0f;
};
} // namespace Thalk
