// The end-of-game statistics screen: the map, the score and its winner star,
// both teams' tables of 24 statistics from the match file "MatchStats" (best
// cells starred, the local player's column in gold), the money the game
// center reports, and the way back home.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"
#include "Thalk/Game/Actors/Gui/Lobby/ReplayScreenHost.h"

#include "DelvornHeroDialect.pb.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiToolTip.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <memory>

namespace Thalk
{
namespace
{
constexpr const char* STATS_FILE = "MatchStats.xml";
constexpr const char* CELL_LOOK = "ThalkLook/StaticText";
constexpr const char* ROW_FONT = "Qlassik_TB-7";

void SetLocalized(const std::string& strWindow, const std::string& strLabel)
{
    GuiData::SetTextByName(strWindow, GuiData::GetLocalizedText(strLabel));
}

void SetPlain(const std::string& strWindow, const std::string& strText)
{
    GuiData::SetTextByName(strWindow, Sdk::GuiUtf8ToCegui(strText));
}

void SetBothMoneyTexts(const std::string& strLabel)
{
    SetLocalized("EndGameStats/Decor/moneyTeam1", strLabel);
    SetLocalized("EndGameStats/Decor/MoneyTeam2", strLabel);
}

CEGUI::UDim Rel(float f)
{
    return CEGUI::UDim(f, 0.0f);
}

CEGUI::Window* CreateCell(const char* szType, const std::string& strName)
{
    CEGUI::Window* pWindow = nullptr;
    Sdk::GuiGuard("creating a statistics cell",
                  [&] { pWindow = CEGUI::WindowManager::getSingleton().createWindow(szType, strName); });
    return pWindow;
}

// The texts of the match file, shown as they are: their markup does not act.
CEGUI::Window* AddTextCell(CEGUI::Window* pItem, const std::string& strName, const std::string& strText, float fX,
                           float fWidth, const char* szFont)
{
    CEGUI::Window* pCell = CreateCell(CELL_LOOK, strName);
    if (pCell == nullptr)
        return nullptr;
    Sdk::SetGuiMarkupEnabled(*pCell, true);
    pCell->setText(Sdk::GuiUtf8ToCegui(strText));
    pCell->setProperty("Font", szFont);
    pCell->setProperty("InheritsAlpha", "False");
    pCell->setProperty("FrameEnabled", "false");
    pCell->setProperty("BackgroundEnabled", "false");
    pCell->setEnabled(false);
    pCell->setArea(CEGUI::URect(Rel(fX), Rel(0.0f), Rel(fX + fWidth), Rel(1.0f)));
    pItem->addChild(pCell);
    return pCell;
}

// The first of the value faces, largest first, in which the text (the
// game's own, with its markup) and what stands beside it fit the width; the
// smallest when none does.
const char* FittingValueFont(const std::string& strText, float fWidth, float fBeside = 0.0f)
{
    static const char* const FACES[] = {"Qlassik_TB-8", "Qlassik_TB-6", "Qlassik_TB-4"};
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    for (const char* szFace : FACES)
        if (fonts.isDefined(szFace) && Sdk::GetGuiTextExtent(fonts.get(szFace), strText) + fBeside <= fWidth)
            return szFace;
    return FACES[std::size(FACES) - 1];
}

// A best value's star stands left of it, on the row's ground as the value
// does: a star under the letters hid them. The star's side is a share of
// the row's height, its gap to the value a share of its side.
constexpr float BEST_STAR_SIDE = 0.6f;
constexpr float BEST_STAR_GAP = 0.1f;
// A best value and its star may reach this share of the column's width past
// each of its sides: the neighbours' centred values leave that much free.
constexpr float BEST_OVERHANG = 0.08f;
// The text look's margin left and right of its letters.
constexpr float CELL_INSET = 4.0f;
// The middle of a line's digits, as a share of the font's baseline below
// the top of a line centred in its cell (measured on the row's faces).
constexpr float DIGIT_MIDDLE = 0.43f;
// The star's body sits this share of its side below its square's middle.
constexpr float STAR_LOW = 0.07f;

// A best value with its star left of it, both on the row's ground, centred
// together on the column: the value keeps the largest face in which both fit.
void AddBestValueCell(CEGUI::Window* pItem, const std::string& strCell, const std::string& strText, float fX,
                      float fListWidth, float fRow)
{
    const float fItemWidth = std::max(1.0f, fListWidth);
    const float fStar = std::max(1.0f, std::round(fRow * BEST_STAR_SIDE));
    const float fGap = std::max(1.0f, std::round(fStar * BEST_STAR_GAP));
    const float fCell = fItemWidth * 0.133f;
    // The band its neighbours leave free: a value too wide for the smallest
    // face there loses its end rather than running over theirs.
    const float fBandLeft = fX * fItemWidth - fCell * BEST_OVERHANG;
    const float fBand = fCell * (1.0f + 2.0f * BEST_OVERHANG);
    const char* szFont = FittingValueFont(strText, fBand, fStar + fGap);
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    const CEGUI::Font* pFont = fonts.isDefined(szFont) ? &fonts.get(szFont) : nullptr;
    const float fWhole = pFont != nullptr ? std::ceil(Sdk::GetGuiTextExtent(*pFont, strText)) + 2.0f : fCell;
    const float fTextWidth = std::min(fWhole, std::max(0.0f, fBand - fStar - fGap));
    const float fLeft = std::round(fBandLeft + (fBand - (fStar + fGap + fTextWidth)) * 0.5f);
    // The text cell's look keeps its letters CELL_INSET pixels inside it.
    const float fTextX = fLeft + fStar + fGap - CELL_INSET;
    if (CEGUI::Window* pCell = AddTextCell(pItem, strCell, strText, fTextX / fItemWidth,
                                           (fTextWidth + 2.0f * CELL_INSET) / fItemWidth, szFont))
        pCell->setProperty("HorzFormatting", "LeftAligned");
    CEGUI::Window* pStar = CreateCell("ThalkLook/StaticImage", strCell + "StarImg");
    if (pStar == nullptr)
        return;
    // The star's body level with the digits of its value.
    float fMiddle = fRow * 0.5f;
    if (pFont != nullptr)
        fMiddle = (fRow - pFont->getLineSpacing()) * 0.5f + pFont->getBaseline() * DIGIT_MIDDLE;
    const float fTop = std::clamp(std::round(fMiddle - fStar * (0.5f + STAR_LOW)), 0.0f, fRow - fStar) / fRow;
    pStar->setArea(
        CEGUI::URect(Rel(fLeft / fItemWidth), Rel(fTop), Rel((fLeft + fStar) / fItemWidth), Rel(fTop + fStar / fRow)));
    pStar->setProperty("Image", "TEXTURE_GUI/Star");
    pStar->setProperty("FrameEnabled", "false");
    pStar->setProperty("BackgroundEnabled", "false");
    pStar->setProperty("RiseOnClickEnabled", "false");
    pStar->setMousePassThroughEnabled(true);
    pItem->addChild(pStar);
}

std::string Lower(std::string strText)
{
    std::transform(strText.begin(), strText.end(), strText.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strText;
}

std::string MatchStatsPath()
{
    const CReplayScreenHost* pHost = GetReplayScreenHost();
    const std::string strFolder = pHost != nullptr ? pHost->GetReplayFolder() : std::string();
    return strFolder.empty() ? std::string() : (Sdk::CPath(strFolder) / Sdk::CPath(STATS_FILE)).ToNativeString();
}
} // namespace

float CStateGuiStart::GetListRowHeight() const
{
    int iWidth = 0;
    int iHeight = 0;
    GetGuiScreenSize(iWidth, iHeight);
    return static_cast<float>(iHeight) * 0.021f;
}

bool CStateGuiStart::GotoEndGameStats()
{
    // The screen type is only taken once the layout is there.
    LeaveCurrentScreen(UNDEFINED, false);
    if (CGuiGameHost* pGuiHost = GetGuiGameHost())
        pGuiHost->SetCursor(0);
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || !pGui->LoadLayout(END_STATS_LAYOUT, true))
        return false;
    SetCurrentScreen(ENDSTAT);
    if (!IsScreenHelpSeen(ENDSTAT))
        ShowScreenHelp(ENDSTAT);
    if (CEGUI::Window* pTab = GuiData::GetWindow("TopMenu/Map"))
    {
        m_pTabSlideIn = pTab;
        m_bTabSlideIn = true;
    }
    UpdateTopMenuTabs();
    SetLocalized("EndGameStats/Decor/TitreFondu/title", "PARTYSTATS");
    SetLocalized("EndGameStats/Decor/BackList1/Header/Stats", "STATS");
    SetLocalized("EndGameStats/Decor/BackList2/Header/Stats", "STATS");
    SetLocalized("EndGameStats/Decor/AwardBut", "GIVEAWARD");
    SetLocalized("EndGameStats/Decor/SaveReplay", "SAVEREPLAY");
    SetLocalized("EndGameStats/Decor/FavBut", "ADDTOFAV");
    SetLocalized("EndGameStats/BackmenuBut", "BACKMENU");
    for (const char* szWindow : {"EndGameStats/Decor/MapTitle", "EndGameStats/Decor/Score",
                                 "EndGameStats/Decor/Team1Deco/TeamName", "EndGameStats/Decor/Team2Deco/TeamName"})
        SetPlain(szWindow, std::string());
    SetEndGameMoney();
    FillEndGameStats();
    GuiData::SetVisibleByName("EndGameStats/Decor/AwardBut", false);
    GuiData::SetVisibleByName("EndGameStats/Decor/FavBut", false);
    // The save offer only when this run's match left a replay to copy.
    const CReplayScreenHost* pReplays = GetReplayScreenHost();
    GuiData::SetVisibleByName("EndGameStats/Decor/SaveReplay",
                              pReplays != nullptr && !pReplays->GetLastReplayName().empty());
    SubscribeEndGameStats();
    return true;
}

void CStateGuiStart::SetEndGameMoney()
{
    if (!IsOnline())
    {
        SetBothMoneyTexts("WAITINGSERVERINFO");
        return;
    }
    DataInfoManager* pCache = DataInfoManager::GetInstance();
    if (pCache->m_bGameEndFailed)
    {
        SetBothMoneyTexts("TITLE_SENDSTATFAILED");
        ShowSendStatFailed();
    }
    else if (pCache->m_bStatsOk)
    {
        SetPlain("EndGameStats/Decor/moneyTeam1", Sdk::Format("%u", pCache->m_uGainTeam1));
        SetPlain("EndGameStats/Decor/MoneyTeam2", Sdk::Format("%u", pCache->m_uGainTeam2));
    }
    else if (!pCache->m_bLeftGame && pCache->m_bStatsSent)
    {
        ShowWaitBox("TITLE_WAITSTATS", "TEXT_WAITSTATS", BOX_WAIT_STATS);
        SetBothMoneyTexts("WAITINGSERVERINFO");
    }
    else if (!pCache->m_bLeftGame)
    {
        // No statistics went out (a match without the game center's game, or
        // a connection lost before the end): no verdict will come, and a box
        // waiting for one would hold the screen for good.
        SetBothMoneyTexts("WAITINGSERVERINFO");
    }
    pCache->m_bLeftGame = false;
}

void CStateGuiStart::FillEndGameStats()
{
    const std::string strPath = MatchStatsPath();
    std::unique_ptr<Sdk::CDataTree> pDocument(strPath.empty() ? nullptr
                                                              : Sdk::CDataTreeFile::GetInstance().LoadByExtension(
                                                                    nullptr, Sdk::CPath(strPath), false, false));
    const CEndGameStats kStats = ReadEndGameStats(pDocument.get());
    if (kStats.m_bRead)
    {
        SetPlain("EndGameStats/Decor/MapTitle", Sdk::EscapeGuiMarkup(kStats.m_strMapName));
        SetPlain("EndGameStats/Decor/Score",
                 Sdk::EscapeGuiMarkup(kStats.m_strScore1) + " - " + Sdk::EscapeGuiMarkup(kStats.m_strScore2));
        const int iScore1 = std::atoi(kStats.m_strScore1.c_str());
        const int iScore2 = std::atoi(kStats.m_strScore2.c_str());
        CEGUI::Window* pStar = GuiData::GetWindow("EndGameStats/Decor/StarDeco");
        if (pStar != nullptr && iScore1 == iScore2)
            pStar->setVisible(false);
        else if (pStar != nullptr)
        {
            const CEGUI::Window* pDeco =
                GuiData::GetWindow(iScore1 > iScore2 ? "EndGameStats/Decor/Team1Deco" : "EndGameStats/Decor/Team2Deco");
            pStar->setVisible(true);
            if (pDeco != nullptr)
                pStar->setXPosition(Rel(pDeco->getXPosition().d_scale));
        }
    }
    ClearEndGameStatsHeaders();
    FillEndGameStatsHeaders(kStats.m_akTeams[0].m_vstrNames, kStats.m_akTeams[1].m_vstrNames, kStats.m_strLocalName);
    for (int i = 0; i < END_STATS_READ; ++i)
    {
        if (!IsShownEndGameStat(i))
            continue;
        const auto afTeam1 = GetEndGameStatSlots(kStats.m_akTeams[0], i);
        const auto afTeam2 = GetEndGameStatSlots(kStats.m_akTeams[1], i);
        float fBest = afTeam1[0];
        for (const float fValue : afTeam1)
            fBest = std::max(fBest, fValue);
        for (const float fValue : afTeam2)
            fBest = std::max(fBest, fValue);
        const std::string strLabel = Lower(GetEndGameStatName(i));
        const int iSlot1 = kStats.m_iLocalTeam == 1 ? kStats.m_iLocalPosition : -1;
        const int iSlot2 = kStats.m_iLocalTeam != 1 && kStats.m_iLocalTeam != -1 ? kStats.m_iLocalPosition : -1;
        AddEndGameStatRow(CEndGameStatRow(END_STATS_LIST1, strLabel, afTeam1, iSlot1, fBest), i);
        AddEndGameStatRow(CEndGameStatRow(END_STATS_LIST2, strLabel, afTeam2, iSlot2, fBest), i);
    }
}

void CStateGuiStart::ClearEndGameStatsHeaders()
{
    for (int iTeam = 1; iTeam <= 2; ++iTeam)
        for (int k = 1; k <= END_STATS_HEROES; ++k)
            SetPlain(Sdk::Format("EndGameStats/Decor/BackList%d/Header/P%d", iTeam, k), std::string());
}

void CStateGuiStart::FillEndGameStatsHeaders(const std::vector<std::string>& vstrTeam1,
                                             const std::vector<std::string>& vstrTeam2, const std::string& strLocal)
{
    const std::vector<std::string>* apTeams[2] = {&vstrTeam1, &vstrTeam2};
    for (int iTeam = 0; iTeam < 2; ++iTeam)
    {
        const std::vector<std::string>& vstrNames = *apTeams[iTeam];
        for (std::size_t k = 0; k < vstrNames.size() && k < static_cast<std::size_t>(END_STATS_HEROES); ++k)
        {
            const std::string strCell =
                Sdk::Format("EndGameStats/Decor/BackList%d/Header/P%d", iTeam + 1, static_cast<int>(k) + 1);
            CEGUI::Window* pCell = GuiData::GetWindow(strCell);
            if (pCell == nullptr)
                continue;
            // A long name ends with "..." within its column, as a plate's does.
            std::string strShown = vstrNames[k];
            if (const CEGUI::Font* pFont = pCell->getFont())
                strShown = GuiData::FitTextToWidth(*pFont, strShown, pCell->getPixelSize().d_width);
            const std::string strName = Sdk::EscapeGuiMarkup(strShown);
            const std::string strText =
                !strLocal.empty() && vstrNames[k] == strLocal ? GOLD_OPEN + strName + COLOUR_CLOSE : strName;
            Sdk::SetGuiMarkupEnabled(*pCell, true);
            pCell->setText(Sdk::GuiUtf8ToCegui(strText));
        }
    }
}

void CStateGuiStart::AddEndGameStatRow(const CEndGameStatRow& kRow, int iStatistic)
{
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(kRow.m_strList));
    if (pList == nullptr)
        return;
    // Window names are path parts: the list's own name and the label.
    const std::string strItem = GuiData::ToStdString(pList->getName()) + kRow.m_strLabel;
    auto* pItem = dynamic_cast<CEGUI::ItemEntry*>(
        CreateCell(iStatistic % 2 == 0 ? "ThalkLook/SmallListboxItem" : "ThalkLook/SmallListboxItemRed10", strItem));
    if (pItem == nullptr)
        return;
    pItem->setProperty("InheritsAlpha", "False");
    pItem->setSelectable(false);
    pItem->setHeight(CEGUI::UDim(0.0f, GetListRowHeight()));
    pItem->setWidth(Rel(1.0f));
    pItem->setProperty("ContentWidth",
                       CEGUI::PropertyHelper<float>::toString(std::max(0.0f, pList->getPixelSize().d_width - 16.0f)));
    AddTextCell(pItem, strItem + "Stat",
                Sdk::EscapeGuiMarkup(GuiData::ToStdString(GuiData::GetLocalizedText("STATS_" + kRow.m_strLabel))),
                0.001f, 0.32f, ROW_FONT);
    const char* szUnit = GetStatUnitKey(kRow.m_strLabel);
    // A value with its unit ("0.01 km", "12.50 s") may be wider than its
    // column in the row's face: it takes a smaller one rather than being cut.
    const float fItemWidth = std::max(0.0f, pList->getPixelSize().d_width - 16.0f);
    const float fCellWidth = fItemWidth * 0.133f;
    for (int k = 1; k <= END_STATS_HEROES; ++k)
    {
        const float fValue = kRow.m_afValues[static_cast<std::size_t>(k - 1)];
        const float fX = 0.289f + 0.134f * static_cast<float>(k - 1);
        const std::string strCell = strItem + Sdk::Format("P%d", k);
        std::string strText;
        if (fValue != -1.0f)
        {
            strText = FormatEndGameStat(kRow.m_strLabel, fValue);
            if (*szUnit != '\0')
                strText = CGuiToolTip::GetFormattedLocalizedText(szUnit, {{"VALUE", strText}});
            // The formatted text may end with a space, which would move the
            // value off its column's middle and widen it.
            strText.erase(strText.find_last_not_of(' ') + 1);
            strText = Sdk::EscapeGuiMarkup(strText);
        }
        const bool bBest = fValue == kRow.m_fBest && kRow.m_fBest > 0.0f;
        if (!bBest && k == kRow.m_iCurrentSlot && !strText.empty())
            strText = GOLD_OPEN + strText + COLOUR_CLOSE;
        if (!bBest)
        {
            if (CEGUI::Window* pCell =
                    AddTextCell(pItem, strCell, strText, fX, 0.133f, FittingValueFont(strText, fCellWidth)))
                pCell->setProperty("HorzFormatting", "CentreAligned");
            continue;
        }
        AddBestValueCell(pItem, strCell, strText, fX, fItemWidth, GetListRowHeight());
    }
    pList->addItem(pItem);
}

