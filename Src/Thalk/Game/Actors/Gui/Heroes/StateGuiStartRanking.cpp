// The ranking screen: the statistics that can be ranked, the period filter,
// the world ranking of one statistic over one period as the game center
// computed it, with its date, and the own-ranking list.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"

#include "DelvornHeroDialect.pb.h"
#include "Sdk/Common/Format.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiPopUp.h"
#include "Thalk/Gui/GuiPopUpList.h"
#include "Thalk/Gui/GuiRightClickManager.h"

#include <CEGUI/CEGUI.h>

#include <cmath>
#include <limits>

namespace Thalk
{
namespace
{
// The period filter's entries: title and description keys, by position.
constexpr const char* PERIODS[CStateGuiStart::RANKING_PERIODS][2] = {
    {"STATRANKING_GENERAL_TITLE", "STATRANKING_GENERAL_DESC"},
    {"STATRANKING_WEEK_TITLE", "STATRANKING_WEEK_DESC"},
    {"STATRANKING_MONTH_TITLE", "STATRANKING_MONTH_DESC"},
    {"STATRANKING_BETA_TITLE", "STATRANKING_BETA_DESC"},
};
// Rows alternate between the two looks by index modulo 2, starting with the plain one.
constexpr const char* ROW_LOOKS[2] = {"ThalkLook/SmallListboxItem", "ThalkLook/SmallListboxItemRed10"};
constexpr const char* CELL_LOOK = "ThalkLook/StaticText";
// Five hundred rows of four cells: cells without a StaticText's scroll bars.
constexpr const char* ROW_CELL_LOOK = "ThalkLook/ListCell";
// Each use first asks the font manager whether this font is defined; otherwise the window keeps
// the font it has.
constexpr const char* CELL_FONT = "Qlassik_TB-7";
// The row height when no screen measured the small rows yet.
constexpr float DEFAULT_ROW_HEIGHT = 16.0f;
// The column templates: window, then its place in the stored layout.
constexpr std::pair<const char*, int> COLUMN_TEMPLATES[] = {
    {"stats/Window/BG1/List/Item/Rank", 2},      {"stats/Window/BG1/List/Item/Perso", 4},
    {"stats/Window/BG1/List/Item/User", 6},      {"stats/Window/BG1/List/Item/Stat1", 8},
    {"stats/Window/statList/List/Item/Stat", 0},
};
// The trailing slash matters: the window names from TITLE_KEYS are appended directly, as in
// "stats/Window/WorldRankTitle/Rank".
constexpr const char* TITLE_ROWS[] = {"stats/Window/WorldRankTitle/", "stats/Window/OwnRankTitle/"};
// Each pair holds the last part of a title's window name, then the key of its text.
constexpr const char* TITLE_KEYS[][2] = {
    {"Rank", "RANK"}, {"Hero", "CHARAC"}, {"UserName", "USERNAME"}, {"Stat1", "STAT1"}};

void SetLocalizedTextByName(const std::string& strName, const std::string& strLabel)
{
    if (CEGUI::Window* pWindow = GuiData::GetWindow(strName))
        GuiData::SetText(pWindow, GuiData::GetLocalizedText(strLabel));
}

// The pointer is set only once createWindow has returned, so a failed creation leaves it null.
// Callers must test for that before using the window.
CEGUI::Window* CreateWindow(const char* szType, const std::string& strName)
{
    CEGUI::Window* pWindow = nullptr;
    Sdk::GuiGuard("creating a ranking row",
                  [&] { pWindow = CEGUI::WindowManager::getSingleton().createWindow(szType, strName); });
    return pWindow;
}

// Does nothing if the window is missing or is not an item list, so it can be called whether or not
// the layout is there.
void ResetList(const char* szList)
{
    if (auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(szList)))
        Sdk::GuiGuard("emptying a ranking list", [&] { pList->resetList(); });
}

CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr ? pArgs->window : nullptr;
}

