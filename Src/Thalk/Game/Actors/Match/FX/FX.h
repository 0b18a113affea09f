#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
class CSyncChecksum;

// An FX definition: one spell, item effect, weapon hit, trap effect or
// other effect, read once from its definition file and then shared
// read-only by every launch. Its visible sub-effects and tool-tip texts are
// not read here.
class CCharacter;

class FX
{
public:
    // One row of the summon table.
    struct SummonInfo
    {
        float m_fProba = 0.0f;
        std::int32_t m_iKind = 8;
        std::string m_strName;
    };
    // One state FX the FX applies.
    struct StateFXEntry
    {
        std::string m_strName;
        // "Launcher" gives the state to the launcher instead of the target.
        std::string m_strAffected;
        float m_fDurationMin = 0.0f;
        float m_fDurationMax = 0.0f;
        std::int32_t m_iStackLimit = 0;
        bool m_bZoneState = false;
    };

    // The target filters ("AffectedTarget").
    enum EAffectedTarget : std::int32_t
    {
        AFFECT_FRIENDS,
        AFFECT_FRIENDS_NOT_ME,
        AFFECT_ENNEMIES,
        AFFECT_ALL,
        AFFECT_ENNEMIES_WITH_TRAPS,
        AFFECT_ALL_WITH_TRAPS,
        AFFECT_ALL_NOT_ME,
        AFFECT_ME,
    };
    // The launch types ("LaunchType"): what an FX is launched on.
    static constexpr std::int32_t LAUNCH_TARGET = 0;
    static constexpr std::int32_t LAUNCH_AREA = 1;
    static constexpr std::int32_t LAUNCH_PASSIVE = 2;
    static constexpr std::int32_t LAUNCH_ACTIVABLE = 3;
    static constexpr std::int32_t LAUNCH_ACTIVABLE_ON_OFF = 4;
    static constexpr std::int32_t LAUNCH_MECA_SWITCH = 5;

    explicit FX(std::string strName);
    virtual ~FX() = default;
    virtual bool Load(const Sdk::CDataTree* pRoot);
    void UpdateCrc(CSyncChecksum& kChecksum) const;

    const std::string& GetName() const { return m_strName; }
    std::int32_t GetIndex() const { return m_iIndex; }
    // Whether the target filter (0 "Friends" to 8 "Unknown") lets the FX of
    // this launcher affect the target: friends share the launcher's team,
    // traps only for the filters that name them, nothing for "Unknown".
    static bool IsAffectedTarget(const CCharacter& kTarget, const CCharacter& kLauncher, std::int32_t iFilter);
    // The FX actors' filter: anything without launcher; never a dead target,
    // a treasure, a case or a trap; a target immune to magic only by its own FX.
    static bool IsAffectedTarget(const CCharacter* pTarget, const CCharacter* pLauncher, std::int32_t iFilter);
    void SetIndex(std::int32_t iIndex) { m_iIndex = iIndex; }
    // The number of required markups the last load found missing.
    int GetMissingCount() const { return m_iMissing; }

    std::string m_strName;
    bool m_bUltime = false;
    bool m_bControlCastZone = true;
    std::int32_t m_iIndex = 0;
    std::string m_strLogo;
    float m_fProba = 0.0f;
    std::string m_strSuccess;
    std::string m_strFailure;
    std::int32_t m_iOrientation = 0;
    float m_fSpeed = 0.0f;
    float m_fHeightRatio = 0.0f;
    std::vector<SummonInfo> m_vkSummons;
    float m_fDgMin = 0.0f;
    float m_fDgMax = 0.0f;
    float m_fPMRec = 0.0f;
    float m_fDgTimer = 0.0f;
    float m_fManaDgMin = 0.0f;
    float m_fManaDgMax = 0.0f;
    float m_fCoolDown = 0.0f;
    float m_fMana = 0.0f;
    float m_fLifeCost = 0.0f;
    float m_fDuration = 0.0f;
    std::int32_t m_iLaunchType = 6;
    float m_fConcentration = 0.0f;
    float m_fIncantation = 0.0f;
    float m_fRange = 0.0f;
    float m_fLifeStealFromLife = 0.0f;
    float m_fManaStealFromMana = 0.0f;
    float m_fManaStealFromLife = 0.0f;
    float m_fLifeStealFromMana = 0.0f;
    std::int32_t m_iDispelMask = 0;
    std::int32_t m_iPreloadKind = 4;
    bool m_bStopCurrentAction = false;
    float m_fManaCostDuringActivation = 0.0f;
    float m_fLifeCostDuringActivation = 0.0f;
    std::int32_t m_iJinxUsed = 1;
    std::int32_t m_iType = 3;
    std::int32_t m_iEffectArea = 12;
    std::vector<std::int32_t> m_viSideZones;
    std::int32_t m_iSpawnFXZoneOn = 5;
    std::int32_t m_iCategory = 10;
    std::int32_t m_iAffectedTarget = 8;
    std::int32_t m_iTarget = 8;
    bool m_bUseLauncherAttribute = false;
    bool m_bLineOfSight = true;
    bool m_bForcePlayAnim = false;
    bool m_bUseWeaponFx = false;
    std::vector<std::unique_ptr<StateFXEntry>> m_vpStateFXEntries;
    std::int32_t m_iSpecificIndex = 0;
    std::string m_strFXFile;
    std::string m_strCompetence;
    std::string m_strSkinTrap;
    std::map<std::int32_t, float> m_kExchangedAttributes;
    std::vector<std::string> m_vstrSpecialConditions;
    bool m_bStopOnEntrave = false;

private:
    void LoadSummons(const Sdk::CDataTree* pRoot);
    void LoadStateFXList(const Sdk::CDataTree* pList);

    int m_iMissing = 0;
};
} // namespace Thalk
