// The pop-up manager's half that builds and drives the hero window's fixed
// parts: the statistic lines, reward items, go-to tabs, page arrows and hints,
// and the requests' waiting flags.
#include "Thalk/Gui/GuiPopUpManager.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace Thalk
{
namespace
{
// A function-local static, so the sender exists from the first call, whether SetRequestSender or
// SendHeroRequest makes it. It stays empty until SetRequestSender fills it.
CGuiPopUpManager::CRequestSender& RequestSender()
{
    static CGuiPopUpManager::CRequestSender s_sender;
    return s_sender;
}

constexpr const char* HINT_OWNER = "popuphero";
constexpr std::size_t STAT_ROWS = 14;
constexpr std::size_t REWARD_COLUMNS = 4;
constexpr std::size_t REWARD_ROWS = 7;

// Takes a position and a size, while URect wants the four edges, so the right and bottom edges are
// sums. All values are fractions of the parent with no pixel offset: Area(0.58, 0, 0.42, 1) ends
// at 1.0, the parent's right edge.
CEGUI::URect Area(float fX, float fY, float fWidth, float fHeight)
{
    return CEGUI::URect(CEGUI::UDim(fX, 0.0f), CEGUI::UDim(fY, 0.0f), CEGUI::UDim(fX + fWidth, 0.0f),
                        CEGUI::UDim(fY + fHeight, 0.0f));
}

std::string FullName(CEGUI::Window* pWindow)
{
    Sdk::CGuiSystem* pSystem = CGuiEventsReceiverBase::CurrentGuiSystem();
    Sdk::CGuiWindow* pRecord = pSystem != nullptr ? pSystem->GetWindowFor(pWindow) : nullptr;
    return GuiWindowName(pRecord);
}

// The statistics tool tip of each characteristic line: its label stem and icon.
struct SCharacteristicTip
{
    const char* szKey;
    const char* szLabel;
    const char* szIcon;
};
// The twelve keys are the ones GetCurrentHeroStats writes. OnCharacteristicMouseEnter compares
// them with the last part of the line's path, so a line whose key is not listed here gets no tool
// tip.
constexpr SCharacteristicTip CHARACTERISTIC_TIPS[] = {
    {"PV", "Life", "set:Marrak image:PictoVie"},        {"Ar", "armor", "set:Marrak image:Stat10"},
    {"PM", "Mana", "set:Marrak image:Picto_Mana"},      {"RegenV", "regen_life", "set:Marrak image:Stat2"},
    {"RegenM", "regen_mana", "set:Marrak image:Stat1"}, {"Dg", "attack_damages", "set:Marrak image:Stat3"},
    {"Re", "resistance", "set:Marrak image:Stat6"},     {"Fumble", "fumble", "set:Marrak image:Stat11"},
    {"Critique", "critic", "set:Marrak image:Stat12"},  {"VD", "moving_speed", "set:Marrak image:Stat4"},
    {"VA", "attack_speed", "set:Marrak image:Stat5"},   {"Port", "attack_range", "set:Marrak image:Stat7"},
};
// Milliseconds the statistics tool tip counts a tick.
constexpr std::uint32_t STATISTICS_TICK_MS = 400;

CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pEvent = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pEvent ? pEvent->window : nullptr;
}

// A window made under a parent of the layout, with a leaf name of the game's own.
CEGUI::Window* CreateChild(const std::string& strParent, const char* szType, const std::string& strLeaf,
                           const CEGUI::URect& kArea)
{
    // Each step runs only when the one before gave something, so a missing system, parent or child
    // ends in a null result. The parent must therefore exist before its children are asked for.
    Sdk::CGuiSystem* pSystem = CGuiEventsReceiverBase::CurrentGuiSystem();
    Sdk::CGuiWindow* pParent = pSystem != nullptr ? pSystem->GetWindow(Sdk::CPath(strParent)) : nullptr;
    Sdk::CGuiWindow* pChild = pParent != nullptr ? pSystem->CreateChildWindow(pParent, szType, strLeaf) : nullptr;
    CEGUI::Window* pWindow = pChild != nullptr ? pChild->GetCeguiWindow() : nullptr;
    if (pWindow != nullptr)
        Sdk::GuiGuard("placing a pop-up line", [&] { pWindow->setArea(kArea); });
    return pWindow;
}
} // namespace

