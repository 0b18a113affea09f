/*
 * Runs the match HUD's buttons: actions, item slots, spell slots and the team boxes' spell
 * pictures, kept together in m_vButtons. Init finds their windows and subscribes to the mouse
 * events of their check boxes. A click either opens the spell shop, when the slot can take a
 * spell, or hands a command to the hero controller. Update then reads the hero's state back into
 * pictures, counts, colours and cooldowns. m_aiSpellSlots holds positions in m_vButtons, so the
 * team pictures, which get recreated, have to stay behind the spell slots.
 */
#include "Thalk/Gui/Match/GuiManagerButtonImpl.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiNames.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/HeroController.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/Match/GuiCoolDown.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"
#include "Thalk/Gui/Match/GuiItemCard.h"
#include "Thalk/Gui/Match/GuiNewSortShop.h"
#include "Thalk/Net/Command/NetCommand.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace Thalk
{
using HudWindows::Child;
using HudWindows::GetImage;
using HudWindows::KitName;
using HudWindows::Mark;
using HudWindows::SetImage;

namespace
{
constexpr const char* HUD_ROOT = "Match";
constexpr std::int32_t TEAM_PLAYERS = 4;

bool HasProperty(const CEGUI::Window* pWindow, const char* szName)
{
    return pWindow != nullptr && pWindow->isPropertyPresent(szName);
}
} // namespace

CGuiManagerButtonImpl::CGuiManagerButtonImpl()
{
    Init();
}

// Unsubscribing comes first because it walks m_vButtons to find the windows. The cooldowns are
// released and the shop destroyed while the buttons still exist.
CGuiManagerButtonImpl::~CGuiManagerButtonImpl()
{
    Subscribe(false);
    for (CGuiActionButton& kButton : m_vButtons)
        if (kButton.m_pCoolDown)
            kButton.m_pCoolDown->Release();
    m_pShop.reset();
    m_vButtons.clear();
}

// The order matters: the action, item and spell buttons come first so that their positions stay
// fixed, the team pictures follow, and the subscription comes last because it covers the buttons
// present at that moment.
void CGuiManagerButtonImpl::Init()
{
    m_vButtons.reserve(BUTTON_RESERVE);
    // Ties an action to the number in its window's name, which does not follow the order of the
    // kinds, and tells whether it shows a cooldown.
    struct CActionRow
    {
        std::int32_t m_iKind;
        std::int32_t m_iNumber;
        bool m_bCoolDown;
    };
    static constexpr CActionRow ACTIONS[] = {{USE_KIND_ATTACK, 3, false}, {USE_KIND_MANIPULATE, 4, false},
                                             {USE_KIND_MOVE, 5, false},   {USE_KIND_REST, 2, true},
                                             {USE_KIND_STOP, 6, false},   {USE_KIND_TELEPORT, 7, true}};
    for (const CActionRow& kRow : ACTIONS)
    {
        CEGUI::Window* pButton = GuiData::GetWindow(Sdk::Format("Match/Action%d", kRow.m_iNumber));
        AddButton(kRow.m_iKind, 0, Child(pButton, "CheckBox"), pButton, nullptr, kRow.m_bCoolDown ? pButton : nullptr,
                  nullptr);
    }
    for (std::int32_t i = 0; i < 6; ++i)
    {
        // Windows count from 1 and slots from 0: slot 0 is "Match/Invent1".
        CEGUI::Window* pFrame = GuiData::GetWindow(Sdk::Format("Match/Invent%d", i + 1));
        CEGUI::Window* pAmount = Child(pFrame, "Amount");
        if (pAmount != nullptr)
            Sdk::GuiGuard("clearing an item count", [&] { pAmount->setText(""); });
        AddButton(USE_KIND_ITEM_SLOT, i, Child(pFrame, "Button/CheckBox"), Child(pFrame, "Button"), pAmount, pFrame,
                  nullptr);
        Mark(pFrame);
    }
    for (std::int32_t i = 0; i < SPELL_SLOTS; ++i)
    {
        CEGUI::Window* pFrame = GuiData::GetWindow(Sdk::Format("Match/Sort%d_Img", i + 1));
        // Taken before AddButton appends, so it is the position the new button is about to get.
        // With six actions and six items ahead, the first spell slot is at 12.
        m_aiSpellSlots[i] = static_cast<std::int32_t>(m_vButtons.size());
        AddButton(USE_KIND_FX_SLOT, i, Child(pFrame, "Button/CheckBox"), pFrame, nullptr, pFrame, SPELL_OPEN);
        Mark(pFrame);
    }
    RecreateTeamSpellIcons();
    Subscribe(true);
}

// Collects the windows of one button. A missing window is accepted and stays null, and so does a
// picture window that lacks the property needed, after a log line. Code that uses these pointers
// has to expect null. Adding may move the vector's contents, so no pointer or reference to a
// button may be kept across this call.
void CGuiManagerButtonImpl::AddButton(std::int32_t iKind, std::int32_t iIndex, CEGUI::Window* pCheckBox,
                                      CEGUI::Window* pImage, CEGUI::Window* pAmount, CEGUI::Window* pCoolDownOn,
                                      const char* szIdleImage)
{
    CGuiActionButton kButton;
    kButton.m_iKind = iKind;
    kButton.m_iIndex = iIndex;
    kButton.m_pCheckBox = pCheckBox;
    Mark(pCheckBox);
    if (pImage != nullptr && !HasProperty(pImage, "Image"))
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "The HUD button \"%s\" is not a picture",
                          pImage->getNamePath().c_str());
    else
        kButton.m_pImage = pImage;
    // Picture and colour are checked apart, so a window that can show an image but cannot be
    // tinted still works as a picture.
    if (pImage != nullptr && !HasProperty(pImage, "ImageColours"))
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "The HUD button \"%s\" cannot be greyed",
                          pImage->getNamePath().c_str());
    else
        kButton.m_pColour = pImage;
    kButton.m_pAmount = pAmount;
    if (pCoolDownOn != nullptr)
        kButton.m_pCoolDown = std::make_unique<CGuiCoolDown>(pCoolDownOn, GuiData::GetWindow(HUD_ROOT));
    if (kButton.m_pImage != nullptr && szIdleImage != nullptr)
    {
        // The idle picture is remembered as well as shown: GetFreeSlotImage later compares against
        // it.
        kButton.m_strImageText = szIdleImage;
        SetImage(kButton.m_pImage, kButton.m_strImageText);
    }
    m_vButtons.push_back(std::move(kButton));
}