std::string Decimal(std::uint32_t uiValue)
{
    return std::to_string(uiValue);
}
} // namespace

// An empty string means there is no such statistic, and RequestStatRanking sends nothing for it.
std::string CStateGuiStart::GetRankingStatKey(int iStat)
{
    // The ranking says "gamelose" where the statistics panel says "gameloose".
    if (iStat == 1)
        return "gamelose";
    // The sign is tested before the cast, since -1 as an unsigned index would become 4294967295.
    const char* szKey = iStat >= 0 ? CGuiPopUp_Hero::GetStatKey(static_cast<std::uint32_t>(iStat)) : nullptr;
    return szKey != nullptr ? szKey : "";
}

// Turns a raw value into cell text: 12.5 reads "12.50" for a decimal statistic and "12" for any
// other, and -7.9 reads "-7".
std::string CStateGuiStart::FormatRankingValue(const std::string& strStatKey, float fValue)
{
    // Infinity and NaN have no int value, so they are shown as zero.
    if (!std::isfinite(fValue))
        fValue = 0.0f;
    if (CGuiPopUp_Hero::IsDecimalStat(strStatKey))
        return Sdk::Format("%0.2f", static_cast<double>(fValue));
    // Truncated toward zero, within what an int holds.
    const double dValue = std::trunc(static_cast<double>(fValue));
    // The limits are compared as doubles because a float cannot hold the largest int exactly. A
    // value of 3000000000 is shown as 2147483647; casting it unclamped would be undefined
    // behaviour.
    const double dMax = static_cast<double>(std::numeric_limits<int>::max());
    const double dMin = static_cast<double>(std::numeric_limits<int>::min());
    return Sdk::Format("%d", static_cast<int>(dValue > dMax ? dMax : (dValue < dMin ? dMin : dValue)));
}

bool CStateGuiStart::GotoRankingTab(const CEGUI::EventArgs&)
{
    GotoRanking();
    return true;
}

// Opens the screen, then sets it up in a fixed order: column places first, because both list
// fillers read them, then the statistics list, the first request, the titles and the period
// filter. Returns false, with nothing set up, when the screen cannot be opened.
bool CStateGuiStart::GotoRanking()
{
    if (!OpenScreen(STAT))
        return false;
    for (const auto& kTemplate : COLUMN_TEMPLATES)
        if (CEGUI::Window* pTemplate = GuiData::GetWindow(kTemplate.first))
        {
            // Each column takes two neighbouring entries, the x position and then the width, both
            // as shares of the parent. The template with place 4 fills entries 4 and 5. The
            // template itself is then hidden, as it serves just for measuring.
            m_afRankingItemLayout[kTemplate.second] = pTemplate->getXPosition().d_scale;
            m_afRankingItemLayout[kTemplate.second + 1] = pTemplate->getWidth().d_scale;
            pTemplate->setVisible(false);
        }
    FillRankingStatList();
    if (CEGUI::Window* pDescription = GuiData::GetWindow("stats/Window/PeriodDesc"))
        pDescription->setEnabled(false);
    SetLocalizedTextByName("stats/Window/Filter1/CurrentFilter/Text", "STATRANKING_WEEK_TITLE");
    SetLocalizedTextByName("stats/Window/History", "STATRANKING_HISTORIC");
    // Periods are positions in PERIODS, so 1 is the week, matching the filter text and description
    // set around it.
    m_iRankingPeriod = 1;
    m_iRankingHistory = 0;
    // Starting from zero keeps an answer that never came on an earlier visit from holding back
    // this visit's table.
    m_iRankingAnswersAwaited = 0;
    SetLocalizedTextByName("stats/Window/PeriodDesc", "STATRANKING_WEEK_DESC");
    // Asks for statistic 0, the one whose row FillRankingStatList has just selected.
    RequestStatRanking(m_iRankingPeriod, 0, m_iRankingHistory);
    // No answer carries the user's own ranking: the list stays empty.
    m_vOwnRankingRows.clear();
    FillRankingList(m_vOwnRankingRows, OWN_RANKING_LIST);
    SetLocalizedTextByName("stats/Window/Bando/Titre", "STATS");
    for (const char* szRow : TITLE_ROWS)
        for (const auto& kTitle : TITLE_KEYS)
            SetLocalizedTextByName(std::string(szRow) + kTitle[0], kTitle[1]);

    std::vector<std::string> vPeriods;
    for (const auto& kPeriod : PERIODS)
        vPeriods.push_back(GuiData::ToStdString(GuiData::GetLocalizedText(kPeriod[0])));
    auto pPeriods = std::make_shared<MarrakBlueList>(
        RANKING_ROOT, "stats/Window/Filter1/CurrentFilter", "stats/Window/Filter1/Open",
        "stats/Window/Filter1/CurrentFilter/Text", vPeriods, true, true, 0);
    // Choosing an entry calls OnRankingPeriodChosen, which reads the period from the entry's
    // window ID.
    pPeriods->SetCallBack(this, &CStateGuiStart::OnRankingPeriodChosen, true);
    // The shared pointer kept here holds the filter until CloseRanking clears the vector.
    m_vpBlueLists.push_back(pPeriods);
    // The history of past periods is never asked for: its filter stays hidden.
    GuiData::SetVisibleByName("stats/Window/Filter2", false);
    GuiData::SetVisibleByName("stats/Window/History", false);
    SetLocalizedTextByName("stats/Window/Filter2/CurrentFilter/Text", "STATRANKING_PERIOD_NOW");
    SubscribeRankingTitles();
    return true;
}