void CGuiPopUpManager::SetRequestSender(CRequestSender sender)
{
    RequestSender() = std::move(sender);
}

// Sends through the installed sender and records the outcome under the request's kind. The request
// goes out even when no manager exists; only the wait bookkeeping needs one.
bool CGuiPopUpManager::SendHeroRequest(EWait eWait, const google::protobuf::Message& request)
{
    const bool bSent = RequestSender() && RequestSender()(request);
    if (CGuiPopUpManager* pManager = GetExistingInstance())
    {
        // A request that was not sent is not waited for. The clock restarts at 0, or time left
        // from an earlier request of the same kind would cut this wait short.
        pManager->WaitFlag(eWait) = bSent;
        pManager->m_auiWaitedMs[eWait] = 0;
    }
    return bSent;
}

// Returns a reference, so SendHeroRequest and Update can set the flag through it. Anything other
// than the two named kinds maps to the rewards flag.
bool& CGuiPopUpManager::WaitFlag(EWait eWait)
{
    switch (eWait)
    {
    case WAIT_HERO_LIST:
        return m_bWaitHeroList;
    case WAIT_HERO_STATS:
        return m_bWaitHeroStats;
    default:
        return m_bWaitHeroRewards;
    }
}

void CGuiPopUpManager::Update(std::uint32_t uiElapsedMs)
{
    // The statistics tool tip comes up on the second tick after it is armed, whatever the frame rate.
    if (m_pSortToolTip)
        m_pSortToolTip->Update(STATISTICS_TICK_MS);
    if (m_pHintToolTip)
    {
        // Comes before the hint's own update, so a hint whose window has vanished is dropped
        // before its time moves on.
        HideHintOfHiddenWindow();
        m_pHintToolTip->Update(uiElapsedMs);
    }
    for (EWait eWait : {WAIT_HERO_LIST, WAIT_HERO_STATS, WAIT_HERO_REWARDS})
    {
        bool& bWaiting = WaitFlag(eWait);
        if (!bWaiting)
            continue;
        m_auiWaitedMs[eWait] += uiElapsedMs;
        // An answer that never comes leaves the screens their answers again.
        if (m_auiWaitedMs[eWait] >= ANSWER_TIMEOUT_MS)
            bWaiting = false;
    }
}

// Builds each line as a container with a name on the left and a value on the right. ShowStatsPage
// finds these windows again by name, so the leaf names here and there must agree.
void CGuiPopUpManager::CreateStatisticLines()
{
    const float fTop = 0.12f;
    const float fHeight = 0.76f / static_cast<float>(STAT_ROWS);
    for (std::size_t i = 0; i < STAT_ELEMENTS; ++i)
    {
        const std::string strLeaf = "statselement_" + std::to_string(i);
        const std::string strParent = CGuiPopUp_Hero::STAT_PANEL;
        const float fX = 0.02f + 0.49f * static_cast<float>(i / STAT_ROWS);
        const float fY = fTop + fHeight * static_cast<float>(i % STAT_ROWS);
        if (CreateChild(strParent, "DefaultWindow", strLeaf, Area(fX, fY, 0.47f, fHeight)) == nullptr)
            continue;
        const std::string strElement = strParent + "/" + strLeaf;
        for (const bool bValue : {false, true})
        {
            // The name takes the left 58 percent and the value the remaining 42, so the two do not
            // overlap. The suffixes _Name and _Value are what ShowStatsPage appends to the line's
            // own name.
            CEGUI::Window* pText =
                CreateChild(strElement, "ThalkLook/StaticText", strLeaf + (bValue ? "_Value" : "_Name"),
                            bValue ? Area(0.58f, 0.0f, 0.42f, 1.0f) : Area(0.0f, 0.0f, 0.58f, 1.0f));
            if (pText == nullptr)
                continue;
            pText->setProperty("FrameEnabled", "false");
            pText->setProperty("BackgroundEnabled", "false");
            pText->setProperty("HorzFormatting", bValue ? "RightAligned" : "LeftAligned");
            // The line itself takes the cursor, for its hint.
            pText->setMousePassThroughEnabled(true);
        }
        // Hidden until ShowStatsPage has a statistic for it. The hint is registered now and gets
        // its texts later through SetHintTexts, which only changes hints already registered.
        GuiData::SetVisibleByName(strElement, false);
        RegisterHint(HINT_OWNER, strElement, "", "", true);
    }
}

