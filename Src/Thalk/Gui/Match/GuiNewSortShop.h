#pragma once

#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace CEGUI
{
class EventArgs;
class Window;
} // namespace CEGUI

class CGuiPicto;

namespace Sdk
{
class CInputCommandContext;
class CInputKey;
} // namespace Sdk

namespace Thalk
{
class CGuiCoolDown;
class CGuiSortToolTip;
class CHero;
class CNewSpellListener;
class FX;

// The windows of one shop entry.
struct CGuiSpellShopWidget
{
    CEGUI::Window* m_pButton = nullptr;
    CEGUI::Window* m_pEntry = nullptr;
    std::vector<std::unique_ptr<::CGuiPicto>> m_vpOverlays;
    std::int32_t m_iToolTipType = 0;
    std::unique_ptr<CGuiCoolDown> m_pCoolDown;
};

// One spell of the shop: a competence of the hero's class and its FX.
struct CGuiSpellShopEntry
{
    const FX* m_pFx = nullptr;
    std::string m_strImageText;
    bool m_bUltimate = false;
    bool m_bActivable = false;
    std::int32_t m_iStatus = 0;
    std::int32_t m_iCost = 1;
    std::int32_t m_iSchool = 0;
    std::unique_ptr<CGuiSpellShopWidget> m_pWidget;
};

// The in-match window "Match/Shop" where the local hero learns spells into
// its free spell slots: thirteen competences of its class in three schools,
// the ones it cannot learn shaded with the reason given on a click; a valid
// click hands the spell to the listener (the HUD buttons), which sends the
// purchase to every peer.
class CGuiNewSortShop : public CStateGuiEventsReceiver<CGuiNewSortShop>
{
public:
    static constexpr std::size_t ENTRY_COUNT = 13;
    static constexpr const char* WINDOW = "Match/Shop";
    static constexpr const char* TITLE_FONT = "Qlassik_TB-8-Border";
    static constexpr const char* ULTIMATE_OVERLAY = "set:ThalkLook image:ultime";
    static constexpr const char* ACTIVABLE_OVERLAY = "set:Competence_01 image:ActivableOffLarge";
    static constexpr const char* UNAVAILABLE_OVERLAY = "set:ThalkLook image:unvailable";
    static constexpr const char* CONTEXT = "SortShop";

    enum EStatus : std::int32_t
    {
        STATUS_AVAILABLE = 0,
        STATUS_KNOWN = 1,
        STATUS_SECOND_ULTIMATE = 2,
        STATUS_WRONG_SCHOOL = 3,
        STATUS_UNKNOWN = 4,
    };
    using CFxSet = std::set<const FX*>;

    explicit CGuiNewSortShop(const CHero& kHero);
    ~CGuiNewSortShop() override;
    CGuiNewSortShop(const CGuiNewSortShop&) = delete;
    CGuiNewSortShop& operator=(const CGuiNewSortShop&) = delete;

    void Open(CNewSpellListener* pListener, std::int32_t iSlot);
    void Close();
    // The window exists and shows.
    bool IsOpen() const;
    bool IsOpenFor(std::int32_t iSlot) const { return IsOpen() && m_pListener != nullptr && m_iSlot == iSlot; }

    void Fill(CNewSpellListener& kListener);
    void FillAllowedOnly(CNewSpellListener& kListener);
    // The fill of the current mode, when a listener is set.
    void Refill();
    // The level's "ALLOWONLY": only the allowed spells may be learned.
    void AllowSpell(const FX* pFx);
    void EnableAllowedOnly();
    void MakeAllAvailable();

    bool OnEntryClicked(const CEGUI::EventArgs& args);
    bool OnEntryMouseEnter(const CEGUI::EventArgs& args);
    bool OnEntryMouseLeave(const CEGUI::EventArgs& args);
    void OnCloseCommand(Sdk::CInputKey* pKey);

    // The rules, apart from the windows: the status of every entry from the
    // hero's equipped and known spells, or from the level's allowed set.
    static void ComputeStatuses(std::vector<CGuiSpellShopEntry>& vEntries, const CFxSet& kEquipped,
                                const CFxSet& kKnown);
    static void ComputeAllowedStatuses(std::vector<CGuiSpellShopEntry>& vEntries, const CFxSet& kAllowed);
    // The alert of a click on an entry of that status; null for status 0.
    static const char* GetAlertKey(std::int32_t iStatus);
    // The school (0 to 2) and the place in it of entry n (0 to 12).
    static void GetEntryPlace(std::size_t uiEntry, std::int32_t& iSchool, std::int32_t& iIndex);

    const std::vector<CGuiSpellShopEntry>& GetEntries() const { return m_vEntries; }
    CEGUI::Window* GetShopWindow() const { return m_pWindow; }
    CNewSpellListener* GetListener() const { return m_pListener; }
    std::int32_t GetSlot() const { return m_iSlot; }
    bool IsAllowedOnly() const { return m_bAllowedOnly; }
    const CFxSet& GetAllowedSet() const { return m_kAllowed; }

private:
    void CreateEntries(const CHero& kHero);
    void SetEntryAvailable(CGuiSpellShopEntry& kEntry, bool bAvailable);
    void AddOverlay(CGuiSpellShopEntry& kEntry, const char* szImage);
    void ApplyStatuses();
    CGuiSpellShopEntry* FindByButton(const CEGUI::Window* pWindow);
    // The entry of an event's window and the HUD's spell tool tip (null
    // without an entry or a match HUD).
    CGuiSortToolTip* FindToolTipEntry(const CEGUI::EventArgs& args, const CGuiSpellShopEntry*& pEntry);
    void BindCloseCommand();

    CEGUI::Window* m_pWindow = nullptr;
    std::vector<CGuiSpellShopEntry> m_vEntries;
    CNewSpellListener* m_pListener = nullptr;
    std::int32_t m_iSlot = -1;
    std::unique_ptr<Sdk::CInputCommandContext> m_pCloseCommand;
    bool m_bAllowedOnly = false;
    CFxSet m_kAllowed;
};
} // namespace Thalk