// Goes through the same tables as the labels in GotoRanking, so the two title rows and their four
// columns stay in step with the texts shown.
void CStateGuiStart::SubscribeRankingTitles()
{
    for (const char* szRow : TITLE_ROWS)
        for (const auto& kTitle : TITLE_KEYS)
            SubscribeByName(RANKING_ROOT, std::string(szRow) + kTitle[0], kTitle[1], "", true);
}

// Undoes both kinds of subscription made for each button in FillRankingStatList. The records serve
// as the keys for this, so the vector is cleared last.
void CStateGuiStart::ReleaseRankingStatButtons()
{
    for (const auto& pButton : m_vpStatListWindows)
    {
        RemoveSubscription(pButton.get());
        Unsubscribe(pButton.get());
    }
    m_vpStatListWindows.clear();
}

// Builds one row per statistic: a list entry holding a button as large as the row, which holds a
// label. The button's ID carries the statistic's index to the click handler.
void CStateGuiStart::FillRankingStatList()
{
    // The old records go first, even if the list turns out to be missing, so none is left from an
    // earlier fill.
    ReleaseRankingStatButtons();
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(RANKING_STAT_LIST));
    if (pList == nullptr)
        return;
    const float fHeight = m_fSmallItemHeight > 0.0f ? m_fSmallItemHeight : DEFAULT_ROW_HEIGHT;
    for (int i = 0; i < RANKING_STATS; ++i)
    {
        const std::string strKey = GetRankingStatKey(i);
        const std::string strItem = Sdk::Format("UserStat%d", i);
        auto* pItem = dynamic_cast<CEGUI::ItemEntry*>(CreateWindow(ROW_LOOKS[i % 2], strItem));
        CEGUI::Window* pButton = CreateWindow("ThalkLook/ListButton", "ListButton");
        CEGUI::Window* pLabel = CreateWindow(CELL_LOOK, "Item");
        // A row is made whole or not at all. The three windows have no parent yet, so nothing else
        // would destroy those already made. Rows added before this one stay in the list.
        if (pItem == nullptr || pButton == nullptr || pLabel == nullptr)
        {
            for (CEGUI::Window* pMade : std::initializer_list<CEGUI::Window*>{pItem, pButton, pLabel})
                if (pMade != nullptr)
                    CEGUI::WindowManager::getSingleton().destroyWindow(pMade);
            return;
        }
        pItem->setSelectable(true);
        pItem->setHeight(CEGUI::UDim(0.0f, fHeight));
        pButton->setProperty("InheritsAlpha", "False");
        // OnRankingStatClicked reads this ID back as the statistic's index.
        pButton->setID(static_cast<CEGUI::uint>(i));
        pButton->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f)));
        GuiData::SetText(pLabel, GuiData::GetLocalizedText("STATS_" + strKey));
        if (CEGUI::FontManager::getSingleton().isDefined(CELL_FONT))
            pLabel->setFont(CELL_FONT);
        // Entries 0 and 1 are the place and width measured from the statistics template.
        pLabel->setXPosition(CEGUI::UDim(m_afRankingItemLayout[0], 0.0f));
        pLabel->setWidth(CEGUI::UDim(m_afRankingItemLayout[1], 0.0f));
        // A disabled window takes no mouse input in CEGUI, so a click on the text reaches the
        // button beneath it.
        pLabel->setEnabled(false);
        pLabel->setProperty("HorzFormatting", "CentreAligned");
        pButton->addChild(pLabel);
        pItem->addChild(pButton);
        pList->addItem(pItem);
        // The name path is built from the window's parents, so the record is made after the button
        // has its row and the row its list.
        auto pRecord = std::make_shared<Sdk::CGuiWindow>();
        if (pRecord->Attach(pButton, Sdk::GuiToStdString(pButton->getNamePath(), 2)))
        {
            Subscribe<&CStateGuiStart::OnRankingStatClicked>(pRecord.get(), "MouseClick");
            // Both texts are localised already.
            Subscribe(RANKING_ROOT, pRecord.get(), GuiData::ToStdString(GuiData::GetLocalizedText("STATS_" + strKey)),
                      GuiData::ToStdString(GuiData::GetLocalizedText("description_" + strKey)), false);
            // Kept so that ReleaseRankingStatButtons can find the button's subscriptions again.
            m_vpStatListWindows.push_back(pRecord);
        }
    }
    // Selects the first row to agree with statistic 0, which GotoRanking asks for next. An empty
    // list has no row to select.
    if (auto* pBox = dynamic_cast<CEGUI::ItemListbox*>(pList); pBox != nullptr && pBox->getItemCount() > 0)
        pBox->selectRange(0, 0);
}