void CGuiPopUpManager::CreateRewardItems()
{
    const float fWidth = 0.96f / static_cast<float>(REWARD_COLUMNS);
    const float fHeight = 0.76f / static_cast<float>(REWARD_ROWS);
    for (std::size_t i = 0; i < REWARD_ITEMS; ++i)
    {
        const std::string strLeaf = "RewardItem_" + std::to_string(i);
        // Cells run left to right, then down. Item 5 lands in column 1, row 1: x is 0.02 + 0.24 =
        // 0.26 and y is about 0.12 + 0.109 = 0.229. The cell then takes 96 percent of the width
        // and 92 of the height, which leaves a gap to its neighbours.
        const float fX = 0.02f + fWidth * static_cast<float>(i % REWARD_COLUMNS);
        const float fY = 0.12f + fHeight * static_cast<float>(i / REWARD_COLUMNS);
        // A grid of cells, each tall enough for the name over its state.
        if (CreateChild(CGuiPopUp_Hero::REWARD_PANEL, "ThalkLook/RecompenseCell", strLeaf,
                        Area(fX, fY, fWidth * 0.96f, fHeight * 0.92f)) == nullptr)
            continue;
        const std::string strItem = std::string(CGuiPopUp_Hero::REWARD_PANEL) + "/" + strLeaf;
        GuiData::SetVisibleByName(strItem, false);
        RegisterHint(HINT_OWNER, strItem, "", "", true);
    }
}

void CGuiPopUpManager::SubscribeFrame()
{
    for (const char* szTab : GO_TO_TABS)
        Subscribe<&CGuiPopUpManager::OnGoToClicked>(GetWindow(std::string(szTab) + "/button"), "Clicked");
    // The spells page is not offered.
    GuiData::SetVisibleByName(GO_TO_TABS[3], false);
    Subscribe<&CGuiPopUpManager::OnStatsPreviousPage>(GetWindow("popuphero/Back/StatPanel/Fleche/Left"), "Clicked");
    Subscribe<&CGuiPopUpManager::OnStatsNextPage>(GetWindow("popuphero/Back/StatPanel/Fleche/Right"), "Clicked");
    Subscribe<&CGuiPopUpManager::OnRewardsPreviousPage>(GetWindow("popuphero/Back/Recompense/Fleche/Left"), "Clicked");
    Subscribe<&CGuiPopUpManager::OnRewardsNextPage>(GetWindow("popuphero/Back/Recompense/Fleche/Right"), "Clicked");
}

// Hides each line's bonus field and subscribes the line itself, whose path later tells
// OnCharacteristicMouseEnter which characteristic is meant.
void CGuiPopUpManager::InitCharacteristicLines()
{
    // The class's values are shown without any equipment bonus.
    for (const char* szKey : CHARACTERISTICS)
    {
        const std::string strLine = std::string("popuphero/Back/Carac/") + szKey;
        if (CEGUI::Window* pAdd = GuiData::GetWindow(strLine + "/Add"))
        {
            GuiData::SetText(pAdd, "0");
            pAdd->setVisible(false);
        }
        Subscribe<&CGuiPopUpManager::OnCharacteristicMouseEnter>(GetWindow(strLine), "MouseEnter");
        Subscribe<&CGuiPopUpManager::OnCharacteristicMouseLeave>(GetWindow(strLine), "MouseLeave");
    }
}

