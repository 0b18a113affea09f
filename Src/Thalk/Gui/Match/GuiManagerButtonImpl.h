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

namespace Thalk
{
class CGuiCoolDown;
class CGuiSortToolTip;
class CGuiNewSortShop;
class CHero;
class CHeroController;
class FX;

// What the spell shop needs of the hero it sells to.
class CNewSpellListener
{
public:
    virtual ~CNewSpellListener() = default;
    // Learns the FX into the spell slot (the purchase goes to every peer).
    virtual void AddSpell(std::int32_t iSlot, const FX* pFx, const std::string& strImageText, bool bUltimate,
                          bool bActivable) = 0;
    virtual std::int32_t GetSpellPoints() const = 0;
    // The FX of the filled slots, and the FX the hero collected.
    virtual void GetSpells(std::set<const FX*>& kEquipped, std::set<const FX*>& kKnown) const = 0;
};

// One clickable button of the HUD (or one team-box spell picture).
struct CGuiActionButton
{
    std::string m_strImageText;
    CEGUI::Window* m_pCheckBox = nullptr;
    CEGUI::Window* m_pColour = nullptr;
    CEGUI::Window* m_pImage = nullptr;
    CEGUI::Window* m_pAmount = nullptr;
    std::unique_ptr<CGuiCoolDown> m_pCoolDown;
    // The hero action (EUseKind, 8 none) and its slot.
    std::int32_t m_iKind = 8;
    std::int32_t m_iIndex = 0;
    // The activable overlay of a learned sustained spell.
    CEGUI::Window* m_pOverlay = nullptr;
    float m_fOverlayAngle = 0.0f;
    bool m_bActivable = false;
    // The pictures over a learnt spell: an activable's, an ultimate's.
    std::vector<std::unique_ptr<::CGuiPicto>> m_vpOverlays;
};

// What a button shows of the hero's state in one frame.
struct CGuiButtonState
{
    bool m_bUsable = false;
    bool m_bActive = false;
    bool m_bNoLife = false;
    bool m_bElixir = false;
    // The match's preparation time left; below 0 once the match plays.
    float m_fPreparationLeft = 0.0f;
    std::int32_t m_iQuantity = 0;
};

// The HUD's action, spell and inventory buttons and the team boxes' spell
// pictures for the local hero: each frame they mirror the hero's state
// (usable or greyed, selected, counts, cool-downs); a left click has the
// match's hero controller perform the button's action.
class CGuiManagerButtonImpl : public CStateGuiEventsReceiver<CGuiManagerButtonImpl>, public CNewSpellListener
{
public:
    static constexpr std::size_t BUTTON_RESERVE = 17;
    static constexpr std::int32_t SPELL_SLOTS = 5;
    static constexpr const char* GREY_COLOURS = "tl:ff7f7f7f tr:ff7f7f7f bl:ff7f7f7f br:ff7f7f7f";
    static constexpr const char* WHITE_COLOURS = "tl:ffffffff tr:ffffffff bl:ffffffff br:ffffffff";
    static constexpr const char* SPELL_OPEN = "set:ThalkLook image:Sort_Open";
    static constexpr const char* SPELL_CLOSE = "set:ThalkLook image:Sort_Close";
    static constexpr const char* SPELL_OPEN_GREY = "set:Competence_griser image:Sort_Open_Gris";
    static constexpr const char* SPELL_CLOSE_GREY = "set:Competence_griser image:Sort_Close_Gris";
    static constexpr const char* ACTIVABLE_ON = "set:Competence_01 image:ActivableOn";
    static constexpr const char* ACTIVABLE_OFF = "set:Competence_01 image:ActivableOff";
    static constexpr const char* ULTIMATE = "set:ThalkLook image:ultime";
    static constexpr float OVERLAY_TURN_PER_MS = 0.01f * 0.3f;

    CGuiManagerButtonImpl();
    ~CGuiManagerButtonImpl() override;

