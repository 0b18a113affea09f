/*
 * Runs the in-match spell shop: it builds a fixed row of entries from the hero's competences,
 * shows which can be bought and passes a purchase to a listener. Open stores the listener and the
 * slot, then statuses are computed from the listener's spells, or from the allowed set in
 * allowed-only mode, and applied to the widgets. Clicks are judged by the stored status and the
 * cost, and Close forgets the listener and slot again. Entries are created once in the
 * constructor, so opening and refilling change only their statuses and how they look.
 */
#include "Thalk/Gui/Match/GuiNewSortShop.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/Input/InputCommand.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/HeroCustomInfo.h"
#include "Thalk/Game/Mecanisms/MecaLinks.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/Match/GuiCoolDown.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"
#include "Thalk/Gui/Match/GuiManagerButtonImpl.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
using HudWindows::SetContext;

namespace
{
constexpr const char* MENU_CONTEXT = "MarrakMenuKey";
constexpr const char* OPTION_MENU_CONTEXT = "MarrakOptionMenuKey";
constexpr const char* OPTION_WINDOW = "InGameOption";
// The first entry of each school.
constexpr std::size_t SCHOOL_FIRST[CHeroCompetences::SCHOOL_COUNT] = {0, 5, 9};

// The refusal is logged even with a null key, which prints as an empty string. The alert itself
// needs both a key and a host.
void ShowAlert(const char* szKey)
{
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Spell shop: refused, %s", szKey ? szKey : "");
    if (CGameActorsHost* pHost = GetGameActorsHost(); pHost && szKey)
        pHost->ShowMatchAlert(szKey);
}

void RunGameEvent(EMecaGameEvent eEvent)
{
    if (CActorMatch* pMatch = GetActorMatch())
        pMatch->RunGameEvent(eEvent);
}

// A missing window is skipped, and the font is set only when the GUI knows it. The title lets the
// mouse through so that it does not take events from the windows beneath it.
void SetTitle(CEGUI::Window* pTitle, const std::string& strKey)
{
    if (pTitle == nullptr)
        return;
    if (CEGUI::FontManager::getSingleton().isDefined(CGuiNewSortShop::TITLE_FONT))
        Sdk::GuiGuard("setting a shop font", [&] { pTitle->setProperty("Font", CGuiNewSortShop::TITLE_FONT); });
    // The texts stay UTF-8 from the tables to the GUI.
    GuiData::SetText(pTitle, GuiData::GetLocalizedText(strKey));
    Sdk::GuiGuard("letting a shop title pass the mouse", [&] { pTitle->setMousePassThroughEnabled(true); });
}
} // namespace

// The window may be missing: m_pWindow then stays null and each use of it checks. The window is
// hidden first, so the shop starts closed.
CGuiNewSortShop::CGuiNewSortShop(const CHero& kHero)
{
    m_pWindow = GuiData::GetWindow(WINDOW);
    if (m_pWindow != nullptr)
        Sdk::GuiGuard("hiding the spell shop", [&] { m_pWindow->setVisible(false); });
    const char* szClass = CHeroCustomInfo::GetHeroClassName(kHero.GetHeroClass());
    // A std::string must not be built from a null pointer, so an unknown class name becomes empty.
    const std::string strClass = szClass ? szClass : "";
    // Windows and text keys are numbered from 1. The first missing title window ends the loop, so
    // later titles are not set either.
    for (int i = 1; i <= CHeroCompetences::SCHOOL_COUNT; ++i)
    {
        CEGUI::Window* pTitle = GuiData::GetWindow(Sdk::Format("%s/Text_%d", WINDOW, i));
        if (pTitle == nullptr)
            break;
        SetTitle(pTitle, Sdk::Format("%s_School%d", strClass.c_str(), i));
    }
    SetTitle(GuiData::GetWindow(std::string(WINDOW) + "/ShopTitle"), "SHOP");
    CreateEntries(kHero);
    BindCloseCommand();
}

