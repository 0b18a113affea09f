/*
 * Checks how spell and item cards are filled from the game's definitions. Two tests build an FX or
 * an item by hand and compare the card's fields; the third loads FX files from a temporary folder
 * and follows their values through the item's attributes into the formatted description. The FX
 * manager and the item host are shared by the whole process, so a test that touches them clears or
 * restores them before it ends.
 */
#include "Thalk/App/GameCardLink.h"

#include "Support/TempDir.h"
#include "Thalk/App/GameItemLink.h"
#include "Thalk/Game/Actors/Items/ItemInfo.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/GameCenter/GameCenterTestHost.h"
#include "Thalk/MarrakLocalisation/LocalisationManager.h"

#include <gtest/gtest.h>

namespace
{
// Description templates formatted as the localisation formats them.
class CTemplateTexts : public ::Test::CTestGameCenterHost
{
public:
    std::string GetFormattedText(const std::string& strLabel, const TextParameters& mapParameters) const override
    {
        // A label without a template comes back behind an underscore, "Foo" as "_Foo", so a wrong
        // label shows up in the compared text.
        const auto it = m_mapTemplates.find(strLabel);
        if (it == m_mapTemplates.end())
            return "_" + strLabel;
        // Characters are widened and narrowed one by one, which keeps the text intact for plain
        // ASCII templates such as those used here.
        const std::wstring wstrText =
            Thalk::CLocalisationManager::FormatText(std::wstring(it->second.begin(), it->second.end()), mapParameters);
        return std::string(wstrText.begin(), wstrText.end());
    }

    std::map<std::string, std::string> m_mapTemplates;
};

TEST(GameCardLink, ASpellCardReadsTheFxDefinition)
{
    Thalk::FX kFx("FireBall");
    // The three numbers differ from each other, so a card that swapped two of the fields would
    // fail.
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
    // Drops the shared FX manager so that nothing of it carries over into the test that loads its
    // own definitions.
    Thalk::FXManager::Destroy();
    // With no callback set, the shop is closed for slot 0. Afterwards the callback decides slot by
    // slot: 2 is open, 1 is not.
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
    // The item was built with an empty FX name, so its FX is set by hand. It points at the local
    // kFx, which is declared first and therefore outlives the item.
    kItem.m_pFx = &kFx;
    // The order of the ten values matters, as the card is read by index: 5 stands at index 4 and
    // -1 at index 6, where the sign has to survive.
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

// A consumable's card shows the values its FX definition file gives.
TEST(GameCardLink, AConsumableCardShowsItsFxValues)
{
    const ::Test::CTempDir dir;
    // Both definitions share this head; its CoolDown of 12 is the cooldown the card shows later.
    const std::string strHead = "<Category>Soin</Category><LaunchType>Target</LaunchType><EffectArea>Unity</EffectArea>"
                                "<Type>Pure</Type><Speed>0</Speed><Mana>0</Mana><Duration>0</Duration>"
                                "<CoolDown>12</CoolDown><Concentration>0</Concentration><Incantation>0</Incantation>"
                                "<Range>0</Range><Target>Me</Target><SubFXs><FX><Name>Main</Name>"
                                "<File>FxEmpty.nif</File><Start>Concentration</Start></FX></SubFXs>";
    // The list gives names, and each one is defined in a file of that name in the same folder.
    dir.WriteFile("FX/FX.xml", "<FXList><FX>HealingDraught</FX><FX>Quiet</FX></FXList>");
    // DataShow picks the values an item shows. DgMin -30 becomes the attribute "30" without its
    // sign, and the state's Max of 8 becomes StateFXDurationMax; the Min of 6 is not listed and
    // does not appear.
    dir.WriteFile("FX/HealingDraught.xml",
                  "<FX>" + strHead +
                      "<Dg><DgMin>-30</DgMin><DgMax>-45</DgMax></Dg><StateFXList><Duration><Min>6</Min><Max>8</Max>"
                      "</Duration><StateFX><Name>Regeneration</Name><Affected>Target</Affected></StateFX>"
                      "</StateFXList><DataShow><Data>DgMin</Data><Data>DgMax</Data><Data>StateFXDurationMax</Data>"
                      "</DataShow></FX>");
    dir.WriteFile("FX/Quiet.xml", "<FX>" + strHead + "</FX>");
    ASSERT_TRUE(Thalk::FXManager::GetInstance().Load(nullptr, (dir / "FX").string() + "/"));
    Thalk::CGameItemLink kLink;
    Thalk::CItemHost* pPrevious = Thalk::GetItemHost();
    // The host is set before the items are built, since their attributes are expected right after
    // construction. It comes after the load's ASSERT, so a failed load cannot leave the shared
    // pointer on a dead local.
    Thalk::SetItemHost(&kLink);
    CTemplateTexts kTexts;
    kTexts.m_mapTemplates = {{"Draught_Description", "Heals $DgMin to $DgMax, then $StateFXDurationMax s more."},
                             {"Quiet_Description", "Calms ($DgMin)."}};

    // The description's label follows the item's name, not its FX: "Draught" leads to
    // Draught_Description although the FX is HealingDraught.
    const Thalk::CItemInfo kDraught("", "Draught", 2, "ElixirVie", "HealingDraught", Thalk::ITEM_PART_CONSOMMABLE, 0,
                                    false);
    EXPECT_EQ(kDraught.m_mapAttributes,
              (Thalk::CItemInfo::Attributes{{"DgMax", "45"}, {"DgMin", "30"}, {"StateFXDurationMax", "8"}}));
    const Thalk::SGuiCardItem kCard = Thalk::MakeCardItem(kDraught);
    EXPECT_EQ(kCard.m_strDescription, "Heals 30 to 45, then 8 s more. ");
    EXPECT_FLOAT_EQ(kCard.m_fFxCooldown, 12.0f);
    // An FX that shows no values leaves its own description unformatted.
    const Thalk::CItemInfo kQuiet("", "Hush", 1, "Hush", "Quiet", Thalk::ITEM_PART_CONSOMMABLE, 0, false);
    EXPECT_TRUE(kQuiet.m_mapAttributes.empty());
    // Here the label follows the FX name instead, Quiet_Description rather than Hush_Description,
    // and $DgMin stays as written. As with the first item, the description ends in a space that
    // the template lacks.
    EXPECT_EQ(Thalk::MakeCardItem(kQuiet).m_strDescription, "Calms ($DgMin). ");

    // kLink ends with this scope, so the previous host has to be back before then.
    Thalk::SetItemHost(pPrevious);
    Thalk::FXManager::Destroy();
}
} // namespace
