// The waiting room's team slots: both teams rebuilt from the lobby players
// of the network session, every slot drawn (names, title, ping or crown,
// ready box, change-team and kick controls, closed slots, the change-team
// arrow), the Launch button's enabled state, and the slot controls' handlers.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"
#include "Thalk/Game/Actors/Gui/Lobby/WaitingRoomHost.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiCustomViewer.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiRightClickManager.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace Thalk
{
namespace
{
constexpr const char* ROOT = "TeamMenu";
constexpr const char* LAUNCH_BUTTON = "TeamMenu/BackLaunch/Launch";
constexpr const char* LOCAL_COLOUR = "#color#22845EFF";
constexpr const char* SLOT_FONT = "Qlassik_TB-6-Border";
constexpr float ARROW_SPEED = 5.0f;
constexpr float HALF_TURN = 3.1415927f;
// Upper bounds, both inclusive: up to 100 is low, 101 to 250 medium, 251 and more high.
// PING_MEDIUM is also the limit above which the local player is warned in the chat.
constexpr std::int32_t PING_LOW = 100;
constexpr std::int32_t PING_MEDIUM = 250;

// Window that shows the player: team 2, slot 3 gives "TeamMenu/fond/Team2Border/P3". Both numbers
// start at 1.
std::string SlotFrame(int iTeam, int iSlot)
{
    return Sdk::Format("TeamMenu/fond/Team%dBorder/P%d", iTeam, iSlot);
}

// Window that holds the slot's buttons, in another branch of the layout than the frame: team 2,
// slot 3 gives "TeamMenu/fond/T2P3Control".
std::string SlotControl(int iTeam, int iSlot)
{
    return Sdk::Format("TeamMenu/fond/T%dP%dControl", iTeam, iSlot);
}

const char* PingImage(std::int32_t iPing)
{
    if (iPing <= PING_LOW)
        return "Boutons/PingLow";
    return iPing <= PING_MEDIUM ? "Boutons/PingMedium" : "Boutons/PingHigh";
}

// Accepts a null window, so callers can pass the result of a lookup directly. An empty name clears
// the picture.
void SetImage(CEGUI::Window* pWindow, const std::string& strImage)
{
    if (pWindow == nullptr)
        return;
    // An image the sets do not hold would throw: the window then shows none.
    const bool bKnown = strImage.empty() || CEGUI::ImageManager::getSingleton().isDefined(strImage);
    pWindow->setProperty("Image", bKnown ? strImage : std::string());
}
// The slots' backgrounds: the hero stands on the team's colour.
const NiColorA TEAM_BACKGROUNDS[2] = {NiColorA(0.0f, 0.0f, 1.0f, 1.0f), NiColorA(1.0f, 0.0f, 0.0f, 1.0f)};
constexpr float SLOT_HERO_YAW = 0.15f;
// The slot's picture is narrow: drawn from farther than a thumbnail, the
// hero shows his shoulders under his head.
constexpr float SLOT_HERO_DISTANCE = 1.7f;

// Flattens team and slot, both counted from 1, into one array index. With five slots a team, team
// 2 slot 3 gives 1 * 5 + 2 = 7. Nothing is checked here, so callers must pass values in range.
int TeamViewerIndex(int iTeam, int iSlot)
{
    return (iTeam - 1) * CStateGuiStart::TEAM_SLOTS + (iSlot - 1);
}
} // namespace

// strPattern must hold two %d, the team first and the slot second. A slot that already has a
// viewer keeps it, so calling this again only fills the gaps. The layout has to be loaded
// beforehand, as a window that is not found gets no viewer.
void CActorGui::CreateTeamViewers(const std::string& strPattern)
{
    CGuiGameHost* pHost = GetGuiGameHost();
    Gfx::CRenderer* pRenderer = pHost != nullptr ? pHost->GetPreviewRenderer() : nullptr;
    for (int iTeam = 1; iTeam <= 2; ++iTeam)
        for (int iSlot = 1; iSlot <= CStateGuiStart::TEAM_SLOTS; ++iSlot)
        {
            std::unique_ptr<Gui::GuiCustomViewer>& pViewer =
                m_apTeamViewers[static_cast<std::size_t>(TeamViewerIndex(iTeam, iSlot))];
            CEGUI::Window* pWindow = GuiData::GetWindow(Sdk::Format(strPattern.c_str(), iTeam, iSlot));
            if (!pViewer && pWindow != nullptr)
            {
                pViewer = Gui::GuiCustomViewer::Create(pWindow, TEAM_VIEWER_WIDTH, TEAM_VIEWER_HEIGHT, pRenderer);
                // Nothing shows before the slot's first drawing.
                if (pViewer)
                    pViewer->SetVisible(false);
            }
        }
}

// Emptying the entries is also what lets CreateTeamViewers build new ones for the next layout,
// since it passes over any entry still filled.
void CActorGui::ReleaseTeamViewers()
{
    for (int i = 0; i < 2 * CStateGuiStart::TEAM_SLOTS; ++i)
        m_apTeamViewers[static_cast<std::size_t>(i)].reset();
}

// Null means either a team or slot outside the columns or a slot without a viewer, so callers need
// just one test. The viewer stays owned by the array.
Gui::GuiCustomViewer* CActorGui::GetTeamViewer(int iTeam, int iSlot) const
{
    if (iTeam < 1 || iTeam > 2 || iSlot < 1 || iSlot > CStateGuiStart::TEAM_SLOTS)
        return nullptr;
    return m_apTeamViewers[static_cast<std::size_t>(TeamViewerIndex(iTeam, iSlot))].get();
}

void CActorGui::ShowSlotHero(int iTeam, int iSlot, const std::string& strClass, const std::string& strLook)
{
    Gui::GuiCustomViewer* pViewer = GetTeamViewer(iTeam, iSlot);
    if (pViewer == nullptr)
        return;
    // An open slot carries no class name, so drawing it hides the hero of the player who held the
    // slot before.
    if (strClass.empty())
    {
        pViewer->SetVisible(false);
        return;
    }
    CGuiGameHost* pHost = GetGuiGameHost();
    // Indexing the backgrounds with iTeam - 1 stays in bounds because GetTeamViewer has already
    // returned null for any team other than 1 or 2.
    Gui::RenderCustomThumbnail(pViewer, pHost != nullptr ? pHost->GetPreviewRenderer() : nullptr, strClass, strLook,
                               TEAM_BACKGROUNDS[iTeam - 1], SLOT_HERO_YAW, SLOT_HERO_DISTANCE);
}

// Rebuilds both teams from nothing: first the players of the session, then placeholders until each
// vector holds TEAM_SLOTS entries. The state arrays run parallel to the vectors, and DrawTeamSlot
// relies on both being complete.
void CStateGuiStart::RebuildTeamSlots()
{
    m_vTeam1Slots.clear();
    m_vTeam2Slots.clear();
    CWaitingRoomHost* pHost = GetWaitingRoomHost();
    // Without a host the map is empty and every slot becomes a placeholder.
    const NetPlayerMap mapPlayers = pHost ? pHost->GetLobbyPlayers() : NetPlayerMap();
    // The session's host also sends out the pings and ready states on each rebuild, so the period
    // of RefreshTeamList sets how often these go out.
    if (pHost != nullptr && pHost->IsSessionHost())
    {
        pHost->SendAveragePings();
        pHost->SendAllReadyStates();
    }
    for (const auto& [uiId, kPlayer] : mapPlayers)
    {
        // Any team value other than 1 lands in team 2. The vector and the state array must be
        // chosen by the same test, or the two would no longer match.
        std::vector<TeamSlot>& vTeam = kPlayer.m_uiTeam == 1 ? m_vTeam1Slots : m_vTeam2Slots;
        int* aiStates = kPlayer.m_uiTeam == 1 ? m_aiTeam1States : m_aiTeam2States;
        if (vTeam.size() >= static_cast<std::size_t>(TEAM_SLOTS))
        {
            // The network layer keeps five a team: a sixth is not drawn.
            Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Waiting room: player %u beyond the team's five slots", uiId);
            continue;
        }
        TeamSlot kSlot;
        kSlot.m_strPlayerName = kPlayer.m_sPlayerName;
        kSlot.m_strClassName = kPlayer.m_sHeroType;
        kSlot.m_strHeroName = kPlayer.m_sCharacterName;
        kSlot.m_strLook = kPlayer.m_sHeroCustom;
        kSlot.m_strTitleKey = kPlayer.m_sHeroReward;
        kSlot.m_bOccupied = true;
        // Player id 1 is the session's host. Its slot shows a crown instead of a ping and is left
        // out of the ready check.
        kSlot.m_bIsHost = uiId == 1;
        kSlot.m_bWaitingForTeam = kPlayer.m_bWaitingTeamChange != 0;
        kSlot.m_bReady = kPlayer.m_bReady != 0;
        kSlot.m_iPing = kPlayer.m_iAvgPingWithHost;
        kSlot.m_uiHeroId = kPlayer.m_uiHeroId;
        kSlot.m_iPlayerId = static_cast<std::int32_t>(uiId);
        kSlot.m_iQueuePosition = kPlayer.m_iWaitingPosition;
        kSlot.m_kEquipment = kPlayer.m_Inventory;
        // Written before push_back, while the vector's size is still the index of the slot being
        // added.
        aiStates[vTeam.size()] = SLOT_TAKEN;
        vTeam.push_back(kSlot);
    }
    // Places per team, clamped to the columns' five.
    const int iPlaces =
        std::clamp(static_cast<int>(DataInfoManager::GetInstance()->GetCurrentGame().maxplayers() >> 1), 1, TEAM_SLOTS);
    // Half of the game's maximum goes to each team: 6 players give 3 places, 1 gives 0 and is
    // raised to 1, 20 gives 10 and is cut to five. With 3 places and two players in a team, index
    // 2 is marked open and indexes 3 and 4 closed.
    for (int iTeam = 1; iTeam <= 2; ++iTeam)
    {
        std::vector<TeamSlot>& vTeam = iTeam == 1 ? m_vTeam1Slots : m_vTeam2Slots;
        int* aiStates = iTeam == 1 ? m_aiTeam1States : m_aiTeam2States;
        while (vTeam.size() < static_cast<std::size_t>(TEAM_SLOTS))
        {
            const int i = static_cast<int>(vTeam.size());
            TeamSlot kPlaceholder;
            kPlaceholder.m_strPlayerName = OPENED_SLOT;
            aiStates[i] = i >= iPlaces ? SLOT_CLOSED : SLOT_OPEN;
            vTeam.push_back(kPlaceholder);
        }
    }
}

// Reads the states written by the last RebuildTeamSlots. Closed slots do not count, so 0 means
// that the other team has no place to offer. A team number other than 1 or 2 also gives 0.
int CStateGuiStart::CountOpenSlotsInOtherTeam(int iTeam) const
{
    if (iTeam != 1 && iTeam != 2)
        return 0;
    const int* aiStates = iTeam == 1 ? m_aiTeam2States : m_aiTeam1States;
    return static_cast<int>(std::count(aiStates, aiStates + TEAM_SLOTS, SLOT_OPEN));
}

// For windows the layout is expected to hold: a missing one raises the assertion, and the test
// after it keeps the null pointer from being used.
void CStateGuiStart::SetWindowVisibleChecked(const std::string& strName, bool bVisible)
{
    CEGUI::Window* pWindow = GuiData::GetWindow(strName);
    SDK_ASSERT_TEXT(pWindow != nullptr, "pWindow", "modification d'un element invalid !");
    if (pWindow != nullptr)
        pWindow->setVisible(bVisible);
}

// Entries are matched by window pointer, not by name. The null test comes before the erase so that
// an unknown name removes nothing. Returns whether an entry was removed.
bool CStateGuiStart::RemoveBobbingWindow(const std::string& strName)
{
    CEGUI::Window* pWindow = GuiData::GetWindow(strName);
    const auto it = std::find_if(m_vBouncingWindows.begin(), m_vBouncingWindows.end(),
                                 [&](const SBouncingWindow& kEntry) { return kEntry.m_pWindow == pWindow; });
    if (pWindow == nullptr || it == m_vBouncingWindows.end())
        return false;
    m_vBouncingWindows.erase(it);
    return true;
}

void CStateGuiStart::RefreshTeamList()
{
    CEGUI::Window* pRoot = GuiData::GetWindow(ROOT);
    // A hidden or unloaded room skips everything, including the host's sends inside
    // RebuildTeamSlots. Callers may therefore refresh at any time without checking the screen
    // first.
    if (pRoot == nullptr || !pRoot->isEffectiveVisible())
        return;
    RebuildTeamSlots();
    const int iLocalTeamBefore = m_iLocalTeam;
    // Starts true and DrawTeamSlot can only lower it, so a room with no other player counts as
    // ready.
    bool bAllReady = true;
    for (int iTeam = 1; iTeam <= 2; ++iTeam)
    {
        const std::vector<TeamSlot>& vTeam = iTeam == 1 ? m_vTeam1Slots : m_vTeam2Slots;
        for (std::size_t i = 0; i < vTeam.size(); ++i)
            DrawTeamSlot(iTeam, static_cast<int>(i) + 1, vTeam[i], bAllReady);
    }
    // A joined room knows its player's slot once the host's session has
    // told it: from then on the player's ready box takes clicks.
    if (iLocalTeamBefore == 0 && m_iLocalTeam != 0)
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Start menus: room shows the local player in team %d",
                          m_iLocalTeam);
    CEGUI::Window* pLaunch = GuiData::GetWindow(LAUNCH_BUTTON);
    // The button is left alone while its panel is hidden, which is why UpdateHostWaitingRoom
    // refreshes again right after showing the panel.
    if (pLaunch != nullptr && pLaunch->isEffectiveVisible())
        pLaunch->setEnabled(bAllReady);
}