// Widgets are taken down before the subscriptions and the close command. Within a widget the
// overlays go first, then the cooldown is released, then the widget is destroyed.
CGuiNewSortShop::~CGuiNewSortShop()
{
    for (CGuiSpellShopEntry& kEntry : m_vEntries)
    {
        if (!kEntry.m_pWidget)
            continue;
        kEntry.m_pWidget->m_vpOverlays.clear();
        if (kEntry.m_pWidget->m_pCoolDown)
            kEntry.m_pWidget->m_pCoolDown->Release();
        kEntry.m_pWidget.reset();
    }
    m_vEntries.clear();
    UnsubscribeAll();
    if (m_pCloseCommand)
    {
        // The command was bound with this object's pointer, so it is removed before the object is
        // gone.
        m_pCloseCommand->RemoveAll();
        m_pCloseCommand->Release();
        m_pCloseCommand.reset();
    }
    m_kAllowed.clear();
}

// Turns a flat entry number into a school and a place in it, both from 0. The highest start is
// tested first: entry 7 is below 9 but not below 5, so it gives school 1, index 2, and entry 9
// gives school 2, index 0.
void CGuiNewSortShop::GetEntryPlace(std::size_t uiEntry, std::int32_t& iSchool, std::int32_t& iIndex)
{
    iSchool = uiEntry >= SCHOOL_FIRST[2] ? 2 : uiEntry >= SCHOOL_FIRST[1] ? 1 : 0;
    iIndex = static_cast<std::int32_t>(uiEntry - SCHOOL_FIRST[iSchool]);
}

void CGuiNewSortShop::CreateEntries(const CHero& kHero)
{
    m_vEntries.reserve(ENTRY_COUNT);
    const CHeroCompetences& kCompetences = kHero.GetCompetences();
    const FXManager& kFxManager = FXManager::GetInstance();
    for (std::size_t n = 0; n < ENTRY_COUNT; ++n)
    {
        std::int32_t iSchool = 0;
        std::int32_t iIndex = 0;
        GetEntryPlace(n, iSchool, iIndex);
        const std::vector<CCompetence>& vSchool = kCompetences.GetSchool(iSchool);
        // A school with fewer competences than the shop has places gives null here instead of
        // reading past its end.
        const CCompetence* pCompetence =
            static_cast<std::size_t>(iIndex) < vSchool.size() ? &vSchool[static_cast<std::size_t>(iIndex)] : nullptr;
        CGuiSpellShopEntry kEntry;
        kEntry.m_iSchool = iSchool;
        // A null m_pFx marks the entry as unusable from here on; both status computations test it
        // and answer STATUS_UNKNOWN.
        kEntry.m_pFx = pCompetence ? kFxManager.GetFx(pCompetence->m_strName) : nullptr;
        if (kEntry.m_pFx == nullptr)
        {
            // A class with fewer competences, or one naming an unknown FX:
            // the entry stays, unavailable.
            Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "The spell shop has no competence %d of school %d (%s)",
                              iIndex + 1, iSchool + 1,
                              pCompetence ? pCompetence->m_strName.c_str() : "none in the class file");
            kEntry.m_iStatus = STATUS_UNKNOWN;
        }
        else
        {
            kEntry.m_bUltimate = pCompetence->m_bUltimate;
            kEntry.m_bActivable = kEntry.m_pFx->m_iLaunchType == FX::LAUNCH_ACTIVABLE_ON_OFF;
            kEntry.m_strImageText =
                Sdk::Format("set:%s image:%s", kEntry.m_pFx->m_strCompetence.c_str(), kEntry.m_pFx->m_strLogo.c_str());
        }
        // An entry without a competence takes the cost of a default one, so the field is filled in
        // every case.
        kEntry.m_iCost = pCompetence ? pCompetence->GetCost() : CCompetence().GetCost();
        auto pWidget = std::make_unique<CGuiSpellShopWidget>();
        // The window names count from 1: entry 0 uses Sort_1.
        pWidget->m_pEntry = GuiData::GetWindow(Sdk::Format("%s/Sort_%d", WINDOW, static_cast<int>(n + 1)));
        if (pWidget->m_pEntry != nullptr)
        {
            if (!kEntry.m_strImageText.empty())
                HudWindows::SetImage(pWidget->m_pEntry, kEntry.m_strImageText);
            pWidget->m_pButton = HudWindows::Child(pWidget->m_pEntry, "Button");
            HudWindows::Mark(pWidget->m_pButton);
            if (pWidget->m_pButton != nullptr)
            {
                // Events are taken on the button, not on the entry window around it, which is why
                // FindByButton compares buttons.
                Sdk::CGuiWindow* pButton = GetWindow(HudWindows::KitName(pWidget->m_pButton));
                Subscribe<&CGuiNewSortShop::OnEntryClicked>(pButton, "MouseButtonUp");
                Subscribe<&CGuiNewSortShop::OnEntryMouseEnter>(pButton, "MouseEnter");
                Subscribe<&CGuiNewSortShop::OnEntryMouseLeave>(pButton, "MouseLeave");
            }
            pWidget->m_pCoolDown = std::make_unique<CGuiCoolDown>(pWidget->m_pEntry, GuiData::GetWindow("Match"));
        }
        // The widget must be in the entry before the overlays are added, since AddOverlay
        // dereferences kEntry.m_pWidget.
        kEntry.m_pWidget = std::move(pWidget);
        // These permanent overlays come before any unavailable one. SetEntryAvailable relies on
        // that order and on their number.
        if (kEntry.m_bUltimate)
            AddOverlay(kEntry, ULTIMATE_OVERLAY);
        if (kEntry.m_bActivable)
            AddOverlay(kEntry, ACTIVABLE_OVERLAY);
        m_vEntries.push_back(std::move(kEntry));
    }
    for (CGuiSpellShopEntry& kEntry : m_vEntries)
        SetEntryAvailable(kEntry, kEntry.m_iStatus == STATUS_AVAILABLE);
}

