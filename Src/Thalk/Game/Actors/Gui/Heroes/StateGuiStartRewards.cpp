// The home screen's rewards panel: the request, the lines of the answer in
// the data cache, 28 entries a page with the pager, a reached level chosen
// as the hero's title, and the new-reward notice after a match.
#include "Thalk/Game/Actors/Gui/ActorGui.h"

#include "DelvornHeroDialect.pb.h"
#include "Sdk/Common/Format.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Thalk
{
namespace
{
// Names both the page's panel and the parent under which OnEventHeroRewards and TurnRewardPage
// rebuild the entries.
constexpr const char* REWARD_PANEL = "home/Window/Recompense";
constexpr const char* REWARD_PAGER = "home/Window/Recompense/Fleche";
// Tied to the two layout values below, which are fractions of the panel's height: 28 entries of
// 0.03 starting at 0.065 end at 0.905, so a larger page or step soon runs off the panel.
constexpr std::size_t REWARDS_PER_PAGE = 28;
constexpr float FIRST_ENTRY_Y = 0.065f;
constexpr float ENTRY_STEP = 0.03f;
constexpr const char* REACHED_COLOURS = "tl:AAFFFF00 tr:AAFFFF00 bl:AAFFFF00 br:AAFFFF00";
constexpr const char* ENTRY_FONT = "Qlassik_TB-6";

// Rounds up so that a part-filled last page counts: 28 lines give 1 page, 29 give 2, and none give
// 0, which TurnRewardPage relies on to refuse every step.
int RewardPages(std::size_t uiLines)
{
    return static_cast<int>((uiLines + REWARDS_PER_PAGE - 1) / REWARDS_PER_PAGE);
}

// Accepts a null child, so callers can pass on what AutoChild found. The property is looked up
// first because CEGUI throws when an unknown one is set.
void SetChildProperty(CEGUI::Window* pChild, const char* szName, const char* szValue)
{
    if (pChild != nullptr && pChild->isPropertyPresent(szName))
        pChild->setProperty(szName, szValue);
}

// Asks isChild first because CEGUI's getChild throws for a missing name; callers get null for a
// part the look lacks.
CEGUI::Window* AutoChild(CEGUI::Window* pEntry, const char* szSuffix)
{
    return pEntry->isChild(szSuffix) ? pEntry->getChild(szSuffix) : nullptr;
}
} // namespace

// Sends nothing and opens no rewards box when offline or when no valid hero is selected, though
// the inventory box is closed either way. OnEventHeroRewards takes the answer and closes the box
// opened here.
void CStateGuiStart::RequestRewards()
{
    CloseWaitBox(BOX_INVENTORY);
    if (!IsOnline() || m_iSelectedHero < 0 || static_cast<std::size_t>(m_iSelectedHero) >= m_vHeroIds.size())
        return;
    ShowWaitBox("TITLE_GET_HERO_REWARDS", "GET_HERO_REWARDS", BOX_HERO_REWARDS);
    GC::Hero::RequestHeroRewards kRequest;
    kRequest.set_idhero(m_vHeroIds[static_cast<std::size_t>(m_iSelectedHero)]);
    SendGameCenterRequest(kRequest);
}

// Starts at page 1, building from cached lines or, with an empty cache, asking for them. In the
// second case OnEventHeroRewards comes back here once the answer is in, if the panel is still
// visible.
void CStateGuiStart::OpenRewardsPage()
{
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    const std::size_t uiLines = pData != nullptr ? pData->GetRewardLines().size() : 0;
    // Set before the build, which reads it to choose its lines.
    m_iRewardPage = 1;
    if (uiLines > 0)
        BuildRewardItems(REWARD_PANEL, "home");
    else
        RequestRewards();
    const int iPages = RewardPages(uiLines);
    GuiData::SetVisibleByName(std::string(REWARD_PAGER) + "/Page", iPages != 0);
    GuiData::SetTextByName(std::string(REWARD_PAGER) + "/Page", Sdk::Format("%d / %d", m_iRewardPage, iPages));
    GuiData::SetVisibleByName(std::string(REWARD_PAGER) + "/Left", false);
    GuiData::SetVisibleByName(std::string(REWARD_PAGER) + "/Right", iPages != 1);
}

// Subscriptions go first, while the records whose raw pointers they were given still exist; then
// the records, then the windows.
void CStateGuiStart::ClearRewardEntries()
{
    for (const auto& pRecord : m_vpRewardWindows)
    {
        RemoveSubscription(pRecord.get());
        Unsubscribe(pRecord.get());
    }
    m_vpRewardWindows.clear();
    // Entries the home layout took with it are gone already.
    for (CEGUI::Window* pEntry : m_vRewardEntries)
        if (CEGUI::WindowManager::getSingleton().isAlive(pEntry))
            GuiData::DestroyWindow(pEntry);
    m_vRewardEntries.clear();
}

// Rebuilds the entries of the current page from the cache. Returns false only when the panel is
// missing; without a data manager the old entries are still cleared and the result is true.
bool CStateGuiStart::BuildRewardItems(const std::string& strPanel, const std::string& strScreen)
{
    CEGUI::Window* pPanel = GuiData::GetWindow(strPanel);
    if (pPanel == nullptr)
        return false;
    // Must come before the new windows are made: names repeat from build to build, and CEGUI
    // refuses two children of one name under one parent.
    ClearRewardEntries();
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pData == nullptr)
        return true;
    const HeroRewards::CLines mapLines = pData->GetRewardLines();
    // Pages count from 1. With 40 lines, page 2 covers positions 28 to 39, twelve entries; a page
    // past the end leaves uiLast below uiFirst and builds nothing.
    const std::size_t uiFirst = static_cast<std::size_t>(std::max(m_iRewardPage - 1, 0)) * REWARDS_PER_PAGE;
    const std::size_t uiLast = std::min(uiFirst + REWARDS_PER_PAGE, mapLines.size());
    float fY = FIRST_ENTRY_Y;
    auto itLine = mapLines.begin();
    // Clamped to the size, because advancing past end() is undefined.
    std::advance(itLine, static_cast<std::ptrdiff_t>(std::min(uiFirst, mapLines.size())));
    // i counts positions, while the map's key names the window and becomes its ID, so the keys
    // need not be contiguous.
    for (std::size_t i = uiFirst; i < uiLast; ++i, ++itLine, fY += ENTRY_STEP)
    {
        const HeroRewards::CLine& kLine = itLine->second;
        // Still null after the guarded block if no window was made; the build then stops and keeps
        // the entries made so far.
        CEGUI::Window* pEntry = nullptr;
        // Named by the line's index: the names are ours, never the server's.
        Sdk::GuiGuard("making a reward entry",
                      [&]
                      {
                          pEntry = CEGUI::WindowManager::getSingleton().createWindow(
                              "ThalkLook/RecompenseItem", Sdk::Format("Reward%d", itLine->first));
                          pPanel->addChild(pEntry);
                          pEntry->setProperty("InheritsAlpha", "True");
                          pEntry->setPosition(CEGUI::UVector2(CEGUI::UDim(0.03f, 0), CEGUI::UDim(fY, 0)));
                          pEntry->setSize(CEGUI::USize(CEGUI::UDim(0.95f, 0), CEGUI::UDim(ENTRY_STEP, 0)));
                          pEntry->setAlwaysOnTop(true);
                          pEntry->moveToFront();
                      });
        if (pEntry == nullptr)
            break;
        // OnRewardEntryActivated reads this ID back to find the line.
        pEntry->setID(static_cast<CEGUI::uint>(itLine->first));
        // Listed before the record is attached, so ClearRewardEntries destroys the window even if
        // attaching fails.
        m_vRewardEntries.push_back(pEntry);
        CEGUI::Window* pName = AutoChild(pEntry, "__auto_RecName__");
        CEGUI::Window* pFull = AutoChild(pEntry, "__auto_RecFull__");
        // Null both when the child is missing and when it is not a progress bar; the uses below
        // check for it.
        auto* pProgress = dynamic_cast<CEGUI::ProgressBar*>(AutoChild(pEntry, "__auto_RecProgress__"));
        for (CEGUI::Window* pChild : {pName, pFull, static_cast<CEGUI::Window*>(pProgress)})
            if (pChild != nullptr)
            {
                // Lets clicks on the text or bar reach the entry itself, which holds the ID and
                // the subscription.
                pChild->setMousePassThroughEnabled(true);
                SetChildProperty(pChild, "Font", ENTRY_FONT);
            }
        if (pName != nullptr)
            GuiData::SetText(pName, GuiData::GetLocalizedText(kLine.m_strName));
        // Centred: CEGUI reads any other name, "HorzCentred" too, as left-aligned.
        if (pFull != nullptr)
            SetChildProperty(pFull, "HorzFormatting", "CentreAligned");
        auto pRecord = std::make_shared<Sdk::CGuiWindow>();
        // A record that fails to attach gets no subscriptions and is dropped at the end of this
        // pass; the entry is shown all the same.
        const bool bRecorded = pRecord->Attach(pEntry, Sdk::GuiToStdString(pEntry->getNamePath(), 2));
        if (kLine.m_bReached)
        {
            // The leading 00 is the alpha, so the entry's image becomes fully transparent.
            SetChildProperty(pEntry, "ImageColours", "tl:00FFFFFF tr:00FFFFFF bl:00FFFFFF br:00FFFFFF");
            SetChildProperty(pName, "TextColours", REACHED_COLOURS);
            SetChildProperty(pFull, "TextColours", REACHED_COLOURS);
            if (pFull != nullptr)
                GuiData::SetText(pFull, GuiData::GetLocalizedText("OBTAIN"));
            if (pProgress != nullptr)
                pProgress->setVisible(false);
            if (bRecorded)
                Subscribe<&CStateGuiStart::OnRewardEntryActivated>(pRecord.get(), "Activated");
        }
        else
        {
            SetChildProperty(pFull, "VertFormatting", "TopAligned");
            // Progress is a fraction of the target, shown as a rounded amount: 0.4 of 50 reads
            // "20/50".
            if (pFull != nullptr)
                GuiData::SetText(pFull,
                                 Sdk::Format("%0.0f/%0.0f", static_cast<double>(kLine.m_fProgress * kLine.m_fTarget),
                                             static_cast<double>(kLine.m_fTarget)));
            if (pProgress != nullptr)
            {
                // NaN or infinity shows as an empty bar.
                pProgress->setProgress(std::isfinite(kLine.m_fProgress) ? kLine.m_fProgress : 0.0f);
                pProgress->setVisible(true);
            }
        }
        if (bRecorded)
        {
            // The tool tip localises the hint's key when it shows it.
            Subscribe(strScreen, pRecord.get(), "", kLine.m_strHint, true);
            // Keeps the record alive for its subscriptions until ClearRewardEntries.
            m_vpRewardWindows.push_back(pRecord);
        }
    }
    return true;
}