void CStateGuiStart::SubscribeEndGameStats()
{
    Subscribe<&CStateGuiStart::OpenSaveReplayPopUp>(Record("EndGameStats/Decor/SaveReplay"), "Clicked");
    Subscribe<&CStateGuiStart::QuitEndStats>(Record("EndGameStats/BackmenuBut"), "Clicked");
}

bool CStateGuiStart::CloseEndGameStats()
{
    if (CEGUI::Window* pTab = GuiData::GetWindow("TopMenu/Map"))
    {
        m_pTabSlideOut = pTab;
        m_bTabSlideOut = true;
    }
    UnsubscribeByName("EndGameStats");
    GuiData::ClearListByName(END_STATS_LIST2);
    GuiData::ClearListByName(END_STATS_LIST1);
    DataInfoManager::GetInstance()->ResetGameEndResults();
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(END_STATS_LAYOUT, true);
    if (CGuiGameHost* pGuiHost = GetGuiGameHost())
        pGuiHost->SetCursor(0);
    return true;
}

bool CStateGuiStart::QuitEndStats(const CEGUI::EventArgs&)
{
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "CStateGuiStart:: QuitEndStats...");
    // Without the game center no inventory answer would take the menus home:
    // they start again from the login screen.
    if (!IsOnline())
    {
        GotoLogin();
        return true;
    }
    ShowSidePanels();
    ShowWaitBox("TITLE_GET_INVENTORY", "GET_INVENTORY", BOX_INVENTORY);
    SendGameCenterRequest(GC::Hero::RequestUserInventory());
    return true;
}

