#pragma once

#include "Thalk/Gui/GuiCustomViewer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Thalk
{
namespace GC
{
class EventHeroList;
class EventHeroStatistics;
class EventHeroRewards;
namespace Hero
{
class Hero;
}
} // namespace GC

// A pop-up the pop-up manager opens in one of its tabs, about another player
// or one of their heroes. Its identity (tab index, type, id, name) never
// changes; the manager drives it only through these operations, whose base
// forms do nothing and count nothing.
class CGuiPopUp
{
public:
    enum EType : std::int32_t
    {
        TYPE_HERO = 0,
        TYPE_USER = 1,
        // No pop-up displayed; no pop-up has it.
        TYPE_NONE = 2,
    };

    CGuiPopUp(std::int32_t iTabIndex, EType eType) : m_iTabIndex(iTabIndex), m_eType(eType) {}
    CGuiPopUp(const CGuiPopUp&) = delete;
    CGuiPopUp& operator=(const CGuiPopUp&) = delete;
    virtual ~CGuiPopUp() = default;

    virtual void RequestInfo() = 0;
    virtual std::int32_t GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual void Hide() {}
    virtual void Show() {}
    virtual void Refresh() {}
    virtual void OnHeroList(const GC::EventHeroList* pEvent);
    virtual void OnHeroStats(const GC::EventHeroStatistics* pEvent);
    virtual void OnHeroRewards(const GC::EventHeroRewards* pEvent);
    virtual std::uint32_t GetStatsCount() const { return 0; }
    virtual std::uint32_t GetRewardsCount() const { return 0; }
    // Pages count from 1.
    virtual void ShowStatsPage(std::uint32_t) {}
    virtual void ShowRewardsPage(std::uint32_t) {}

    // The pop-up's identity: what the manager compares when one is asked for again.
    bool IsFor(EType eType, std::int32_t iId, const std::string& strName) const
    {
        return m_eType == eType && GetId() == iId && GetName() == strName;
    }

    // 1 to 8: the tab's index in the bar and its window identifier.
    const std::int32_t m_iTabIndex;
    const EType m_eType;
};

// Another player: the window "popupuser" as its layout gives it, captioned by
// the player's name on its tab.
class CGuiPopUp_User : public CGuiPopUp
{
public:
    static constexpr const char* WINDOW = "popupuser";

    CGuiPopUp_User(std::int32_t iTabIndex, std::int32_t iId, const std::string& strName);

    void RequestInfo() override {}
    std::int32_t GetId() const override { return m_iId; }
    std::string GetName() const override { return m_strName; }
    void Hide() override;
    void Show() override;

private:
    const std::int32_t m_iId;
    const std::string m_strName;
};

// A hero of another player in the window "popuphero" that every hero pop-up
// shares, captioned by the hero's name on its tab. It asks the game center
// for the hero, then its statistics, then its rewards, keeps the answers and
// writes them into the shared windows whenever it is displayed, with the
// hero's thumbnail as its portrait.
class CGuiPopUp_Hero : public CGuiPopUp
{
public:
    static constexpr const char* WINDOW = "popuphero";
    static constexpr const char* HEADER = "popuphero/Back/Text";
    static constexpr const char* PORTRAIT = "popuphero/Back/Picto";
    static constexpr const char* STORY = "popuphero/Back/HistoirePanel/HistoireText";
    static constexpr const char* STAT_PANEL = "popuphero/Back/StatPanel";
    static constexpr const char* REWARD_PANEL = "popuphero/Back/Recompense";
    static constexpr const char* STAT_PAGE = "popuphero/Back/StatPanel/Fleche/Page";
    static constexpr const char* REWARD_PAGE = "popuphero/Back/Recompense/Fleche/Page";
    static constexpr std::uint32_t LINES_PER_PAGE = 28;
    static constexpr std::uint32_t STAT_LINES = 38;
    // The labels of the reward levels go this high; a higher level is ignored.
    static constexpr std::uint32_t MAX_REWARD_LEVEL = 32;

    struct SStatLine
    {
        std::string m_strName;
        std::string m_strDescription;
        float m_fValue = 0.0f;
    };
    struct SRewardLine
    {
        std::string m_strName;
        std::string m_strHint;
        float m_fProgress = 0.0f;
        float m_fNext = 0.0f;
    };

    CGuiPopUp_Hero(std::int32_t iTabIndex, std::int32_t iId, const std::string& strName,
                   const std::string& strUserName);
    ~CGuiPopUp_Hero() override;

    void RequestInfo() override;
    std::int32_t GetId() const override { return m_iId; }
    std::string GetName() const override { return m_strName; }
    const std::string& GetUserName() const { return m_strUserName; }
    void Hide() override;
    void Show() override;
    // Writes this hero's texts, story and pages into the shared windows.
    void Refresh() override;
    void OnHeroList(const GC::EventHeroList* pEvent) override;
    void OnHeroStats(const GC::EventHeroStatistics* pEvent) override;
    void OnHeroRewards(const GC::EventHeroRewards* pEvent) override;
    std::uint32_t GetStatsCount() const override { return static_cast<std::uint32_t>(m_mapStatLines.size()); }
    std::uint32_t GetRewardsCount() const override { return static_cast<std::uint32_t>(m_mapRewardLines.size()); }
    void ShowStatsPage(std::uint32_t uiPage) override;
    void ShowRewardsPage(std::uint32_t uiPage) override;

    // The header: "<owner> - <hero>", both names as they were typed.
    std::string GetHeaderText() const;
    const std::map<int, SStatLine>& GetStatLines() const { return m_mapStatLines; }
    const std::map<int, SRewardLine>& GetRewardLines() const { return m_mapRewardLines; }

    // The twelve characteristics of the class (index: the hero's class id
    // minus 1) from its definition file, into the lines under the prefix.
    static void GetCurrentHeroStats(int iClass, const std::string& strPrefix);
    // "0" for zero, a whole number without decimals, any other as a float.
    static std::string FormatNumber(float fValue);

    // The statistics page's formatting rules.
    static bool IsDecimalStat(const std::string& strKey);
    // The key of a statistic line (0 to STAT_LINES - 1); null out of range.
    static const char* GetStatKey(std::uint32_t uiLine);
    static std::string GetStatUnitLabel(const std::string& strKey);
    // Pages of n lines: n / 28 rounded up.
    static std::uint32_t PageCount(std::uint32_t uiLines);

private:
    void CreatePortrait();
    const std::int32_t m_iId;
    const std::string m_strName;
    const std::string m_strUserName;
    std::unique_ptr<GC::Hero::Hero> m_pHero;
    std::map<int, SStatLine> m_mapStatLines;
    std::map<int, SRewardLine> m_mapRewardLines;
    // The portrait's viewer, made for each refresh while a renderer exists.
    std::unique_ptr<Gui::GuiCustomViewer> m_pPortrait;

public:
    static constexpr int PORTRAIT_WIDTH = 256;
    static constexpr int PORTRAIT_HEIGHT = 512;
    static constexpr float PORTRAIT_CAMERA = 0.15f;
    Gui::GuiCustomViewer* GetPortrait() const { return m_pPortrait.get(); }
};
} // namespace Thalk
