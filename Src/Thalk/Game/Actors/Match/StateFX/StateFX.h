#pragma once

#include "Thalk/Game/Actors/Character/CharacterAttributes.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CFileSystem;
} // namespace Sdk

namespace Thalk
{
class CCharacter;
class CSyncChecksum;
class FX;

// The state families; family f (0 to 4) is ignored while the state bit
// 13 + f (its immunity) is set.
enum EStateFamily : std::int32_t
{
    STATE_FAMILY_ALTERATION = 0,
    STATE_FAMILY_AUGMENTATION = 1,
    STATE_FAMILY_REDUCTION = 2,
    STATE_FAMILY_MALEDICTION = 3,
    STATE_FAMILY_BENEDICTION = 4,
    STATE_FAMILY_DIVERS = 5,
    STATE_FAMILY_UNKNOWN = 6,
};

// One effect of a state FX: periodic damage, an attribute change, a curse,
// a side-attack profile, or only its specific-state flag.
class Alteration
{
public:
    enum EKind : std::int32_t
    {
        KIND_FLAGS_ONLY,
        KIND_DAMAGE,
        KIND_BONUS,
        KIND_CURSE,
        KIND_SIDE_ATTACK,
    };

    // Reads a "State" element; the specific state sets its bit in the state FX's field.
    bool Load(const Sdk::CDataTree* pNode, std::uint32_t& uiSpecificStateBits);
    void UpdateCrc(CSyncChecksum& kChecksum) const;
    // The tool-tip text of a data name (an attribute, a curse or one of its
    // own values); false when it has none or its value is 0.
    bool GetDataText(const std::string& strData, std::string& strOut) const;

    EKind m_eKind = KIND_FLAGS_ONLY;
    float m_fDgMin = 0.0f;
    float m_fDgMax = 0.0f;
    std::int32_t m_iDamageType = DAMAGE_UNKNOWN;
    float m_fTimer = 0.0f;
    float m_fValue = 0.0f;
    bool m_bStackable = false;
    std::int32_t m_iAttribute = ATTRIBUTE_UNKNOWN;
    std::int32_t m_iCurse = CURSE_UNKNOWN;
    float m_fDgMinMultiplier = 1.0f;
    float m_fDgMaxMultiplier = 1.0f;
    float m_fDgMinAdder = 0.0f;
    float m_fDgMaxAdder = 0.0f;
    std::int32_t m_iSideConcerned = SIDE_UNKNOWN;
    const FX* m_pFx = nullptr;
    // A life or mana maximum alteration; on an applied instance it also
    // raises the current value once, then this flag is cleared.
    bool m_bModifiesMaximum = false;
    bool m_bAlwaysApplied = false;
    // Run time: the periodic damage ticks already made.
    std::int32_t m_iTicksDone = 0;
};

// A state FX: its definition as the state FX manager keeps it, and the copy
// a character carries with the values of that application.
class StateFX
{
public:
    StateFX() = default;
    StateFX(const StateFX&) = default;
    StateFX& operator=(const StateFX&) = default;
    virtual ~StateFX() = default;

    virtual bool Load(const Sdk::CDataTree* pNode);
    void UpdateCrc(CSyncChecksum& kChecksum) const;
    // The text of the first alteration that answers for the data name.
    std::string GetDataText(const std::string& strData) const;
    // The sum of the thirteen values the turn checksum reads, rounded to a
    // float after every addition.
    float GetCRC() const;
    // The periodic damage records whose time has come each draw their
    // amount and hurt the character, unless it is immune to the family.
    void ApplyDamage(CCharacter& kCharacter);
    // Whether the state bits make a character immune to this family.
    bool IsFamilyImmune(std::uint32_t uiStateBits) const;

    const std::string& GetName() const { return m_strName; }
    const std::string& GetFXFile() const { return m_strFXFile; }
    const std::vector<Alteration>& GetAlterations() const { return m_vkAlterations; }
    std::vector<Alteration>& GetAlterations() { return m_vkAlterations; }

    std::string m_strName;
    std::string m_strFXFile;
    bool m_bHasFXFile = false;
    std::string m_strAttackFXFile;
    std::string m_strAttackFXPosition;
    std::string m_strLogo;
    float m_fDurationMin = 0.0f;
    float m_fDurationMax = 0.0f;
    float m_fDuration = 0.0f;
    float m_fCurrentDuration = 0.0f;
    float m_fTerrorTimer = -1.0f;
    std::uint32_t m_eSpecificStateBitField = 0;
    bool m_bInit = true;
    std::int32_t m_eStateFamily = STATE_FAMILY_UNKNOWN;
    // Run time: how many stacking alterations of one attribute count.
    std::int32_t m_iStackLimit = 1;
    bool m_bIsPassive = false;
    bool m_bIsDisableWithTreasure = false;
    std::vector<Alteration> m_vkAlterations;
    std::set<std::int32_t> m_kPositions;
    std::set<std::string> m_kDummyPositions;
    std::int32_t m_iRunTime = 0;
    bool m_bZoneState = false;
    float m_fCoolDown = 0.0f;

    // Run time, the character's side of an application.
    CharacterPtr<CCharacter> m_kLauncher;
    bool m_bPermanent = false;
    bool m_bKeepAfterExpiry = false;
    std::int32_t m_iStackMode = 0;

private:
    void LoadPositions(const Sdk::CDataTree* pNode);
    void LoadAlterations(const Sdk::CDataTree* pNode);
    void FindFXFile(const std::string& strFile);
};

// Every state FX definition of the program, by name.
class StateFXManager
{
public:
    static StateFXManager& GetInstance();
    static void Destroy();

    // Reads the list file ("Data/StateFX/StateFX.xml") through the file
    // system, from disk when none is given; false when the file is missing.
    bool Load(Sdk::CFileSystem* pFileSystem, const std::string& strPath);
    // The list file compiled into the program, the game's only source of state FX.
    bool LoadCompiledIn();
    // Reads the definitions of an already loaded document.
    bool LoadDocument(const Sdk::CDataTree* pRoot);
    const StateFX* GetStateFX(const std::string& strName) const;
    const std::map<std::string, std::unique_ptr<StateFX>>& GetStateFXMap() const { return m_vStateFXMap; }
    std::uint32_t GetChecksum() const { return m_uiChecksum; }

private:
    std::map<std::string, std::unique_ptr<StateFX>> m_vStateFXMap;
    std::uint32_t m_uiChecksum = 0;
};

const char* GetStateFXListPath();
} // namespace Thalk