// Draws one slot completely, whatever it showed before, since the same windows pass from player to
// player. iSlot starts at 1 and the state arrays at 0. bAllReady is shared by all calls of one
// refresh and is only ever set to false here.
void CStateGuiStart::DrawTeamSlot(int iTeam, int iSlot, const TeamSlot& kSlot, bool& bAllReady)
{
    const std::string strFrame = SlotFrame(iTeam, iSlot);
    const std::string strControl = SlotControl(iTeam, iSlot);
    int* aiStates = iTeam == 1 ? m_aiTeam1States : m_aiTeam2States;
    // The local player is recognised by name, so m_sUserName must match the name the session
    // lists.
    const bool bLocal = kSlot.m_bOccupied && kSlot.m_strPlayerName == m_sUserName;
    SetWindowVisibleChecked(strControl + "/ClosedSlot", false);
    // Escaped before the colour tags are added, so those tags act as markup while anything similar
    // inside the hero's name is shown as text.
    std::string strHeroName = Sdk::EscapeGuiMarkup(kSlot.m_strHeroName);
    if (bLocal)
    {
        strHeroName = LOCAL_COLOUR + strHeroName + "#/color#";
        // OnChangeTeamClicked works out the team to ask for from this value.
        m_iLocalTeam = iTeam;
        SetWindowVisibleChecked(strControl + "/ChangeTeam", true);
        SetWindowVisibleChecked(strControl + "/Kick", false);
    }
    else
    {
        SetWindowVisibleChecked(strControl + "/ChangeTeam", false);
        // Kick is offered only in a hosted room, on an occupied slot, and never on the local
        // player's own.
        SetWindowVisibleChecked(strControl + "/Kick", m_bHostRoom && kSlot.m_bOccupied);
    }
    CEGUI::Window* pReady = GuiData::GetWindow(Sdk::Format("TeamMenu/fond/CheckTeam%dP%d", iTeam, iSlot));
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->ShowSlotHero(iTeam, iSlot, kSlot.m_strClassName, kSlot.m_strLook);
    // The slot's frame opens the player menu of whoever holds the slot, none when open.
    if (CGuiRightClickManager* pMenu = m_bRightClickEnabled ? CGuiRightClickManager::GetInstance() : nullptr)
    {
        if (kSlot.m_bOccupied)
            pMenu->SetWindowTarget(ROOT, strFrame, RIGHTCLICK_HERO, static_cast<std::uint32_t>(kSlot.m_iPlayerId),
                                   static_cast<std::int32_t>(kSlot.m_uiHeroId), kSlot.m_strPlayerName,
                                   kSlot.m_strHeroName);
        else
            pMenu->SetWindowTarget(ROOT, strFrame, RIGHTCLICK_NONE, 0, 0, std::string(), std::string());
    }
    if (!kSlot.m_bOccupied)
    {
        if (pReady != nullptr)
            pReady->setVisible(false);
        // RebuildTeamSlots has already marked which empty slots lie beyond the game's places.
        // Those get the overlay and lose their buttons, while an open slot must have an earlier
        // overlay taken away again.
        if (aiStates[iSlot - 1] == SLOT_CLOSED)
        {
            SetWindowVisibleChecked(strControl + "/ClosedSlot", true);
            SetWindowVisibleChecked(strControl + "/Kick", false);
            SetWindowVisibleChecked(strControl + "/ChangeTeam", false);
            const std::string strOverlay = Sdk::Format("TeamMenu/fond/Team%dBorder/ClosedSlot%d", iTeam, iSlot);
            SetWindowVisibleChecked(strOverlay, true);
            if (CEGUI::Window* pOverlay = GuiData::GetWindow(strOverlay))
            {
                SetImage(pOverlay, "TEXTURE_GUI/ClosedSlot");
                pOverlay->setProperty("Alpha", "0.2");
            }
        }
        else
        {
            SetWindowVisibleChecked(strControl + "/ClosedSlot", false);
            SetWindowVisibleChecked(Sdk::Format("TeamMenu/fond/Team%dBorder/ClosedSlot%d", iTeam, iSlot), false);
            SetWindowVisibleChecked(strControl + "/Kick", false);
        }
        for (const char* szPart : {"/Name", "/Reward", "/Titre", "/Ping"})
            SetWindowVisibleChecked(strFrame + szPart, false);
        // Leaving here keeps empty slots out of the ready check below, so a game can be launched
        // with places still free.
        return;
    }
    SetWindowVisibleChecked(Sdk::Format("TeamMenu/fond/Team%dBorder/ClosedSlot%d", iTeam, iSlot), false);
    for (const char* szPart : {"/Name", "/Reward", "/Titre", "/Ping"})
        SetWindowVisibleChecked(strFrame + szPart, true);
    if (CEGUI::Window* pName = GuiData::GetWindow(strFrame + "/Name"))
    {
        pName->setFont(SLOT_FONT);
        GuiData::SetText(pName, strHeroName);
    }
    GuiData::SetTextByName(strFrame + "/Reward", GuiData::GetLocalizedText(kSlot.m_strTitleKey));
    if (CEGUI::Window* pTitle = GuiData::GetWindow(strFrame + "/Titre"))
    {
        pTitle->setFont(SLOT_FONT);
        GuiData::SetText(pTitle, Sdk::EscapeGuiMarkup(kSlot.m_strPlayerName));
    }
    if (pReady != nullptr)
    {
        pReady->setVisible(true);
        // In the host's room the boxes only display: all are disabled and the host's own is
        // hidden. In a joined room the host's box is hidden and only the local player's takes
        // clicks.
        if (m_bHostRoom)
        {
            pReady->setEnabled(false);
            if (bLocal)
                pReady->setVisible(false);
        }
        else if (kSlot.m_bIsHost)
            pReady->setVisible(false);
        else
            pReady->setEnabled(bLocal);
        // Shows the state known to the session, replacing whatever the box displayed.
        // OnReadyClicked is bound to the mouse button's release, so setting the box from code
        // sends nothing back.
        if (auto* pBox = dynamic_cast<CEGUI::ToggleButton*>(pReady))
            pBox->setSelected(kSlot.m_bReady);
    }
    // A ready player has to clear the ready box before changing team. The local player and the
    // host never hold back the launch: any other player who is not ready does.
    if (bLocal)
        SetWindowVisibleChecked(strControl + "/ChangeTeam", !kSlot.m_bReady);
    else if (!kSlot.m_bReady && !kSlot.m_bIsHost)
        bAllReady = false;
    // The arrow of a player waiting for a place in the other team.
    const std::string strArrow = strFrame + "/WhatDown";
    if (CEGUI::Window* pArrow = GuiData::GetWindow(strArrow))
    {
        // The arrow appears only while the player waits and the other team has no open slot. The
        // count is reliable here because RebuildTeamSlots fills the states of both teams before
        // the first slot is drawn.
        if (kSlot.m_bWaitingForTeam && CountOpenSlotsInOtherTeam(iTeam) == 0)
        {
            GuiData::SetRotation(pArrow, 0.0f);
            // The slot is redrawn at every refresh, so without this search the same arrow would be
            // added to the bouncing list again each time.
            const bool bBobbing =
                std::any_of(m_vBouncingWindows.begin(), m_vBouncingWindows.end(),
                            [&](const SBouncingWindow& kEntry) { return kEntry.m_pWindow == pArrow; });
            if (!bBobbing)
                AddBouncingWindow(pArrow, ARROW_SPEED);
            // Half a turn, in radians, makes team 2's arrow point the opposite way from team 1's.
            if (iTeam == 2)
                GuiData::SetRotation(pArrow, HALF_TURN);
            SetImage(pArrow, "TEXTURE_GUI/DoubleArrow");
        }
        else if (!kSlot.m_bWaitingForTeam)
        {
            // Taken off the list as well as blanked, so that an invisible arrow is not kept
            // moving.
            RemoveBobbingWindow(strArrow);
            SetImage(pArrow, "");
        }
    }
    aiStates[iSlot - 1] = SLOT_TAKEN;
    CEGUI::Window* pPing = GuiData::GetWindow(strFrame + "/Ping");
    if (kSlot.m_bIsHost)
        SetImage(pPing, "TEXTURE_GUI/Crow");
    else if (pPing != nullptr)
    {
        // A negative average hides the icon, while 0 is a real value and shows the low-ping image.
        pPing->setVisible(kSlot.m_iPing >= 0);
        if (kSlot.m_iPing >= 0)
            SetImage(pPing, PingImage(kSlot.m_iPing));
        // Sent once per joined room: a ping of 250 stays silent, and the first refresh that finds
        // 251 or more writes the line and clears the flag. Without a GUI host the text falls back
        // to the bare key.
        if (bLocal && kSlot.m_iPing > PING_MEDIUM && m_bPingWarningPending)
        {
            m_bPingWarningPending = false;
            const CGuiGameHost* pTexts = GetGuiGameHost();
            const CEGUI::String strWarning = pTexts ? Sdk::GuiWideToCegui(pTexts->GetFormattedText(
                                                          "PING_WARNING", {{"PING", Sdk::Format("%d", kSlot.m_iPing)}}))
                                                    : CEGUI::String("PING_WARNING");
            if (m_pGuiChat)
                m_pGuiChat->AddText("#color#FF000000" + GuiData::ToStdString(strWarning) + "#/color#",
                                    CHAT_INFORMATION);
        }
    }
}