// Needs an entry that already has its widget. The new overlay's index is the number of overlays
// present, so the first gets 0 and the second 1. It lets the mouse through so that it does not
// block the button.
void CGuiNewSortShop::AddOverlay(CGuiSpellShopEntry& kEntry, const char* szImage)
{
    CGuiSpellShopWidget& kWidget = *kEntry.m_pWidget;
    if (kWidget.m_pEntry == nullptr)
        return;
    auto pOverlay = std::make_unique<::CGuiPicto>(kWidget.m_pEntry, static_cast<int>(kWidget.m_vpOverlays.size()));
    HudWindows::SetImage(pOverlay->GetWindow(), szImage);
    if (CEGUI::Window* pWindow = pOverlay->GetWindow())
        Sdk::GuiGuard("letting a shop overlay pass the mouse", [&] { pWindow->setMousePassThroughEnabled(true); });
    kWidget.m_vpOverlays.push_back(std::move(pOverlay));
}

// The context is kept only once Init has succeeded. Otherwise m_pCloseCommand stays empty and the
// destructor skips it.
void CGuiNewSortShop::BindCloseCommand()
{
    auto pContext = std::make_unique<Sdk::CInputCommandContext>();
    if (!pContext->Init(Sdk::CInputCommandManager::GetInstance()))
        return;
    m_pCloseCommand = std::move(pContext);
    m_pCloseCommand->AddCommand<&CGuiNewSortShop::OnCloseCommand>("Close", this);
}

bool CGuiNewSortShop::IsOpen() const
{
    return m_pWindow != nullptr && m_pWindow->isVisible();
}

// A null listener is accepted: the window opens, but the statuses keep their last values and
// clicks do nothing. The statuses are refreshed at each opening with a listener, because the
// spells may have changed since the last one.
void CGuiNewSortShop::Open(CNewSpellListener* pListener, std::int32_t iSlot)
{
    m_pListener = pListener;
    m_iSlot = iSlot;
    if (m_pWindow != nullptr)
        Sdk::GuiGuard("opening the spell shop",
                      [&]
                      {
                          m_pWindow->moveToFront();
                          m_pWindow->setVisible(true);
                      });
    if (m_pListener != nullptr)
    {
        if (m_bAllowedOnly)
            FillAllowedOnly(*m_pListener);
        else
            Fill(*m_pListener);
    }
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Spell shop: open for slot %d", iSlot);
    // The two menu contexts are switched off before the shop's own is switched on; Close reverses
    // this.
    SetContext(MENU_CONTEXT, false);
    SetContext(OPTION_MENU_CONTEXT, false);
    SetContext(CONTEXT, true);
    RunGameEvent(MECA_EVENT_ON_OPEN_SLOT);
}

