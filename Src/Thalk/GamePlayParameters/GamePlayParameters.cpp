/*
 * Fills the gameplay settings from a data tree, using tables that pair an element name with the
 * lambda storing its value. LoadFrom runs the lists, the defaults and the constants in that order
 * and stops at the first stage that fails, so a missing default leaves the constants unread. A
 * missing list or constant ends its stage at once, while the defaults are all tried. Nothing
 * already stored is rolled back on failure.
 */
#include "Thalk/GamePlayParameters/GamePlayParameters.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Thalk/DataInfo/LevelInfo.h"

#include <functional>
#include <memory>
#include <strings.h>
#include <utility>

namespace Thalk
{
namespace
{
// The reports name the file as the shipped game did, misspelt but for the
// last constant.
constexpr const char* MISSPELT_FILE = "GamePlayParmaters.xml";
constexpr const char* FILE_NAME = "GamePlayParameters.xml";

using FRead = std::function<void(const Sdk::CDataTree&)>;

// One table row. A row that leaves out the third member is reported under the misspelt file name.
struct CElement
{
    const char* szName;
    FRead fnRead;
    const char* szReportFile = MISSPELT_FILE;
};

void ReportMissing(const CElement& kElement)
{
    // Kept in a local so that the pointer given to the assertion stays valid while it is used.
    const std::string strReport = std::string("Missing <") + kElement.szName + "> markup in " + kElement.szReportFile;
    SDK_ASSERT_TEXT(false, "false", strReport.c_str());
}

// A bool is written as a number: anything that does not begin with a
// non-zero number is false.
bool ReadBool(const Sdk::CDataTree& kNode)
{
    return kNode.m_Value.ToInt() != 0;
}

std::string ReadText(const Sdk::CDataTree& kNode)
{
    return kNode.GetString();
}
} // namespace

// The index in the table is the result, so the order of the names is part of the contract:
// "teamfree" matches at index 2 and returns 2. A null text never enters the loop and falls through
// to 4.
int ParseGameKind(const char* szText)
{
    static const char* const NAMES[] = {"Free", "Contest", "TeamFree", "TeamContest"};
    for (int i = 0; szText != nullptr && i < 4; ++i)
    {
        if (strcasecmp(szText, NAMES[i]) == 0)
            return i;
    }
    return 4;
}

bool CGamePlayParameters::Load()
{
    // The tree is owned here and freed on return; the parameters keep their own numbers and
    // strings, with no pointer into it.
    std::unique_ptr<Sdk::CDataTree> pDocument(Sdk::OpenEmbeddedFile(FILE_PATH));
    if (!pDocument)
    {
        SDK_ASSERT_TEXT(false, "pDocument", "Missing GamePlayParameters.xml");
        return false;
    }
    return LoadFrom(*pDocument);
}

bool CGamePlayParameters::LoadFrom(const Sdk::CDataTree& kDocument)
{
    return ReadLists(kDocument) && ReadDefaults(kDocument) && ReadConstants(kDocument);
}

// Each list keeps its "Value" children in file order; an element named twice
// is read at its first place.
bool CGamePlayParameters::ReadLists(const Sdk::CDataTree& kDocument)
{
    // The lambdas append to whatever the vectors already hold. The order of the rows decides which
    // list is reported when several are missing, and which ones are filled before the failure.
    const CElement aLists[] = {
        {"PlayersNumberMax", [this](const Sdk::CDataTree& k) { m_viPlayersNumbersMax.push_back(k.m_Value.ToInt()); }},
        {"RoundsNumber", [this](const Sdk::CDataTree& k) { m_viRoundsNumbers.push_back(k.m_Value.ToInt()); }},
        {"RoundsMaxDuration",
         [this](const Sdk::CDataTree& k) { m_vfRoundsMaxDurations.push_back(k.m_Value.ToFloat()); }},
        {"RespawnTime", [this](const Sdk::CDataTree& k) { m_vfRespawnTimes.push_back(k.m_Value.ToFloat()); }},
        {"CreateGameType",
         [this](const Sdk::CDataTree& k) { m_viCreateGameTypes.push_back(ParseGameKind(ReadText(k).c_str())); }},
        {"MonsterLevel", [this](const Sdk::CDataTree& k) { m_vstrMonsterLevels.push_back(ReadText(k)); }},
        {"GameMode", [this](const Sdk::CDataTree& k) { m_viGameModes.push_back(ParseGameMode(ReadText(k).c_str())); }},
        {"BriefingTime", [this](const Sdk::CDataTree& k) { m_vfBriefingTimes.push_back(k.m_Value.ToFloat()); }},
    };
    for (const CElement& kList : aLists)
    {
        const Sdk::CDataTree* pList = kDocument.GetChild(kList.szName);
        if (pList == nullptr)
        {
            ReportMissing(kList);
            return false;
        }
        // Children with another name are skipped. A list element without any "Value" child still
        // counts as present and adds nothing, so an empty list does not fail the load.
        for (int i = 0; i < pList->GetNbChildren(); ++i)
        {
            const Sdk::CDataTree* pValue = pList->GetChildAt(i);
            if (pValue != nullptr && pValue->m_strName == "Value")
                kList.fnRead(*pValue);
        }
    }
    return true;
}

// Every default is tried; one missing fails the load after the others were
// stored, in both blocks.
bool CGamePlayParameters::ReadDefaults(const Sdk::CDataTree& kDocument)
{
    // The lambdas write through this reference into the defaults block only; the current block is
    // set by the copy further down.
    CSettings& d = m_default;
    // The names are lookup keys, the doubled "Rounds" included: changing the spelling here makes
    // GetChild look for another element.
    const CElement aDefaults[] = {
        {"DefaultFirstTeamRespawnTime",
         [&d](const Sdk::CDataTree& k) { d.m_fFirstTeamRespawnTime = k.m_Value.ToFloat(); }},
        {"DefaultSecondRespawnTime", [&d](const Sdk::CDataTree& k) { d.m_fSecondRespawnTime = k.m_Value.ToFloat(); }},
        {"DefaultHeroesCanRest", [&d](const Sdk::CDataTree& k) { d.m_bHeroesCanRest = ReadBool(k); }},
        {"DefaultPlayersNumberMax", [&d](const Sdk::CDataTree& k) { d.m_iPlayersNumberMax = k.m_Value.ToInt(); }},
        {"DefaultRoundsNumber", [&d](const Sdk::CDataTree& k) { d.m_iRoundsNumber = k.m_Value.ToInt(); }},
        {"DefaultRoundsRoundsMaxDuration",
         [&d](const Sdk::CDataTree& k) { d.m_fRoundsMaxDuration = k.m_Value.ToFloat(); }},
        {"DefaultMonsterLevel", [&d](const Sdk::CDataTree& k) { d.m_strMonsterLevel = ReadText(k); }},
        {"DefaultRandomEventEnable", [&d](const Sdk::CDataTree& k) { d.m_bRandomEventEnable = ReadBool(k); }},
        {"DefaultGameMode", [&d](const Sdk::CDataTree& k) { d.m_iGameMode = ParseGameMode(ReadText(k).c_str()); }},
        {"DefaultBriefingTime", [&d](const Sdk::CDataTree& k) { d.m_fBriefingTime = k.m_Value.ToFloat(); }},
        {"DefaultCaseRespawn", [&d](const Sdk::CDataTree& k) { d.m_bCaseRespawn = ReadBool(k); }},
        {"DefaultCreateGameType",
         [&d](const Sdk::CDataTree& k) { d.m_iCreateGameType = ParseGameKind(ReadText(k).c_str()); }},
        {"DefaultRestricted", [&d](const Sdk::CDataTree& k) { d.m_bRestricted = ReadBool(k); }},
    };
    // A missing element leaves its field as it was. On a fresh object without
    // "DefaultRoundsNumber", the number of rounds stays at the 2 of CSettings, the other rows are
    // still read, and the result is false.
    bool bComplete = true;
    for (const CElement& kDefault : aDefaults)
    {
        if (const Sdk::CDataTree* pNode = kDocument.GetChild(kDefault.szName))
            kDefault.fnRead(*pNode);
        else
            bComplete = false;
    }
    // Done before the result is known, so the current settings equal the defaults even after an
    // incomplete read. It also replaces any choice made earlier in the current block.
    m_current = m_default;
    // One report covers all the missing defaults, without naming them.
    SDK_ASSERT_TEXT(bComplete, "false", "Missing at least one Default Value in GamePlayParameters.xml");
    return bComplete;
}

bool CGamePlayParameters::ReadConstants(const Sdk::CDataTree& kDocument)
{
    // Only the last row sets its report file, so its report alone carries the correctly spelt
    // name.
    const CElement aConstants[] = {
        {"LoveBonus", [this](const Sdk::CDataTree& k) { m_fLoveBonus = k.m_Value.ToFloat(); }},
        {"MaxStockableLove", [this](const Sdk::CDataTree& k) { m_fMaxStockableLove = k.m_Value.ToFloat(); }},
        {"LoveCoeffGain", [this](const Sdk::CDataTree& k) { m_fLoveCoeffGain = k.m_Value.ToFloat(); }},
        {"TreasureSpeedReduction",
         [this](const Sdk::CDataTree& k) { m_fTreasureSpeedReduction = k.m_Value.ToFloat(); }},
        {"LowLifeIndicator", [this](const Sdk::CDataTree& k) { m_fLowLifeIndicator = k.m_Value.ToFloat(); }, FILE_NAME},
    };
    // Constants are stored as they are met. If "LoveCoeffGain" is missing, the two before it are
    // already set, while it and the two after it keep their previous values, 0 on a fresh object.
    for (const CElement& kConstant : aConstants)
    {
        const Sdk::CDataTree* pNode = kDocument.GetChild(kConstant.szName);
        if (pNode == nullptr)
        {
            ReportMissing(kConstant);
            return false;
        }
        kConstant.fnRead(*pNode);
    }
    return true;
}
} // namespace Thalk
