// The HUD's game statistics panel: one row a player of the match, made once,
// refreshed every frame from the player list and the match's heroes.
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiNames.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"
#include "Thalk/Gui/Match/GuiLifeBar.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Thalk
{
namespace
{
// This and the window names below are prefixes: the row's index is appended to each, which keeps
// the rows' windows apart and lets them be found again by name.
constexpr const char* ROW = "GameStatsOnePlayer";
constexpr const char* HIGHLIGHT = "FirstHeroHighlightStats";
constexpr const char* ICON = "GameStatsTeam";
constexpr const char* NAME = "GameStatsPlayer";
constexpr const char* KILLS = "GameStatsKills";
constexpr const char* DEATHS = "GameStatsDeaths";
constexpr const char* CARRYING = "GameStatsCarryingTime";
constexpr const char* FONT = "Qlassik_TB-8";

// A child of a row: its size (relative, pixels) and place.
struct CRowChild
{
    const char* m_szPrefix;
    const char* m_szType;
    // A fraction of the row's width, as m_fX is; m_fHeight is a fraction of its height, to which
    // m_fHeightPixels is added.
    float m_fWidth;
    float m_fHeight;
    float m_fHeightPixels;
    float m_fX;
    // The texts' font and formatting.
    bool m_bText;
    // When false, the look's own horizontal formatting is kept.
    bool m_bLeftAligned;
};

// In creation order; a height of 0 is 20 pixels.
constexpr CRowChild ROW_CHILDREN[] = {
    {HIGHLIGHT, "ThalkLook/StaticImage", 1.0f, 1.0f, 0.0f, 0.0f, false, false},
    {ICON, "ThalkLook/StaticImage", 0.08f, 1.0f, 0.0f, 0.0f, false, false},
    // The name ends before the kills column begins.
    {NAME, "ThalkLook/StaticText", 0.34f, 1.0f, 0.0f, 0.15f, true, false},
    {KILLS, "ThalkLook/StaticText", 0.1f, 1.0f, 0.0f, 0.5f, true, true},
    {DEATHS, "ThalkLook/StaticText", 0.1f, 0.0f, 20.0f, 0.6f, true, true},
    {CARRYING, "ThalkLook/StaticText", 1.0f, 0.0f, 20.0f, 0.7f, true, true},
};

// "GameStatsKills" and 3 give "GameStatsKills3".
std::string Numbered(const char* szPrefix, std::size_t i)
{
    return szPrefix + std::to_string(i);
}

// Only a look that has the property gets it: a static image has no text formatting.
void SetIfPresent(CEGUI::Window& kWindow, const char* szProperty, const char* szValue)
{
    // CEGUI throws when a property the window does not have is set, which would cut short the rest
    // of the caller's setup.
    if (kWindow.isPropertyPresent(szProperty))
        kWindow.setProperty(szProperty, szValue);
}

void ShowIfFound(const char* szName, bool bShown)
{
    if (CEGUI::Window* pWindow = GuiData::GetWindow(szName))
        Sdk::GuiGuard("showing a statistics column", [&] { pWindow->setVisible(bShown); });
}

// Written only when it changes: the rows are refreshed every frame.
void SetTextIfChanged(CEGUI::Window* pWindow, const std::string& strText)
{
    if (pWindow != nullptr && GuiData::GetText(pWindow) != strText)
        GuiData::SetText(pWindow, strText);
}

void SetImageIfChanged(CEGUI::Window* pWindow, const char* szImage)
{
    // The window gives its image back in the GUI's own form, so the older "set:" text is converted
    // before the two are compared.
    if (pWindow != nullptr && HudWindows::GetImage(pWindow) != Sdk::ToGuiImageName(szImage))
        HudWindows::SetImage(pWindow, szImage);
}

// A statistic as a whole number, toward zero.
long long Whole(float fValue)
{
    // The clamp comes before the cast because casting a float outside the integer's range is
    // undefined; NaN and the infinities, which have no whole value, become 0.
    return std::isfinite(fValue) ? static_cast<long long>(std::clamp(fValue, -2.0e9f, 2.0e9f)) : 0;
}

// The order decides: having no life wins over carrying the treasure, and the team's icon shows
// only when neither holds. Any team other than 1 gets the second icon.
const char* StateIcon(const CCharacter& kHero)
{
    if (kHero.HasNoLife())
        return "set:Marrak image:Mort";
    if (kHero.IsCarryingTreasure())
        return "set:Marrak image:Coffre";
    return kHero.GetTeam() == 1 ? "set:Marrak image:Icon_TeamA" : "set:Marrak image:Icon_TeamB";
}

// The hero of a player: the launch gives each hero its player's id.
const CHero* FindHero(const std::vector<CCharacter*>& vpHeroes, std::uint32_t uiPlayer)
{
    // Characters that are not heroes fail the cast and are passed over; the first hero with the id
    // is taken, and null tells the caller that the player has none.
    for (const CCharacter* pCharacter : vpHeroes)
        if (const CHero* pHero = Sdk::DynamicCast<const CHero>(pCharacter);
            pHero && static_cast<std::uint32_t>(pHero->GetCharacterId()) == uiPlayer)
            return pHero;
    return nullptr;
}

// The match's player records in the session's order.
NetPlayerMap GetPlayerRecords()
{
    // The map is returned by value, so callers walk a snapshot that later changes to the session
    // cannot disturb. Without a host it is what a fresh session holds.
    CLaunchSession kSession;
    if (const CGameActorsHost* pHost = GetGameActorsHost())
        pHost->GetLaunchSession(kSession);
    return kSession.m_mapPlayers;
}
} // namespace

// Minutes and two-digit seconds, without hours: 125.7 becomes 125, then 2 and 5, shown as "2:05",
// while 3725 gives "62:05". Negative and non-finite times give "0:00".
std::string CGuiMatch::FormatCarryingTime(float fSeconds)
{
    const long long iWhole = Whole(std::max(fSeconds, 0.0f));
    const long long iSeconds = iWhole % 60;
    return std::to_string(iWhole / 60) + (iSeconds >= 10 ? ":" : ":0") + std::to_string(iSeconds);
}

void CGuiMatch::InitGameStatsPanel()
{
    // A column missing from the layout is skipped here; the row code checks for it again on its
    // own.
    for (const char* szColumn : {STATS_COLUMN_A, STATS_COLUMN_B})
        if (CEGUI::Window* pColumn = GuiData::GetWindow(szColumn))
            Sdk::GuiGuard("setting a statistics column up",
                          [&]
                          {
                              SetIfPresent(*pColumn, "VertFormatting", "TopAligned");
                              pColumn->setProperty("VerticalAlignment", "Top");
                              pColumn->moveToFront();
                          });
    // The pointer is null when the layout has no such panel, so its users have to test it.
    m_pGameStats = GuiData::GetWindow(STATS_PANEL);
    if (m_pGameStats != nullptr)
        Sdk::GuiGuard("hiding the statistics", [&] { m_pGameStats->setVisible(false); });
}

// Makes the rows at the first call that finds players; until then the roster stays empty and each
// call tries again. Afterwards the set of rows is fixed. The roster's names, ids, left flags and
// columns are parallel vectors with one entry per row, and their common index is also the number
// in the window names.
void CGuiMatch::CreateGameStatsRows()
{
    if (!m_vstrRoster.empty())
        return;
    // Rows made so far in each team's column, apart from the index that runs over both teams.
    // Teams 1, 2, 1 get the indexes 0, 1, 2 but the places 1, 1, 2, so the third player stands
    // second in the first column.
    std::size_t auiRows[2] = {0, 0};
    for (const auto& kRecord : GetPlayerRecords())
    {
        const NetPlayerInfo& kPlayer = kRecord.second;
        const std::size_t i = m_vstrRoster.size();
        const bool bTeamA = kPlayer.m_uiTeam == 1;
        const std::size_t uiPlace = ++auiRows[bTeamA ? 0 : 1];
        // All four vectors grow before any window is made, so they stay equally long even if the
        // creation below does not finish.
        m_vstrRoster.push_back(kPlayer.m_sPlayerName);
        m_vuiRosterIds.push_back(kRecord.first);
        m_vbRosterLeft.push_back(false);
        m_vszStatsColumns.push_back(bTeamA ? STATS_COLUMN_A : STATS_COLUMN_B);
        CEGUI::Window* pColumn = GuiData::GetWindow(m_vszStatsColumns.back());
        Sdk::GuiGuard(
            "creating a statistics row",
            [&]
            {
                CEGUI::WindowManager& kWindows = CEGUI::WindowManager::getSingleton();
                CEGUI::Window* pRow = kWindows.createWindow("ThalkLook/StaticImage", Numbered(ROW, i));
                pRow->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(0.0f, STATS_ROW_HEIGHT)));
                // Places count from 1, so the first row sits at 0 and the second one row height
                // lower.
                pRow->setPosition(
                    CEGUI::UVector2(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(0.0f, STATS_ROW_HEIGHT * float(uiPlace - 1))));
                SetIfPresent(*pRow, "VertFormatting", "TopAligned");
                for (const CRowChild& kChild : ROW_CHILDREN)
                {
                    CEGUI::Window* pChild = kWindows.createWindow(kChild.m_szType, Numbered(kChild.m_szPrefix, i));
                    pChild->setSize(CEGUI::USize(CEGUI::UDim(kChild.m_fWidth, 0.0f),
                                                 CEGUI::UDim(kChild.m_fHeight, kChild.m_fHeightPixels)));
                    pChild->setPosition(CEGUI::UVector2(CEGUI::UDim(kChild.m_fX, 0.0f), CEGUI::UDim(0.0f, 0.0f)));
                    if (kChild.m_bText)
                    {
                        if (kChild.m_bLeftAligned)
                            pChild->setProperty("HorzFormatting", "LeftAligned");
                        // Naming a font that CEGUI does not know would throw; without it the text
                        // keeps its default font.
                        if (CEGUI::FontManager::getSingleton().isDefined(FONT))
                            pChild->setProperty("Font", FONT);
                        pChild->setProperty("VertFormatting", "TopAligned");
                    }
                    pRow->addChild(pChild);
                }
                // Nothing shows the local row's highlight: it stays hidden.
                CEGUI::Window* pHighlight = pRow->getChild(Numbered(HIGHLIGHT, i));
                HudWindows::SetImage(pHighlight, "set:Marrak image:HighlightTest");
                pHighlight->setVisible(false);
                // Without a column nothing would own the row, so it is destroyed, its children
                // with it. The roster entry remains, and lookups for it return null.
                if (pColumn != nullptr)
                    pColumn->addChild(pRow);
                else
                    kWindows.destroyWindow(pRow);
            });
    }
    // The counts decide which team's column and background show: a team without players has both
    // hidden.
    ShowIfFound(STATS_COLUMN_A, auiRows[0] > 0);
    ShowIfFound(STATS_BACKGROUND_A, auiRows[0] > 0);
    ShowIfFound(STATS_COLUMN_B, auiRows[1] > 0);
    ShowIfFound(STATS_BACKGROUND_B, auiRows[1] > 0);
}