// Can be called again when the team boxes' windows have changed. Removing the old entries shifts
// none of the other buttons, because the pictures stand at the end; that keeps m_aiSpellSlots
// valid.
void CGuiManagerButtonImpl::RecreateTeamSpellIcons()
{
    // The team boxes' pictures follow the buttons: remove the old ones first.
    m_vButtons.erase(std::remove_if(m_vButtons.begin(), m_vButtons.end(),
                                    [](const CGuiActionButton& k) { return k.m_iKind == USE_KIND_NONE; }),
                     m_vButtons.end());
    for (std::int32_t iPlayer = 1; iPlayer <= TEAM_PLAYERS; ++iPlayer)
        for (std::int32_t iSpell = 0; iSpell < SPELL_SLOTS; ++iSpell)
        {
            CEGUI::Window* pPicture =
                GuiData::GetWindow(Sdk::Format("Match/TeamBox/Player%d/Sort%d", iPlayer, iSpell + 1));
            if (pPicture == nullptr)
                continue;
            // Without a check box the picture takes no clicks, and UpdateButton skips its kind. It
            // is hidden here, so showing it is left to other code.
            AddButton(USE_KIND_NONE, iSpell, nullptr, pPicture, nullptr, nullptr, SPELL_OPEN);
            Mark(pPicture);
            Sdk::GuiGuard("hiding a team-box spell", [&] { pPicture->setVisible(false); });
        }
}

// Repeating the current state does nothing, so handlers are not registered twice. During a replay
// the method leaves before m_bSubscribed is set: a later call can still subscribe, and
// unsubscribing then has nothing to undo.
void CGuiManagerButtonImpl::Subscribe(bool bOn)
{
    if (bOn == m_bSubscribed)
        return;
    // A replay watched takes no clicks.
    if (bOn)
        if (CReplayManager::GetInstance().IsPlaying())
            return;
    m_bSubscribed = bOn;
    for (const CGuiActionButton& kButton : m_vButtons)
    {
        if (kButton.m_pCheckBox == nullptr)
            continue;
        Sdk::CGuiWindow* pWindow = GetWindow(KitName(kButton.m_pCheckBox));
        if (bOn)
        {
            CStateGuiEventsReceiver::Subscribe<&CGuiManagerButtonImpl::OnButtonClicked>(pWindow, "MouseButtonUp");
            CStateGuiEventsReceiver::Subscribe<&CGuiManagerButtonImpl::OnButtonMouseEnter>(pWindow, "MouseEnter");
            CStateGuiEventsReceiver::Subscribe<&CGuiManagerButtonImpl::OnButtonMouseLeave>(pWindow, "MouseLeave");
        }
        else
        {
            UnsubscribeEvent(pWindow, "MouseButtonUp");
            UnsubscribeEvent(pWindow, "MouseEnter");
            UnsubscribeEvent(pWindow, "MouseLeave");
        }
    }
}

