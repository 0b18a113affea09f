/*
 * Reads the sub-effects of an FX from its data tree into m_kSubFxInfos and notes which of them
 * start with the incantation and which with the concentration. LoadSubFx leads: it reads the
 * "SubFXs" list, falls back to the older file entries if that yields nothing, adjusts the two
 * start sets and last cuts follow-ups that would loop or multiply. GetSubFxInfo then hands out the
 * records, and UpdateSubFxCrc adds them to a checksum.
 */
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/CutCounter.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Game/EnumNames.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/SyncChecksum.h"

#include <functional>
#include <map>
#include <set>
#include <strings.h>

namespace Thalk
{
namespace
{
constexpr const char* MAIN_SUB_FX = "Main";
constexpr const char* START_SUB_FX = "Start";
constexpr const char* END_SUB_FX = "End";
constexpr const char* EMPTY_MODEL = "FxEmpty.nif";

// The casting kinds compared with the parsed "Start" entry. A piece with any other kind joins
// neither start set.
enum ESubFxStart : std::int32_t
{
    START_INCANTATION = 0,
    START_CONCENTRATION = 1,
};

// Accepts a null node, so lookups can be chained without a test at each level.
const Sdk::CDataTree* Child(const Sdk::CDataTree* pNode, const char* szName)
{
    return pNode ? pNode->GetChild(szName) : nullptr;
}

std::string Text(const Sdk::CDataTree* pNode, const char* szName)
{
    const Sdk::CDataTree* pChild = Child(pNode, szName);
    return pChild ? pChild->m_Value.ToString() : std::string();
}

void AddBool(CSyncChecksum& kChecksum, bool b)
{
    const std::uint8_t uiByte = b ? 1 : 0;
    kChecksum.Add(&uiByte, 1);
}

void AddText(CSyncChecksum& kChecksum, const std::string& strText)
{
    kChecksum.Add(strText.data(), strText.size());
}
} // namespace

void FX::LoadSubFx(const Sdk::CDataTree* pRoot)
{
    if (!LoadSubFxEntities(Child(pRoot, "SubFXs")))
        LoadLegacySubFx(pRoot);
    // A piece named "Start" opens the incantation when the data assigns no piece to it. This must
    // come before the next step, which may move it on.
    if (m_kIncantationSubFx.empty() && m_kSubFxInfos.count(START_SUB_FX) != 0)
        m_kIncantationSubFx.insert(START_SUB_FX);
    // Without an incantation time its pieces start with the concentration instead: {Start} and
    // {Main} become an empty set and {Main, Start}.
    if (m_fIncantation == 0.0f)
    {
        m_kConcentrationSubFx.insert(m_kIncantationSubFx.begin(), m_kIncantationSubFx.end());
        m_kIncantationSubFx.clear();
    }
    const bool bHasMain = m_kSubFxInfos.find(MAIN_SUB_FX) != m_kSubFxInfos.end();
    SDK_ASSERT_TEXT(bHasMain, "m_kSubFxInfos.find(\"Main\")!=m_kSubFxInfos.end()", "no main sub FX!!!!");
    if (!bHasMain)
        LogFxLoadFault("no main sub FX in FX '" + m_strName + "'");
    // Comes last because it needs the complete set of pieces; a follow-up is checked only if its
    // name is known.
    BoundFollowUps();
}

// Walks the follow-ups depth first and counts how many pieces each one launches in total, cutting
// the links that break a limit. A shared piece counts once per path: if A leads to B and C, and
// both lead to D, then D is 1, B and C are 2 and A is 5.
void FX::BoundFollowUps()
{
    // Pieces started by a piece and its follow-ups, itself included; a piece
    // on the walk's path has none yet (0).
    std::map<std::string, std::uint64_t> kLaunches;
    Sdk::CCutCounter kCuts;
    auto Cut = [&](const std::string& strFrom, const std::string& strNext, const char* szWhy)
    {
        if (kCuts.Cut())
            Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(),
                              "FX %s: the follow-up %s of %s is cut, %s (%llu cut in this FX so far)",
                              m_strName.c_str(), strNext.c_str(), strFrom.c_str(), szWhy,
                              static_cast<unsigned long long>(kCuts.GetCount()));
    };
    std::function<std::uint64_t(const std::string&, int)> Walk = [&](const std::string& strName, int iDepth)
    {
        kLaunches[strName] = 0;
        std::uint64_t uiLaunches = 1;
        // The reference stays valid during the recursion: Walk is called only for names that
        // exist, so the [] adds no entry, and a piece still on the path is not entered again.
        std::set<std::string>& kNext = m_kSubFxInfos[strName].m_kNext;
        for (auto it = kNext.begin(); it != kNext.end();)
        {
            const char* szWhy = nullptr;
            // A follow-up that names no piece of this FX is kept and adds nothing to the count.
            if (m_kSubFxInfos.count(*it) != 0)
            {
                const auto itKnown = kLaunches.find(*it);
                // A total of 0 marks a piece still on the path. With A leading to B and B back to
                // A, the link from B to A is cut.
                if (itKnown != kLaunches.end() && itKnown->second == 0)
                    szWhy = "it starts its own piece again";
                else if (itKnown == kLaunches.end() && iDepth >= MAX_FOLLOW_UP_DEPTH)
                    szWhy = "too deep";
                else
                {
                    // A finished piece is not walked again; its stored total is reused, which
                    // keeps the work small when many pieces share follow-ups.
                    const std::uint64_t uiNext = itKnown != kLaunches.end() ? itKnown->second : Walk(*it, iDepth + 1);
                    if (uiLaunches + uiNext > MAX_FOLLOW_UP_LAUNCHES)
                        szWhy = "too many pieces";
                    else
                        uiLaunches += uiNext;
                }
            }
            if (!szWhy)
            {
                ++it;
                continue;
            }
            Cut(strName, *it, szWhy);
            it = kNext.erase(it);
        }
        kLaunches[strName] = uiLaunches;
        return uiLaunches;
    };
    // Pieces that no walk has reached start their own at depth 1, so those that nothing leads to
    // are bounded too.
    for (const auto& kPiece : m_kSubFxInfos)
    {
        if (kLaunches.count(kPiece.first) == 0)
            Walk(kPiece.first, 1);
    }
}