bool CGuiPopUpManager::OnCharacteristicMouseEnter(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pLine = EventWindow(args);
    if (pLine == nullptr || !m_pSortToolTip)
        return true;
    // For popuphero/Back/Carac/PV the key is PV and the owner popuphero. A name without a slash
    // serves whole as both, since rfind then gives npos, and npos + 1 is 0.
    const std::string strName = FullName(pLine);
    const std::string strKey = strName.substr(strName.rfind('/') + 1);
    const std::string strOwner = strName.substr(0, strName.find('/'));
    const auto it = std::find_if(std::begin(CHARACTERISTIC_TIPS), std::end(CHARACTERISTIC_TIPS),
                                 [&](const SCharacteristicTip& kTip) { return strKey == kTip.szKey; });
    if (it != std::end(CHARACTERISTIC_TIPS))
        m_pSortToolTip->ShowForWindow(strOwner, pLine, it->szLabel, it->szIcon, CGuiSortToolTip::KIND_CHARACTERISTIC);
    return true;
}

bool CGuiPopUpManager::OnCharacteristicMouseLeave(const CEGUI::EventArgs& args)
{
    if (m_pSortToolTip)
        m_pSortToolTip->HideFor(EventWindow(args));
    return true;
}

// Shows one panel and hides the other three. The same index picks the panel and the tab name, so
// both arrays must keep one order, and uiTab must be 0 to 3.
void CGuiPopUpManager::SelectGoTo(std::size_t uiTab)
{
    for (std::size_t i = 0; i < 4; ++i)
        GuiData::SetVisibleByName(GO_TO_PANELS[i], i == uiTab);
    m_strCurrentGoTo = GO_TO_TABS[uiTab];
}

bool CGuiPopUpManager::OnGoToClicked(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pButton = EventWindow(args);
    // The click comes from the button inside the tab, so the tab's path is that of the parent.
    // Without a window the name stays empty and matches no tab, which leaves the selection as it
    // was.
    const std::string strTab = pButton != nullptr ? FullName(pButton->getParent()) : std::string();
    for (std::size_t i = 0; i < 4; ++i)
    {
        if (strTab == GO_TO_TABS[i])
            SelectGoTo(i);
    }
    return true;
}

// Steps one page and wraps at both ends. With 38 lines there are 2 pages: next from 2 gives 1,
// previous from 1 gives 2. With one page or none the result is 1, since pages count from 1.
std::uint32_t CGuiPopUpManager::TurnPage(std::uint32_t uiPage, std::uint32_t uiLines, bool bNext)
{
    const std::uint32_t uiPages = CGuiPopUp_Hero::PageCount(uiLines);
    if (uiPages <= 1)
        return 1;
    if (bNext)
        return uiPage >= uiPages ? 1 : uiPage + 1;
    return uiPage <= 1 ? uiPages : uiPage - 1;
}

// The page number lives in the manager, and the pop-up only draws the one it is given. A user
// pop-up counts no statistics, so it stays on page 1 and its ShowStatsPage does nothing.
bool CGuiPopUpManager::OnStatsNextPage(const CEGUI::EventArgs&)
{
    if (m_pCurrentPopUp != nullptr)
    {
        m_uiStatsPage = TurnPage(m_uiStatsPage, m_pCurrentPopUp->GetStatsCount(), true);
        m_pCurrentPopUp->ShowStatsPage(m_uiStatsPage);
    }
    return true;
}

bool CGuiPopUpManager::OnStatsPreviousPage(const CEGUI::EventArgs&)
{
    if (m_pCurrentPopUp != nullptr)
    {
        m_uiStatsPage = TurnPage(m_uiStatsPage, m_pCurrentPopUp->GetStatsCount(), false);
        m_pCurrentPopUp->ShowStatsPage(m_uiStatsPage);
    }
    return true;
}

