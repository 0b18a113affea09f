#pragma once

#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiPopUp.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CEGUI
{
class EventArgs;
class Window;
} // namespace CEGUI

namespace Thalk
{
// The start menus' information pop-ups about other players and their heroes.
// Each open pop-up owns one tab of the bar "PopUpTab"; up to eight are open
// and at most one is displayed, in the one window of its type ("popupuser"
// or "popuphero") that every pop-up of that type shares. The eight tabs are
// cloned once from the template tab and then only shown, captioned and moved.
class CGuiPopUpManager : public CStateGuiEventsReceiver<CGuiPopUpManager>, public CDialBoxOwner
{
public:
    static constexpr std::size_t MAX_POPUPS = 8;
    static constexpr const char* TAB_LAYOUT = "Gui/Layouts/MainMenu/PopUpTab.layout";
    static constexpr const char* USER_LAYOUT = "Gui/Layouts/MainMenu/popupuser.layout";
    static constexpr const char* HERO_LAYOUT = "Gui/Layouts/MainMenu/popuphero.layout";
    static constexpr const char* TAB_BAR = "PopUpTab";
    static constexpr const char* TEMPLATE_TAB = "PopUpTab/Tab";

    // The manager, built (and its layouts loaded) on the first call.
    static CGuiPopUpManager* GetInstance();
    static CGuiPopUpManager* GetExistingInstance();
    // The start menus' exit: the open pop-ups go, then the manager; the next
    // GetInstance builds a new one.
    static void DeleteInstance();

    ~CGuiPopUpManager() override;

    // Opens a pop-up, or brings forward the open one of that type, id and
    // name; an id of 0 opens nothing. The extra text of a hero pop-up is its
    // owner's user name.
    void AddPopUp(CGuiPopUp::EType eType, std::int32_t iId, const std::string& strName, const std::string& strExtra);
    void CloseAll();

    // The game-center answers the start menus hand over while the flag is set.
    void OnHeroListReceived(const GC::EventHeroList* pEvent);
    void OnHeroStatsReceived(const GC::EventHeroStatistics* pEvent);
    void OnHeroRewardsReceived(const GC::EventHeroRewards* pEvent);
    bool IsWaitingHeroList() const { return m_bWaitHeroList; }
    bool IsWaitingHeroStats() const { return m_bWaitHeroStats; }
    bool IsWaitingHeroRewards() const { return m_bWaitHeroRewards; }

    bool OnTabMouseDown(const CEGUI::EventArgs& args);
    bool OnTabCloseClicked(const CEGUI::EventArgs& args);

    const std::vector<std::unique_ptr<CGuiPopUp>>& GetPopUps() const { return m_vpPopUps; }
    CGuiPopUp* GetCurrentPopUp() const { return m_pCurrentPopUp; }
    std::int32_t GetCurrentTab() const { return m_iCurrentTab; }
    CGuiPopUp::EType GetCurrentType() const { return m_eCurrentType; }
    float GetTabWidth() const { return m_fTabWidth; }
    std::uint32_t GetStatsPage() const { return m_uiStatsPage; }
    std::uint32_t GetRewardsPage() const { return m_uiRewardsPage; }

private:
    CGuiPopUpManager();

    void ShowPopUp(std::int32_t iTabIndex, const std::string& strCaption, CGuiPopUp::EType eType);
    void LayOutTabs();
    void HideTypeWindow(CGuiPopUp::EType eType);
    void ShowTypeWindow(CGuiPopUp::EType eType);
    // Shows the window of the new type in place of the old one's when they differ.
    void SwitchTypeWindow(CGuiPopUp::EType eOld, CGuiPopUp::EType eNew);
    void CreateTabs();
    void DestroyTabs();
    void SelectTab(std::int32_t iTabIndex);
    void ResetPages();

    std::vector<std::unique_ptr<CGuiPopUp>> m_vpPopUps;
    float m_fTabWidth = 0.0f;
    std::int32_t m_iCurrentTab = 0;
    CGuiPopUp::EType m_eCurrentType = CGuiPopUp::TYPE_NONE;
    bool m_bWaitHeroList = false;
    bool m_bWaitHeroStats = false;
    bool m_bWaitHeroRewards = false;
    std::uint32_t m_uiStatsPage = 1;
    std::uint32_t m_uiRewardsPage = 1;
    CGuiPopUp* m_pCurrentPopUp = nullptr;
};
} // namespace Thalk