// Finds a row's window by name at each call instead of keeping pointers, going from the column to
// the row to the child. Row 2 with KILLS looks for "GameStatsOnePlayer2", then for
// "GameStatsKills2" in it. Null means that the index, the column or one of the windows does not
// exist, and callers rely on that to skip it.
CEGUI::Window* CGuiMatch::GetGameStatsWindow(std::size_t uiRow, const char* szPrefix) const
{
    if (uiRow >= m_vszStatsColumns.size())
        return nullptr;
    CEGUI::Window* pColumn = GuiData::GetWindow(m_vszStatsColumns[uiRow]);
    const std::string strRow = Numbered(ROW, uiRow);
    // CEGUI's getChild throws on an unknown name, so isChild is asked first here and for the child
    // below.
    if (pColumn == nullptr || !pColumn->isChild(strRow))
        return nullptr;
    CEGUI::Window* pRow = pColumn->getChild(strRow);
    // The row's own prefix asks for the row itself rather than for something in it.
    if (std::strcmp(szPrefix, ROW) == 0)
        return pRow;
    const std::string strChild = Numbered(szPrefix, uiRow);
    return pRow->isChild(strChild) ? pRow->getChild(strChild) : nullptr;
}

// Runs at each refresh for a player who has left, so the colour and the icon are written only when
// they differ. The name keeps its last text; the three figures are hidden.
void CGuiMatch::GreyGameStatsRow(std::size_t uiRow)
{
    if (GetGameStatsWindow(uiRow, ROW) == nullptr)
        return;
    if (CEGUI::Window* pName = GetGameStatsWindow(uiRow, NAME))
        Sdk::GuiGuard("greying a statistics row",
                      [&]
                      {
                          if (pName->getProperty("TextColours") != LEAVER_TEXT_COLOURS)
                              pName->setProperty("TextColours", LEAVER_TEXT_COLOURS);
                      });
    SetImageIfChanged(GetGameStatsWindow(uiRow, ICON), "set:Marrak image:Mort");
    for (const char* szPrefix : {KILLS, DEATHS, CARRYING})
        if (CEGUI::Window* pWindow = GetGameStatsWindow(uiRow, szPrefix))
            Sdk::GuiGuard("greying a statistics row", [&] { pWindow->setVisible(false); });
}

