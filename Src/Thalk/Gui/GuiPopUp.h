#pragma once

#include <cstdint>
#include <string>

namespace Thalk
{
namespace GC
{
class EventHeroList;
class EventHeroStatistics;
class EventHeroRewards;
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
// shares, captioned by the hero's name on its tab. In this form it shows its
// owner's and its own name in the header and hides the portrait; it asks the
// game center nothing yet.
class CGuiPopUp_Hero : public CGuiPopUp
{
public:
    static constexpr const char* WINDOW = "popuphero";
    static constexpr const char* HEADER = "popuphero/Back/Text";
    static constexpr const char* PORTRAIT = "popuphero/Back/Picto";

    CGuiPopUp_Hero(std::int32_t iTabIndex, std::int32_t iId, const std::string& strName,
                   const std::string& strUserName);

    void RequestInfo() override {}
    std::int32_t GetId() const override { return m_iId; }
    std::string GetName() const override { return m_strName; }
    const std::string& GetUserName() const { return m_strUserName; }
    void Hide() override;
    void Show() override;
    // Writes this hero's texts into the shared windows.
    void Refresh() override;

    // The header: "<owner> - <hero>", both names as they were typed.
    std::string GetHeaderText() const;

private:
    const std::int32_t m_iId;
    const std::string m_strName;
    const std::string m_strUserName;
};
} // namespace Thalk
