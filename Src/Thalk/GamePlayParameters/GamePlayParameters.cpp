#include "Thalk/GamePlayParameters/GamePlayParameters.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Thalk/DataInfo/LevelInfo.h"
#include "Thalk/Utility/EnumNames.h"

#include <functional>
#include <memory>

namespace Thalk
{
namespace
{
constexpr const char* const GAME_KINDS[] = {"Free", "Contest", "TeamFree", "TeamContest", "Unknown"};

void ReportMissing(const char* szElement, const char* szFile = "GamePlayParmaters.xml")
{
    SDK_ASSERT_TEXT(false, "false", (std::string("Missing <") + szElement + "> markup in " + szFile).c_str());
}

float AsFloat(const Sdk::CDataTree& node)
{
    return node.m_Value.ToFloat();
}

std::int32_t AsInt(const Sdk::CDataTree& node)
{
    return node.m_Value.ToInt();
}

bool AsBool(const Sdk::CDataTree& node)
{
    return node.m_Value.ToInt() != 0;
}

std::string AsText(const Sdk::CDataTree& node)
{
    return node.GetString();
}

std::int32_t AsGameMode(const Sdk::CDataTree& node)
{
    return ParseGameMode(node.GetString().c_str());
}

std::int32_t AsGameKind(const Sdk::CDataTree& node)
{
    return ParseGameKind(node.GetString().c_str());
}

// A list element's "Value" children, converted.
template <typename T, typename FConvert>
bool ReadList(const Sdk::CDataTree& document, const char* szElement, std::vector<T>& vValues, FConvert convert)
{
    const Sdk::CDataTree* pList = document.GetChild(szElement);
    if (pList == nullptr)
    {
        ReportMissing(szElement);
        return false;
    }
    const int iCount = pList->CountChildren("Value");
    for (int i = 0; i < iCount; ++i)
        vValues.push_back(convert(*pList->GetChild("Value", i)));
    return true;
}
} // namespace

std::int32_t ParseGameKind(const char* szText)
{
    return ParseEnumName(szText, GAME_KINDS);
}

bool CGamePlayParameters::Load()
{
    const std::unique_ptr<Sdk::CDataTree> pDocument(Sdk::OpenEmbeddedFile(FILE_PATH));
    if (!pDocument)
    {
        SDK_ASSERT_TEXT(false, "false", "Missing GamePlayParameters.xml");
        return false;
    }
    return LoadFrom(*pDocument);
}

bool CGamePlayParameters::LoadFrom(const Sdk::CDataTree& document)
{
    return LoadLists(document) && LoadDefaults(document) && LoadConstants(document);
}

bool CGamePlayParameters::LoadLists(const Sdk::CDataTree& document)
{
    return ReadList(document, "PlayersNumberMax", m_viPlayersNumberMax, AsInt) &&
           ReadList(document, "RoundsNumber", m_viRoundsNumbers, AsInt) &&
           ReadList(document, "RoundsMaxDuration", m_vfRoundsMaxDurations, AsFloat) &&
           ReadList(document, "RespawnTime", m_vfRespawnTimes, AsFloat) &&
           ReadList(document, "CreateGameType", m_viCreateGameTypes, AsGameKind) &&
           ReadList(document, "MonsterLevel", m_vstrMonsterLevels, AsText) &&
           ReadList(document, "GameMode", m_viGameModes, AsGameMode) &&
           ReadList(document, "BriefingTime", m_vfBriefingTimes, AsFloat);
}

// Every default is tried; a missing one is reported once at the end.
bool CGamePlayParameters::LoadDefaults(const Sdk::CDataTree& document)
{
    using FRead = std::function<void(const Sdk::CDataTree&, SSettings&)>;
    const std::pair<const char*, FRead> DEFAULTS[] = {
        {"DefaultFirstTeamRespawnTime", [](const auto& n, SSettings& s) { s.m_fFirstTeamRespawnTime = AsFloat(n); }},
        {"DefaultSecondRespawnTime", [](const auto& n, SSettings& s) { s.m_fSecondRespawnTime = AsFloat(n); }},
        {"DefaultHeroesCanRest", [](const auto& n, SSettings& s) { s.m_bHeroesCanRest = AsBool(n); }},
        {"DefaultPlayersNumberMax", [](const auto& n, SSettings& s) { s.m_iPlayersNumberMax = AsInt(n); }},
        {"DefaultRoundsNumber", [](const auto& n, SSettings& s) { s.m_iRoundsNumber = AsInt(n); }},
        {"DefaultRoundsRoundsMaxDuration", [](const auto& n, SSettings& s) { s.m_fRoundsMaxDuration = AsFloat(n); }},
        {"DefaultMonsterLevel", [](const auto& n, SSettings& s) { s.m_strMonsterLevel = AsText(n); }},
        {"DefaultRandomEventEnable", [](const auto& n, SSettings& s) { s.m_bRandomEventEnable = AsBool(n); }},
        {"DefaultGameMode", [](const auto& n, SSettings& s) { s.m_iGameMode = AsGameMode(n); }},
        {"DefaultBriefingTime", [](const auto& n, SSettings& s) { s.m_fBriefingTime = AsFloat(n); }},
        {"DefaultCaseRespawn", [](const auto& n, SSettings& s) { s.m_bCaseRespawn = AsBool(n); }},
        {"DefaultCreateGameType", [](const auto& n, SSettings& s) { s.m_iCreateGameType = AsGameKind(n); }},
        {"DefaultRestricted", [](const auto& n, SSettings& s) { s.m_bRestricted = AsBool(n); }},
    };
    bool bAll = true;
    for (const auto& [szElement, fnRead] : DEFAULTS)
    {
        const Sdk::CDataTree* pNode = document.GetChild(szElement);
        if (pNode == nullptr)
        {
            bAll = false;
            continue;
        }
        fnRead(*pNode, m_defaults);
        fnRead(*pNode, m_current);
    }
    if (!bAll)
        SDK_ASSERT_TEXT(false, "false", "Missing at least one Default Value in GamePlayParameters.xml");
    return bAll;
}

bool CGamePlayParameters::LoadConstants(const Sdk::CDataTree& document)
{
    const std::pair<const char*, float*> CONSTANTS[] = {
        {"LoveBonus", &m_fLoveBonus},
        {"MaxStockableLove", &m_fMaxStockableLove},
        {"LoveCoeffGain", &m_fLoveCoeffGain},
        {"TreasureSpeedReduction", &m_fTreasureSpeedReduction},
        {"LowLifeIndicator", &m_fLowLifeIndicator},
    };
    for (const auto& [szElement, pfValue] : CONSTANTS)
    {
        const Sdk::CDataTree* pNode = document.GetChild(szElement);
        if (pNode == nullptr)
        {
            ReportMissing(szElement, std::string(szElement) == "LowLifeIndicator" ? "GamePlayParameters.xml"
                                                                                  : "GamePlayParmaters.xml");
            return false;
        }
        *pfValue = AsFloat(*pNode);
    }
    return true;
}

void CGamePlayParameters::CopyFromCreateGameInfo(const SCreateGameDescription& description)
{
    m_current.m_iPlayersNumberMax = description.m_iPlayersNumberMax;
    m_current.m_iRoundsNumber = description.m_iRoundsNumber;
    m_current.m_iCreateGameType = description.m_iCreateGameType;
    m_current.m_fRoundsMaxDuration = static_cast<float>(description.m_uiRoundsMaxDuration);
}
} // namespace Thalk