// Null without a match or when the match has no local hero; the callers here test for it.
CHero* CGuiManagerButtonImpl::GetLocalHero() const
{
    CActorMatch* pMatch = GetActorMatch();
    return pMatch ? Sdk::DynamicCast<CHero>(pMatch->GetLocalHero()) : nullptr;
}

CHeroController* CGuiManagerButtonImpl::GetController() const
{
    CActorMatch* pMatch = GetActorMatch();
    return pMatch ? pMatch->GetHeroController() : nullptr;
}

// Without a controller the answer is USE_KIND_NONE, the same as for nothing pending.
std::int32_t CGuiManagerButtonImpl::GetPendingKind() const
{
    const CHeroController* pController = GetController();
    return pController ? pController->GetPendingKind() : USE_KIND_NONE;
}

const FX* CGuiManagerButtonImpl::GetPendingFx() const
{
    const CHeroController* pController = GetController();
    return pController ? pController->GetPendingFx() : nullptr;
}

// Returns null for a slot out of range or one that has no button. The pointer leads into
// m_vButtons and is good only until that vector changes.
const CGuiActionButton* CGuiManagerButtonImpl::GetSpellButton(std::int32_t iSlot) const
{
    if (iSlot < 0 || iSlot >= SPELL_SLOTS || m_aiSpellSlots[iSlot] < 0)
        return nullptr;
    return &m_vButtons[static_cast<std::size_t>(m_aiSpellSlots[iSlot])];
}

// A preparation time below 0 means it is over. At exactly 0, the value UpdateButton also uses
// without a match, an elixir is not greyed for this reason.
bool CGuiManagerButtonImpl::IsGreyed(std::int32_t iKind, const CGuiButtonState& kState)
{
    // Elixirs serve during the preparation only.
    return !kState.m_bUsable || kState.m_bNoLife ||
           (iKind == USE_KIND_ITEM_SLOT && kState.m_fPreparationLeft < 0.0f && kState.m_bElixir);
}

// A count of 0 gives an empty text rather than "0", so an empty slot shows no number.
std::string CGuiManagerButtonImpl::FormatAmount(std::int32_t iQuantity)
{
    return iQuantity != 0 ? std::to_string(iQuantity) : std::string();
}

// Tells which picture a free slot should change to, or an empty string to leave it alone. With
// SPELL_OPEN as idle picture, losing the last point turns it into SPELL_CLOSE_GREY, and a new
// point turns that back into SPELL_OPEN. A slot whose shop is open goes from SPELL_OPEN_GREY to
// SPELL_CLOSE when a point arrives.
std::string CGuiManagerButtonImpl::GetFreeSlotImage(const std::string& strCurrent, const std::string& strIdle,
                                                    bool bHasPoints)
{
    // Both sides pass through ToGuiImageName, so the same picture written in two forms still
    // compares equal.
    const std::string strNow = Sdk::ToGuiImageName(strCurrent);
    if (!bHasPoints)
        return strNow == Sdk::ToGuiImageName(strIdle) ? SPELL_CLOSE_GREY : std::string();
    if (strNow == Sdk::ToGuiImageName(SPELL_OPEN_GREY))
        return SPELL_CLOSE;
    if (strNow == Sdk::ToGuiImageName(SPELL_CLOSE_GREY))
        return SPELL_OPEN;
    return std::string();
}

// Turns the overlay by elapsed time, so its speed does not depend on the frame rate. An inactive
// spell drops back to 0, and an elapsed time of 0 keeps the angle of an active one.
float CGuiManagerButtonImpl::NextOverlayAngle(bool bActive, float fAngle, std::uint32_t uiElapsedMs)
{
    return bActive ? fAngle + static_cast<float>(uiElapsedMs) * OVERLAY_TURN_PER_MS : 0.0f;
}