// Ignores a step off either end: from page 3 of 3, +1 gives 4 and nothing changes. The page count
// is taken afresh from the cache, and the new page is stored before BuildRewardItems reads it.
bool CStateGuiStart::TurnRewardPage(int iStep)
{
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    const int iPages = RewardPages(pData != nullptr ? pData->GetRewardLines().size() : 0);
    const int iPage = m_iRewardPage + iStep;
    if (iPage < 1 || iPage > iPages)
        return true;
    m_iRewardPage = iPage;
    GuiData::SetVisibleByName(std::string(REWARD_PAGER) + "/Right", m_iRewardPage < iPages);
    GuiData::SetVisibleByName(std::string(REWARD_PAGER) + "/Left", m_iRewardPage > 1);
    GuiData::SetTextByName(std::string(REWARD_PAGER) + "/Page", Sdk::Format("%d / %d", m_iRewardPage, iPages));
    BuildRewardItems(REWARD_PANEL, "home");
    return true;
}

bool CStateGuiStart::OnRewardPageNext(const CEGUI::EventArgs&)
{
    return TurnRewardPage(1);
}

bool CStateGuiStart::OnRewardPagePrevious(const CEGUI::EventArgs&)
{
    return TurnRewardPage(-1);
}

// Makes a reached line the hero's title. The label and the cached reward change at once, without
// waiting for the server's answer.
bool CStateGuiStart::OnRewardEntryActivated(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pArgs == nullptr || pArgs->window == nullptr || pData == nullptr)
        return true;
    // What is sent comes from the line, never from the window's name.
    const auto itLine = pData->GetRewardLines().find(static_cast<std::int32_t>(pArgs->window->getID()));
    // Checked again here although unreached entries get no subscription, since the cache is what
    // decides.
    if (itLine == pData->GetRewardLines().end() || !itLine->second.m_bReached)
        return true;
    const HeroRewards::CLine kLine = itLine->second;
    // Keeps the unlocalised key; the label gets the localised text.
    m_sHeroTitle = kLine.m_strName;
    GuiData::SetTextByName("LeftFixMenu/ChosenImage/Titre", GuiData::GetLocalizedText(kLine.m_strName));
    GC::Hero::RequestSetHeroReward kRequest;
    kRequest.set_idhero(pData->GetCurrentHero().info().id());
    kRequest.set_level(kLine.m_uiLevel);
    kRequest.set_rewardcategory(kLine.m_strCategory);
    SendGameCenterRequest(kRequest);
    pData->SetCurrentHeroReward(kLine.m_strCategory, kLine.m_uiLevel);
    return true;
}