// Sends a request for one statistic over one period and makes that statistic the current one. The
// table is filled later, when OnEventHeroStatRanking gets the answer.
bool CStateGuiStart::RequestStatRanking(int iPeriod, int iStat, int iHistory)
{
    const std::string strKey = GetRankingStatKey(iStat);
    // An unknown statistic, a period outside 0 to RANKING_PERIODS - 1 or a negative history leaves
    // the request unsent and the title and current statistic unchanged. The checks also keep
    // negative numbers out of the unsigned casts below.
    if (strKey.empty() || iPeriod < 0 || iPeriod >= RANKING_PERIODS || iHistory < 0)
        return true;
    GC::Hero::RequestHeroStatRanking kRequest;
    kRequest.set_statname(strKey);
    kRequest.set_istatperiod(static_cast<std::uint32_t>(iPeriod));
    kRequest.set_ihistoryid(static_cast<std::uint32_t>(iHistory));
    // Counts just the requests that were sent. Counting a failed one would leave the total above
    // zero and keep later answers off the screen.
    if (SendGameCenterRequest(kRequest))
        ++m_iRankingAnswersAwaited;
    SetLocalizedTextByName("stats/Window/WorldRankTitle/Stat1", "STATS_" + strKey);
    FindSubscription("stats/Window/WorldRankTitle/Stat1", "STATS_" + strKey, "");
    // FillRankingList formats the values by this statistic, and a change of period asks for it
    // again. It is set even if sending failed, in step with the column title.
    m_iRankingStat = iStat;
    return true;
}