// Works only when the item list reports a change, and clears that flag at the end, so the pictures
// are set once per change. Counts are not handled here; UpdateButton writes them.
void CGuiManagerButtonImpl::RefreshItemImages(CHero& kHero)
{
    CHeroItemList& kItems = kHero.GetItems();
    if (!kItems.HasChanged())
        return;
    for (const CGuiActionButton& kButton : m_vButtons)
    {
        if (kButton.m_iKind != USE_KIND_ITEM_SLOT || kButton.m_pImage == nullptr || kButton.m_pAmount == nullptr)
            continue;
        CItemInfo kItem;
        // The order of the tests matters: the index is checked before GetItem uses it, and the
        // name is read only after GetItem has filled kItem. An item with an empty name counts as
        // no item.
        const bool bHeld =
            kButton.m_iIndex < kItems.GetCount() && kItems.GetItem(kButton.m_iIndex, kItem) && !kItem.m_strName.empty();
        SetImage(kButton.m_pImage, bHeld ? kItem.m_strImage : kButton.m_strImageText);
    }
    kItems.SetChanged(false);
}

// Does nothing without a local hero. The active slots are brought up to date before the loop
// because UpdateButton reads them through IsSlotActive.
void CGuiManagerButtonImpl::Update(std::uint32_t uiElapsedMs)
{
    CHero* pHero = GetLocalHero();
    if (pHero == nullptr)
        return;
    RefreshItemImages(*pHero);
    pHero->UpdateActiveSlots();
    for (CGuiActionButton& kButton : m_vButtons)
        UpdateButton(kButton, *pHero, uiElapsedMs);
}

// Gathers the hero's state first and then writes it to the windows. Besides usability, CanUseSlot
// fills kInfo, whose cooldown values are used in the last step.
void CGuiManagerButtonImpl::UpdateButton(CGuiActionButton& kButton, CHero& kHero, std::uint32_t uiElapsedMs)
{
    if (kButton.m_iKind == USE_KIND_NONE)
        return;
    CActorMatch* pMatch = GetActorMatch();
    CGuiButtonState kState;
    std::uint32_t uiReasons = 0;
    CUseInfo kInfo;
    kState.m_bUsable = kHero.CanUseSlot(kButton.m_iKind, kButton.m_iIndex, uiReasons, kInfo);
    kState.m_bActive = kButton.m_iKind == USE_KIND_FX_SLOT && kHero.IsSlotActive(kButton.m_iIndex);
    kState.m_bNoLife = kHero.HasNoLife();
    kState.m_fPreparationLeft = pMatch ? pMatch->GetPreparationTimeLeft() : 0.0f;
    const CHeroItemList& kItems = kHero.GetItems();
    // Guards the item queries below: for a slot past the held items, the elixir flag stays false
    // and the quantity 0.
    const bool bItem = kButton.m_iKind == USE_KIND_ITEM_SLOT && kButton.m_iIndex < kItems.GetCount();
    kState.m_bElixir = bItem && kItems.IsElixir(kButton.m_iIndex);
    kState.m_iQuantity = bItem ? kItems.GetQuantity(kButton.m_iIndex) : 0;

    Sdk::GuiGuard("refreshing a HUD button",
                  [&]
                  {
                      // A CEGUI toggle button flips itself on a click. Here it is set back to what
                      // the controller has pending, so exactly the button with the pending kind
                      // and slot looks pressed.
                      if (auto* pBox = dynamic_cast<CEGUI::ToggleButton*>(kButton.m_pCheckBox))
                      {
                          const CHeroController* pController = GetController();
                          const bool bSelected = pController && pController->GetPendingKind() == kButton.m_iKind &&
                                                 pController->GetPendingSlot() == kButton.m_iIndex;
                          if (pBox->isSelected() != bSelected)
                              pBox->setSelected(bSelected);
                      }
                      if (kButton.m_pAmount != nullptr)
                          kButton.m_pAmount->setText(FormatAmount(kState.m_iQuantity));
                      if (kButton.m_pColour != nullptr)
                          kButton.m_pColour->setProperty(
                              "ImageColours", IsGreyed(kButton.m_iKind, kState) ? GREY_COLOURS : WHITE_COLOURS);
                  });
    // Only slots that can still take a spell swap between the open and close pictures; a filled
    // slot keeps its spell's picture. The current picture is read back from the window, as it
    // serves as the state.
    if (kButton.m_iKind == USE_KIND_FX_SLOT && kButton.m_pImage != nullptr &&
        kHero.CanSetSlot(USE_KIND_FX_SLOT, kButton.m_iIndex))
    {
        const std::string strImage =
            GetFreeSlotImage(GetImage(kButton.m_pImage), kButton.m_strImageText, kHero.GetLevelPoints() > 0);
        if (!strImage.empty())
            SetImage(kButton.m_pImage, strImage);
    }
    // An overlay that marks an ultimate spell does not come here, since AddOverlay sets m_pOverlay
    // for activable ones only.
    if (kButton.m_bActivable && kButton.m_pOverlay != nullptr)
    {
        kButton.m_fOverlayAngle = NextOverlayAngle(kState.m_bActive, kButton.m_fOverlayAngle, uiElapsedMs);
        SetImage(kButton.m_pOverlay, kState.m_bActive ? ACTIVABLE_ON : ACTIVABLE_OFF);
        GuiData::SetRotation(kButton.m_pOverlay, kButton.m_fOverlayAngle);
    }
    if (kButton.m_pCoolDown)
        kButton.m_pCoolDown->Update(kInfo.m_iCooldownSeconds, kInfo.m_fCooldownRatio);
}

