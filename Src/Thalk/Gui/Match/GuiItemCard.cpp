/*
 * Flattens an item into the plain structure that the item card draws from, copying texts,
 * statistics and count.
 */
#include "Thalk/Gui/Match/GuiItemCard.h"

#include "Thalk/Game/Actors/Items/ItemInfo.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"

#include <algorithm>

namespace Thalk
{
SGuiCardItem MakeCardItem(const CItemInfo& kItem)
{
    SGuiCardItem kCard;
    kCard.m_strImage = kItem.m_strImage;
    kCard.m_strName = kItem.m_strName;
    kCard.m_strOwnName = kItem.GetOwnName();
    kCard.m_iKind = kItem.m_iPartType;
    kCard.m_strDescription = kItem.GetDescription();
    kCard.m_bHasFx = kItem.m_pFx != nullptr;
    // An item without an FX gets a cooldown of 0; the pointer is tested because the value is read
    // through it.
    kCard.m_fFxCooldown = kItem.m_pFx != nullptr ? kItem.m_pFx->m_fCoolDown : 0.0f;
    std::copy(kItem.m_afStatistics.begin(), kItem.m_afStatistics.end(), kCard.m_afStatistics.begin());
    kCard.m_iRemainingUses = kItem.m_iCount;
    return kCard;
}
} // namespace Thalk
