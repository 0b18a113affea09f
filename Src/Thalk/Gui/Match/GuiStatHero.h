#pragma once

#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <cstdint>
#include <string>

namespace Thalk
{
class CCharacter;
class CGuiSortToolTip;

// The HUD's two pages of the watched hero's statistics ("Match/CadreStat1",
// "Match/CadreStat2"): each value green above its base, red below, white
// when equal. A click on a stat button turns the page; hovering one shows
// its tool tip. It only shows: no statistic changes.
class CGuiStatHero : public CStateGuiEventsReceiver<CGuiStatHero>
{
public:
    static constexpr const char* PAGE1 = "Match/CadreStat1";
    static constexpr const char* PAGE2 = "Match/CadreStat2";

    CGuiStatHero();
    ~CGuiStatHero() override;

    // Refreshes when the hero changes.
    void SetHero(CCharacter* pHero);
    const CCharacter* GetHero() const { return m_kHero.Get(); }
    void SetToolTip(CGuiSortToolTip* pToolTip) { m_pToolTip = pToolTip; }
    // Rewrites the texts of the page shown; nothing without a hero.
    void Refresh();
    std::int32_t GetPage() const { return m_iPage; }

    bool OnStatButtonClicked(const CEGUI::EventArgs& args);
    bool OnStatButtonMouseEnter(const CEGUI::EventArgs& args);
    bool OnStatButtonMouseLeave(const CEGUI::EventArgs& args);

    // The value's text in the colour of its trend (0 above the base, 1 below, 2 equal).
    static std::string ColouredInt(std::int32_t iTrend, float fValue);
    static std::string ColouredFloat(std::int32_t iTrend, float fValue);

private:
    std::int32_t m_iPage = 1;
    CharacterPtr<CCharacter> m_kHero;
    CGuiSortToolTip* m_pToolTip = nullptr;
};
} // namespace Thalk
