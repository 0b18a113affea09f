#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
class CSyncChecksum;

class CCharacter;

// One sub-effect of an FX: a named piece with its model file, where it is
// attached, its start phase (through the FX's two start sets) and the pieces
// that follow it. The piece named "Main" is the FX itself.
struct CFxLaunchInfo
{
    // The fixed kind of a record; it only enters the checksum.
    static constexpr std::int32_t FIXED_KIND = 3;

    const std::string& GetFile() const { return m_strFile; }

    std::set<std::string> m_kNext;
    bool m_bRotation = false;
    std::int32_t m_iPosition = 6;
    std::int32_t m_iOnEntity = 2;
    std::int32_t m_iFixedKind = FIXED_KIND;
    std::string m_strDummyName;
    bool m_bMain = false;
    std::string m_strFile;
};

// An FX definition: one spell, item effect, weapon hit, trap effect or
// other effect, read once from its definition file and then shared
// read-only by every launch.
class FX
{
public:
    // Attach locations of a sub-effect ("Position").
    static constexpr std::int32_t ATTACH_WORLD = 3;
    static constexpr std::int32_t ATTACH_ACTOR = 4;
    static constexpr std::int32_t ATTACH_DUMMY_NAME = 5;
    static constexpr std::int32_t ATTACH_UNKNOWN = 6;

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
    // Where the FX is placed ("SpawnFXZoneOn").
    static constexpr std::int32_t SPAWN_ON_TARGET = 0;
    static constexpr std::int32_t SPAWN_ON_LAUNCHER = 1;
    static constexpr std::int32_t SPAWN_ON_GROUND_TARGET = 2;
    static constexpr std::int32_t SPAWN_ON_GROUND_LAUNCHER = 3;
    static constexpr std::int32_t SPAWN_ON_GROUND = 4;

    explicit FX(std::string strName);
    virtual ~FX() = default;
    virtual bool Load(const Sdk::CDataTree* pRoot);
    void UpdateCrc(CSyncChecksum& kChecksum) const;

    // One draw of the synchronised generator in the summon table; false for
    // an empty table or when no row takes the draw.
    bool GetSummonedInfos(std::int32_t& iKind, std::string& strName) const;
    // The row the value v in [0, 1] picks: rows are walked subtracting their
    // weight until v is 0 or less; null when none does.
    const SummonInfo* PickSummon(float fValue) const;
    // Adds the state FX names of its entries to the state FX set and the
    // model files of its sub-effects (and its FXFile) to the file set.
    void CollectPreloadFiles(std::set<std::string>& kStateFxNames, std::set<std::string>& kFiles) const;
    // Whether one of its state FX has an alteration of that attribute kind.
    bool HasStateFXAttribute(std::int32_t iAttribute) const;

    // Sub-effects.
    bool GetSubFxInfo(const std::string& strName, CFxLaunchInfo& kOut) const;
    const std::map<std::string, CFxLaunchInfo>& GetSubFxInfos() const { return m_kSubFxInfos; }
    static constexpr int MAX_FOLLOW_UP_DEPTH = 16;
    static constexpr std::uint64_t MAX_FOLLOW_UP_LAUNCHES = 64;
    const std::set<std::string>& GetIncantationSubFx() const { return m_kIncantationSubFx; }
    const std::set<std::string>& GetConcentrationSubFx() const { return m_kConcentrationSubFx; }
    // The FX-folder-then-reservoir file rule for one sub-effect's file.
    void SetSubFxFile(CFxLaunchInfo& kInfo, const std::string& strFile) const;

    // Data texts (tool-tip values by data name).
    std::string GetDataText(const std::string& strData) const;
    const std::map<std::string, std::string>& GetDataTexts() const { return m_kDataTexts; }
    // The two passes the manager runs over every loaded definition.
    void ResolveDataShowFx();
    void ResolveSubFxData();

    const std::string& GetName() const { return m_strName; }
    std::int32_t GetIndex() const { return m_iIndex; }
    // Whether the target filter (0 "Friends" to 8 "Unknown") lets the FX of
    // this launcher affect the target, for the zones and the heroes' orders
    // alike: anything without launcher; never a dead target, a treasure, a
    // case or a trap; a target immune to magic only by its own FX.
    static bool IsAffectedTarget(const CCharacter* pTarget, const CCharacter* pLauncher, std::int32_t iFilter);
    void SetIndex(std::int32_t iIndex) { m_iIndex = iIndex; }
    // The number of required markups the last load found missing.
    int GetMissingCount() const { return m_iMissing; }

    // Set by the match's preload list.
    std::string m_strPreloadColour;
    std::string m_strPreloadStatus;
    std::int32_t m_iMarkerStyle = 4;

    std::set<std::string> m_kIncantationSubFx;
    std::set<std::string> m_kConcentrationSubFx;
    std::string m_strName;
    std::map<std::string, std::string> m_kDataTexts;
    std::vector<std::pair<std::string, std::string>> m_vkSubFxData;
    std::vector<std::pair<bool, std::string>> m_vkShownFxData;
    bool m_bUltime = false;
    bool m_bControlCastZone = true;
    std::int32_t m_iIndex = 0;
    std::string m_strLogo;
    float m_fProba = 0.0f;
    std::string m_strSuccess;
    std::string m_strFailure;
    std::map<std::string, CFxLaunchInfo> m_kSubFxInfos;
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
    // The category as the definition names it: the team boxes' picture of the spell.
    std::string m_strCategory = "Unknown";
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
    bool LoadSubFxEntities(const Sdk::CDataTree* pSubFxs);
    void LoadLegacySubFx(const Sdk::CDataTree* pRoot);
    void LoadSubFx(const Sdk::CDataTree* pRoot);
    // Cuts the follow-ups that close a cycle, reach deeper than
    // MAX_FOLLOW_UP_DEPTH or make one piece start more than
    // MAX_FOLLOW_UP_LAUNCHES: pieces naming each other would multiply the
    // match's actors every time one ends.
    void BoundFollowUps();
    void LoadDataShow(const Sdk::CDataTree* pRoot);
    void UpdateSubFxCrc(CSyncChecksum& kChecksum) const;

    int m_iMissing = 0;
};
} // namespace Thalk