bool CStateGuiStart::OnGroupCreateGame(const CEGUI::EventArgs& args)
{
    if (m_eCurrentScreen == ENDSTAT)
    {
        ShowOkBox("TITLE_MUSTGOOUTSTATS", "TEXT_MUSTGOOUTSTATS");
        return true;
    }
    EnableCreateGameButton(false);
    // The screen is the top menu's own, filled by its opener.
    GotoCreateGame(args);
    return true;
}

void CStateGuiStart::ShowSendStatFailed()
{
    static const char* const s_kReasons[] = {
        "TEXT_SENDSTATFAILED_HOSTDISCONNECTED",    "TEXT_SENDSTATFAILED_HOSTCANCELLED",
        "TEXT_SENDSTATFAILED_NOTENOUGHPLAYERS",    "TEXT_SENDSTATFAILED_NOTENOUGHSTATREPORTS",
        "TEXT_SENDSTATFAILED_STATPROCESSINGERROR",
    };
    const std::int32_t iReason = DataInfoManager::GetInstance()->m_eNoStatsReason;
    ShowOkBox("TITLE_SENDSTATFAILED", iReason >= 0 && iReason < static_cast<std::int32_t>(std::size(s_kReasons))
                                          ? s_kReasons[iReason]
                                          : "TEXT_SENDSTATFAILED");
}

