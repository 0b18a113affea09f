#pragma once

#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiPopUp.h"
#include "Thalk/Gui/GuiToolTip.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace google::protobuf
{
class Message;
}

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

    static constexpr std::size_t STAT_ELEMENTS = 28;
    static constexpr std::size_t REWARD_ITEMS = 28;
    // An answer not come by then is not waited for any longer.
    static constexpr std::uint32_t ANSWER_TIMEOUT_MS = 30000;
    static constexpr const char* GO_TO_TABS[4] = {"popuphero/Back/GoToStory", "popuphero/Back/GoToStat",
                                                  "popuphero/Back/GoToRecomp", "popuphero/Back/GoToSort"};
    static constexpr const char* CHARACTERISTICS[12] = {"PV", "PM",     "RegenV",   "RegenM", "Dg", "Ar",
                                                        "Re", "Fumble", "Critique", "VD",     "VA", "Port"};
    static constexpr const char* GO_TO_PANELS[4] = {"popuphero/Back/HistoirePanel", "popuphero/Back/StatPanel",
                                                    "popuphero/Back/Recompense", "popuphero/Back/PanelSort"};

    enum EWait
    {
        WAIT_HERO_LIST,
        WAIT_HERO_STATS,
        WAIT_HERO_REWARDS,
    };
    // Hands a game-center request to the game center; false when it was not sent.
    using CRequestSender = std::function<bool(const google::protobuf::Message& request)>;

    // A window with a hint: the hint tool tip shows its title and text while
    // the cursor rests on it.
    struct SHint
    {
        std::string m_strOwner;
        std::string m_strWindow;
        std::string m_strTitle;
        std::string m_strText;
        bool m_bLocalise = true;
        // The wrapper of a window made at run time, which no name record holds; null for a
        // window found by its name.
        const Sdk::CGuiWindow* m_pWrapper = nullptr;
        // Its window, only compared with the window an event names.
        const CEGUI::Window* m_pRunTimeWindow = nullptr;
    };

    // The game center's request path, set by the game-center actor while it lives.
    static void SetRequestSender(CRequestSender sender);
    // A hero pop-up's request: sent, its answer is waited for (the flag serves
    // only this request); not sent, nothing is waited for.
    static bool SendHeroRequest(EWait eWait, const google::protobuf::Message& request);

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
    // The tick: the hint tool tip's delay and the answers' time-outs.
    void Update(std::uint32_t uiElapsedMs);

    void RegisterHint(const std::string& strOwner, const std::string& strWindow, const std::string& strTitle,
                      const std::string& strText, bool bLocalise);
    // A hint on a window made at run time (a list's row), through its wrapper; the owner drops
    // it with RemoveHint before the wrapper goes.
    void RegisterHint(const std::string& strOwner, Sdk::CGuiWindow* pWrapper, const std::string& strTitle,
                      const std::string& strText, bool bLocalise);
    void RemoveHint(const Sdk::CGuiWindow* pWrapper);
    // False when no hint is registered for the window.
    bool SetHintTexts(const std::string& strWindow, const std::string& strTitle, const std::string& strText);
    void RemoveHints(const std::string& strOwner);
    const SHint* FindHint(const std::string& strWindow) const;
    const std::vector<SHint>& GetHints() const { return m_vHints; }

    // The game-center answers the start menus hand over while the flag is set.
    void OnHeroListReceived(const GC::EventHeroList* pEvent);
    void OnHeroStatsReceived(const GC::EventHeroStatistics* pEvent);
    void OnHeroRewardsReceived(const GC::EventHeroRewards* pEvent);
    bool IsWaitingHeroList() const { return m_bWaitHeroList; }
    bool IsWaitingHeroStats() const { return m_bWaitHeroStats; }
    bool IsWaitingHeroRewards() const { return m_bWaitHeroRewards; }

    bool OnTabMouseDown(const CEGUI::EventArgs& args);
    bool OnTabCloseClicked(const CEGUI::EventArgs& args);
    bool OnGoToClicked(const CEGUI::EventArgs& args);
    bool OnStatsNextPage(const CEGUI::EventArgs& args);
    bool OnStatsPreviousPage(const CEGUI::EventArgs& args);
    bool OnRewardsNextPage(const CEGUI::EventArgs& args);
    bool OnRewardsPreviousPage(const CEGUI::EventArgs& args);
    bool OnHintMouseEnter(const CEGUI::EventArgs& args);
    bool OnHintMouseLeave(const CEGUI::EventArgs& args);
    bool OnCharacteristicMouseEnter(const CEGUI::EventArgs& args);
    bool OnCharacteristicMouseLeave(const CEGUI::EventArgs& args);

    const std::string& GetCurrentGoTo() const { return m_strCurrentGoTo; }
    CGuiHintToolTip* GetHintToolTip() const { return m_pHintToolTip.get(); }
    // The statistics tool tip of the hero pop-up's characteristic lines.
    CGuiSortToolTip* GetSortToolTip() const { return m_pSortToolTip.get(); }

    const std::vector<std::unique_ptr<CGuiPopUp>>& GetPopUps() const { return m_vpPopUps; }
    CGuiPopUp* GetCurrentPopUp() const { return m_pCurrentPopUp; }
    std::int32_t GetCurrentTab() const { return m_iCurrentTab; }
    CGuiPopUp::EType GetCurrentType() const { return m_eCurrentType; }
    float GetTabWidth() const { return m_fTabWidth; }
    std::uint32_t GetStatsPage() const { return m_uiStatsPage; }
    std::uint32_t GetRewardsPage() const { return m_uiRewardsPage; }

private:
    CGuiPopUpManager();

    // Hides the hint tool tip shown for a named window no longer visible.
    void HideHintOfHiddenWindow();

    void ShowPopUp(std::int32_t iTabIndex, const std::string& strCaption, CGuiPopUp::EType eType);
    void LayOutTabs();
    void HideTypeWindow(CGuiPopUp::EType eType);
    void ShowTypeWindow(CGuiPopUp::EType eType);
    // Shows the window of the new type in place of the old one's when they differ.
    void SwitchTypeWindow(CGuiPopUp::EType eOld, CGuiPopUp::EType eNew);
    // The tab bar and the window of that type in front of the screens.
    void BringForward(CGuiPopUp::EType eType);
    void CreateTabs();
    void DestroyTabs();
    void SelectTab(std::int32_t iTabIndex);
    void ResetPages();
    // The hero window's fixed parts.
    void CreateStatisticLines();
    void CreateRewardItems();
    void SubscribeFrame();
    void InitCharacteristicLines();
    void SelectGoTo(std::size_t uiTab);
    // The page after or before the current one, wrapping around.
    static std::uint32_t TurnPage(std::uint32_t uiPage, std::uint32_t uiLines, bool bNext);
    bool& WaitFlag(EWait eWait);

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
    std::vector<SHint> m_vHints;
    std::unique_ptr<CGuiHintToolTip> m_pHintToolTip;
    std::unique_ptr<CGuiSortToolTip> m_pSortToolTip;
    std::string m_strCurrentGoTo;
    // Milliseconds each answer has been waited for.
    std::uint32_t m_auiWaitedMs[3] = {0, 0, 0};
};
} // namespace Thalk
