// The loading screen: both teams' players over a drawn background, the map's
// title and description; nothing of the menus stays over it.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"

#include "Sdk/Common/Format.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Thalk
{
namespace
{
// GotoLoading swaps the menus for the loading layout and fills it from what was stored beforehand.
// SetLoadingTeams only keeps the two rosters, so it has to run first: FillLoadingTeams copies them
// into the windows as the screen opens. The windows are looked up by name and exist only once the
// layout is loaded, which is why the filling comes after LoadLayout. From then on
// SetLoadingProgress moves the bar, RefreshLoadingScreen puts the picture back in front of the
// match, and CloseLoading unloads the layout.
constexpr const char* LOADING_ROOT = "Loading";
constexpr const char* SLOT_FONT = "Qlassik_TB-6-Border";
constexpr const char* OWN_NAME_COLOUR = "22845EFF";
constexpr int BACKGROUNDS = 3;

// The text is passed on as it comes, so the colour marks of the own name work; the caller escapes
// the names of players and heroes.
void SetSlotText(const std::string& strWindow, const std::string& strText)
{
    CEGUI::Window* pWindow = GuiData::GetWindow(strWindow);
    if (pWindow == nullptr)
        return;
    pWindow->setFont(SLOT_FONT);
    GuiData::SetText(pWindow, strText);
}
} // namespace

bool CStateGuiStart::GotoLoading()
{
    LeaveCurrentScreen(UNDEFINED, true);
    // The match loads: the waiting room, hidden or shown, goes whole.
    ReleaseWaitingRoom();
    CloseTopMenu();
    CloseLeftMenu();
    CloseSocialPanels();
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    // The countdown's pop-up goes too, also when no waiting room showed it
    // (a game joined without the room's screen): it would stay over the match.
    if (pGui != nullptr)
        pGui->UnloadLayout(KEY_REGISTER_LAYOUT, false);
    // By now the menus and the waiting room are already gone, and a false return does not bring
    // them back; the current screen is not yet set to LOAD.
    if (pGui == nullptr || !pGui->LoadLayout(std::string(LAYOUT_FOLDER) + GetScreenLayout(LOAD), true))
        return false;
    if (MarrakDialBoxManager* pBoxes = MarrakDialBoxManager::GetExistingInstance())
    {
        pBoxes->CloseDialBox(-1);
        pBoxes->HideYesNoDialBox();
        pBoxes->HideOkDialBox();
    }
    SetCurrentScreen(LOAD);
    // The match draws where the scene was once the loading picture goes.
    SetPreGameAnimationState(2, false);
    FillLoadingTeams();
    // The name is escaped only where it is shown; the thumbnail and the description's label need
    // it raw, as their key.
    GuiData::SetTextByName("Loading/MapImg/MapTitle", Sdk::EscapeGuiMarkup(m_sSelectedMapName));
    ShowLevelThumbnail(GuiData::GetWindow("Loading/MapImg"), "MiniMapCreateGameHost", m_sSelectedMapName);
    GuiData::SetTextByName("Loading/BackComment/CommentTitle", GuiData::GetLocalizedText("COMMENT"));
    GuiData::SetTextByName("Loading/BackComment/Comment",
                           GuiData::GetLocalizedText(m_sSelectedMapName + "_MapDescription"));
    CEGUI::Window* pRoot = GuiData::GetWindow(LOADING_ROOT);
    if (pRoot != nullptr)
    {
        pRoot->setAlwaysOnTop(true);
        pRoot->moveToFront();
        CStartMenuHost* pHost = GetStartMenuHost();
        const std::uint32_t uiDraw = pHost ? pHost->NextRandom() : 0;
        // The remainder plus one stays within 1 to 3: a draw of 7 gives 7 % 3 + 1 = 2, so
        // LoadingBackground2. Without a host the draw is 0 and the first picture is taken.
        const std::string strImage = Sdk::Format("LoadingBackground%u", uiDraw % BACKGROUNDS + 1);
        const bool bPresent = CEGUI::ImageManager::getSingleton().isDefined("LoadingBackground/" + strImage);
        pRoot->setProperty("Image", bPresent ? "LoadingBackground/" + strImage : "ThalkLook/Placeholder");
    }
    return true;
}

void CStateGuiStart::SetLoadingProgress(float fValue, const std::string& strTextId)
{
    // Kept before the bar is looked up, so the last progress is known even while the layout is not
    // loaded. The value is stored as given; only the bar gets it clamped, so 1.5 shows as full and
    // infinity as empty.
    m_fLoadingProgress = fValue;
    m_strLoadingText = strTextId;
    // The cast gives null for a missing window as well as for one that is no progress bar.
    auto* pBar = dynamic_cast<CEGUI::ProgressBar*>(GuiData::GetWindow("Loading/ProgressBar"));
    if (pBar == nullptr)
        return;
    // Not a number shows an empty bar rather than CEGUI's undefined one.
    pBar->setProgress(std::isfinite(fValue) ? std::clamp(fValue, 0.0f, 1.0f) : 0.0f);
    pBar->invalidate();
    if (CEGUI::Window* pText = GuiData::GetWindow("Loading/ProgressBar/ProgressBarText"))
    {
        GuiData::SetText(pText, GuiData::GetLocalizedText(strTextId));
        pText->invalidate();
    }
}

void CStateGuiStart::RefreshLoadingScreen()
{
    if (CEGUI::Window* pMatch = GuiData::GetWindow("Match"))
        pMatch->moveToBack();
    if (CEGUI::Window* pLoading = GuiData::GetWindow(LOADING_ROOT))
        pLoading->moveToFront();
}

void CStateGuiStart::CloseLoading()
{
    UnloadScreenLayout(GetScreenLayout(LOAD));
}

void CStateGuiStart::SetLoadingTeams(std::vector<SLoadingSlot> vTeam1, std::vector<SLoadingSlot> vTeam2)
{
    m_vTeamSlots1 = std::move(vTeam1);
    m_vTeamSlots2 = std::move(vTeam2);
}

// Windows count from P1, the vectors from 0. With three players P1 to P3 are shown and filled, and
// the later rows are hidden with their old texts untouched. Players past TEAM_SLOTS get no row.
void CStateGuiStart::FillLoadingTeams()
{
    const std::vector<SLoadingSlot>* aTeams[2] = {&m_vTeamSlots1, &m_vTeamSlots2};
    for (int iTeam = 1; iTeam <= 2; ++iTeam)
    {
        const std::vector<SLoadingSlot>& vSlots = *aTeams[iTeam - 1];
        for (int iSlot = 1; iSlot <= TEAM_SLOTS; ++iSlot)
        {
            const std::string strSlot = Sdk::Format("Loading/Team%dBorder/P%d", iTeam, iSlot);
            const bool bUsed = static_cast<std::size_t>(iSlot) <= vSlots.size();
            if (CEGUI::Window* pSlot = GuiData::GetWindow(strSlot))
                pSlot->setVisible(bUsed);
            if (!bUsed)
                continue;
            const SLoadingSlot& kSlot = vSlots[static_cast<std::size_t>(iSlot - 1)];
            // The local player's row shows its hero's name in the own colour.
            std::string strHero = Sdk::EscapeGuiMarkup(kSlot.m_strHeroName);
            // Without the check for an empty name, a slot with no user name would pass for the
            // local player's. The marks are added after the escaping, which would otherwise turn
            // them into plain text.
            if (!m_sUserName.empty() && kSlot.m_strUserName == m_sUserName)
                strHero = std::string("#color#") + OWN_NAME_COLOUR + strHero + "#/color#";
            SetSlotText(strSlot + "/UserName", Sdk::EscapeGuiMarkup(kSlot.m_strUserName));
            SetSlotText(strSlot + "/Titre", GuiData::ToStdString(GuiData::GetLocalizedText(kSlot.m_strTitle)));
            SetSlotText(strSlot + "/Name", strHero);
            if (CEGUI::Window* pMarker = GuiData::GetWindow(strSlot + "/Ping"))
            {
                pMarker->setVisible(kSlot.m_bMarker);
                if (kSlot.m_bMarker && CEGUI::ImageManager::getSingleton().isDefined("TEXTURE_GUI/Crow"))
                    pMarker->setProperty("Image", "TEXTURE_GUI/Crow");
            }
        }
    }
}
} // namespace Thalk
