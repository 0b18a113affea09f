/*
 * Turns the data tree of one effect definition into the fields of an FX, then answers questions
 * from those fields. Load reads the required markups in two groups and refuses the definition when
 * one is missing; the optional ones fall back to defaults. Summons, state effects, sub-effects and
 * tool-tip data are filled by helpers that Load calls along the way. The const methods work on the
 * tables Load left behind: UpdateCrc feeds them to a checksum, GetSummonedInfos draws a summon,
 * CollectPreloadFiles gathers names and files, and HasStateFXAttribute searches the alterations of
 * the applied states.
 */
#include "Thalk/Game/Actors/Match/FX/FX.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterAttributes.h"
#include "Thalk/Game/Actors/Game/EnumNames.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Game/Actors/Match/SyncChecksum.h"

#include <cmath>
#include <cstdio>
#include <strings.h>
#include <type_traits>
#include <utility>

namespace Thalk
{
namespace
{
// Accepts a null node, so a lookup inside an absent block simply finds nothing and callers need
// not test the block first.
const Sdk::CDataTree* Child(const Sdk::CDataTree* pNode, const char* szName)
{
    return pNode ? pNode->GetChild(szName) : nullptr;
}

// A number that is not finite (NaN, inf) reads as a missing markup.
bool ReadFloat(const Sdk::CDataTree* pNode, const char* szName, float& fOut)
{
    // fOut is written only on success, so a default the caller stored in it survives a missing or
    // non-finite number.
    const Sdk::CDataTree* pChild = Child(pNode, szName);
    if (!pChild)
        return false;
    const float fValue = pChild->m_Value.ToFloat();
    if (!std::isfinite(fValue))
        return false;
    fOut = fValue;
    return true;
}

// Floats go through ReadFloat, so NaN or infinity gives the default as well; the other types fall
// back only when the markup is absent.
template <class T> T Optional(const Sdk::CDataTree* pNode, const char* szName, T kDefault)
{
    if constexpr (std::is_same_v<T, float>)
    {
        float fValue = kDefault;
        return ReadFloat(pNode, szName, fValue) ? fValue : kDefault;
    }
    else
    {
        const Sdk::CDataTree* pChild = Child(pNode, szName);
        return pChild ? pChild->m_Value.template To<T>() : kDefault;
    }
}

// An absent markup and an empty one both give an empty string; callers that must tell them apart
// test Child first.
std::string OptionalText(const Sdk::CDataTree* pNode, const char* szName)
{
    return Optional<std::string>(pNode, szName, std::string());
}

// One byte of 0 or 1, so the checksum does not depend on how a bool is stored.
void AddBool(CSyncChecksum& kChecksum, bool b)
{
    const std::uint8_t uiByte = b ? 1 : 0;
    kChecksum.Add(&uiByte, 1);
}

void AddText(CSyncChecksum& kChecksum, const std::string& strText)
{
    kChecksum.Add(strText.data(), strText.size());
}

// Visits direct children only, in file order and ignoring the case of the name; repeated markups
// are each visited, which is how the list-like properties are read.
template <class F> void ForEachChild(const Sdk::CDataTree* pNode, const char* szName, F&& fnVisit)
{
    if (!pNode)
        return;
    for (int i = 0; i < pNode->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pChild = pNode->GetChildAt(i);
        if (strcasecmp(pChild->m_strName.c_str(), szName) == 0)
            fnVisit(pChild);
    }
}
} // namespace

FX::FX(std::string strName) : m_strName(std::move(strName)) {}

// Expects a fresh object: only the missing count is reset, while the vectors and the dispel mask
// are added to. When it answers false, the fields read so far stay set, so the object must not be
// used as a complete definition.
bool FX::Load(const Sdk::CDataTree* pRoot)
{
    if (!pRoot)
        return false;
    m_iMissing = 0;
    // A missing required markup refuses the definition: counted, and said in
    // the log as well, since assertions may be off.
    const auto Missing = [&](const char* szName)
    {
        ++m_iMissing;
        const std::string strText = Sdk::Format("Missing <%s> markup in FX '%s'", szName, m_strName.c_str());
        SDK_ASSERT_TEXT(false, "false", strText);
        LogFxLoadFault(strText);
    };
    // The two counting readers.
    const auto Number = [&](const char* szName, float fDefault)
    {
        // A number that is present but not finite also counts as missing here, since ReadFloat
        // refuses it.
        float fValue = fDefault;
        if (ReadFloat(pRoot, szName, fValue))
            return fValue;
        Missing(szName);
        return fDefault;
    };
    const auto Name = [&](const char* szName)
    {
        if (const Sdk::CDataTree* pChild = Child(pRoot, szName))
            return pChild->m_Value.ToString();
        Missing(szName);
        // The placeholder lets the parsers run on, so one load can report several missing names
        // before the definition is refused.
        return std::string("Unknown");
    };

    // The first group of required markups. They are all read before the count is tested, so every
    // gap in the group is logged at once. LaunchType belongs here because it decides further down
    // which other markups are required.
    m_strCategory = Name("Category");
    m_iCategory = ParseEffectCategory(m_strCategory.c_str());
    m_iLaunchType = ParseActivationKind(Name("LaunchType").c_str());
    m_iEffectArea = ParseZone(Name("EffectArea").c_str());
    m_iType = ParseDamageType(Name("Type").c_str());
    m_bUltime = Optional<bool>(pRoot, "Ultime", false);
    m_fSpeed = Number("Speed", 0.0f);
    m_fMana = Number("Mana", 0.0f);
    m_fDuration = Number("Duration", 0.0f);
    m_fCoolDown = Number("CoolDown", 0.0f);
    m_fHeightRatio = Optional<float>(pRoot, "HeightRatio", 0.0f);
    m_iSpecificIndex = Optional<int>(pRoot, "SpecificIndex", 0);
    if (m_iMissing > 0)
        return false;

    const auto OptionalName = [&](const char* szName) { return OptionalText(pRoot, szName); };
    // Parsed only when present, so the member's initial value stands otherwise; the same holds for
    // Orientation. The target filter and the spawn place below differ: when absent they hand null
    // to the parser, and its answer replaces the initial value.
    if (Child(pRoot, "JinxUsed"))
        m_iJinxUsed = ParseJinxKind(OptionalName("JinxUsed").c_str());
    if (Child(pRoot, "Orientation"))
        m_iOrientation = ParseCoordinateSpace(OptionalName("Orientation").c_str());
    m_iAffectedTarget =
        ParseTargetFilter(Child(pRoot, "AffectedTarget") ? OptionalName("AffectedTarget").c_str() : nullptr);
    m_iSpawnFXZoneOn = ParseTargetKind(Child(pRoot, "SpawnFXZoneOn") ? OptionalName("SpawnFXZoneOn").c_str() : nullptr);
    m_bControlCastZone = Optional<bool>(pRoot, "ControlCastZone", true);
    LoadSummons(pRoot);
    ForEachChild(pRoot, "SideZone",
                 [&](const Sdk::CDataTree* pZone)
                 { m_viSideZones.push_back(ParseSide(pZone->m_Value.ToString().c_str())); });
    m_bUseLauncherAttribute = Optional<bool>(pRoot, "UseLauncherAttribute", false);
    m_strLogo = OptionalName("Logo");
    m_fDgTimer = Optional<float>(pRoot, "DgTimer", 0.0f);
    // Only exactly 1 means that sight is needed: 0 or 0.5 turns it off, while an absent or
    // non-finite number keeps the initial true.
    if (float fSight = 0.0f; ReadFloat(pRoot, "LineOfSight", fSight))
        m_bLineOfSight = fSight == 1.0f;
    m_bForcePlayAnim = Optional<bool>(pRoot, "ForcePlayAnim", false);
    m_bStopCurrentAction = Optional<bool>(pRoot, "StopCurrentAction", false);
    m_fLifeCost = Optional<float>(pRoot, "LifeCost", 0.0f);
    m_fManaCostDuringActivation = Optional<float>(pRoot, "ManaCostDuringActivation", 0.0f);
    m_fLifeCostDuringActivation = Optional<float>(pRoot, "LifeCostDuringActivation", 0.0f);
    m_fLifeStealFromLife = Optional<float>(pRoot, "LifeStealFromLife", 0.0f);
    m_fManaStealFromMana = Optional<float>(pRoot, "ManaStealFromMana", 0.0f);
    m_fManaStealFromLife = Optional<float>(pRoot, "ManaStealFromLife", 0.0f);
    m_fLifeStealFromMana = Optional<float>(pRoot, "LifeStealFromMana", 0.0f);
    m_bUseWeaponFx = Optional<bool>(pRoot, "UseWeaponFx", false);
    ForEachChild(pRoot, "ExchangedAttribute",
                 [&](const Sdk::CDataTree* pExchange)
                 {
                     const Sdk::CDataTree* pAttribute = Child(pExchange, "Attribute");
                     float fQuantity = 0.0f;
                     const bool bQuantity = ReadFloat(pExchange, "Quantity", fQuantity);
                     // Both parts are checked before going on, so an exchange lacking both is
                     // reported twice. These faults raise the same count as the required markups
                     // and refuse the definition at the second test.
                     for (const auto& [bPresent, szName] :
                          {std::pair{pAttribute != nullptr, "Attribute"}, {bQuantity, "Quantity"}})
                     {
                         if (!bPresent)
                             Missing(szName);
                     }
                     const std::int32_t iAttribute =
                         ParseAttribute(pAttribute ? pAttribute->m_Value.ToString().c_str() : nullptr);
                     // emplace keeps the first quantity when an attribute is listed twice. An
                     // incomplete exchange is stored too, but the load then fails.
                     m_kExchangedAttributes.emplace(iAttribute, fQuantity);
                 });
    m_bStopOnEntrave = Optional<bool>(pRoot, "StopOnEntrave", false);
    // Without a <Dg> block the pointer is null and its three values read as 0; the <DgMana> block
    // works the same way.
    const Sdk::CDataTree* pDamage = Child(pRoot, "Dg");
    m_fDgMin = Optional<float>(pDamage, "DgMin", 0.0f);
    m_fDgMax = Optional<float>(pDamage, "DgMax", 0.0f);
    m_fPMRec = Optional<float>(pDamage, "PMRec", 0.0f);
    const Sdk::CDataTree* pManaDamage = Child(pRoot, "DgMana");
    m_fManaDgMin = Optional<float>(pManaDamage, "DgMin", 0.0f);
    m_fManaDgMax = Optional<float>(pManaDamage, "DgMax", 0.0f);
    m_strSkinTrap = OptionalText(Child(pRoot, "SkinTrap"), "Name");
    m_strCompetence = OptionalName("Competence");
    m_strFXFile = OptionalName("FXFile");
    // A passive effect may leave out concentration, incantation, range and target; for the other
    // launch types each of them is required and counted when missing.
    if (m_iLaunchType == LAUNCH_PASSIVE)
    {
        m_fConcentration = Optional<float>(pRoot, "Concentration", 0.0f);
        m_fIncantation = Optional<float>(pRoot, "Incantation", 0.0f);
        m_fRange = Optional<float>(pRoot, "Range", 0.0f);
        m_iTarget = ParseTargetFilter(Child(pRoot, "Target") ? OptionalName("Target").c_str() : nullptr);
    }
    else
    {
        m_fConcentration = Number("Concentration", 0.0f);
        m_fIncantation = Number("Incantation", 0.0f);
        m_fRange = Number("Range", 0.0f);
        m_iTarget = ParseTargetFilter(Name("Target").c_str());
    }
    // The second test covers the exchanges and the launch-dependent group. Sub-effects,
    // conditions, dispelled states, applied states and shown data are read only once it has
    // passed.
    if (m_iMissing > 0)
        return false;

    LoadSubFx(pRoot);
    ForEachChild(pRoot, "SpecialCondition",
                 [&](const Sdk::CDataTree* pCondition)
                 { m_vstrSpecialConditions.push_back(pCondition->m_Value.ToString()); });
    ForEachChild(pRoot, "DispellState",
                 [&](const Sdk::CDataTree* pState)
                 {
                     const std::int32_t iFamily = ParseStateFamily(pState->m_Value.ToString().c_str());
                     constexpr std::int32_t FAMILY_UNKNOWN = 6;
                     SDK_ASSERT_TEXT(iFamily != FAMILY_UNKNOWN, "eFamily!=StateFamily_Unknown",
                                     "Unknown State Family to dispell...");
                     if (iFamily == FAMILY_UNKNOWN)
                         LogFxLoadFault("Unknown State Family to dispell... in FX '" + m_strName + "'");
                     // One bit per family: families 0 and 2 give 1 | 4 = 5, and naming a family
                     // twice changes nothing. An unknown family is logged and adds no bit, but
                     // does not refuse the definition.
                     if (iFamily != FAMILY_UNKNOWN)
                         m_iDispelMask |= 1 << iFamily;
                 });
    LoadStateFXList(Child(pRoot, "StateFXList"));
    LoadDataShow(pRoot);
    return true;
}

// Fills the summon table from two sources: a single SummonedMonster becomes a row of weight 1 and
// kind 1, and the accepted rows of SummonList are appended after it. The Random block is
// independent of the table and sets the chance with its success and failure names.
void FX::LoadSummons(const Sdk::CDataTree* pRoot)
{
    const std::string strSummoned = OptionalText(pRoot, "SummonedMonster");
    if (!strSummoned.empty())
        m_vkSummons.push_back({1.0f, 1, strSummoned});
    if (const Sdk::CDataTree* pRandom = Child(pRoot, "Random"))
    {
        m_fProba = Optional<float>(pRandom, "Proba", 0.0f);
        m_strSuccess = OptionalText(pRandom, "Success");
        m_strFailure = OptionalText(pRandom, "Failure");
    }
    const Sdk::CDataTree* pList = Child(pRoot, "SummonList");
    if (!pList)
        return;
    float fTotal = 0.0f;
    ForEachChild(pList, "Summon",
                 [&](const Sdk::CDataTree* pSummon)
                 {
                     const Sdk::CDataTree* pType = Child(pSummon, "Type");
                     const std::int32_t iKind = ParseActorKind(pType ? pType->m_Value.ToString().c_str() : nullptr);
                     const std::string strName = OptionalText(pSummon, "Name");
                     const float fProba = Optional<float>(pSummon, "Proba", 0.0f);
                     constexpr std::int32_t KIND_CHARACTER = 8;
                     // Rows of kind 8, without a name or without a positive weight are dropped
                     // silently and do not count in the total.
                     if (iKind == KIND_CHARACTER || strName.empty() || !(fProba > 0.0f))
                         return;
                     m_vkSummons.push_back({fProba, iKind, strName});
                     fTotal += fProba;
                 });
    // A list that accepted no row keeps the table as it is rather than
    // dividing by 0, and so does a total that overflowed.
    if (fTotal > 0.0f && std::isfinite(fTotal))
    {
        // The file's weights need not add up to 1: in a list alone, 30 and 10 become 0.75 and
        // 0.25, which suits a draw between 0 and 1.
        for (SummonInfo& kSummon : m_vkSummons)
            kSummon.m_fProba /= fTotal;
    }
}

// The duration range and the ZoneState flag belong to the whole list and are copied into every
// entry, whereas the stack limit is read per state. Without a list nothing is added.
void FX::LoadStateFXList(const Sdk::CDataTree* pList)
{
    if (!pList)
        return;
    float fMin = 0.0f;
    float fMax = 0.0f;
    if (const Sdk::CDataTree* pDuration = Child(pList, "Duration"))
    {
        // A missing bound only asserts; it then reads as 0 and the entries are still created.
        SDK_ASSERT_TEXT(Child(pDuration, "Min"), "false", "<Min> Markup missing in <Duration> in the FX file");
        SDK_ASSERT_TEXT(Child(pDuration, "Max"), "false", "<Max> Markup missing in <Duration> in the FX file");
        fMin = Optional<float>(pDuration, "Min", 0.0f);
        fMax = Optional<float>(pDuration, "Max", 0.0f);
    }
    const bool bZoneState = Optional<bool>(pList, "ZoneState", false);
    ForEachChild(pList, "StateFX",
                 [&](const Sdk::CDataTree* pState)
                 {
                     const Sdk::CDataTree* pName = Child(pState, "Name");
                     const Sdk::CDataTree* pAffected = Child(pState, "Affected");
                     SDK_ASSERT_TEXT(pName, "false", "<Name> Markup missing in <StateFX> in the FX file");
                     SDK_ASSERT_TEXT(pAffected, "false", "<Affected> Markup missing in <StateFX> in the FX file");
                     // A state lacking its name or its affected side is skipped, and the load goes
                     // on with the next one.
                     if (!pName || !pAffected)
                         return;
                     SDK_ASSERT_TEXT(!Child(pState, "SpecialState"), "false", "obsolete property!");
                     auto pEntry = std::make_unique<StateFXEntry>();
                     pEntry->m_strName = pName->m_Value.ToString();
                     pEntry->m_strAffected = pAffected->m_Value.ToString();
                     pEntry->m_fDurationMin = fMin;
                     pEntry->m_fDurationMax = fMax;
                     pEntry->m_iStackLimit = Optional<int>(pState, "StackLimit", 0);
                     pEntry->m_bZoneState = bZoneState;
                     m_vpStateFXEntries.push_back(std::move(pEntry));
                 });
}

// Feeds the fields in a fixed sequence, so whoever compares two checksums needs the same sequence
// on both sides; moving, adding or removing a call changes what is fed. The summon table, the
// dispel mask and m_bUltime are not added in this method.
void FX::UpdateCrc(CSyncChecksum& kChecksum) const
{
    UpdateSubFxCrc(kChecksum);
    // The size goes in ahead of the elements, so an empty list still contributes and the entries
    // are delimited by their number.
    kChecksum.AddUInt(static_cast<std::uint32_t>(m_vpStateFXEntries.size()));
    for (const auto& pEntry : m_vpStateFXEntries)
    {
        AddText(kChecksum, pEntry->m_strName);
        AddText(kChecksum, pEntry->m_strAffected);
        kChecksum.AddFloat(pEntry->m_fDurationMin);
        kChecksum.AddFloat(pEntry->m_fDurationMax);
        kChecksum.AddInt(pEntry->m_iStackLimit);
        AddBool(kChecksum, pEntry->m_bZoneState);
    }
    kChecksum.AddUInt(static_cast<std::uint32_t>(m_kExchangedAttributes.size()));
    // The map iterates by attribute number, so the order in which the file lists the exchanges
    // does not matter.
    for (const auto& [iAttribute, fQuantity] : m_kExchangedAttributes)
    {
        kChecksum.AddInt(iAttribute);
        kChecksum.AddFloat(fQuantity);
    }
    kChecksum.AddList(m_vstrSpecialConditions);
    // The sets are copied into vectors for AddList and arrive sorted, whatever order they were
    // filled in.
    for (const std::set<std::string>* pSet : {&m_kIncantationSubFx, &m_kConcentrationSubFx})
        kChecksum.AddList(std::vector<std::string>(pSet->begin(), pSet->end()));
    for (const std::string* pText : {&m_strName, &m_strLogo, &m_strFXFile, &m_strCompetence, &m_strSkinTrap})
        AddText(kChecksum, *pText);
    // The index is part of the sum, so SetIndex has to be called before this method, with the same
    // number wherever sums are compared.
    kChecksum.AddInt(m_iIndex);
    kChecksum.AddInt(m_iOrientation);
    for (const float fValue : {m_fSpeed, m_fHeightRatio, m_fDgMin, m_fDgMax, m_fPMRec, m_fDgTimer, m_fManaDgMin,
                               m_fManaDgMax, m_fCoolDown, m_fMana, m_fLifeCost, m_fDuration})
        kChecksum.AddFloat(fValue);
    kChecksum.AddInt(m_iLaunchType);
    for (const float fValue :
         {m_fConcentration, m_fIncantation, m_fRange, m_fLifeStealFromLife, m_fManaStealFromMana, m_fManaStealFromLife,
          m_fLifeStealFromMana, m_fManaCostDuringActivation, m_fLifeCostDuringActivation})
        kChecksum.AddFloat(fValue);
    for (const std::int32_t iValue : {m_iJinxUsed, m_iType, m_iEffectArea})
        kChecksum.AddInt(iValue);
    kChecksum.AddUInt(static_cast<std::uint32_t>(m_viSideZones.size()));
    for (const std::int32_t iSide : m_viSideZones)
        kChecksum.AddInt(iSide);
    for (const std::int32_t iValue : {m_iSpawnFXZoneOn, m_iCategory, m_iAffectedTarget, m_iTarget})
        kChecksum.AddInt(iValue);
    AddBool(kChecksum, m_bUseLauncherAttribute);
    AddBool(kChecksum, m_bLineOfSight);
    AddBool(kChecksum, m_bForcePlayAnim);
    kChecksum.AddInt(m_iSpecificIndex);
}

} // namespace Thalk

