/*
 * Turns a tree of state effects into named StateFX definitions and lets them act on characters.
 * StateFXManager::LoadDocument restarts the duration generator, loads the StateFX children one by
 * one, files them by name and hashes those it kept into one checksum. StateFX::Load reads the
 * effect's own markups and hands its State children to Alteration::Load, which reads one kind of
 * alteration and also sets bits in the effect's shared state field. ApplyDamage later turns the
 * alterations' periods into hits, and GetDataText gives their numbers as text. The order of
 * loading matters, because the durations come one after another from a single generator.
 */
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/EnumNames.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/SyncChecksum.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Math/Random.h"

#include <cmath>
#include <strings.h>
#include <type_traits>

namespace Thalk
{
namespace
{
constexpr const char* STATE_FX_FOLDER = "Data/StateFX/";
constexpr const char* PLACEHOLDER_LOGO = "PlaceHolder";
constexpr float TERROR_TIMER_ON = 3.0f;
constexpr float TERROR_TIMER_OFF = -1.0f;
constexpr float DEFAULT_DAMAGE_TIMER = 1.0f;

// Accepts a null node, so lookups can be chained without a test at each level.
const Sdk::CDataTree* Child(const Sdk::CDataTree* pNode, const char* szName)
{
    return pNode ? pNode->GetChild(szName) : nullptr;
}

// The child's value into the output; false (and the output unchanged) when absent.
bool ReadFloat(const Sdk::CDataTree* pNode, const char* szName, float& fOut);

// Leaves the output alone when the child is absent: callers test the result for a required markup
// and ignore it for an optional one, which then keeps the member's default. Floats go through
// ReadFloat for its finiteness check; it has to be declared above this template for the call to
// find it.
template <class T> bool Read(const Sdk::CDataTree* pNode, const char* szName, T& kOut)
{
    if constexpr (std::is_same_v<T, float>)
        return ReadFloat(pNode, szName, kOut);
    const Sdk::CDataTree* pChild = Child(pNode, szName);
    if (!pChild)
        return false;
    kOut = pChild->m_Value.template To<T>();
    return true;
}

// The definitions' durations come from a private generator with a fixed
// seed, restarted by every load of the list: the load never moves the
// synchronised generator, and every peer draws the same durations.
constexpr std::uint32_t DURATION_SEED = 5489u;

// Shared by all the definitions of a load. The seed given here only covers draws made before the
// first LoadDocument, which seeds it again.
Sdk::CRandomMT& DurationRandom()
{
    static Sdk::CRandomMT s_kRandom(DURATION_SEED);
    return s_kRandom;
}

// The log line carries the GetRandSync label, but the value is drawn from DurationRandom(), so it
// does not count as a draw of the synchronised generator when logs are compared.
float ComputeNewDuration(float fMin, float fMax)
{
    const float fValue = DurationRandom().RandomFloat(fMin, fMax);
    Sdk::CGame* pGame = Sdk::GetGame();
    Sdk::CLog::Printf(pGame ? pGame->GetLog() : nullptr,
                      "GetRandSync (StateFX::ComputeNewDuration) - Min : %3.6f Max : %3.6f - Value :%3.6f",
                      static_cast<double>(fMin), static_cast<double>(fMax), static_cast<double>(fValue));
    return fValue;
}

// A number that is not finite (NaN, inf) reads as a missing markup.
bool ReadFloat(const Sdk::CDataTree* pNode, const char* szName, float& fOut)
{
    const Sdk::CDataTree* pChild = Child(pNode, szName);
    if (!pChild || !std::isfinite(pChild->m_Value.ToFloat()))
        return false;
    fOut = pChild->m_Value.ToFloat();
    return true;
}

// Hashes one byte that is exactly 0 or 1, so the checksum does not depend on how a bool is stored.
void AddBool(CSyncChecksum& kChecksum, bool b)
{
    const std::uint8_t uiByte = b ? 1 : 0;
    kChecksum.Add(&uiByte, 1);
}

// Holds the manager in a function static, built at first use; GetInstance fills it and Destroy
// empties it.
std::unique_ptr<StateFXManager>& Instance()
{
    static std::unique_ptr<StateFXManager> s_pInstance;
    return s_pInstance;
}
} // namespace

const char* GetStateFXListPath()
{
    return "Data/StateFX/StateFX.xml";
}

// Reads the flags common to all kinds, then the first section found in the order Dg, Bonus, Curse,
// SideAttackCapacity; a second section in the same node is not read. A node with none of them
// still loads, which allows a state that only carries a SpecificState. On false the caller drops
// the alteration.
bool Alteration::Load(const Sdk::CDataTree* pNode, std::uint32_t& uiSpecificStateBits)
{
    if (!pNode)
        return false;
    std::int32_t iStackable = 0;
    // Only the value 1 makes the alteration stackable; an absent markup or any other number gives
    // false.
    m_bStackable = Read(pNode, "Stackable", iStackable) && iStackable == 1;
    if (const Sdk::CDataTree* pState = Child(pNode, "SpecificState"))
    {
        const std::string strState = pState->m_Value.ToString();
        const std::int32_t iState = ParseStateKind(strState.c_str());
        // The kind's number becomes a bit position: kind 3 sets 1u << 3 = 8. Numbers from 19 up
        // are refused before the shift. Bits are or-ed in, so the alterations of one effect add to
        // the same field.
        if (iState >= 19)
        {
            SDK_ASSERT_TEXT(false, "false", "SpecificState not registered : " + strState);
            return false;
        }
        uiSpecificStateBits |= 1u << iState;
    }
    // Reports a missing markup and gives false. Chained with ||, the calls stop at the first one
    // missing, so a node yields one report even if several markups are absent.
    const auto Require = [](const Sdk::CDataTree* pParent, const char* szName, auto& kOut)
    {
        if (Read(pParent, szName, kOut))
            return true;
        SDK_ASSERT_TEXT(false, "false", Sdk::Format("Missing <%s> markup in State", szName));
        return false;
    };
    if (const Sdk::CDataTree* pDamage = Child(pNode, "Dg"))
    {
        m_eKind = KIND_DAMAGE;
        std::string strType;
        if (!Require(pDamage, "DgMin", m_fDgMin) || !Require(pDamage, "DgMax", m_fDgMax) ||
            !Require(pDamage, "DamageType", strType) || !Require(pDamage, "Timer", m_fTimer))
            return false;
        m_iDamageType = ParseDamageType(strType.c_str());
        // A bad period is reported but does not refuse the alteration: it becomes 1. ApplyDamage
        // finds period boundaries only for a period above 0.
        if (!(m_fTimer > 0.0f))
        {
            SDK_ASSERT_TEXT(false, "false", "Timer can't be 0 or negative");
            m_fTimer = DEFAULT_DAMAGE_TIMER;
        }
        return true;
    }
    if (const Sdk::CDataTree* pBonus = Child(pNode, "Bonus"))
    {
        m_eKind = KIND_BONUS;
        std::string strName;
        if (!Require(pBonus, "Name", strName))
            return false;
        m_iAttribute = ParseAttribute(strName.c_str());
        // Marks the two bonuses that act on a maximum rather than on a current value; the flag is
        // part of the checksum.
        m_bModifiesMaximum = m_iAttribute == ATTRIBUTE_PV_MAX || m_iAttribute == ATTRIBUTE_PM_MAX;
        Read(pBonus, "AlwaysApplied", m_bAlwaysApplied);
        return Require(pBonus, "Value", m_fValue);
    }
    if (const Sdk::CDataTree* pCurse = Child(pNode, "Curse"))
    {
        m_eKind = KIND_CURSE;
        std::string strName;
        if (!Require(pCurse, "CursedAttribute", strName))
            return false;
        m_iCurse = ParseCurseKind(strName.c_str());
        if (m_iCurse == CURSE_UNKNOWN)
        {
            SDK_ASSERT_TEXT(false, "false", "CursedAttribute not registered : " + strName);
            return false;
        }
        return Require(pCurse, "Value", m_fValue);
    }
    if (const Sdk::CDataTree* pSide = Child(pNode, "SideAttackCapacity"))
    {
        m_eKind = KIND_SIDE_ATTACK;
        std::string strSide;
        if (!Require(pSide, "SideConcerned", strSide))
            return false;
        m_iSideConcerned = ParseSide(strSide.c_str());
        if (m_iSideConcerned == SIDE_UNKNOWN)
        {
            SDK_ASSERT_TEXT(false, "false", "SideConcerned not registered : " + strSide);
            return false;
        }
        // The multiplier has priority and the adder is read only in its absence, separately for
        // the minimum and the maximum. With DgMinMultiplier 1.5 and DgMinAdder 10 the adder is
        // ignored, while the maximum may still use its own adder.
        if (!Read(pSide, "DgMinMultiplier", m_fDgMinMultiplier))
            Read(pSide, "DgMinAdder", m_fDgMinAdder);
        if (!Read(pSide, "DgMaxMultiplier", m_fDgMaxMultiplier))
            Read(pSide, "DgMaxAdder", m_fDgMaxAdder);
        std::string strFx;
        if (Read(pSide, "FX", strFx))
            m_pFx = FXManager::GetInstance().GetFx(strFx);
    }
    return true;
}

// The order of the calls is part of the result, so a field added, removed or moved here changes
// the checksum of the whole list. The kind, AlwaysApplied, the FX pointer and the tick count stay
// out of it.
void Alteration::UpdateCrc(CSyncChecksum& kChecksum) const
{
    kChecksum.AddFloat(m_fDgMin);
    kChecksum.AddFloat(m_fDgMax);
    kChecksum.AddInt(m_iDamageType);
    kChecksum.AddFloat(m_fTimer);
    kChecksum.AddFloat(m_fValue);
    AddBool(kChecksum, m_bStackable);
    kChecksum.AddInt(m_iAttribute);
    kChecksum.AddInt(m_iCurse);
    kChecksum.AddFloat(m_fDgMinMultiplier);
    kChecksum.AddFloat(m_fDgMaxMultiplier);
    kChecksum.AddFloat(m_fDgMinAdder);
    kChecksum.AddFloat(m_fDgMaxAdder);
    kChecksum.AddInt(m_iSideConcerned);
    AddBool(kChecksum, m_bModifiesMaximum);
}

// Reads the name first because the later reports quote it. A missing Name, Duration, StateFamily
// or StateList refuses the effect, while Logo, FXFile, AttackFX, TerrorState and the positions may
// be absent.
bool StateFX::Load(const Sdk::CDataTree* pNode)
{
    // Must be cleared before LoadAlterations, which only ever adds bits to it.
    m_eSpecificStateBitField = 0;
    if (!pNode)
        return false;
    const auto Missing = [this](const std::string& strWhat)
    {
        SDK_ASSERT_TEXT(false, "false", "Missing <" + strWhat + "> markup in " + m_strName + " StateFX");
        return false;
    };
    if (!Read(pNode, "Name", m_strName))
        return Missing("Name");
    std::string strFile;
    if (Read(pNode, "FXFile", strFile))
        FindFXFile(strFile);
    // Optional as a whole, but once present it needs both its file and its position.
    if (const Sdk::CDataTree* pAttack = Child(pNode, "AttackFX"))
    {
        if (!Read(pAttack, "AttackFXFile", m_strAttackFXFile))
        {
            SDK_ASSERT_TEXT(false, "false", "Missing <AttackFXFile> markup in " + m_strName + "StateFX");
            return false;
        }
        if (!Read(pAttack, "AttackFXPosition", m_strAttackFXPosition))
        {
            SDK_ASSERT_TEXT(false, "false", "Missing <AttackFXPosition> markup in " + m_strName + "StateFX");
            return false;
        }
    }
    if (!Read(pNode, "Logo", m_strLogo))
        SDK_ASSERT_TEXT(false, "false", "Missing <Logo> markup in " + m_strName + " StateFX");
    // Covers both an absent Logo and an empty one, so the effect always has a logo name after
    // this.
    if (m_strLogo.empty())
        m_strLogo = PLACEHOLDER_LOGO;
    const Sdk::CDataTree* pDuration = Child(pNode, "Duration");
    if (!pDuration)
        return Missing("Duration");
    if (!Read(pDuration, "Min", m_fDurationMin))
    {
        SDK_ASSERT_TEXT(false, "false", "Missing <Min> markup in <Duration> Markup in " + m_strName + " StateFX");
        return false;
    }
    if (!Read(pDuration, "Max", m_fDurationMax))
    {
        SDK_ASSERT_TEXT(false, "false", "Missing <Max> markup in <Duration> Markup in " + m_strName + " StateFX");
        return false;
    }
    // Drawn before the family and the state list are checked, so an effect refused further down
    // has already used the generator and shifts the durations of those after it.
    m_fDuration = ComputeNewDuration(m_fDurationMin, m_fDurationMax);
    std::string strFamily;
    if (!Read(pNode, "StateFamily", strFamily))
        return Missing("StateFamily");
    m_eStateFamily = ParseStateFamily(strFamily.c_str());
    bool bTerror = false;
    // An absent markup keeps the member's own default; a present one gives 3 for true and -1 for
    // false.
    if (Read(pNode, "TerrorState", bTerror))
        m_fTerrorTimer = bTerror ? TERROR_TIMER_ON : TERROR_TIMER_OFF;
    Read(pNode, "DisableWithTreasure", m_bIsDisableWithTreasure);
    Read(pNode, "CoolDown", m_fCoolDown);
    LoadPositions(Child(pNode, "FXPosition"));
    const Sdk::CDataTree* pList = Child(pNode, "StateList");
    if (!pList)
        return Missing("StateList");
    LoadAlterations(pList);
    return true;
}

// Looks in the FX reservoir, then in the state-effect folder. A name that is not a plain file name
// is ignored, which keeps the path inside those two folders. Finding nothing is not an error: the
// effect loads without a file.
void StateFX::FindFXFile(const std::string& strFile)
{
    // The later candidate wins when both exist.
    if (!IsPlainFileName(strFile))
        return;
    const std::string strReservoir = std::string(GetFxFolder()) + GetFxReservoirFolder();
    for (const std::string& strCandidate : {strReservoir + strFile, STATE_FX_FOLDER + strFile})
    {
        if (!FxPathExists(strCandidate))
            continue;
        m_strFXFile = strCandidate;
        m_bHasFXFile = true;
    }
}

void StateFX::LoadPositions(const Sdk::CDataTree* pNode)
{
    if (!pNode)
        return;
    for (int i = 0; i < pNode->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pChild = pNode->GetChildAt(i);
        if (strcasecmp(pChild->m_strName.c_str(), "Position") != 0)
            continue;
        const std::string strText = pChild->m_Value.ToString();
        constexpr std::int32_t LOCATION_UNKNOWN = 6;
        // A text that names a known attach location is stored as its number; any other non-empty
        // text is kept as the name of a dummy. Only an empty text is reported, and loading goes
        // on.
        const std::int32_t iLocation = ParseAttachLocation(strText.c_str());
        if (iLocation != LOCATION_UNKNOWN)
            m_kPositions.insert(iLocation);
        else if (!strText.empty())
            m_kDummyPositions.insert(strText);
        else
            SDK_ASSERT_TEXT(false, "false", "Invalid StateFXPosition in " + m_strName);
    }
}

// An alteration that fails to load is reported and left out without refusing the effect, so the
// list may end up shorter than the markup or empty.
void StateFX::LoadAlterations(const Sdk::CDataTree* pNode)
{
    for (int i = 0; i < pNode->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pChild = pNode->GetChildAt(i);
        if (strcasecmp(pChild->m_strName.c_str(), "State") != 0)
            continue;
        Alteration kAlteration;
        if (kAlteration.Load(pChild, m_eSpecificStateBitField))
            m_vkAlterations.push_back(kAlteration);
        else
            SDK_ASSERT_TEXT(false, "false", "Unable to load the Alteration");
    }
}

// Covers the settings of the definition, not its name, files, logo or drawn duration.
void StateFX::UpdateCrc(CSyncChecksum& kChecksum) const
{
    kChecksum.AddFloat(m_fDurationMin);
    kChecksum.AddFloat(m_fDurationMax);
    kChecksum.AddFloat(m_fTerrorTimer);
    AddBool(kChecksum, m_bInit);
    kChecksum.AddInt(m_eStateFamily);
    AddBool(kChecksum, m_bIsPassive);
    AddBool(kChecksum, m_bIsDisableWithTreasure);
    kChecksum.AddInt(m_iRunTime);
    AddBool(kChecksum, m_bZoneState);
    kChecksum.AddFloat(m_fCoolDown);
    // The sizes are hashed ahead of the elements, so that an element moving from one list to the
    // next cannot give the same sequence of input.
    kChecksum.AddUInt(static_cast<std::uint32_t>(m_kPositions.size()));
    for (const std::int32_t iPosition : m_kPositions)
        kChecksum.AddInt(iPosition);
    kChecksum.AddList(std::vector<std::string>(m_kDummyPositions.begin(), m_kDummyPositions.end()));
    kChecksum.AddUInt(static_cast<std::uint32_t>(m_vkAlterations.size()));
    for (const Alteration& kAlteration : m_vkAlterations)
        kAlteration.UpdateCrc(kChecksum);
}

// Unlike UpdateCrc, this includes the drawn and the current duration, so it follows the state of
// an effect as well as its definition.
float StateFX::GetCRC() const
{
    const float afValues[] = {m_bHasFXFile ? 1.0f : 0.0f,
                              m_fDurationMin,
                              m_fDurationMax,
                              m_fDuration,
                              m_fCurrentDuration,
                              m_bInit ? 1.0f : 0.0f,
                              static_cast<float>(m_eStateFamily),
                              static_cast<float>(m_eSpecificStateBitField),
                              m_fTerrorTimer,
                              m_bIsPassive ? 1.0f : 0.0f,
                              m_bIsDisableWithTreasure ? 1.0f : 0.0f,
                              m_bZoneState ? 1.0f : 0.0f,
                              m_fCoolDown};
    float fSum = 0.0f;
    // Adds in array order and rounds to single precision at each step. Float addition depends on
    // order, so moving an entry can change the sum.
    for (const float fValue : afValues)
        fSum = static_cast<float>(fSum + fValue);
    return fSum;
}

// Immunity to family n is bit 13 + n of the character's state bits. The range test comes first, so
// a family outside it never reads an unrelated bit and is never immune.
bool StateFX::IsFamilyImmune(std::uint32_t uiStateBits) const
{
    constexpr std::uint32_t FIRST_IMMUNITY_BIT = 13;
    if (m_eStateFamily < STATE_FAMILY_ALTERATION || m_eStateFamily > STATE_FAMILY_BENEDICTION)
        return false;
    return (uiStateBits & (1u << (FIRST_IMMUNITY_BIT + static_cast<std::uint32_t>(m_eStateFamily)))) != 0;
}

// Strikes with each damaging alteration whose period boundary has just passed, or at once while
// m_bInit is set. Hits draw from GetRandSync in the order of the alterations, so that order and
// the number of hits decide which draw each one gets.
void StateFX::ApplyDamage(CCharacter& kCharacter)
{
    if (IsFamilyImmune(kCharacter.GetStateBits()))
        return;
    constexpr float TICK_WINDOW = 0.05f;
    for (Alteration& kAlteration : m_vkAlterations)
    {
        if (kAlteration.m_iDamageType == DAMAGE_UNKNOWN)
            continue;
        // The time since the last period boundary, in single precision; a
        // period that is not above 0 has no boundaries.
        float fElapsed = m_fDuration - m_fCurrentDuration;
        const float fPeriod = kAlteration.m_fTimer;
        // A period too small to change the time, or to be walked in a
        // bounded number of subtractions, ends the walk.
        constexpr int MAX_PERIODS = 1 << 20;
        // Subtracts whole periods until less than one is left. With a duration of 5, 2.97
        // remaining and a period of 1, the elapsed 2.03 goes to 1.03, then 0.03, which is within
        // the 0.05 window and strikes. With 2.5 remaining it ends at 0.5 and does not.
        for (int i = 0; i < MAX_PERIODS && fPeriod > 0.0f && fPeriod <= fElapsed; ++i)
        {
            const float fNext = fElapsed - fPeriod;
            if (fNext == fElapsed)
                break;
            fElapsed = fNext;
        }
        if (!(fElapsed <= TICK_WINDOW || m_bInit))
            continue;
        ++kAlteration.m_iTicksDone;
        const float fValue = GetRandSync("StateFX::ApplyDamage", kAlteration.m_fDgMin, kAlteration.m_fDgMax);
        kCharacter.TakeDamage(fValue, kAlteration.m_iDamageType, HIT_NORMAL, m_kLauncher.Get(), nullptr, false, true);
        m_bInit = false;
        // A dead character takes no further hits, and the remaining alterations make no draw.
        if (kCharacter.HasNoLife())
            return;
    }
}

StateFXManager& StateFXManager::GetInstance()
{
    if (!Instance())
        Instance() = std::make_unique<StateFXManager>();
    return *Instance();
}

void StateFXManager::Destroy()
{
    Instance().reset();
}

// Replaces the whole list. The old definitions are destroyed first, so pointers obtained from
// GetStateFX are invalid after this call, and a null root leaves an empty list with checksum 0.
// Entries that fail are skipped and the result is still true.
bool StateFXManager::LoadDocument(const Sdk::CDataTree* pRoot)
{
    DurationRandom().Seed(DURATION_SEED);
    m_vStateFXMap.clear();
    m_uiChecksum = 0;
    if (!pRoot)
        return false;
    for (int i = 0; i < pRoot->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pChild = pRoot->GetChildAt(i);
        if (strcasecmp(pChild->m_strName.c_str(), "StateFX") != 0)
            continue;
        auto pFX = std::make_unique<StateFX>();
        if (!pFX->Load(pChild))
        {
            SDK_ASSERT_TEXT(false, "false", "Unable to load the StateFX");
            continue;
        }
        // The first definition of a name stays and later ones are dropped, though their loading
        // has already drawn a duration.
        const bool bNew = m_vStateFXMap.find(pFX->GetName()) == m_vStateFXMap.end();
        SDK_ASSERT_TEXT(bNew, "m_vStateFXMap.find(pFX->GetName())==m_vStateFXMap.end()", "duplicate state FX name!");
        if (bNew)
            m_vStateFXMap.emplace(pFX->GetName(), std::move(pFX));
    }
    // Computed after the loop, over the kept definitions in the map's order, so skipped and
    // duplicate entries do not count.
    CSyncChecksum kChecksum(0xFFFFFFFFu);
    for (const auto& [strName, pFX] : m_vStateFXMap)
        pFX->UpdateCrc(kChecksum);
    m_uiChecksum = kChecksum.GetValue();
    return true;
}

// Gives null for an unknown name. The manager keeps ownership; the pointer lasts until the next
// load or Destroy.
const StateFX* StateFXManager::GetStateFX(const std::string& strName) const
{
    const auto it = m_vStateFXMap.find(strName);
    return it == m_vStateFXMap.end() ? nullptr : it->second.get();
}
} // namespace Thalk

