/*
 * Fills two alternating HUD pages with the statistics of one hero and shows a tool tip for the
 * stat button under the mouse. The constructor connects the same three mouse handlers to the
 * buttons of one table; a new hero or a page click leads to Refresh, which writes the texts of the
 * current page from a second table. m_iPage selects the rows that count in both tables. The hero
 * is fetched through its CharacterPtr on each use and tested for null.
 */
#include "Thalk/Gui/Match/GuiStatHero.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterAttributes.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>
#include <iterator>

namespace Thalk
{
namespace
{
// One button that turns the page and has a tool tip: its page, its window, and the key and image
// handed to the tip.
struct CStatButton
{
    std::int32_t m_iPage;
    const char* m_szWindow;
    const char* m_szKey;
    const char* m_szImage;
};
constexpr CStatButton BUTTONS[] = {
    {1, "Match/CadreStat1/Button1", "regen_mana", "Marrak/Stat1"},
    {1, "Match/CadreStat1/Button2", "regen_life", "Marrak/Stat2"},
    {1, "Match/CadreStat1/Button3", "attack_damages", "Marrak/Stat3"},
    {1, "Match/CadreStat1/Button4", "moving_speed", "Marrak/Stat4"},
    {1, "Match/CadreStat1/Button5", "attack_speed", "Marrak/Stat5"},
    {1, "Match/CadreStat1/Button6", "attack_range", "Marrak/Stat7"},
    {2, "Match/CadreStat2/Button1", "resistance", "Marrak/Stat6"},
    {2, "Match/CadreStat2/Button2", "armor", "Marrak/Stat10"},
    {2, "Match/CadreStat2/Button5", "fumble", "Marrak/Stat11"},
    {2, "Match/CadreStat2/Button6", "critic", "Marrak/Stat12"},
};

// The texts of one page with a single attribute each.
struct CStatText
{
    std::int32_t m_iPage;
    const char* m_szWindow;
    std::int32_t m_iAttribute;
    // True shows two decimals, false a truncated integer.
    bool m_bFloat;
};
// Two texts of page 1 are not here, because they don't fit one attribute per row: Stat10 joins the
// minimum and maximum damage and Stat12 takes the base action range. Refresh writes both itself.
constexpr CStatText TEXTS[] = {
    {1, "Match/CadreStat1/Stat7_text", ATTRIBUTE_REGEN_V, false},
    {1, "Match/CadreStat1/Stat8_text", ATTRIBUTE_REGEN_M, false},
    {1, "Match/CadreStat1/Stat9_text", ATTRIBUTE_VD, true},
    {1, "Match/CadreStat1/Stat11_text", ATTRIBUTE_VA, false},
    {2, "Match/CadreStat2/Stat7_text", ATTRIBUTE_RE, false},
    {2, "Match/CadreStat2/Stat8_text", ATTRIBUTE_AR, false},
    {2, "Match/CadreStat2/Stat11_text", ATTRIBUTE_CR, false},
    {2, "Match/CadreStat2/Stat12_text", ATTRIBUTE_FB, false},
};

// Wraps the text in colour markup: trend 0 with "12" gives "#color#00BB00FF12#/color#". A trend
// other than 0 or 1 falls through to white.
std::string Coloured(std::int32_t iTrend, const std::string& strText)
{
    const char* szColour = iTrend == 0 ? "#color#00BB00FF" : iTrend == 1 ? "#color#BB0000FF" : "#color#FFFFFFFF";
    return szColour + strText + "#/color#";
}

void ShowPage(std::int32_t iPage)
{
    GuiData::SetVisibleByName(CGuiStatHero::PAGE1, iPage == 1);
    GuiData::SetVisibleByName(CGuiStatHero::PAGE2, iPage == 2);
}

// Null when the event carries no window; mouse events do, as their arguments derive from
// WindowEventArgs.
const CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs ? pArgs->window : nullptr;
}
} // namespace

CGuiStatHero::CGuiStatHero()
{
    for (const CStatButton& kButton : BUTTONS)
    {
        Subscribe<&CGuiStatHero::OnStatButtonClicked>(GetWindow(kButton.m_szWindow), "MouseClick");
        Subscribe<&CGuiStatHero::OnStatButtonMouseEnter>(GetWindow(kButton.m_szWindow), "MouseEnter");
        Subscribe<&CGuiStatHero::OnStatButtonMouseLeave>(GetWindow(kButton.m_szWindow), "MouseLeave");
    }
    if (GuiData::GetWindow(PAGE1) != nullptr)
        ShowPage(1);
    m_iPage = 1;
}

CGuiStatHero::~CGuiStatHero()
{
    // Disconnects the handlers while this object is still whole; the base destructor would only
    // free the slots.
    UnsubscribeAll();
}