namespace Thalk
{
const FX::SummonInfo* FX::PickSummon(float fValue) const
{
    for (const SummonInfo& kSummon : m_vkSummons)
    {
        fValue -= kSummon.m_fProba;
        if (fValue <= 0.0f)
            return &kSummon;
    }
    return nullptr;
}

bool FX::GetSummonedInfos(std::int32_t& iKind, std::string& strName) const
{
    // Returns before drawing, so an empty table takes no number from the synchronised generator.
    // Adding or skipping a draw here would shift the numbers later callers get.
    if (m_vkSummons.empty())
        return false;
    const SummonInfo* pSummon = PickSummon(GetRandSync("FX::GetSummonedInfos", 0.0f, 1.0f));
    // The draw has been used up even when no row takes it; iKind and strName are left as they
    // were.
    if (!pSummon)
        return false;
    iKind = pSummon->m_iKind;
    strName = pSummon->m_strName;
    return true;
}

// Only adds to the sets, so one pair can gather the needs of many definitions and shared names are
// kept once.
void FX::CollectPreloadFiles(std::set<std::string>& kStateFxNames, std::set<std::string>& kFiles) const
{
    for (const auto& pEntry : m_vpStateFXEntries)
        kStateFxNames.insert(pEntry->m_strName);
    // Sub-effect files are inserted as stored, while FXFile is a bare name that gets the effect
    // folder and the reservoir folder put in front, and is left out when it is not a plain file
    // name.
    for (const auto& [strName, kInfo] : m_kSubFxInfos)
        kFiles.insert(kInfo.GetFile());
    if (IsPlainFileName(m_strFXFile))
        kFiles.insert(std::string(GetFxFolder()) + GetFxReservoirFolder() + m_strFXFile);
}

// The entries hold only names, so each state is looked up in the manager at every call and must be
// available there by then.
bool FX::HasStateFXAttribute(std::int32_t iAttribute) const
{
    for (const auto& pEntry : m_vpStateFXEntries)
    {
        const StateFX* pState = StateFXManager::GetInstance().GetStateFX(pEntry->m_strName);
        if (!pState)
        {
            SDK_ASSERT_TEXT(false, "false", "Unavailable STATEFX !!");
            // An unavailable state ends the search: the entries after it are not examined, though
            // a match in an earlier one has already answered true.
            return false;
        }
        for (const Alteration& kAlteration : pState->GetAlterations())
        {
            if (kAlteration.m_iAttribute == iAttribute)
                return true;
        }
    }
    return false;
}
} // namespace Thalk