// The rows come first, since the loop runs over the roster they fill. Each row is then matched by
// player id with the current records and with a hero.
void CGuiMatch::UpdateGameStats()
{
    CreateGameStatsRows();
    const NetPlayerMap mapPlayers = GetPlayerRecords();
    const CHero* pViewed = Sdk::DynamicCast<const CHero>(GetViewedHero());
    const std::vector<CCharacter*> vpHeroes = GetHeroes();
    for (std::size_t i = 0; i < m_vstrRoster.size(); ++i)
    {
        const auto itPlayer = mapPlayers.find(m_vuiRosterIds[i]);
        // The player of this row has left: he is no longer in the list.
        if (m_vbRosterLeft[i] || itPlayer == mapPlayers.end())
        {
            // The flag is never taken back here: a row once greyed stays so even if its id shows
            // up in the list again.
            m_vbRosterLeft[i] = true;
            GreyGameStatsRow(i);
            continue;
        }
        const std::string& strCurrent = itPlayer->second.m_sPlayerName;
        // The local row is the one of the viewed hero; that hero is used directly, without a
        // search among the others.
        const bool bLocal =
            pViewed != nullptr && static_cast<std::uint32_t>(pViewed->GetCharacterId()) == m_vuiRosterIds[i];
        const CHero* pHero = bLocal ? pViewed : FindHero(vpHeroes, m_vuiRosterIds[i]);
        // Names come from outside: their markup is shown as typed. A long
        // one ends with "..." where its column ends, as a plate's does.
        const std::string strName = Sdk::EscapeGuiMarkup(FitGameStatsName(i, strCurrent));
        // The colour tags go around the name after its escaping, otherwise they would be shown as
        // text themselves. The fitting comes before it, so that the width is measured on what the
        // player sees.
        SetTextIfChanged(GetGameStatsWindow(i, NAME), bLocal ? LOCAL_NAME_COLOUR + strName + END_COLOUR : strName);
        // A player without a hero in the match shows only his name.
        if (pHero == nullptr)
            continue;
        SetImageIfChanged(GetGameStatsWindow(i, ICON), StateIcon(*pHero));
        SetTextIfChanged(GetGameStatsWindow(i, KILLS), std::to_string(Whole(pHero->GetStatistic(STAT_HEROKILLED))));
        SetTextIfChanged(GetGameStatsWindow(i, DEATHS), std::to_string(Whole(pHero->GetStatistic(STAT_DEATH))));
        SetTextIfChanged(GetGameStatsWindow(i, CARRYING),
                         FormatCarryingTime(pHero->GetStatistic(STAT_DURATIONCARRIED)));
    }
}