bool FX::LoadSubFxEntities(const Sdk::CDataTree* pSubFxs)
{
    const std::int32_t iDefaultPosition = m_iLaunchType == LAUNCH_ACTIVABLE ? ATTACH_ACTOR : ATTACH_WORLD;
    for (int i = 0; pSubFxs && i < pSubFxs->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pElement = pSubFxs->GetChildAt(i);
        if (strcasecmp(pElement->m_strName.c_str(), "FX") != 0)
            continue;
        const std::string strName = Text(pElement, "Name");
        if (strName.empty())
            continue;
        // Two elements with the same name share one record: the later one overwrites the position
        // and adds its follow-ups to those already there.
        CFxLaunchInfo& kInfo = m_kSubFxInfos[strName];
        if (const Sdk::CDataTree* pPosition = Child(pElement, "Position"))
        {
            const std::string strPosition = pPosition->m_Value.ToString();
            kInfo.m_iPosition = ParseAttachLocation(strPosition.c_str());
            // A text that is no known attach location is taken as the name of a dummy to attach
            // to. An empty text stays ATTACH_UNKNOWN, and only a missing element takes the default
            // of the launch type.
            if (kInfo.m_iPosition == ATTACH_UNKNOWN && !strPosition.empty())
            {
                kInfo.m_iPosition = ATTACH_DUMMY_NAME;
                kInfo.m_strDummyName = strPosition;
            }
        }
        else
            kInfo.m_iPosition = iDefaultPosition;
        SetSubFxFile(kInfo, Text(pElement, "File"));
        if (const Sdk::CDataTree* pRotation = Child(pElement, "Rotation"))
            kInfo.m_bRotation = pRotation->m_Value.ToBool();
        // A null pointer tells the parser that the element is absent, as opposed to empty. The
        // temporary string lives until the end of the full expression, so the pointer holds for
        // the call.
        kInfo.m_iOnEntity = ParseLaunchSide(Child(pElement, "OnEntity") ? Text(pElement, "OnEntity").c_str() : nullptr);
        kInfo.m_bMain = strName == MAIN_SUB_FX;
        const std::int32_t iStart =
            ParseCastingKind(Child(pElement, "Start") ? Text(pElement, "Start").c_str() : nullptr);
        if (iStart == START_INCANTATION)
            m_kIncantationSubFx.insert(strName);
        else if (iStart == START_CONCENTRATION)
            m_kConcentrationSubFx.insert(strName);
        for (int j = 0; j < pElement->GetNbChildren(); ++j)
        {
            const Sdk::CDataTree* pNext = pElement->GetChildAt(j);
            if (strcasecmp(pNext->m_strName.c_str(), "Next") == 0)
                kInfo.m_kNext.insert(pNext->m_Value.ToString());
        }
    }
    return !m_kSubFxInfos.empty();
}