// Clears the cooldown displays but leaves statuses and overlays alone; the next opening with a
// listener applies them again.
void CGuiNewSortShop::Close()
{
    for (CGuiSpellShopEntry& kEntry : m_vEntries)
        if (kEntry.m_pWidget && kEntry.m_pWidget->m_pCoolDown)
            kEntry.m_pWidget->m_pCoolDown->Clear();
    if (m_pWindow != nullptr)
        Sdk::GuiGuard("closing the spell shop", [&] { m_pWindow->setVisible(false); });
    SetContext(CONTEXT, false);
    SetContext(MENU_CONTEXT, true);
    // The option menu's context comes back only if its window is showing, since Open switched it
    // off without checking.
    if (const CEGUI::Window* pOptions = GuiData::GetWindow(OPTION_WINDOW); pOptions && pOptions->isVisible())
        SetContext(OPTION_MENU_CONTEXT, true);
    // A slot of -1 makes OnCloseCommand do nothing, and a null listener makes clicks and Refill do
    // nothing.
    m_iSlot = -1;
    m_pListener = nullptr;
}

// Works on plain entries and sets, without touching a widget. Two passes are needed: the first
// must have seen every equipped spell, because a later entry can close the school of an earlier
// one. If one of school 2 is equipped, the available entries of school 1 become
// STATUS_WRONG_SCHOOL.
void CGuiNewSortShop::ComputeStatuses(std::vector<CGuiSpellShopEntry>& vEntries, const CFxSet& kEquipped,
                                      const CFxSet& kKnown)
{
    std::array<bool, CHeroCompetences::SCHOOL_COUNT> abUsed{};
    bool bUltimateEquipped = false;
    for (CGuiSpellShopEntry& kEntry : vEntries)
    {
        if (kEntry.m_pFx == nullptr)
        {
            kEntry.m_iStatus = STATUS_UNKNOWN;
            continue;
        }
        kEntry.m_iStatus = STATUS_AVAILABLE;
        const bool bEquipped = kEquipped.count(kEntry.m_pFx) != 0;
        // Equipped and merely known spells get the same status, but only equipped ones occupy a
        // school or the ultimate place.
        if (bEquipped || kKnown.count(kEntry.m_pFx) != 0)
            kEntry.m_iStatus = STATUS_KNOWN;
        if (bEquipped)
        {
            if (kEntry.m_iSchool >= 0 && kEntry.m_iSchool < CHeroCompetences::SCHOOL_COUNT)
                abUsed[static_cast<std::size_t>(kEntry.m_iSchool)] = true;
            bUltimateEquipped = bUltimateEquipped || kEntry.m_bUltimate;
        }
    }
    // The two specialised schools exclude each other; the first is always open.
    const std::array<bool, CHeroCompetences::SCHOOL_COUNT> abClosed = {false, abUsed[2], abUsed[1]};
    for (CGuiSpellShopEntry& kEntry : vEntries)
    {
        if (kEntry.m_iStatus != STATUS_AVAILABLE)
            continue;
        // The school test comes first, so an ultimate of a closed school is reported as the wrong
        // school even when another ultimate is equipped.
        if (kEntry.m_iSchool >= 0 && kEntry.m_iSchool < CHeroCompetences::SCHOOL_COUNT &&
            abClosed[static_cast<std::size_t>(kEntry.m_iSchool)])
            kEntry.m_iStatus = STATUS_WRONG_SCHOOL;
        else if (kEntry.m_bUltimate && bUltimateEquipped)
            kEntry.m_iStatus = STATUS_SECOND_ULTIMATE;
    }
}

// Here the allowed set alone decides; schools, ultimates and the listener's spells play no part. A
// spell outside the set gets STATUS_KNOWN, so clicking it raises the "AlreadyLearnedFx" alert.
void CGuiNewSortShop::ComputeAllowedStatuses(std::vector<CGuiSpellShopEntry>& vEntries, const CFxSet& kAllowed)
{
    for (CGuiSpellShopEntry& kEntry : vEntries)
        kEntry.m_iStatus = kEntry.m_pFx == nullptr        ? STATUS_UNKNOWN
                           : kAllowed.count(kEntry.m_pFx) ? STATUS_AVAILABLE
                                                          : STATUS_KNOWN;
}