    void Init();
    // The per-frame refresh; also run with 0 after a click.
    void Update(std::uint32_t uiElapsedMs);
    // Shows the FX of a spell slot (or, in a replay, the free slot's picture).
    void SetSpellImage(std::int32_t iSlot, const FX* pFx);
    // Shows a learnt spell on its slot as the shop's purchase does: its
    // picture, and the overlay of an activable or an ultimate spell. Shown
    // again, the slot's overlays are made anew.
    void ShowSlotSpell(std::int32_t iSlot, const FX* pFx, bool bUltimate);
    // The spell buttons show another hero's learnt spells (the viewed hero of
    // a replay changed): its slots, and the free slot's picture elsewhere.
    void ShowHeroSpells(const CHero& kHero);
    void RecreateTeamSpellIcons();
    void ResetActivableOverlays();

    bool OnButtonClicked(const CEGUI::EventArgs& args);
    // Hovering a button shows the HUD's tool tip of its action, spell or
    // item; leaving it hides that tool tip only.
    bool OnButtonMouseEnter(const CEGUI::EventArgs& args);
    bool OnButtonMouseLeave(const CEGUI::EventArgs& args);
    void SetToolTip(CGuiSortToolTip* pToolTip) { m_pToolTip = pToolTip; }
    // The tool tip's key and kind of a button (kind -1 for no tool tip).
    static std::string GetToolTipKey(std::int32_t iKind, const std::string& strSlotName, std::int32_t& iToolTipKind);

    // The controller's pending action kind (8 without a controller) and FX.
    std::int32_t GetPendingKind() const;
    const FX* GetPendingFx() const;

    // The spell shop, made once at the match load for the local hero.
    void CreateSpellShop(const CHero& kHero);
    CGuiNewSortShop* GetSpellShop() const { return m_pShop.get(); }
    bool IsShopOpen() const;
    void CloseShop();
    // The hero controller's use of an empty slot; only while the local hero
    // may learn a spell.
    void OpenShopForSlot(std::int32_t iSlot);
    void ToggleShopForSlot(CEGUI::Window* pWindow, std::int32_t iSlot);
    // The hero's spells were reset (a new round, a reroll).
    void ResetSpellButtons();

    // The listener of the spell shop.
    void AddSpell(std::int32_t iSlot, const FX* pFx, const std::string& strImageText, bool bUltimate,
                  bool bActivable) override;
    std::int32_t GetSpellPoints() const override;
    void GetSpells(std::set<const FX*>& kEquipped, std::set<const FX*>& kKnown) const override;
    const std::vector<CGuiActionButton>& GetButtons() const { return m_vButtons; }
    // The button of spell slot 0 to 4; null outside.
    const CGuiActionButton* GetSpellButton(std::int32_t iSlot) const;

    // The rules of one frame, apart from the windows.
    static bool IsGreyed(std::int32_t iKind, const CGuiButtonState& kState);
    static std::string FormatAmount(std::int32_t iQuantity);
    // The picture of a free spell slot after a frame: "" keeps the current one.
    static std::string GetFreeSlotImage(const std::string& strCurrent, const std::string& strIdle, bool bHasPoints);
    static float NextOverlayAngle(bool bActive, float fAngle, std::uint32_t uiElapsedMs);

private:
    void AddButton(std::int32_t iKind, std::int32_t iIndex, CEGUI::Window* pCheckBox, CEGUI::Window* pImage,
                   CEGUI::Window* pAmount, CEGUI::Window* pCoolDownOn, const char* szIdleImage);
    void Subscribe(bool bOn);
    CGuiActionButton* FindByWindow(const CEGUI::Window* pWindow);
    CHero* GetLocalHero() const;
    CHeroController* GetController() const;
    void RefreshItemImages(CHero& kHero);
    void UpdateButton(CGuiActionButton& kButton, CHero& kHero, std::uint32_t uiElapsedMs);

    void AddOverlay(CGuiActionButton& kButton, const char* szImage, bool bActivable);
    static void ClearOverlays(CGuiActionButton& kButton);
    void SetFreeSlotImages(const CHero& kHero);

    std::vector<CGuiActionButton> m_vButtons;
    std::unique_ptr<CGuiNewSortShop> m_pShop;
    std::int32_t m_aiSpellSlots[SPELL_SLOTS] = {-1, -1, -1, -1, -1};
    bool m_bSubscribed = false;
    CGuiSortToolTip* m_pToolTip = nullptr;
};
} // namespace Thalk