bool CGuiPopUpManager::OnRewardsNextPage(const CEGUI::EventArgs&)
{
    if (m_pCurrentPopUp != nullptr)
    {
        m_uiRewardsPage = TurnPage(m_uiRewardsPage, m_pCurrentPopUp->GetRewardsCount(), true);
        m_pCurrentPopUp->ShowRewardsPage(m_uiRewardsPage);
    }
    return true;
}

bool CGuiPopUpManager::OnRewardsPreviousPage(const CEGUI::EventArgs&)
{
    if (m_pCurrentPopUp != nullptr)
    {
        m_uiRewardsPage = TurnPage(m_uiRewardsPage, m_pCurrentPopUp->GetRewardsCount(), false);
        m_pCurrentPopUp->ShowRewardsPage(m_uiRewardsPage);
    }
    return true;
}

// Registers a hint for a window known by its path. A second call for the same path replaces the
// entry, owner included, and does not subscribe again, or one entry of the mouse would run the
// handler twice.
void CGuiPopUpManager::RegisterHint(const std::string& strOwner, const std::string& strWindow,
                                    const std::string& strTitle, const std::string& strText, bool bLocalise)
{
    const auto it = std::find_if(m_vHints.begin(), m_vHints.end(),
                                 [&](const SHint& kHint) { return kHint.m_strWindow == strWindow; });
    if (it != m_vHints.end())
    {
        *it = {strOwner, strWindow, strTitle, strText, bLocalise};
        return;
    }
    m_vHints.push_back({strOwner, strWindow, strTitle, strText, bLocalise});
    Sdk::CGuiWindow* pWindow = GetWindow(strWindow);
    Subscribe<&CGuiPopUpManager::OnHintMouseEnter>(pWindow, "MouseEnter");
    Subscribe<&CGuiPopUpManager::OnHintMouseLeave>(pWindow, "MouseLeave");
}

// Registers a hint for a row told apart by its wrapper rather than its path. The CEGUI window is
// kept too, so that OnHintMouseEnter can match it by pointer. A null wrapper, or one without a
// window, is ignored.
void CGuiPopUpManager::RegisterHint(const std::string& strOwner, Sdk::CGuiWindow* pWrapper, const std::string& strTitle,
                                    const std::string& strText, bool bLocalise)
{
    if (pWrapper == nullptr || pWrapper->GetCeguiWindow() == nullptr)
        return;
    const std::string strWindow = Sdk::GuiToStdString(pWrapper->GetCeguiWindow()->getNamePath(), 2);
    const auto it = std::find_if(m_vHints.begin(), m_vHints.end(),
                                 [&](const SHint& kHint) { return kHint.m_pWrapper == pWrapper; });
    if (it != m_vHints.end())
    {
        *it = {strOwner, strWindow, strTitle, strText, bLocalise, pWrapper, pWrapper->GetCeguiWindow()};
        return;
    }
    m_vHints.push_back({strOwner, strWindow, strTitle, strText, bLocalise, pWrapper, pWrapper->GetCeguiWindow()});
    Subscribe<&CGuiPopUpManager::OnHintMouseEnter>(pWrapper, "MouseEnter");
    Subscribe<&CGuiPopUpManager::OnHintMouseLeave>(pWrapper, "MouseLeave");
}

// Undoes the wrapper form of RegisterHint. Call it before the row is destroyed, as the wrapper and
// window pointers kept in the hint are still used here.
void CGuiPopUpManager::RemoveHint(const Sdk::CGuiWindow* pWrapper)
{
    if (pWrapper == nullptr)
        return;
    // A tool tip shown for the row goes with it.
    if (m_pHintToolTip)
        for (const SHint& kHint : m_vHints)
            if (kHint.m_pWrapper == pWrapper)
                m_pHintToolTip->HideFor(kHint.m_pRunTimeWindow);
    Unsubscribe(pWrapper);
    m_vHints.erase(std::remove_if(m_vHints.begin(), m_vHints.end(),
                                  [&](const SHint& kHint) { return kHint.m_pWrapper == pWrapper; }),
                   m_vHints.end());
}