bool CStateGuiStart::OnRankingStatClicked(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pButton = EventWindow(args);
    // The ID becomes a statistic index, so anything from RANKING_STATS upwards is ignored.
    if (pButton == nullptr || pButton->getID() >= static_cast<CEGUI::uint>(RANKING_STATS))
        return true;
    const int iStat = static_cast<int>(pButton->getID());
    if (auto* pList = dynamic_cast<CEGUI::ItemListbox*>(GuiData::GetWindow(RANKING_STAT_LIST)))
        Sdk::GuiGuard("selecting a ranked statistic",
                      [&]
                      {
                          // The button covers the whole row and takes the click, so the selection
                          // is moved here by code. Clearing first leaves the clicked row as the
                          // one selected.
                          pList->clearAllSelections();
                          pList->selectRange(static_cast<std::size_t>(iStat), static_cast<std::size_t>(iStat));
                      });
    // Changes the statistic but keeps the chosen period and history.
    RequestStatRanking(m_iRankingPeriod, iStat, m_iRankingHistory);
    return true;
}

bool CStateGuiStart::OnRankingPeriodChosen(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pEntry = EventWindow(args);
    // Entry IDs count from 1, so 0 is refused along with anything above the number of periods.
    if (pEntry == nullptr || pEntry->getID() < 1 || pEntry->getID() > static_cast<CEGUI::uint>(RANKING_PERIODS))
        return true;
    // ID 3 gives period 2, the month. The result also indexes PERIODS for the description below,
    // which is why the range is checked first.
    m_iRankingPeriod = static_cast<int>(pEntry->getID()) - 1;
    GuiData::SetVisibleByName("stats/Window/Filter2", false);
    GuiData::SetVisibleByName("stats/Window/History", false);
    SetLocalizedTextByName("stats/Window/PeriodDesc", PERIODS[m_iRankingPeriod][1]);
    // Keeps the current statistic and asks for it over the new period.
    RequestStatRanking(m_iRankingPeriod, m_iRankingStat, m_iRankingHistory);
    return true;
}

bool CStateGuiStart::OnRankingHistoryChosen(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pEntry = EventWindow(args);
    if (pEntry == nullptr || pEntry->getID() < 1)
        return true;
    // IDs count from 1 here too: ID 1 gives 0, the value GotoRanking starts with.
    m_iRankingHistory = static_cast<int>(pEntry->getID()) - 1;
    RequestStatRanking(m_iRankingPeriod, m_iRankingStat, m_iRankingHistory);
    return true;
}