// Without an FX the picture is reset to the open slot during a replay and left as it is in live
// play. ShowSlotSpell handles an empty slot itself and does not rely on this.
void CGuiManagerButtonImpl::SetSpellImage(std::int32_t iSlot, const FX* pFx)
{
    const CGuiActionButton* pButton = GetSpellButton(iSlot);
    if (pButton == nullptr || pButton->m_pImage == nullptr)
        return;
    if (pFx != nullptr)
        SetImage(pButton->m_pImage, "set:" + pFx->m_strCompetence + " image:" + pFx->m_strLogo);
    else if (CReplayManager::GetInstance().IsPlaying())
        SetImage(pButton->m_pImage, SPELL_OPEN);
    else
        return;
    Sdk::GuiGuard("raising a spell button", [&] { pButton->m_pImage->moveToFront(); });
}

// Puts the activable overlays back to their off look. The next Update turns an active spell's
// overlay on again, starting from angle 0.
void CGuiManagerButtonImpl::ResetActivableOverlays()
{
    for (CGuiActionButton& kButton : m_vButtons)
    {
        kButton.m_fOverlayAngle = 0.0f;
        if (kButton.m_pOverlay == nullptr)
            continue;
        SetImage(kButton.m_pOverlay, ACTIVABLE_OFF);
        GuiData::SetRotation(kButton.m_pOverlay, 0.0f);
    }
}

// The first hero given decides: later calls keep the existing shop. Until this has run,
// ToggleShopForSlot does nothing.
void CGuiManagerButtonImpl::CreateSpellShop(const CHero& kHero)
{
    if (!m_pShop)
        m_pShop = std::make_unique<CGuiNewSortShop>(kHero);
}

bool CGuiManagerButtonImpl::IsShopOpen() const
{
    return m_pShop && m_pShop->IsOpen();
}

void CGuiManagerButtonImpl::CloseShop()
{
    if (m_pShop)
        m_pShop->Close();
}

// Goes through the same toggle as a click, so a call for the slot whose shop is already open
// closes it.
void CGuiManagerButtonImpl::OpenShopForSlot(std::int32_t iSlot)
{
    const CHero* pHero = GetLocalHero();
    const CGuiActionButton* pButton = GetSpellButton(iSlot);
    if (pHero != nullptr && pHero->IsPurchaseReady() && pButton != nullptr)
        ToggleShopForSlot(pButton->m_pImage, iSlot);
}

// Puts the slots that can take a spell back to their closed-shop look, bright with points to spend
// and grey without. This also wipes the mark of the slot the shop was last open for.
void CGuiManagerButtonImpl::SetFreeSlotImages(const CHero& kHero)
{
    const bool bPoints = kHero.GetLevelPoints() > 0;
    for (std::int32_t i = 0; i < SPELL_SLOTS; ++i)
    {
        const CGuiActionButton* pButton = GetSpellButton(i);
        if (pButton != nullptr && pButton->m_pImage != nullptr && kHero.CanSetSlot(USE_KIND_FX_SLOT, i))
            SetImage(pButton->m_pImage, bPoints ? SPELL_OPEN : SPELL_CLOSE_GREY);
    }
}

// The free slots are reset first, then the shop changes, then the slot it is now open for gets its
// mark. Say the shop is open for slot 0 and slot 2 is clicked with points left: both go to
// SPELL_OPEN, the shop moves to slot 2, and slot 2 shows SPELL_CLOSE. A second click on slot 2
// closes the shop and leaves SPELL_OPEN.
void CGuiManagerButtonImpl::ToggleShopForSlot(CEGUI::Window* pWindow, std::int32_t iSlot)
{
    const CHero* pHero = GetLocalHero();
    if (pHero == nullptr || !pHero->IsPurchaseReady() || !m_pShop)
        return;
    SetFreeSlotImages(*pHero);
    if (m_pShop->IsOpenFor(iSlot))
        m_pShop->Close();
    else
        m_pShop->Open(this, iSlot);
    // Asked again after the change, so a shop that was just closed leaves no mark.
    if (pWindow != nullptr && m_pShop->IsOpenFor(iSlot))
        SetImage(pWindow, pHero->GetLevelPoints() > 0 ? SPELL_CLOSE : SPELL_OPEN_GREY);
}