namespace Thalk
{
// The tree lives only for this call. A null tree still goes to LoadDocument, which empties the
// list, so the previous definitions do not survive a failed read.
bool StateFXManager::Load(Sdk::CFileSystem* pFileSystem, const std::string& strPath)
{
    const std::unique_ptr<Sdk::CDataTree> pRoot(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(pFileSystem, Sdk::CPath(strPath), false, false));
    return LoadDocument(pRoot.get());
}

bool StateFXManager::LoadCompiledIn()
{
    const std::unique_ptr<Sdk::CDataTree> pRoot(Sdk::OpenEmbeddedFile(GetStateFXListPath()));
    return LoadDocument(pRoot.get());
}
} // namespace Thalk

namespace Thalk
{
// Answers a name with one of this alteration's numbers, and gives false when the name is unknown
// or the number is 0, so that the caller can try the next alteration.
bool Alteration::GetDataText(const std::string& strData, std::string& strOut) const
{
    const std::int32_t iAttribute = ParseAttribute(strData.c_str());
    const std::int32_t iCurse = ParseCurseKind(strData.c_str());
    // Writes the value without its sign: -15 reads as "15". The output is untouched when the
    // answer is false.
    const auto Answer = [&strOut](float fValue, const char* szFormat)
    {
        if (fValue == 0.0f)
            return false;
        strOut = Sdk::Format(szFormat, static_cast<double>(std::fabs(fValue)));
        return true;
    };
    const auto ValueRule = [&]()
    {
        // These two attributes keep one decimal, so 0.5 reads as "0.5"; the others are rounded to
        // a whole number.
        const bool bSpeed = iAttribute == ATTRIBUTE_VD || iAttribute == ATTRIBUTE_VA;
        return Answer(m_fValue, bSpeed ? "%.1f" : "%.0f");
    };
    if (iAttribute == ATTRIBUTE_UNKNOWN)
    {
        if (iCurse != CURSE_UNKNOWN)
            return ValueRule();
        if (strData == "Timer")
            return Answer(m_fTimer, "%.0f");
        const struct
        {
            const char* szName;
            float fValue;
        } akSide[] = {{"DgMinMultiplier", m_fDgMinMultiplier},
                      {"DgMaxMultiplier", m_fDgMaxMultiplier},
                      {"DgMinAdder", m_fDgMinAdder},
                      {"DgMaxAdder", m_fDgMaxAdder}};
        for (const auto& kSide : akSide)
        {
            if (strData == kSide.szName)
                return Answer(kSide.fValue, "%.1f");
        }
        return false;
    }
    // The damage range comes first, and a zero bound falls through to the bonus value: a minimum
    // of 12 gives "12", while 0 with a value of 5 gives "5".
    if (iAttribute == ATTRIBUTE_DG_MIN && m_fDgMin != 0.0f)
        return Answer(m_fDgMin, "%.0f");
    if (iAttribute == ATTRIBUTE_DG_MAX && m_fDgMax != 0.0f)
        return Answer(m_fDgMax, "%.0f");
    return ValueRule();
}

// The first alteration with an answer wins, in load order; values are not added up. Without an
// answer the text is empty.
std::string StateFX::GetDataText(const std::string& strData) const
{
    std::string strText;
    for (const Alteration& kAlteration : m_vkAlterations)
    {
        if (kAlteration.GetDataText(strData, strText))
            return strText;
    }
    return std::string();
}
} // namespace Thalk