bool CStateGuiStart::OnNoticeGameEndFailedEvent(Sdk::CStateMsg* pMessage)
{
    CloseWaitBox(BOX_WAIT_STATS);
    const auto& kEvent = *static_cast<GC::EventNoticeGameEndFailed*>(pMessage);
    if (!kEvent.HasError() && m_eCurrentScreen == ENDSTAT)
    {
        ShowSendStatFailed();
        SetBothMoneyTexts("TITLE_SENDSTATFAILED");
    }
    return true;
}

bool CStateGuiStart::OnNoticeGameEndSuccededEvent(Sdk::CStateMsg* pMessage)
{
    CloseWaitBox(BOX_WAIT_STATS);
    const auto& kEvent = *static_cast<GC::EventNoticeGameEndSucceded*>(pMessage);
    if (kEvent.HasError())
        return true;
    m_iVirtualMoney = static_cast<std::int32_t>(DataInfoManager::GetInstance()->GetVirtualMoney());
    GuiData::SetTextByName("LeftFixMenu/ChosenImage/Money", Sdk::Format("%d", m_iVirtualMoney));
    if (m_eCurrentScreen == ENDSTAT)
    {
        SetPlain("EndGameStats/Decor/moneyTeam1", Sdk::Format("%u", kEvent.GetData().virtualmoneygaint1()));
        SetPlain("EndGameStats/Decor/MoneyTeam2", Sdk::Format("%u", kEvent.GetData().virtualmoneygaint2()));
    }
    return true;
}
} // namespace Thalk