// m_pOverlay points at the window of one of the pictos owned by m_vpOverlays, so it has to be
// cleared together with them.
void CGuiManagerButtonImpl::ClearOverlays(CGuiActionButton& kButton)
{
    kButton.m_vpOverlays.clear();
    kButton.m_pOverlay = nullptr;
    kButton.m_bActivable = false;
    kButton.m_fOverlayAngle = 0.0f;
}

// Rebuilds a slot from nothing, so calling it twice does not pile up overlays. An empty slot gets
// the open picture; a filled one gets its spell's picture, a turning overlay when its launch type
// is on/off, and a second one when it is ultimate.
void CGuiManagerButtonImpl::ShowSlotSpell(std::int32_t iSlot, const FX* pFx, bool bUltimate)
{
    if (iSlot < 0 || iSlot >= SPELL_SLOTS || m_aiSpellSlots[iSlot] < 0)
        return;
    CGuiActionButton& kButton = m_vButtons[static_cast<std::size_t>(m_aiSpellSlots[iSlot])];
    ClearOverlays(kButton);
    if (pFx == nullptr)
    {
        SetImage(kButton.m_pImage, SPELL_OPEN);
        return;
    }
    SetSpellImage(iSlot, pFx);
    if (pFx->m_iLaunchType == FX::LAUNCH_ACTIVABLE_ON_OFF)
    {
        kButton.m_bActivable = true;
        AddOverlay(kButton, ACTIVABLE_OFF, true);
    }
    if (bUltimate)
        AddOverlay(kButton, ULTIMATE, false);
}

// Whether a spell is ultimate is stored with the hero's competence of the same name, not with the
// FX; a spell without such a competence counts as not ultimate.
void CGuiManagerButtonImpl::ShowHeroSpells(const CHero& kHero)
{
    for (std::int32_t i = 0; i < SPELL_SLOTS; ++i)
    {
        const FX* pFx = kHero.GetSlot(i);
        const CCompetence* pCompetence = pFx != nullptr ? kHero.GetCompetences().Find(pFx->GetName()) : nullptr;
        ShowSlotSpell(i, pFx, pCompetence != nullptr && pCompetence->m_bUltimate);
    }
    // The log line gives each slot's picture and its number of overlays, as in "first +1, second
    // +0".
    std::string strShown;
    for (std::int32_t i = 0; i < SPELL_SLOTS; ++i)
        if (const CGuiActionButton* pButton = GetSpellButton(i))
            strShown +=
                (i > 0 ? ", " : "") + GetImage(pButton->m_pImage) + " +" + std::to_string(pButton->m_vpOverlays.size());
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD spells of %s: %s", kHero.GetName().c_str(),
                      strShown.c_str());
}

// Clears the overlays of the buttons, the spell pictures and the shop's content, in that order. An
// open shop is refilled before it is closed.
void CGuiManagerButtonImpl::ResetSpellButtons()
{
    for (CGuiActionButton& kButton : m_vButtons)
        ClearOverlays(kButton);
    for (std::int32_t i = 0; i < SPELL_SLOTS; ++i)
        if (const CGuiActionButton* pButton = GetSpellButton(i))
            SetImage(pButton->m_pImage, SPELL_OPEN);
    if (!m_pShop)
        return;
    m_pShop->Refill();
    if (m_pShop->IsOpen())
        m_pShop->Close();
}

// Hangs a small picture on the button's check box. The button owns it through m_vpOverlays, while
// m_pOverlay only refers to the one that Update turns.
void CGuiManagerButtonImpl::AddOverlay(CGuiActionButton& kButton, const char* szImage, bool bActivable)
{
    if (kButton.m_pCheckBox == nullptr)
        return;
    // Numbered for the whole run, so that no two overlays share a name.
    static int s_iOverlayCounter = 0;
    auto pOverlay = std::make_unique<::CGuiPicto>(kButton.m_pCheckBox, ++s_iOverlayCounter);
    CEGUI::Window* pWindow = pOverlay->GetWindow();
    SetImage(pWindow, szImage);
    // CEGUI throws when asked for an unknown image, hence the test. The size is taken from the
    // "on" picture even though the overlay starts as "off", so switching between them does not
    // resize it.
    if (pWindow != nullptr && bActivable && CEGUI::ImageManager::getSingleton().isDefined("Competence_01/ActivableOn"))
    {
        const CEGUI::Sizef kSize =
            CEGUI::ImageManager::getSingleton().get("Competence_01/ActivableOn").getRenderedSize();
        Sdk::GuiGuard("placing an activable overlay",
                      [&]
                      {
                          pWindow->setSize(CEGUI::USize(CEGUI::UDim(0, kSize.d_width), CEGUI::UDim(0, kSize.d_height)));
                          // Lines the overlay up with the right edge: a 20-pixel picture in a
                          // 64-pixel box starts at 44.
                          pWindow->setXPosition(CEGUI::UDim(1.0f, -kSize.d_width));
                      });
    }
    if (bActivable)
        kButton.m_pOverlay = pWindow;
    kButton.m_vpOverlays.push_back(std::move(pOverlay));
}