bool CStateGuiStart::OnEventHeroStatRanking(Sdk::CStateMsg* pMessage)
{
    // The cast is unchecked, so this handler must be bound to the hero ranking event alone.
    const auto& kEvent = *static_cast<const GC::EventHeroStatRanking*>(pMessage);
    // Every answer is counted, errors and answers after closing included. With two quick clicks
    // the count is 2: the first answer lowers it to 1 and is dropped, the second brings it to 0
    // and is shown. This takes answers to arrive in the order of their requests.
    if (m_iRankingAnswersAwaited > 0)
        --m_iRankingAnswersAwaited;
    // An answer to a request another one replaced since shows nothing.
    if (m_eCurrentScreen != STAT || m_iRankingAnswersAwaited > 0)
        return true;
    // The old table goes before the error test, so a failed request leaves an empty list and not
    // rows belonging to another statistic or period.
    m_vWorldRankingRows.clear();
    ResetList(WORLD_RANKING_LIST);
    if (kEvent.HasError())
        return true;
    const auto& kData = kEvent.GetData();
    const auto& kComputed = kData.datecomputed();
    // A date and a clock as they read: "27/12 à 9:05:00".
    const auto twoDigits = [](std::uint32_t uiValue) { return Sdk::Format("%02u", static_cast<unsigned>(uiValue)); };
    const MarrakDialBoxManager::CTextParameters kDate = {{"Day", twoDigits(kComputed.day())},
                                                         {"Month", twoDigits(kComputed.month())},
                                                         {"Hour", Decimal(kComputed.hour())},
                                                         {"Minutes", twoDigits(kComputed.minute())},
                                                         {"Secondes", twoDigits(kComputed.second())}};
    if (CEGUI::Window* pDate = GuiData::GetWindow("stats/Window/RankingDateComputing"))
        pDate->setText(MarrakDialBoxManager::GetInstance()->GetLocalisedText("RankingDateComputing", &kDate));
    // Caps the number of rows built, however many the answer holds. An empty answer gives an empty
    // table.
    const int iRows = static_cast<int>(std::min<std::size_t>(kData.lstrankingdata_size(), MAX_RANKING_ROWS));
    for (int i = 0; i < iRows; ++i)
    {
        const auto& kRow = kData.lstrankingdata(i);
        SRankingRow kRanked;
        kRanked.m_strList = WORLD_RANKING_LIST;
        kRanked.m_strHeroName = kRow.heroname();
        kRanked.m_strUserName = kRow.username();
        // The position is the row's place in the answer, counted from 1. The rows are not sorted
        // here, so the ranking order is the sender's.
        kRanked.m_iPosition = i + 1;
        kRanked.m_fValue = kRow.statvalue();
        kRanked.m_uiUserId = kRow.iduser();
        kRanked.m_uiHeroId = kRow.idhero();
        m_vWorldRankingRows.push_back(std::move(kRanked));
    }
    FillRankingList(m_vWorldRankingRows, WORLD_RANKING_LIST);
    return true;
}

bool CStateGuiStart::OnEventGetStatHistoryList(Sdk::CStateMsg*)
{
    // No screen asks for the history of past periods.
    return true;
}

