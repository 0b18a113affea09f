// The learn-to-play screen's launch: after the player's Yes, the solo
// tutorial is asked of the game center as a one-player game on "L2P_Solo";
// the creation's answer starts it without a waiting room.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/GamePlayParameters/GamePlayParameters.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
namespace
{
// The lobby's skin names by the level record's skin.
constexpr const char* SKIN_NAMES[] = {"Pirate_Cave", "Dracula", "Egypt", "Unknown"};
} // namespace

void CStateGuiStart::SubscribeLearnToPlay()
{
    GuiData::SetVisibleByName("LearnToPlay/Window/Bando/Titre/Quick", false);
    GuiData::SetVisibleByName("LearnToPlay/Window/Bando/Titre/GoButton", false);
    GuiData::SetTextByName("LearnToPlay/Window/Bando/Titre", GuiData::GetLocalizedText("LEARNTOPLAY"));
    Subscribe<&CStateGuiStart::AskLaunchTutorial>(Record("LearnToPlay/Launch/Button"), "MouseClick");
}

bool CStateGuiStart::AskLaunchTutorial(const CEGUI::EventArgs&)
{
    DataInfoManager* pCache = DataInfoManager::GetInstance();
    const PlayersGroupInfo* pGroup = pCache->GetPlayersGroupInfo();
    const bool bAllowed =
        !pCache->IsInGame() && pGroup != nullptr && !pGroup->IsPlayerInGroup() && pGroup->GetInvitedPlayers().empty();
    if (!bAllowed)
    {
        ShowOkBox("CANTLAUNCHTUTO_INWAITING_TITLE", "CANTLAUNCHTUTO_INWAITING_TEXT");
        return true;
    }
    MarrakDialBoxManager::GetInstance()->ShowYesNoDialBox<CStateGuiStart>(
        this, &CStateGuiStart::LaunchSoloTutorial, nullptr, "ASKSLAUNCHTUTO_TITLE", "ASKSLAUNCHTUTO_DESC", true);
    return true;
}

bool CStateGuiStart::LaunchSoloTutorial(const CEGUI::EventArgs&)
{
    // The tutorial is played alone: the invitations received into a group are declined.
    DeclineAllGroupInvitations();
    DataInfoManager* pCache = DataInfoManager::GetInstance();
    m_sSelectedMapName = TUTORIAL_LEVEL;
    GC::Matchmaking::CreateGameRequest kRequest;
    kRequest.set_idhero(pCache->GetCurrentHero().info().id());
    kRequest.set_minplayers(1);
    kRequest.set_maxplayers(1);
    kRequest.set_gametype(GC::Matchmaking::Free);
    kRequest.set_gamemode(GC::Matchmaking::OneChestForAll);
    kRequest.set_restricted(true);
    const CStartMenuHost* pHost = GetStartMenuHost();
    kRequest.set_gamename(pHost != nullptr ? pHost->MakeSessionName() : std::string());
    const auto itLevel = pCache->GetLevelInfo(TUTORIAL_LEVEL, false);
    const bool bKnown = itLevel != pCache->GetLevels().end();
    kRequest.set_idlevel(bKnown ? static_cast<std::uint32_t>(itLevel->second.first) : 0u);
    kRequest.set_levelname(TUTORIAL_LEVEL);
    const std::int32_t iSkin = bKnown ? itLevel->second.second.iSkin : 3;
    kRequest.set_levelskin(SKIN_NAMES[iSkin >= 0 && iSkin < 3 ? iSkin : 3]);
    kRequest.set_nbrounds(1);
    kRequest.set_roundlength(5);
    // The match is played by the current settings: the level's mode, and one
    // round, whose win wins the match (the tutorial then counts as done).
    if (CGamePlayParameters* pParameters = pHost != nullptr ? pHost->GetGamePlayParameters() : nullptr)
    {
        pParameters->GetCurrent().m_iGameMode = GetLevelGameMode(TUTORIAL_LEVEL);
        pParameters->GetCurrent().m_iRoundsNumber = 1;
    }
    SendGameCenterRequest(kRequest);
    return true;
}
} // namespace Thalk
