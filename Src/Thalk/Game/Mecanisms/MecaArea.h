#pragma once

#include "Thalk/Game/Mecanisms/MecaSound.h"
#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Thalk
{
class CBoundedTextList;
class CMecanismManager;

// A patch of floor cells whose state chooses what it does: it follows
// whether characters stand on it (9, 13), blocks (11 with 3, 18 with 2) or
// frees (12) its cells, hurts who stands on it at a rhythm (15, and 16 with
// a damage window and a sound), or casts a competence FX on who comes near
// (17). Its timers keep their values across states and rounds.
class MecaArea : public CMecanism
{
public:
    // The twelve attribute values in the order the settings read them.
    static constexpr std::size_t ATTRIBUTE_COUNT = 12;
    static const std::array<const char*, ATTRIBUTE_COUNT> ATTRIBUTE_NAMES;

    MecaArea(NiAVObject* pNode, const std::string& strName);

    void Step(int32_t iStepMs) override;
    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override
    {
        return ExecuteStateAction(strAction, vstrParams, pInstigator);
    }
    // The base rule; then, with a grid, 11 blocks, 12 frees and 18 blocks
    // with 2, on every accepted call. False without a grid.
    bool SetState(int32_t iState, CCharacter* pUser) override;
    std::string GetDebugText() const override;
    bool IsValidState(int32_t iState) const override;
    // False for a null element or a missing required setting (reported).
    bool Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix) override;
    // An area never adds to the mechanisms' checksum.
    void UpdateCrc() override
    {
        CMecanism::UpdateCrc();
        m_fCrc = 0.0f;
    }
    void DumpInfo(Sdk::CLog* /*pLog*/) const override {}

    // Moves the area between "Area_In" and "Area_Empty" through the manager.
    void UpdatePresence();
    // Every living character on the footprint takes the damage once.
    void DealDamage();
    // "-=[Trap infos]=-", then one line per named mechanism with a debug text.
    static void WriteTrapInfos(const CMecanismManager& kManager, CBoundedTextList& kPage);

    int32_t GetDamageType() const { return m_eDamageType; }
    float GetDamage() const { return m_fDamage; }
    float GetTimer() const { return m_fTimer; }
    float GetTimerCountdown() const { return m_fTimerCountdown; }
    bool IsReady() const { return m_bReady; }
    float GetFrequencyDamage() const { return m_fFrequencyDamage; }
    float GetTimerDamage() const { return m_fTimerDamage; }
    float GetDamageCountdown() const { return m_fDamageCountdown; }
    const std::string& GetNameCompetence() const { return m_sNameCompetence; }
    float GetRayAction() const { return m_fRayAction; }
    float GetDuringTime() const { return m_fDuringTime; }
    const std::array<float, ATTRIBUTE_COUNT>& GetAttributeValues() const { return m_afAttributes; }
    bool IsAttributeReady() const { return m_bAttributeReady; }
    bool HasActivationSound() const { return m_kActivationSound.IsSet(); }

private:
    bool ReadDefinition(const Sdk::CDataTree& kDefinition);
    bool ReadAttributeSettings(const Sdk::CDataTree* pSettings);
    // The area's world position: (origin + grid position) x cell size, z 0.
    NiPoint3 GetWorldPosition(const CPathFind& kGrid) const;
    void StepTrap(float fDt);
    void StepAnimatedTrap(float fDt);
    void StepAttribute(float fDt);
    void CastOnOwnCell(const CPathFind& kGrid);
    void CastInReach(const CPathFind& kGrid);

    CMecaSound m_kActivationSound;
    int32_t m_eDamageType = 3;
    float m_fDamage = 0.0f;
    float m_fTimer = 0.0f;
    float m_fTimerCountdown = 0.0f;
    bool m_bReady = true;
    float m_fFrequencyDamage = 0.0f;
    float m_fTimerDamage = 0.0f;
    float m_fDamageCountdown = 0.0f;
    std::string m_sNameCompetence;
    float m_fRayAction = 0.0f;
    float m_fDuringTime = 0.0f;
    std::array<float, ATTRIBUTE_COUNT> m_afAttributes{};
    float m_fDuringElapsed = 0.0f;
    bool m_bAttributeReady = false;
};

// A node of an area tree: an integer value, a weight and two owned subtrees.
// Its total is its value plus its weight plus the totals of its subtrees,
// each addition in 32-bit floats; a tree of any depth is walked and freed
// without recursion.
struct MecaAreaTreeNode
{
    MecaAreaTreeNode() = default;
    MecaAreaTreeNode(std::string strName, int32_t iValue, float fWeight)
        : m_strName(std::move(strName)), m_iValue(iValue), m_fWeight(fWeight)
    {
    }
    ~MecaAreaTreeNode();
    MecaAreaTreeNode(const MecaAreaTreeNode&) = delete;
    MecaAreaTreeNode& operator=(const MecaAreaTreeNode&) = delete;

    // Fills m_fTotal of every node of the tree and answers this node's.
    float ComputeTotal();

    std::string m_strName;
    int32_t m_iValue = 0;
    float m_fWeight = 0.0f;
    float m_fTotal = 0.0f;
    std::unique_ptr<MecaAreaTreeNode> m_spLeft;
    std::unique_ptr<MecaAreaTreeNode> m_spRight;
};
} // namespace Thalk