// Appends one entry per row without emptying the list, so a caller that refills it must call
// ResetList first. Column places come from the layout measured in GotoRanking, and values are
// formatted for the current statistic.
void CStateGuiStart::FillRankingList(const std::vector<SRankingRow>& vRows, const std::string& strList)
{
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(strList));
    if (pList == nullptr)
        return;
    // The hero cells are right-clickable whichever screen came first.
    CGuiRightClickManager* pRightClick = CGuiRightClickManager::GetInstance();
    // Both ranking lists register under RANKING_ROOT, so this drops the menu entries of both. Rows
    // filled earlier into the other list lose theirs.
    pRightClick->RemoveItems(RANKING_ROOT);
    const float fHeight = m_fSmallItemHeight > 0.0f ? m_fSmallItemHeight : DEFAULT_ROW_HEIGHT;
    // Read once for all rows. m_iRankingStat must already be the statistic these rows belong to.
    const std::string strStatKey = GetRankingStatKey(m_iRankingStat);
    for (std::size_t k = 0; k < vRows.size(); ++k)
    {
        const SRankingRow& kRow = vRows[k];
        // Named by place, never by the names from outside.
        auto* pItem =
            dynamic_cast<CEGUI::ItemEntry*>(CreateWindow(ROW_LOOKS[k % 2], Sdk::Format("Row%d", kRow.m_iPosition)));
        // Without an entry there is nothing to hold the cells, so filling stops and the rows added
        // so far remain.
        if (pItem == nullptr)
            return;
        pItem->setSelectable(true);
        pItem->setHeight(CEGUI::UDim(0.0f, fHeight));
        // One line per cell: window name, text, index of its x position in the measured layout,
        // with the width in the next entry, and whether it takes the mouse. The two name cells are
        // the enabled ones, and that same flag decides on fitting, escaping and the right-click
        // menu below.
        const struct
        {
            const char* szName;
            std::string strText;
            int iLayout;
            bool bEnabled;
        } CELLS[] = {
            {"rank", std::to_string(kRow.m_iPosition), 2, false},
            {"Class", Sdk::GuiValidUtf8(kRow.m_strHeroName), 4, true},
            {"UserName", Sdk::GuiValidUtf8(kRow.m_strUserName), 6, true},
            {"Stat1", FormatRankingValue(strStatKey, kRow.m_fValue), 8, false},
        };
        // The row spans the list's inside: a cell's width is its share of it.
        const float fRowPixels = pList->getUnclippedInnerRect().get().getWidth();
        for (const auto& kCell : CELLS)
        {
            CEGUI::Window* pCell = CreateWindow(ROW_CELL_LOOK, kCell.szName);
            // A cell that could not be made is left out, and the others still get their own
            // columns because each is placed by its layout index.
            if (pCell == nullptr)
                continue;
            // The font is set before the text is fitted, since the fitting below measures with the
            // cell's own font.
            if (CEGUI::FontManager::getSingleton().isDefined(CELL_FONT))
                pCell->setFont(CELL_FONT);
            const float fWidth = m_afRankingItemLayout[kCell.iLayout + 1];
            pCell->setXPosition(CEGUI::UDim(m_afRankingItemLayout[kCell.iLayout], 0.0f));
            pCell->setWidth(CEGUI::UDim(fWidth, 0.0f));
            // A name is shown as typed, and a long one ends with "..." inside
            // its cell, where it ran into the next.
            std::string strShown = kCell.strText;
            // The width is turned into pixels: a share of 0.25 in a row 400 pixels wide leaves 100
            // for the name. Cutting comes before escaping, so that escape characters neither count
            // as width nor get cut in half. Without a font the name is escaped uncut.
            if (kCell.bEnabled)
                strShown =
                    Sdk::EscapeGuiMarkup(pCell->getFont() != nullptr
                                             ? GuiData::FitTextToWidth(*pCell->getFont(), strShown, fWidth * fRowPixels)
                                             : strShown);
            GuiData::SetText(pCell, strShown);
            // The rank and value cells are disabled and let the mouse through to the row.
            pCell->setEnabled(kCell.bEnabled);
            pItem->addChild(pCell);
            // The hero's cell opens the hero's menu, the player's the player's.
            if (kCell.bEnabled)
                pRightClick->RegisterWindow(RANKING_ROOT, kCell.iLayout == 6 ? 1 : 0, pCell, kRow.m_uiUserId,
                                            static_cast<std::int32_t>(kRow.m_uiHeroId), kRow.m_strUserName,
                                            kRow.m_strHeroName);
        }
        // Added last, when the entry already has its cells.
        pList->addItem(pItem);
    }
}

// Takes the screen down from the outside in: filters, menus and subscriptions go while their
// windows still exist, then the rows, and the layout itself near the end.
bool CStateGuiStart::CloseRanking()
{
    m_vpBlueLists.clear();
    // Asks for an existing manager, unlike FillRankingList, since closing has no use for a new
    // one.
    if (CGuiRightClickManager* pRightClick = CGuiRightClickManager::GetExistingInstance())
        pRightClick->RemoveItems(RANKING_ROOT);
    // Must come before the list is reset, because the records are attached to buttons inside its
    // rows.
    ReleaseRankingStatButtons();
    ResetList(RANKING_STAT_LIST);
    if (CEGUI::Window* pTab = GuiData::GetWindow("TopMenu/Stats"))
    {
        m_pTabSlideOut = pTab;
        m_bTabSlideOut = true;
    }
    UnsubscribeByName(RANKING_ROOT);
    RemoveSubscriptions(RANKING_ROOT);
    ResetList(WORLD_RANKING_LIST);
    ResetList(OWN_RANKING_LIST);
    m_vWorldRankingRows.clear();
    // Done before the layout is unloaded, so that no window about to go still holds the mouse
    // capture.
    ReleaseCaptureWithin(RANKING_ROOT);
    // The cast gives null when the state's actor is not a CActorGui, and the layout is then left
    // loaded.
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(RANKING_LAYOUT, true);
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(0);
    return true;
}
} // namespace Thalk