// Asks for the team the player is not in. While the local team is still unknown, at 0, the request
// is for team 1.
bool CStateGuiStart::OnChangeTeamClicked(const CEGUI::EventArgs&)
{
    if (CWaitingRoomHost* pHost = GetWaitingRoomHost())
        pHost->ChooseTeam(m_iLocalTeam == 1 ? 2 : 1);
    RefreshTeamList();
    return true;
}

// Sends the state the box now shows. The next refresh sets the box again from the session's player
// data, which has the last word.
bool CStateGuiStart::OnReadyClicked(const CEGUI::EventArgs& args)
{
    const auto& kArgs = static_cast<const CEGUI::WindowEventArgs&>(args);
    auto* pBox = dynamic_cast<CEGUI::ToggleButton*>(kArgs.window);
    CWaitingRoomHost* pHost = GetWaitingRoomHost();
    if (pBox != nullptr && pHost != nullptr)
        pHost->SendReadyState(pBox->isSelected());
    return true;
}

// The layout's window IDs say which slot was clicked: the button's own ID is the slot and its
// parent's ID is the team, both counted from 1.
bool CStateGuiStart::OnKickClicked(const CEGUI::EventArgs& args)
{
    const auto& kArgs = static_cast<const CEGUI::WindowEventArgs&>(args);
    if (kArgs.window == nullptr || kArgs.window->getParent() == nullptr)
        return true;
    const unsigned int uiTeam = kArgs.window->getParent()->getID();
    const unsigned int uiSlot = kArgs.window->getID();
    // The IDs come from the layout: anything outside the columns is refused.
    if ((uiTeam != 1 && uiTeam != 2) || uiSlot < 1 || uiSlot > static_cast<unsigned int>(TEAM_SLOTS))
        return true;
    const std::vector<TeamSlot>& vTeam = uiTeam == 1 ? m_vTeam1Slots : m_vTeam2Slots;
    // The vectors may have been cleared or rebuilt since the button was drawn, so the slot must
    // still exist and be occupied before it is read.
    if (uiSlot > vTeam.size() || !vTeam[uiSlot - 1].m_bOccupied)
        return true;
    const TeamSlot& kSlot = vTeam[uiSlot - 1];
    GC::Matchmaking::RequestGameKickParticipant kRequest;
    kRequest.set_idgame(DataInfoManager::GetInstance()->GetCurrentGame().id());
    kRequest.set_idhero(kSlot.m_uiHeroId);
    // Stored before the request is sent, because the answer's handler needs them. The request
    // names the hero by hero id, whereas DestroyPlayer needs the session's player id.
    m_iKickedPlayerId = kSlot.m_iPlayerId;
    m_strKickedPlayerName = kSlot.m_strPlayerName;
    SendGameCenterRequest(kRequest);
    return true;
}