// The message must really be an EventHeroRewards, as the cast is unchecked. The wait box closes
// before any early return, and on an error the cache stays empty, so the next OpenRewardsPage asks
// again.
bool CStateGuiStart::OnEventHeroRewards(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventHeroRewards*>(pMessage);
    CloseWaitBox(BOX_HERO_REWARDS);
    DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pData == nullptr)
        return true;
    ClearRewardEntries();
    pData->ClearRewardLines();
    if (kEvent.HasError())
        return true;
    // Filled before the notice and the build below, which both read the cache.
    for (const auto& [iLine, kLine] : HeroRewards::BuildLines(kEvent.GetData(), true))
        pData->AddRewardLine(iLine, kLine);
    if (m_eCurrentScreen == ENDSTAT)
        ShowNewRewardNotice();
    if (m_eCurrentScreen == HOME)
    {
        // The new answer may have fewer pages than the one shown before.
        m_iRewardPage = 1;
        BuildRewardItems(REWARD_PANEL, "home");
        if (CEGUI::Window* pPanel = GuiData::GetWindow(REWARD_PANEL); pPanel != nullptr && pPanel->isVisible())
            OpenRewardsPage();
    }
    return true;
}

void CStateGuiStart::ShowNewRewardNotice()
{
    DataInfoManager* pData = DataInfoManager::GetInstance();
    if (pData == nullptr)
        return;
    // The snapshot of the lines before the match against the answer's.
    if (pData->HaveRewardLinesChanged())
        ShowOkBox("TITLE_NEW_REWARD", "TEXT_NEW_REWARD", false);
    // Dropped whether or not a notice was shown, so the same difference is not announced twice.
    pData->ClearRewardLinesSnapshot();
}
} // namespace Thalk