// Null means there is nothing to refuse. STATUS_UNKNOWN and any unlisted value share the default
// key.
const char* CGuiNewSortShop::GetAlertKey(std::int32_t iStatus)
{
    switch (iStatus)
    {
    case STATUS_KNOWN:
        return "AlreadyLearnedFx";
    case STATUS_SECOND_ULTIMATE:
        return "NotLearnTwoUltimateFx";
    case STATUS_WRONG_SCHOOL:
        return "WrongSchool";
    case STATUS_AVAILABLE:
        return nullptr;
    default:
        return "UnknownFx";
    }
}

void CGuiNewSortShop::ApplyStatuses()
{
    for (CGuiSpellShopEntry& kEntry : m_vEntries)
        SetEntryAvailable(kEntry, kEntry.m_iStatus == STATUS_AVAILABLE);
}

// The listener fills both sets, which start empty on each call, so nothing is carried over from an
// earlier fill.
void CGuiNewSortShop::Fill(CNewSpellListener& kListener)
{
    CFxSet kEquipped;
    CFxSet kKnown;
    kListener.GetSpells(kEquipped, kKnown);
    ComputeStatuses(m_vEntries, kEquipped, kKnown);
    ApplyStatuses();
}

void CGuiNewSortShop::FillAllowedOnly(CNewSpellListener&)
{
    ComputeAllowedStatuses(m_vEntries, m_kAllowed);
    ApplyStatuses();
}

// Without a listener, as after Close, there is nothing to refresh. Otherwise the mode is chosen
// the same way as in Open.
void CGuiNewSortShop::Refill()
{
    if (m_pListener == nullptr)
        return;
    if (m_bAllowedOnly)
        FillAllowedOnly(*m_pListener);
    else
        Fill(*m_pListener);
}

// Only extends the set; null is ignored and a duplicate changes nothing. An open shop shows the
// addition at its next fill in allowed-only mode.
void CGuiNewSortShop::AllowSpell(const FX* pFx)
{
    if (pFx != nullptr)
        m_kAllowed.insert(pFx);
}

// An open shop is refilled at once; a closed one takes the mode up when it is next opened with a
// listener.
void CGuiNewSortShop::EnableAllowedOnly()
{
    m_bAllowedOnly = true;
    if (m_pListener != nullptr)
        FillAllowedOnly(*m_pListener);
}

// Changes only the display. m_iStatus, which OnEntryClicked reads, keeps its value, and the next
// fill shows that again.
void CGuiNewSortShop::MakeAllAvailable()
{
    for (CGuiSpellShopEntry& kEntry : m_vEntries)
        SetEntryAvailable(kEntry, true);
}

// The overlay count tells whether the unavailable overlay is present: uiBase without it, uiBase +
// 1 with it. An entry both ultimate and activable has a base of 2, so 3 means it is marked.
// Repeated calls with the same value therefore neither stack overlays nor remove a permanent one.
// Code that adds another permanent overlay must adjust uiBase too.
void CGuiNewSortShop::SetEntryAvailable(CGuiSpellShopEntry& kEntry, bool bAvailable)
{
    CGuiSpellShopWidget* pWidget = kEntry.m_pWidget.get();
    if (pWidget == nullptr || pWidget->m_pEntry == nullptr)
        return;
    const std::size_t uiBase = (kEntry.m_bUltimate ? 1u : 0u) + (kEntry.m_bActivable ? 1u : 0u);
    if (!bAvailable)
    {
        if (pWidget->m_pCoolDown)
            pWidget->m_pCoolDown->ShowFull();
        if (pWidget->m_vpOverlays.size() == uiBase)
            AddOverlay(kEntry, UNAVAILABLE_OVERLAY);
        return;
    }
    if (pWidget->m_pCoolDown)
        pWidget->m_pCoolDown->Clear();
    // The unavailable overlay was added last, so taking the last one off leaves the permanent ones
    // in place.
    if (pWidget->m_vpOverlays.size() == uiBase + 1)
        pWidget->m_vpOverlays.pop_back();
}