// Called for a purchase made in the shop. It sends the order and shows the spell on the button at
// once, without waiting for the hero's slot to fill. A bad slot, an empty spell or a missing hero
// ends it before anything is sent.
void CGuiManagerButtonImpl::AddSpell(std::int32_t iSlot, const FX* pFx, const std::string& strImageText, bool bUltimate,
                                     bool /*bActivable: the FX's launch type tells it*/)
{
    if (iSlot < 0 || iSlot >= SPELL_SLOTS || m_aiSpellSlots[iSlot] < 0)
    {
        SDK_ASSERT_TEXT(false, "(i>=0 && i<N)", "out of array range");
        return;
    }
    CGuiActionButton& kButton = m_vButtons[static_cast<std::size_t>(m_aiSpellSlots[iSlot])];
    if (pFx == nullptr)
    {
        SDK_ASSERT_TEXT(false, "false", "Adding an empty spell");
        return;
    }
    CHero* pHero = GetLocalHero();
    if (pHero == nullptr)
        return;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Spell shop: %s bought for slot %d", pFx->GetName().c_str(), iSlot);
    // The purchase runs on every peer in the same step; the slot fills then.
    CNetCommand kOrder;
    kOrder.m_iCommand = NETCMD_BUYSPELL;
    // Value 0 is the FX's index and value 1 the slot; whatever carries out the order has to read
    // them in this order.
    kOrder.SetInt(0, pFx->GetIndex());
    kOrder.SetInt(1, iSlot);
    pHero->SendOrder(kOrder);
    // Blocks another purchase while this one is under way: OpenShopForSlot and ToggleShopForSlot
    // refuse until the hero is ready again.
    pHero->SetPurchaseReady(false);
    ShowSlotSpell(iSlot, pFx, bUltimate);
    // ShowSlotSpell has just set a picture built from the FX; the text given by the caller
    // replaces it, so this has to come second. The reference is still good because only overlays
    // were added, not buttons.
    if (kButton.m_pImage != nullptr)
        SetImage(kButton.m_pImage, strImageText);
    CloseShop();
}

std::int32_t CGuiManagerButtonImpl::GetSpellPoints() const
{
    const CHero* pHero = GetLocalHero();
    return pHero ? pHero->GetLevelPoints() : 0;
}

// kKnown is emptied before the hero is looked up, so without a hero it comes back empty. Being
// sets, they hold a spell once even if it turns up twice.
void CGuiManagerButtonImpl::GetSpells(std::set<const FX*>& kEquipped, std::set<const FX*>& kKnown) const
{
    kKnown.clear();
    const CHero* pHero = GetLocalHero();
    if (pHero == nullptr)
        return;
    for (std::int32_t i = 0; i < SPELL_SLOTS; ++i)
        if (const FX* pFx = pHero->GetSlot(i))
            kEquipped.insert(pFx);
    kKnown.insert(pHero->GetFxSet().begin(), pHero->GetFxSet().end());
}

// The null test is needed: team pictures have no check box, and a null window would otherwise
// match the first of them.
CGuiActionButton* CGuiManagerButtonImpl::FindByWindow(const CEGUI::Window* pWindow)
{
    for (CGuiActionButton& kButton : m_vButtons)
        if (pWindow != nullptr && kButton.m_pCheckBox == pWindow)
            return &kButton;
    return nullptr;
}