// Changes only title and text; owner, subscriptions and the localise flag stay as registered.
// False means no hint has this path, and nothing is added.
bool CGuiPopUpManager::SetHintTexts(const std::string& strWindow, const std::string& strTitle,
                                    const std::string& strText)
{
    for (SHint& kHint : m_vHints)
    {
        if (kHint.m_strWindow != strWindow)
            continue;
        kHint.m_strTitle = strTitle;
        kHint.m_strText = strText;
        return true;
    }
    return false;
}

void CGuiPopUpManager::RemoveHints(const std::string& strOwner)
{
    for (const SHint& kHint : m_vHints)
    {
        if (kHint.m_strOwner != strOwner)
            continue;
        if (kHint.m_pWrapper != nullptr)
        {
            // A row goes with its screen: a tool tip shown for it goes first.
            if (m_pHintToolTip)
                m_pHintToolTip->HideFor(kHint.m_pRunTimeWindow);
            Unsubscribe(kHint.m_pWrapper);
        }
        else
            UnsubscribeByName(kHint.m_strWindow);
    }
    // Erased only after the loop above, since erasing inside it would invalidate its iterators.
    m_vHints.erase(std::remove_if(m_vHints.begin(), m_vHints.end(),
                                  [&](const SHint& kHint) { return kHint.m_strOwner == strOwner; }),
                   m_vHints.end());
}

// The pointer goes into m_vHints, so adding or removing a hint can make it invalid; use it at
// once.
const CGuiPopUpManager::SHint* CGuiPopUpManager::FindHint(const std::string& strWindow) const
{
    for (const SHint& kHint : m_vHints)
    {
        if (kHint.m_strWindow == strWindow)
            return &kHint;
    }
    return nullptr;
}

bool CGuiPopUpManager::OnHintMouseEnter(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pWindow = EventWindow(args);
    const SHint* pHint = nullptr;
    // Rows are matched by pointer first, then named windows by path. The null check matters: a
    // hint registered by path has no run-time window, and a null event window would match it.
    for (const SHint& kHint : m_vHints)
        if (pWindow != nullptr && kHint.m_pRunTimeWindow == pWindow)
            pHint = &kHint;
    if (pHint == nullptr && pWindow != nullptr)
        pHint = FindHint(FullName(pWindow));
    CEGUI::Window* pOwner = pHint != nullptr ? GuiData::GetWindow(pHint->m_strOwner) : nullptr;
    if (pOwner != nullptr && m_pHintToolTip)
        m_pHintToolTip->Show(pOwner, pWindow, pHint->m_strTitle, pHint->m_strText, pHint->m_bLocalise);
    return true;
}

void CGuiPopUpManager::HideHintOfHiddenWindow()
{
    // Update has already checked that the tool tip exists. Leaving early while it is not armed
    // spares the lookups by name below.
    if (!m_pHintToolTip->IsArmed())
        return;
    // A window hidden under the pointer (a menu's button gone with its
    // screen) gets no MouseLeave: its hint goes with it. Named windows only,
    // found again by their names; rows take their hints along when they go.
    for (const SHint& kHint : m_vHints)
    {
        if (kHint.m_pWrapper != nullptr)
            continue;
        const CEGUI::Window* pWindow = GuiData::GetWindow(kHint.m_strWindow);
        if (pWindow != nullptr && pWindow == m_pHintToolTip->GetOwner())
        {
            // The effective visibility counts hidden parents as well, so a button whose whole
            // screen was hidden is caught too.
            if (!pWindow->isEffectiveVisible())
                m_pHintToolTip->HideFor(pWindow);
            return;
        }
    }
}

bool CGuiPopUpManager::OnHintMouseLeave(const CEGUI::EventArgs& args)
{
    if (m_pHintToolTip)
        m_pHintToolTip->HideFor(EventWindow(args));
    return true;
}
} // namespace Thalk
