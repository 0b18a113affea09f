#include "Thalk/App/GameCardLink.h"

#include "Thalk/Game/Actors/Items/ItemInfo.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"

#include <gtest/gtest.h>

namespace
{
TEST(GameCardLink, ASpellCardReadsTheFxDefinition)
{
    Thalk::FX kFx("FireBall");
    kFx.m_iCategory = 6;
    kFx.m_iLaunchType = 1;
    kFx.m_iAffectedTarget = 2;
    kFx.m_bUltime = true;
    kFx.m_fMana = 42.5f;
    kFx.m_fCoolDown = 9.0f;
    kFx.m_kDataTexts = {{"DgMin", "12"}, {"Range", "8"}};
    const Thalk::SGuiCardSpell kSpell = Thalk::MakeCardSpell(kFx);
    EXPECT_EQ(kSpell.m_strName, "FireBall");
    EXPECT_EQ(kSpell.m_iCategory, 6);
    EXPECT_EQ(kSpell.m_iLaunchType, 1);
    EXPECT_EQ(kSpell.m_iAffectedTarget, 2);
    EXPECT_TRUE(kSpell.m_bUltimate);
    EXPECT_FLOAT_EQ(kSpell.m_fMana, 42.5f);
    EXPECT_FLOAT_EQ(kSpell.m_fCooldown, 9.0f);
    EXPECT_EQ(kSpell.m_mapValues, (std::map<std::string, std::string>{{"DgMin", "12"}, {"Range", "8"}}));
    // Without FX definitions the game finds no spell.
    Thalk::CGameCardLink kLink;
    Thalk::SGuiCardSpell kFound;
    EXPECT_FALSE(kLink.FindSpell("NoSuchSpell", kFound));
    Thalk::FXManager::Destroy();
    EXPECT_FALSE(kLink.IsSpellShopOpenFor(0));
    kLink.SetSpellShop([](std::int32_t iSlot) { return iSlot == 2; });
    EXPECT_TRUE(kLink.IsSpellShopOpenFor(2));
    EXPECT_FALSE(kLink.IsSpellShopOpenFor(1));
}

TEST(GameCardLink, AnItemCardReadsTheItemDescription)
{
    Thalk::FX kFx("Heal");
    kFx.m_fCoolDown = 15.0f;
    Thalk::CItemInfo kItem("set:Consommables image:potion", "Potion", 3, "Potion", "", Thalk::ITEM_PART_GRIGRIS, 0,
                           false);
    kItem.m_pFx = &kFx;
    kItem.SetStatistics({2.0f, 0.0f, 0.0f, 0.0f, 5.0f, 7.0f, -1.0f, 0.0f, 0.0f, 0.0f});
    const Thalk::SGuiCardItem kCard = Thalk::MakeCardItem(kItem);
    EXPECT_EQ(kCard.m_strImage, "set:Consommables image:potion");
    EXPECT_EQ(kCard.m_strName, "Potion");
    EXPECT_EQ(kCard.m_iKind, Thalk::SGuiCardItem::KIND_CHARM);
    EXPECT_EQ(kCard.m_strDescription, kItem.GetDescription());
    EXPECT_TRUE(kCard.m_bHasFx);
    EXPECT_FLOAT_EQ(kCard.m_fFxCooldown, 15.0f);
    EXPECT_FLOAT_EQ(kCard.m_afStatistics[4], 5.0f);
    EXPECT_FLOAT_EQ(kCard.m_afStatistics[6], -1.0f);
    EXPECT_EQ(kCard.m_iRemainingUses, 3);
    kItem.m_pFx = nullptr;
    EXPECT_FALSE(Thalk::MakeCardItem(kItem).m_bHasFx);
}
} // namespace