// Returns false for other mouse buttons and unknown windows, and true once one of these buttons
// was hit, even when there is no hero to act for.
bool CGuiManagerButtonImpl::OnButtonClicked(const CEGUI::EventArgs& args)
{
    const auto* pMouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (pMouse == nullptr || pMouse->button != CEGUI::LeftButton)
        return false;
    CGuiActionButton* pButton = FindByWindow(pMouse->window);
    if (pButton == nullptr)
        return false;
    CHero* pHero = GetLocalHero();
    CHeroController* pController = GetController();
    if (pHero == nullptr || pController == nullptr)
        return true;
    // A slot that can still take a spell opens or closes the shop; any other button is carried out
    // by the controller.
    if (pHero->CanSetSlot(pButton->m_iKind, pButton->m_iIndex))
        ToggleShopForSlot(pButton->m_pImage, pButton->m_iIndex);
    else
        pController->ExecuteCommand(pButton->m_iKind, pButton->m_iIndex);
    // Shows the new selection at once instead of at the next update. An elapsed time of 0 keeps
    // the overlays from turning.
    Update(0);
    return true;
}

// Picks the text key and card type for a button. An empty item slot gives an empty key and an
// unknown kind gives type -1; the caller shows no card for either. An empty spell slot still has a
// card of its own.
std::string CGuiManagerButtonImpl::GetToolTipKey(std::int32_t iKind, const std::string& strSlotName,
                                                 std::int32_t& iToolTipKind)
{
    // Indexed by the kind's number, so the entries must stay in the order of the kinds: index 4 is
    // "Rest".
    static const char* const ACTIONS[] = {"Move", "Attack", "Stop",    "Manipulate",
                                          "Rest", "UseFX",  "UseItem", "Teleport"};
    switch (iKind)
    {
    case USE_KIND_FX_SLOT:
        iToolTipKind = CGuiSortToolTip::KIND_SPELL;
        return strSlotName.empty() ? CGuiSortToolTip::EMPTY_SLOT : strSlotName;
    case USE_KIND_ITEM_SLOT:
        iToolTipKind = CGuiSortToolTip::KIND_FORMATTED_ENTRY;
        return strSlotName;
    default:
        if (iKind < 0 || iKind > 7)
        {
            iToolTipKind = -1;
            return std::string();
        }
        iToolTipKind = CGuiSortToolTip::KIND_ENTRY;
        return ACTIONS[iKind];
    }
}

// Finds what the button holds, turns it into a key and shows the card beside the check box. An
// item gets a card built from its own data; the rest are looked up by key. Without the "Match"
// window an item falls back to the lookup too.
bool CGuiManagerButtonImpl::OnButtonMouseEnter(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    CGuiActionButton* pButton = pArgs ? FindByWindow(pArgs->window) : nullptr;
    CHero* pHero = GetLocalHero();
    if (pButton == nullptr || pHero == nullptr)
        return false;
    std::string strSlot;
    CItemInfo kItem;
    bool bItem = false;
    if (pButton->m_iKind == USE_KIND_FX_SLOT)
    {
        if (const FX* pFx = pHero->GetSlot(pButton->m_iIndex))
            strSlot = pFx->GetName();
    }
    else if (pButton->m_iKind == USE_KIND_ITEM_SLOT)
    {
        // The range test comes first, so GetItem is not asked for a slot beyond the held items.
        bItem = pButton->m_iIndex < pHero->GetItems().GetCount() && pHero->GetItems().GetItem(pButton->m_iIndex, kItem);
        if (bItem)
            strSlot = kItem.m_strName;
    }
    std::int32_t iToolTipKind = -1;
    const std::string strKey = GetToolTipKey(pButton->m_iKind, strSlot, iToolTipKind);
    if (m_pToolTip == nullptr || strKey.empty() || iToolTipKind < 0 || pButton->m_pImage == nullptr)
        return true;
    // The card goes under "Match", not under the button: the check box that
    // takes the clicks is all but transparent, and a child takes its alpha.
    CEGUI::Window* pMatch = GuiData::GetWindow(HUD_ROOT);
    if (bItem && pMatch != nullptr)
        m_pToolTip->ShowItem(pMatch, pButton->m_pCheckBox, MakeCardItem(kItem));
    else
        m_pToolTip->ShowForWindow(HUD_ROOT, pButton->m_pCheckBox, strKey, HudWindows::GetImage(pButton->m_pImage),
                                  iToolTipKind);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD card: %s", strKey.c_str());
    return true;
}

// Names the same check box the card was shown for, so the tooltip can tell which button is being
// left.
bool CGuiManagerButtonImpl::OnButtonMouseLeave(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    CGuiActionButton* pButton = pArgs ? FindByWindow(pArgs->window) : nullptr;
    if (pButton == nullptr)
        return false;
    if (m_pToolTip != nullptr)
        m_pToolTip->HideFor(pButton->m_pCheckBox);
    return true;
}
} // namespace Thalk