// Shortens a name to its column and remembers the result per row, so the text is measured again
// only when the name or the width changes. The reference returned points into m_vkRosterShown: it
// is good until that vector grows or is cleared, so use it at once.
const std::string& CGuiMatch::FitGameStatsName(std::size_t uiRow, const std::string& strName)
{
    if (m_vkRosterShown.size() <= uiRow)
        m_vkRosterShown.resize(uiRow + 1);
    CFittedName& kFitted = m_vkRosterShown[uiRow];
    CEGUI::Window* pWindow = GetGameStatsWindow(uiRow, NAME);
    // Without a window the width is 0. Once the window has a real width the remembered one no
    // longer matches and the name is fitted anew.
    const float fWidth = pWindow != nullptr ? pWindow->getPixelSize().d_width : 0.0f;
    if (kFitted.m_strName == strName && kFitted.m_fWidth == fWidth)
        return kFitted.m_strShown;
    // The full name is stored as the result first, so it is what shows when there is no window, no
    // font or the fitting fails.
    kFitted = {strName, fWidth, strName};
    Sdk::GuiGuard("fitting a statistics name",
                  [&]
                  {
                      if (const CEGUI::Font* pFont = pWindow != nullptr ? pWindow->getFont() : nullptr)
                          kFitted.m_strShown = CGuiNameIndicator::FitText(*pFont, strName, fWidth);
                  });
    return kFitted.m_strShown;
}

void CGuiMatch::DestroyGameStatsRows()
{
    // The layout outlives the HUD: the next match makes its own rows.
    for (std::size_t i = 0; i < m_vszStatsColumns.size(); ++i)
        if (CEGUI::Window* pRow = GetGameStatsWindow(i, ROW))
            GuiData::DestroyWindow(pRow);
    // Cleared only after the loop, because GetGameStatsWindow needs the columns to find the rows.
    // The emptied roster is what lets CreateGameStatsRows build again.
    m_vszStatsColumns.clear();
    m_vstrRoster.clear();
    m_vuiRosterIds.clear();
    m_vbRosterLeft.clear();
    m_vkRosterShown.clear();
}
} // namespace Thalk