// The null test matters because an entry whose button was not found holds null too and would
// otherwise match.
CGuiSpellShopEntry* CGuiNewSortShop::FindByButton(const CEGUI::Window* pWindow)
{
    for (CGuiSpellShopEntry& kEntry : m_vEntries)
        if (pWindow != nullptr && kEntry.m_pWidget && kEntry.m_pWidget->m_pButton == pWindow)
            return &kEntry;
    return nullptr;
}

// Returns true on every path, including ignored clicks. The status is tested before the points, so
// an entry that is both unavailable and too dear raises the alert for its status.
bool CGuiNewSortShop::OnEntryClicked(const CEGUI::EventArgs& args)
{
    const auto* pMouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    const CActorMatch* pMatch = GetActorMatch();
    if (m_pListener == nullptr || pMatch == nullptr || pMatch->GetHud() == nullptr || pMouse == nullptr ||
        pMouse->button != CEGUI::LeftButton)
        return true;
    CGuiSpellShopEntry* pEntry = FindByButton(pMouse->window);
    if (pEntry == nullptr)
        return true;
    if (pEntry->m_iStatus != STATUS_AVAILABLE)
    {
        ShowAlert(GetAlertKey(pEntry->m_iStatus));
        return true;
    }
    // Points equal to the cost are enough: 3 points buy an entry that costs 3.
    if (m_pListener->GetSpellPoints() < pEntry->m_iCost)
    {
        ShowAlert("NotEnoughPt");
        return true;
    }
    // The listener receives the slot given to Open. This method neither takes points nor
    // recomputes the statuses itself.
    m_pListener->AddSpell(m_iSlot, pEntry->m_pFx, pEntry->m_strImageText, pEntry->m_bUltimate, pEntry->m_bActivable);
    RunGameEvent(MECA_EVENT_ON_SHOP_BUY);
    return true;
}

// A result other than null guarantees that pEntry is set as well, so callers may use pEntry after
// testing the tooltip alone. The reverse does not hold: without a match or HUD the entry can be
// found and the result still be null.
CGuiSortToolTip* CGuiNewSortShop::FindToolTipEntry(const CEGUI::EventArgs& args, const CGuiSpellShopEntry*& pEntry)
{
    const auto* pWindowArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    pEntry = pWindowArgs ? FindByButton(pWindowArgs->window) : nullptr;
    const CActorMatch* pMatch = GetActorMatch();
    return pEntry && pMatch && pMatch->GetHud() ? pMatch->GetHud()->GetSpellToolTip() : nullptr;
}

// An entry without an FX has no name to show, so it gets no card.
bool CGuiNewSortShop::OnEntryMouseEnter(const CEGUI::EventArgs& args)
{
    const CGuiSpellShopEntry* pEntry = nullptr;
    CGuiSortToolTip* pToolTip = FindToolTipEntry(args, pEntry);
    if (pToolTip == nullptr || pEntry->m_pFx == nullptr)
        return true;
    // The card hangs below the entry: the entry goes over the other entries
    // and the schools' titles, or those drawn after it cover the card.
    HudWindows::RaiseAmongSiblings(pEntry->m_pWidget->m_pEntry);
    pToolTip->ShowForWindow(HudWindows::KitName(pEntry->m_pWidget->m_pButton), pEntry->m_pWidget->m_pButton,
                            pEntry->m_pFx->GetName(), pEntry->m_strImageText, pEntry->m_pWidget->m_iToolTipType);
    return true;
}

bool CGuiNewSortShop::OnEntryMouseLeave(const CEGUI::EventArgs& args)
{
    const CGuiSpellShopEntry* pEntry = nullptr;
    // The card is hidden for the same button it was shown for on entering.
    if (CGuiSortToolTip* pToolTip = FindToolTipEntry(args, pEntry))
        pToolTip->HideFor(pEntry->m_pWidget->m_pButton);
    return true;
}

// Goes through the button manager with the current slot instead of calling Close directly. The
// slot test makes the command do nothing while no slot is set.
void CGuiNewSortShop::OnCloseCommand(Sdk::CInputKey*)
{
    CActorMatch* pMatch = GetActorMatch();
    CGuiMatch* pHud = pMatch ? pMatch->GetHud() : nullptr;
    if (pHud != nullptr && pHud->GetButtonManager() != nullptr && m_iSlot >= 0)
        pHud->GetButtonManager()->OpenShopForSlot(m_iSlot);
}
} // namespace Thalk