std::string CGuiStatHero::ColouredInt(std::int32_t iTrend, float fValue)
{
    // Truncated toward zero; a value out of the integers' range shows as 0.
    const bool bFits = fValue > -2147483648.0f && fValue < 2147483648.0f;
    // The range is tested before the cast, since converting a float that doesn't fit is undefined.
    // NaN fails both comparisons and so shows as 0 too; 12.9 shows as 12.
    return Coloured(iTrend, std::to_string(bFits ? static_cast<std::int32_t>(fValue) : 0));
}

std::string CGuiStatHero::ColouredFloat(std::int32_t iTrend, float fValue)
{
    // Large enough for the longest float: 39 digits, a sign, the point and two decimals.
    char szText[64];
    std::snprintf(szText, sizeof szText, "%.2f", static_cast<double>(fValue));
    return Coloured(iTrend, szText);
}

void CGuiStatHero::SetHero(CCharacter* pHero)
{
    // The same hero again does nothing, so changed statistics need a call of Refresh. A null hero
    // is stored, but Refresh then returns early and the old texts stay.
    if (pHero == m_kHero.Get())
        return;
    m_kHero = pHero;
    Refresh();
}

void CGuiStatHero::Refresh()
{
    const CCharacter* pHero = m_kHero.Get();
    if (pHero == nullptr)
        return;
    // Only hides the page that is not current and never opens the current one, so a refresh can't
    // bring up a page that was hidden elsewhere.
    const char* szOther = m_iPage == 1 ? PAGE2 : PAGE1;
    if (CEGUI::Window* pOther = GuiData::GetWindow(szOther); pOther && pOther->isVisible())
        pOther->setVisible(false);
    for (const CStatText& kText : TEXTS)
    {
        if (kText.m_iPage != m_iPage)
            continue;
        std::int32_t iTrend = 2;
        const float fValue = pHero->GetStatDisplay(kText.m_iAttribute, iTrend);
        GuiData::SetTextByName(kText.m_szWindow,
                               kText.m_bFloat ? ColouredFloat(iTrend, fValue) : ColouredInt(iTrend, fValue));
    }
    if (m_iPage != 1)
        return;
    // Each end of the damage range has its own trend, so in "10-15" the 10 may be green while the
    // 15 is white.
    std::int32_t iMinTrend = 2;
    std::int32_t iMaxTrend = 2;
    const float fMin = pHero->GetStatDisplay(ATTRIBUTE_DG_MIN, iMinTrend);
    const float fMax = pHero->GetStatDisplay(ATTRIBUTE_DG_MAX, iMaxTrend);
    GuiData::SetTextByName("Match/CadreStat1/Stat10_text",
                           ColouredInt(iMinTrend, fMin) + "-" + ColouredInt(iMaxTrend, fMax));
    // The base range has no trend to show, so it gets the fixed neutral 2.
    GuiData::SetTextByName("Match/CadreStat1/Stat12_text", ColouredInt(2, pHero->GetBaseActionRange()));
}

bool CGuiStatHero::OnStatButtonClicked(const CEGUI::EventArgs&)
{
    const CEGUI::Window* pFirst = GuiData::GetWindow(PAGE1);
    // The next page follows from what is visible, not from m_iPage: page 1 showing leads to 2,
    // anything else to 1. m_iPage must be set before Refresh, which picks its rows by it.
    m_iPage = pFirst != nullptr && pFirst->isVisible() ? 2 : 1;
    ShowPage(m_iPage);
    Refresh();
    return true;
}

bool CGuiStatHero::OnStatButtonMouseEnter(const CEGUI::EventArgs& args)
{
    const CEGUI::Window* pWindow = EventWindow(args);
    if (m_kHero.Get() == nullptr || m_pToolTip == nullptr || pWindow == nullptr)
        return true;
    // The button is found by comparing window pointers, among the rows of the current page only.
    for (const CStatButton& kButton : BUTTONS)
        if (kButton.m_iPage == m_iPage && GuiData::GetWindow(kButton.m_szWindow) == pWindow)
        {
            // Under "Match": the page's small frame would clip the card.
            m_pToolTip->ShowForWindow("Match", GuiData::GetWindow(kButton.m_szWindow), kButton.m_szKey,
                                      kButton.m_szImage, CGuiSortToolTip::KIND_CHARACTERISTIC);
            break;
        }
    return true;
}

bool CGuiStatHero::OnStatButtonMouseLeave(const CEGUI::EventArgs& args)
{
    const CEGUI::Window* pWindow = EventWindow(args);
    // Only the tip of this button goes.
    if (m_pToolTip != nullptr && pWindow != nullptr)
        m_pToolTip->HideFor(pWindow);
    return true;
}
} // namespace Thalk