bool CStateGuiStart::OnGameKickParticipantEvent(Sdk::CStateMsg* pMessage)
{
    const auto* pEvent = static_cast<const GC::EventGameKickParticipant*>(pMessage);
    // Only the server's yes removes the player: a refusal leaves the room as it is.
    if (pEvent->HasError())
    {
        ShowErrorBox(pEvent->GetError().label);
        return true;
    }
    CWaitingRoomHost* pHost = GetWaitingRoomHost();
    // Nobody is removed once the game is starting, and an id of 0 means that no kick from this
    // room is pending.
    if (pHost != nullptr && !pHost->IsGameStarting() && m_iKickedPlayerId != 0)
        pHost->DestroyPlayer(static_cast<std::uint32_t>(m_iKickedPlayerId), m_strKickedPlayerName);
    // Reset so that another such event without a new kick removes nobody.
    m_iKickedPlayerId = 0;
    m_strKickedPlayerName.clear();
    RefreshTeamList();
    return true;
}

// The message is only a signal: its content is ignored and the ready states are read afresh from
// the session by the refresh.
bool CStateGuiStart::OnPlayerReadyStateChanged(Sdk::CStateMsg*)
{
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "StatsChange Receive");
    RefreshTeamList();
    return true;
}

bool CStateGuiStart::OnRefreshTeam(Sdk::CStateMsg*)
{
    RefreshTeamList();
    return true;
}
} // namespace Thalk