// Builds up to three pieces from the older entries; without a main file it builds none. "End"
// joins no start set because it is reached as a follow-up of "Main", while "Start" opens the
// incantation.
void FX::LoadLegacySubFx(const Sdk::CDataTree* pRoot)
{
    const std::string strMain = Text(pRoot, "MainFile");
    if (strMain.empty())
        return;
    const std::string strAppearance = Text(pRoot, "AppearanceFile");
    const std::string strDeath = Text(pRoot, "DeathFile");
    const std::int32_t iPosition = m_iLaunchType == LAUNCH_ACTIVABLE ? ATTACH_ACTOR : ATTACH_WORLD;
    m_kConcentrationSubFx.insert(MAIN_SUB_FX);
    CFxLaunchInfo& kMain = m_kSubFxInfos[MAIN_SUB_FX];
    SetSubFxFile(kMain, strMain);
    kMain.m_bMain = true;
    kMain.m_iPosition = iPosition;
    if (!strDeath.empty())
        kMain.m_kNext.insert(END_SUB_FX);
    if (!strAppearance.empty())
    {
        m_kIncantationSubFx.insert(START_SUB_FX);
        CFxLaunchInfo& kStart = m_kSubFxInfos[START_SUB_FX];
        SetSubFxFile(kStart, strAppearance);
        kStart.m_iPosition = iPosition;
    }
    if (!strDeath.empty())
    {
        CFxLaunchInfo& kEnd = m_kSubFxInfos[END_SUB_FX];
        SetSubFxFile(kEnd, strDeath);
        kEnd.m_iPosition = iPosition;
    }
}

// The FX's own folder is tried before the shared reservoir, so a file there takes precedence over
// one of the same name in the reservoir. If neither has it, the piece gets the empty model and so
// still has a file.
void FX::SetSubFxFile(CFxLaunchInfo& kInfo, const std::string& strFile) const
{
    const std::string strFolder = GetFxFolder();
    const std::string strReservoir = strFolder + GetFxReservoirFolder();
    // A file name that would leave the two folders is not looked for.
    if (IsPlainFileName(strFile))
    {
        for (const std::string& strCandidate : {strFolder + m_strName + "/" + strFile, strReservoir + strFile})
        {
            if (FxPathExists(strCandidate))
            {
                kInfo.m_strFile = strCandidate;
                return;
            }
        }
    }
    // Must be read before the next line, which gives the record a file in every case.
    const bool bHadFile = !kInfo.GetFile().empty();
    kInfo.m_strFile = strReservoir + EMPTY_MODEL;
    SDK_ASSERT_TEXT(bHadFile, "!_pkSubInfos->GetFile().empty()",
                    Sdk::Format("FX '%s' will not use nif '%s'", m_strName.c_str(), strFile.c_str()));
}

// An unknown name asserts, returns false and leaves kOut as it was.
bool FX::GetSubFxInfo(const std::string& strName, CFxLaunchInfo& kOut) const
{
    const auto it = m_kSubFxInfos.find(strName);
    if (it == m_kSubFxInfos.end())
    {
        SDK_ASSERT_TEXT(false, "false", "sub fx does not exists!!");
        return false;
    }
    kOut = it->second;
    return true;
}

// The order and number of the additions are part of the result, so a change to either changes the
// checksum of FX that have sub-effects.
void FX::UpdateSubFxCrc(CSyncChecksum& kChecksum) const
{
    kChecksum.AddUInt(static_cast<std::uint32_t>(m_kSubFxInfos.size()));
    for (const auto& [strName, kInfo] : m_kSubFxInfos)
    {
        AddText(kChecksum, strName);
        AddBool(kChecksum, kInfo.m_bMain);
        kChecksum.AddInt(kInfo.m_iFixedKind);
        kChecksum.AddInt(kInfo.m_iOnEntity);
        kChecksum.AddInt(kInfo.m_iPosition);
        AddBool(kChecksum, kInfo.m_bRotation);
        AddBool(kChecksum, kInfo.m_bMain);
        AddText(kChecksum, kInfo.m_strDummyName);
        // This is the resolved path, so a machine that fell back to the empty model gets a
        // different checksum from one that found the file.
        AddText(kChecksum, kInfo.GetFile());
        kChecksum.AddList(std::vector<std::string>(kInfo.m_kNext.begin(), kInfo.m_kNext.end()));
    }
}
} // namespace Thalk
