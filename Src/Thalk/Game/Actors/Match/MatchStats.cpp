// The match statistics file: the level, the scores and, per player of the
// session, its hero's statistics, written at the end of a recorded match.
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/DataTreeNodes.h"
#include "Sdk/File/Path.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"

#include <memory>

namespace Thalk
{
namespace
{
constexpr const char* MATCH_STATS_ROOT = "MatchStats";
// The statistics 0 to 26 of the hero's table are written; the specific ones are not.
constexpr std::int32_t WRITTEN_STATISTICS = 27;
} // namespace

std::string CActorMatch::GetMatchStatsPath()
{
    const std::string strFolder = CReplayManager::GetInstance().GetFolder();
    return strFolder.empty()
               ? std::string()
               : (Sdk::CPath(strFolder) / Sdk::CPath(std::string(MATCH_STATS_ROOT) + ".xml")).ToNativeString();
}

bool CActorMatch::WriteMatchStats(const std::string& strPath) const
{
    if (strPath.empty())
        return false;
    const Sdk::CPath path(strPath);
    // The user-data start-up creates the document: without it nothing is written.
    std::unique_ptr<Sdk::CDataTree> pDocument(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(nullptr, path, false, false));
    if (!pDocument)
        return false;
    pDocument->DeleteChildren();
    const CGameActorsHost* pHost = GetGameActorsHost();
    std::string strLevel = pHost ? pHost->GetDirectLevel() : std::string();
    if (strLevel.empty())
        strLevel = CReplayManager::GetInstance().GetHeader().m_strLevelName;
    auto pParty = std::make_unique<Sdk::CDataTree>("PartyStats");
    Sdk::AddChildText(*pParty, "MapName", strLevel);
    Sdk::AddChildValue(*pParty, "ScoreTeam1", static_cast<int>(GetScore(1)));
    Sdk::AddChildValue(*pParty, "ScoreTeam2", static_cast<int>(GetScore(2)));
    pDocument->AddChild(std::move(pParty));
    CLaunchSession kSession;
    if (pHost)
        pHost->GetLaunchSession(kSession);
    const CCharacter* pLocal = FindLocalHero();
    for (const auto& [uiId, kPlayer] : kSession.m_mapPlayers)
    {
        auto pStats = std::make_unique<Sdk::CDataTree>("HeroStats");
        const CHero* pHero = Sdk::DynamicCast<const CHero>(FindCharacterById(static_cast<std::int32_t>(uiId)));
        if (pHero)
        {
            Sdk::AddChildValue(*pStats, "CurrentHero", pHero == pLocal);
            Sdk::AddChildText(*pStats, "Name", kPlayer.m_sPlayerName);
            Sdk::AddChildValue(*pStats, "Team", static_cast<int>(kPlayer.m_uiTeam));
            for (std::int32_t i = 0; i < WRITTEN_STATISTICS; ++i)
                Sdk::AddChildValue(*pStats, GetHeroStatisticName(i),
                                   pHero->GetStatistics()[static_cast<std::size_t>(i)]);
        }
        pDocument->AddChild(std::move(pStats));
    }
    return Sdk::CDataTreeFile::GetInstance().Save(pDocument.get(), MATCH_STATS_ROOT, nullptr, path, -1, false);
}
} // namespace Thalk
