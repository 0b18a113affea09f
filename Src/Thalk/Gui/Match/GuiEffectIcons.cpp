/*
 * Turns a character's active state effects into a row of icons in two steps: one copies the effect
 * table into plain entries, the other spreads those entries over the slots and drives the windows.
 * The slots belong to the caller and carry state between calls: a slot's name decides which effect
 * returns to it, so the same array has to be passed each time. Each update empties the slots'
 * effects, refills them by name, closes the gaps and only then touches the windows.
 */
#include "Thalk/Gui/Match/GuiEffectIcons.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"

#include <CEGUI/CEGUI.h>

namespace Thalk::EffectIcons
{
std::vector<CEffectIconEntry> ReadEffects(const CCharacter& kCharacter)
{
    std::vector<CEffectIconEntry> vkEffects;
    // Null effects are skipped. A negative duration counts as untimed, just as the permanent flag
    // does.
    for (const auto& [strName, pEffect] : kCharacter.GetStateFxMap())
        if (pEffect != nullptr)
            vkEffects.push_back({pEffect->GetName(), pEffect->m_strLogo, pEffect->m_fCurrentDuration,
                                 pEffect->m_bPermanent || pEffect->m_fDuration < 0.0f});
    return vkEffects;
}

void Update(const std::vector<CEffectIconEntry>& vkEffects, CSlots& akSlots, const std::string& strPrefix)
{
    // Only the effects are dropped; the names stay, so an effect still running finds its slot of
    // the last update again.
    for (CEffectIconSlot& kSlot : akSlots)
        kSlot.m_vkEffects.clear();
    for (const CEffectIconEntry& kEffect : vkEffects)
    {
        if (kEffect.m_strLogo.empty() || kEffect.m_strLogo == PLACEHOLDER)
            continue;
        CEffectIconSlot* pNamed = nullptr;
        CEffectIconSlot* pFree = nullptr;
        for (CEffectIconSlot& kSlot : akSlots)
        {
            if (pNamed == nullptr && !kSlot.m_strName.empty() && kSlot.m_strName == kEffect.m_strName)
                pNamed = &kSlot;
            if (pFree == nullptr && kSlot.m_strName.empty())
                pFree = &kSlot;
        }
        if (pNamed != nullptr)
        {
            // The time kept from the last update must not win the comparison below: with 5 s
            // stored and effects of 3 s and 4 s, the slot takes 3, then 4.
            if (pNamed->m_vkEffects.empty())
                pNamed->m_fTime = kEffect.m_fRemaining;
            if (kEffect.m_fRemaining > pNamed->m_fTime)
                pNamed->m_fTime = kEffect.m_fRemaining;
            pNamed->m_vkEffects.push_back(kEffect);
        }
        else if (pFree != nullptr)
        {
            pFree->m_vkEffects.push_back(kEffect);
            pFree->m_fTime = kEffect.m_fRemaining;
            pFree->m_strName = kEffect.m_strName;
        }
    }
    // Packing: the slots in use move down in their order; the windows stay.
    std::size_t uiUsed = 0;
    for (std::size_t i = 0; i < akSlots.size(); ++i)
    {
        if (akSlots[i].m_vkEffects.empty())
            continue;
        if (i != uiUsed)
        {
            // With slots 0 and 2 in use, i = 2 meets uiUsed = 1: slot 1 takes the content and slot
            // 2 is emptied below.
            akSlots[uiUsed].m_strName = std::move(akSlots[i].m_strName);
            akSlots[uiUsed].m_fTime = akSlots[i].m_fTime;
            akSlots[uiUsed].m_vkEffects = std::move(akSlots[i].m_vkEffects);
            akSlots[i].m_vkEffects.clear();
        }
        ++uiUsed;
    }
    for (std::size_t i = uiUsed; i < akSlots.size(); ++i)
    {
        // An empty name is what marks a slot as free for another effect at the next update.
        akSlots[i].m_strName.clear();
        akSlots[i].m_vkEffects.clear();
        akSlots[i].m_fTime = 0.0f;
    }
    for (CEffectIconSlot& kSlot : akSlots)
    {
        CEGUI::Window* pIcon = kSlot.m_pIcon;
        if (pIcon == nullptr)
            continue;
        Sdk::GuiGuard("showing an effect icon",
                      [&]
                      {
                          if (kSlot.m_vkEffects.empty())
                          {
                              pIcon->setVisible(false);
                              return;
                          }
                          const CEffectIconEntry& kFirst = kSlot.m_vkEffects.front();
                          const std::string strImage = strPrefix + kFirst.m_strLogo;
                          if (HudWindows::GetImage(pIcon) != strImage)
                              HudWindows::SetImage(pIcon, strImage);
                          // Blinking flips the visibility at each update, so its pace is that of
                          // the calls. With 1.5 s left the icon toggles, with 2.5 s it stays
                          // shown; an untimed first effect keeps it steady whatever the time.
                          if (kSlot.m_fTime > BLINK_SECONDS || kFirst.m_bUntimed)
                              pIcon->setVisible(true);
                          else
                              pIcon->setVisible(!pIcon->isVisible());
                      });
    }
}
} // namespace Thalk::EffectIcons
