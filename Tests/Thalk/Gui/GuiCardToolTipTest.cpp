/*
 * Checks the tooltip cards for spells, items and a hero's inventory against a small host that
 * stands in for the game's data. A Show call works out a card's texts at once, which the getters
 * return, while its windows are filled and become visible later, when Update has carried it past
 * the show delay. The tests therefore check texts directly after Show, and call Appear before they
 * look at visibility, size or stat rows. CCardHost answers the lookups for spells, pictures and
 * the shop, and a label host answers for the game's texts. A second fixture draws one spell card
 * with the engine's renderer and looks for its colours.
 */
#include "Thalk/Gui/GuiCardToolTip.h"

#include "GameGuiFixture.h"
#include "LabelGuiHost.h"
#include "Sdk/GUI/GuiText.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace
{
using Thalk::CGuiHeroInventoryToolTip;
using Thalk::CGuiSortToolTip;
using Thalk::SGuiCardItem;
using Thalk::SGuiCardSpell;

// The FX definitions, the catalogue's pictures and the spell shop of a test.
class CCardHost : public Thalk::CGuiCardHost
{
public:
    // Construction registers the host globally and destruction clears the registration, whichever
    // host holds it by then, so two of these must not overlap. The maps may be filled afterwards,
    // since they are read when a card asks.
    CCardHost() { Thalk::SetGuiCardHost(this); }
    ~CCardHost() override { Thalk::SetGuiCardHost(nullptr); }

    // A miss returns false and leaves kSpell as the caller passed it.
    bool FindSpell(const std::string& strName, SGuiCardSpell& kSpell) const override
    {
        const auto it = m_spells.find(strName);
        if (it == m_spells.end())
            return false;
        kSpell = it->second;
        return true;
    }
    bool FindItemImage(std::int32_t iItemId, std::string& strImage) const override
    {
        const auto it = m_images.find(iItemId);
        if (it == m_images.end())
            return false;
        strImage = it->second;
        return true;
    }
    // The slot asked about is the ID of the slot window, which the fixture sets to 3; the cases
    // with shop slots 3 and 4 depend on that.
    bool IsSpellShopOpenFor(std::int32_t iSlot) const override { return iSlot == m_iShopSlot; }

    std::map<std::string, SGuiCardSpell> m_spells;
    std::map<std::int32_t, std::string> m_images;
    // With -1 the shop is open for no slot used here.
    std::int32_t m_iShopSlot = -1;
};

// A spell whose numbers show how the card formats them. Mana 30.7 and cooldown 12.9 must appear as
// "30" and "12s", so fractions are cut and not rounded. Category 6 reads as _Degat, target 2 as
// _Ennemies, and an ultimate spell costs 2 competence points instead of 1. The value map ends up
// as a parameter of the description, "DgMin=10".
SGuiCardSpell Spell(const std::string& strName, std::int32_t iLaunchType, bool bUltimate)
{
    SGuiCardSpell kSpell;
    kSpell.m_strName = strName;
    kSpell.m_iCategory = 6;
    kSpell.m_iLaunchType = iLaunchType;
    kSpell.m_iAffectedTarget = 2;
    kSpell.m_bUltimate = bUltimate;
    kSpell.m_fMana = 30.7f;
    kSpell.m_fCooldown = 12.9f;
    kSpell.m_mapValues = {{"DgMin", "10"}};
    return kSpell;
}

// The cards over a target covering the screen, on the GUI's null renderer
// (640x480), the game's texts "_" + label with their parameters after them.
class CardToolTip : public Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitNull());
        m_pHost = std::make_unique<::Test::CLabelGuiHost>(&m_gui, int(WIDTH), int(HEIGHT));
        // The target is the window the card hovers over. Its area is given as fractions of the
        // root, from 0 to 1 both ways, so it covers the whole screen.
        m_pTarget = CreateWindow("DefaultWindow", "Target");
        m_pTarget->setArea(CEGUI::URect(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f),
                                        CEGUI::UDim(1.0f, 0.0f)));
        // The slot is a separate window from the target, so that the tests can tell which of the
        // two a card reports as its owner.
        m_pSlot = CreateWindow("DefaultWindow", "SpellSlot");
        m_pSlot->setID(3);
        m_cards.m_spells["FireBall"] = Spell("FireBall", 0, false);
        m_cards.m_spells["Storm"] = Spell("Storm", 1, true);
        m_cards.m_spells["Thorns"] = Spell("Thorns", SGuiCardSpell::LAUNCH_PASSIVE, false);
    }
    void TearDown() override
    {
        // The host was given the manager's address, so it goes before the base class releases the
        // manager.
        m_pHost.reset();
        ::Test::CGameGuiTest::TearDown();
    }

    // Shown past the delay (and so filled).
    static void Appear(Thalk::CGuiToolTip& kToolTip)
    {
        // The first update uses up the whole delay and the second lets the card come up. A failed
        // ASSERT here leaves only this helper, and the calling test goes on.
        kToolTip.Update(Thalk::CGuiToolTip::SHOW_DELAY_MS);
        kToolTip.Update(16);
        ASSERT_TRUE(kToolTip.GetWindow()->isEffectiveVisible());
    }
    static CEGUI::Window* Child(Thalk::CGuiToolTip& kToolTip, const std::string& strName)
    {
        CEGUI::Window* pWindow = kToolTip.GetWindow();
        // CEGUI's getChild throws for an unknown name, so isChild is asked first and a missing
        // window becomes null. The card's own window must still exist.
        return pWindow->isChild(strName) ? pWindow->getChild(strName) : nullptr;
    }

    std::unique_ptr<::Test::CLabelGuiHost> m_pHost;
    CCardHost m_cards;
    CEGUI::Window* m_pTarget = nullptr;
    CEGUI::Window* m_pSlot = nullptr;
};

// One call of ShowSpell and the card expected from it. An empty szCost also means that the whole
// value line stays hidden, and an empty szInfo that the information window does.
struct CSpellCase
{
    const char* szLabel;
    const char* szImage;
    std::int32_t iKind;
    std::int32_t iShopSlot;
    const char* szTitle;
    const char* szDescription;
    const char* szInfo;
    const char* szCost;
    const char* szCooldown;
};

TEST_F(CardToolTip, ASpellCardTakesItsTextsFromTheFxDefinitionOrTheLabels)
{
    // The label host returns "_" and the label, then each parameter as name=value. The parameter
    // values here are labels themselves and have been looked up first, hence the underscore in
    // "_Ennemies".
    const char* const szInfo = "_FXInfoSup FXAffectedTarget=_Ennemies FXCategory=_Degat FXLaunchType=_Target";
    // The kind decides how label and image are read. Kind 0 is looked up as a spell, with "Empty"
    // and a category name as special labels. Kinds 1, 2 and 3 give the label's _Title and
    // _Description texts. Kind 4 takes the label as the title's text and the image argument as the
    // description's, where an empty one gives no text rather than a lone underscore. Kind 5 stays
    // blank even though FireBall exists.
    const CSpellCase cases[] = {
        {"FireBall", "set:Marrak image:Stat1", 0, -1, "_FireBall_Title CompetencePoint=1",
         "_FireBall_Description DgMin=10", szInfo, "30", "12s"},
        {"Storm", "", 0, -1, "_Storm_Title CompetencePoint=2", "_Storm_Description DgMin=10",
         "_FXInfoSup FXAffectedTarget=_Ennemies FXCategory=_Degat FXLaunchType=_Area", "30", "12s"},
        // A passive spell has no cost and no cooldown.
        {"Thorns", "", 0, -1, "_Thorns_Title CompetencePoint=1", "_Thorns_Description DgMin=10",
         "_FXInfoSup FXAffectedTarget=_Ennemies FXCategory=_Degat FXLaunchType=_Passive", "", ""},
        // No FX of that name: an empty card.
        {"Nothing", "set:Marrak image:Stat2", 0, -1, "", "", "", "", ""},
        // A team mate's spell by its category's picture: the category's name.
        {"Malediction", "", 0, -1, "_Malediction", "", "", "", ""},
        // The empty slot: the shop's texts only while it is open for that very slot.
        {"Empty", "", 0, 3, "_ActiveSort_Title", "_ActiveSort_Description", "", "", ""},
        {"Empty", "", 0, 4, "_NoActiveSort_Title", "_NoActiveSort_Description", "", "", ""},
        {"Empty", "", 0, -1, "_NoActiveSort_Title", "_NoActiveSort_Description", "", "", ""},
        {"Stat", "", 1, -1, "_Stat_Title", "_Stat_Description", "", "", ""},
        {"Stat", "", 3, -1, "_Stat_Title", "_Stat_Description", "", "", ""},
        {"Stat", "", 2, -1, "_Stat_Title", "_Stat_Description", "", "", ""},
        {"FREE_TITLE", "FREE_TEXT", 4, -1, "_FREE_TITLE", "_FREE_TEXT", "", "", ""},
        {"FREE_TITLE", "", 4, -1, "_FREE_TITLE", "", "", "", ""},
        {"FireBall", "", 5, -1, "", "", "", "", ""},
    };
    for (const CSpellCase& c : cases)
    {
        // Set before ShowSpell, because the choice between the open and closed shop's texts is
        // made in that call.
        m_cards.m_iShopSlot = c.iShopSlot;
        CGuiSortToolTip kCard;
        kCard.ShowSpell(m_pTarget, m_pSlot, c.szLabel, c.szImage, c.iKind);
        const std::string strCase = std::string(c.szLabel) + " kind " + std::to_string(c.iKind);
        EXPECT_EQ(kCard.GetTitle(), c.szTitle) << strCase;
        EXPECT_EQ(kCard.GetDescription(), c.szDescription) << strCase;
        EXPECT_EQ(kCard.GetInfo(), c.szInfo) << strCase;
        EXPECT_EQ(kCard.GetCost(), c.szCost) << strCase;
        EXPECT_EQ(kCard.GetCooldown(), c.szCooldown) << strCase;
        EXPECT_TRUE(kCard.GetStatDeltas().empty()) << strCase;
        // The owner is the slot and not the window the card hovers over.
        EXPECT_EQ(kCard.GetOwner(), m_pSlot);
        // For kind 4 the image argument holds a text label, so there is no picture to compare. The
        // "Nothing" case does get here: a spell that is not found still shows the icon it was
        // given.
        if (c.iKind != 4 && *c.szImage != '\0')
        {
            // Turns the game's image notation into CEGUI's. In "set:Marrak image:Stat1" the six
            // letters from position 4 are "Marrak" and the rest from 17 is "Stat1", giving
            // "Marrak/Stat1". The fixed positions work only for set names of six letters.
            EXPECT_EQ(kCard.GetIcon()->getProperty("Image"),
                      std::string(c.szImage).substr(4, 6) + "/" + std::string(c.szImage).substr(17))
                << strCase;
        }
        // The getters above needed no update, but the windows checked below are filled only when
        // the card appears.
        Appear(kCard);
        // Cost and cooldown, value and pictogram, show only for a spell that has them.
        const bool bLine = *c.szCost != '\0';
        EXPECT_EQ(kCard.GetCostWindow()->isVisible(), bLine) << strCase;
        EXPECT_EQ(kCard.GetCostIcon()->isVisible(), bLine) << strCase;
        EXPECT_EQ(kCard.GetCooldownWindow()->isVisible(), bLine) << strCase;
        EXPECT_EQ(kCard.GetCooldownIcon()->isVisible(), bLine) << strCase;
        EXPECT_EQ(kCard.GetLineHeight() > 0.0f, bLine) << strCase;
        EXPECT_EQ(kCard.GetInfoWindow()->isVisible(), *c.szInfo != '\0') << strCase;
    }
    // Without the game's cards nothing is found and no shop is open.
    Thalk::SetGuiCardHost(nullptr);
    CGuiSortToolTip kAlone;
    kAlone.ShowSpell(m_pTarget, m_pSlot, "FireBall", "", 0);
    EXPECT_EQ(kAlone.GetTitle(), "");
    // The same call with m_cards registered and its shop slot at 3 would give the _ActiveSort
    // texts; with no host it must fall back to the closed shop and not fail.
    kAlone.ShowSpell(m_pTarget, m_pSlot, "Empty", "", 0);
    EXPECT_EQ(kAlone.GetTitle(), "_NoActiveSort_Title");
    Thalk::SetGuiCardHost(&m_cards);
}

TEST_F(CardToolTip, TheCardIsAsHighAsItsTextsAndItsValueLine)
{
    CGuiSortToolTip kCard;
    kCard.ShowSpell(m_pTarget, m_pSlot, "FireBall", "", 0);
    Appear(kCard);
    const float fWithLine = kCard.GetTotalHeight();
    // GetTotalHeight is in pixels and GetHeight a fraction of the screen, so a card of 96 pixels
    // would report 96 / 480 = 0.2.
    EXPECT_NEAR(kCard.GetHeight(), fWithLine / float(HEIGHT), 1e-6f);
    // The width the card reports is larger than its window: 0.196 of 640 is 125.4 pixels, while
    // the window measures 0.184 of it, or 117.8.
    EXPECT_NEAR(kCard.GetWidth(), 0.196f, 1e-6f);
    EXPECT_NEAR(kCard.GetWindow()->getPixelSize().d_width, 0.184f * float(WIDTH), 0.5f);
    EXPECT_NEAR(kCard.GetWindow()->getPixelSize().d_height, fWithLine, 0.5f);
    // The cost's pictogram before its value, the cooldown's after both, at
    // the card's right; the value line under the texts.
    const CEGUI::Rectf kCostIcon = kCard.GetCostIcon()->getUnclippedOuterRect().get();
    const CEGUI::Rectf kCost = kCard.GetCostWindow()->getUnclippedOuterRect().get();
    const CEGUI::Rectf kCooldownIcon = kCard.GetCooldownIcon()->getUnclippedOuterRect().get();
    const CEGUI::Rectf kCooldown = kCard.GetCooldownWindow()->getUnclippedOuterRect().get();
    const CEGUI::Rectf kCardRect = kCard.GetWindow()->getUnclippedOuterRect().get();
    EXPECT_LT(kCostIcon.left(), kCost.left());
    // Text windows reach 4 pixels past the rectangles their glyphs are laid out in.
    EXPECT_LE(kCost.right() - 4.0f, kCooldownIcon.left() + 1.0f);
    EXPECT_LT(kCooldownIcon.left(), kCooldown.left());
    EXPECT_LT(kCooldown.right() - 4.0f, kCardRect.right());
    EXPECT_GT(kCost.top(), kCard.GetDescriptionWindow()->getUnclippedOuterRect().get().top());

    // The passive spell loses the value line's height.
    kCard.Hide();
    kCard.ShowSpell(m_pTarget, m_pSlot, "Thorns", "", 0);
    Appear(kCard);
    EXPECT_EQ(kCard.GetLineHeight(), 0.0f);
    // Only "lower" is checked, not by how much, since the two spells also differ in their texts.
    EXPECT_LT(kCard.GetTotalHeight(), fWithLine);
}

TEST_F(CardToolTip, AnItemShowsItsCooldownButNeverItsCost)
{
    // An item and the cooldown expected from it. Text and visibility are separate columns because
    // an item without a cooldown still has the text "0s" while its window is hidden.
    struct CItemCase
    {
        std::int32_t iKind;
        bool bHasFx;
        float fFxCooldown;
        const char* szTitle;
        const char* szCooldown;
        bool bCooldownShown;
    };
    // 8.4 becomes "8s", cut like a spell's cooldown. The third case has an FX whose cooldown is 0,
    // which hides the line just as having no FX does.
    const CItemCase cases[] = {
        {0, true, 8.4f, "Potion", "8s", true},
        {0, false, 0.0f, "Potion", "0s", false},
        {2, true, 0.0f, "Potion", "0s", false},
        {6, false, 0.0f, "Potion", "0s", false},
    };
    for (const CItemCase& c : cases)
    {
        SGuiCardItem kItem;
        kItem.m_strImage = "set:Marrak image:Stat5";
        kItem.m_strName = "Potion";
        kItem.m_iKind = c.iKind;
        kItem.m_strDescription = "Heals a little.";
        kItem.m_bHasFx = c.bHasFx;
        kItem.m_fFxCooldown = c.fFxCooldown;
        CGuiSortToolTip kCard;
        kCard.ShowItem(m_pTarget, m_pSlot, kItem);
        EXPECT_EQ(kCard.GetTitle(), c.szTitle);
        EXPECT_EQ(kCard.GetDescription(), "Heals a little.");
        // Kinds 0 and 2 have labels of their own; kind 6 stands for one that has none and falls
        // back to _Unknown.
        EXPECT_EQ(kCard.GetInfo(), c.iKind == 0 ? "_Consommable" : c.iKind == 2 ? "_Weapon" : "_Unknown");
        // The cost text is set to "0" here, where a passive spell leaves it empty, so the hidden
        // windows checked below are what keeps it off the card.
        EXPECT_EQ(kCard.GetCost(), "0");
        EXPECT_EQ(kCard.GetCooldown(), c.szCooldown);
        EXPECT_EQ(kCard.GetIcon()->getProperty("Image"), "Marrak/Stat5");
        Appear(kCard);
        EXPECT_FALSE(kCard.GetCostWindow()->isVisible());
        EXPECT_FALSE(kCard.GetCostIcon()->isVisible());
        EXPECT_EQ(kCard.GetCooldownWindow()->isVisible(), c.bCooldownShown) << c.szCooldown;
        EXPECT_EQ(kCard.GetCooldownIcon()->isVisible(), c.bCooldownShown) << c.szCooldown;
    }
}

TEST_F(CardToolTip, ACharmShowsItsGainsAboveItsLossesUntilAnotherCardIsFilled)
{
    SGuiCardItem kCharm;
    kCharm.m_strName = "Luck";
    kCharm.m_iKind = SGuiCardItem::KIND_CHARM;
    kCharm.m_strDescription = "Brings luck.";
    // Ten changes, with 2 at index 0, the pair 5 and 7 at indices 4 and 5, and -1 at index 6. This
    // one set covers a single gain, a merged pair, a loss and the zeros that get no row.
    kCharm.m_afStatistics = {2.0f, 0.0f, 0.0f, 0.0f, 5.0f, 7.0f, -1.0f, 0.0f, 0.0f, 0.0f};
    kCharm.m_iRemainingUses = 3;
    CGuiSortToolTip kCard;
    kCard.ShowItem(m_pTarget, m_pSlot, kCharm);
    EXPECT_EQ(kCard.GetTitle(), "Luck");
    // The remaining uses are appended to the description after a blank line.
    EXPECT_EQ(kCard.GetDescription(), "Brings luck.\n\n_RemainingGrigriUse RemainingUse=3");
    EXPECT_EQ(kCard.GetInfo(), "_GriGris");
    // The list keeps all ten values, zeros included; leaving out the empty ones happens when the
    // rows are built.
    ASSERT_EQ(kCard.GetStatDeltas().size(), 10u);
    Appear(kCard);
    struct CRowCase
    {
        int iIndex;
        const char* szText;
        float fX;
        bool bGain;
    };
    // Indices 4 and 5 share one row, "5/7", under the name of index 4. The two gains stand side by
    // side at 0.023 and 0.173 of the card's width, and the loss starts again at the left on a row
    // of its own.
    const CRowCase rows[] = {{0, "2", 0.023f, true}, {4, "5/7", 0.173f, true}, {6, "-1", 0.023f, false}};
    float fGainY = -1.0f;
    float fLossY = -1.0f;
    for (const CRowCase& r : rows)
    {
        // The row windows are named after the index of the statistic and not after their position
        // on the card, so index 6 is found as DeltaCaracImg6 although it is the third row.
        CEGUI::Window* pImage = Child(kCard, "DeltaCaracImg" + std::to_string(r.iIndex));
        CEGUI::Window* pText = Child(kCard, "DeltaCaracText" + std::to_string(r.iIndex));
        ASSERT_NE(pImage, nullptr) << r.iIndex;
        ASSERT_NE(pText, nullptr) << r.iIndex;
        EXPECT_TRUE(pImage->isVisible());
        EXPECT_EQ(pText->getText(), r.szText);
        EXPECT_EQ(pImage->getProperty("Image"), kCard.GetStatImages()[size_t(r.iIndex)].substr(4, 6) + "/" +
                                                    kCard.GetStatImages()[size_t(r.iIndex)].substr(17));
        EXPECT_NEAR(pImage->getXPosition().d_scale, r.fX, 1e-5f) << r.iIndex;
        // The text starts 0.057 to the right of its picture: 0.023 + 0.057 = 0.080 in the first
        // column and 0.173 + 0.057 = 0.230 in the second.
        EXPECT_NEAR(pText->getXPosition().d_scale, r.fX + 0.057f, 1e-5f) << r.iIndex;
        (r.bGain ? fGainY : fLossY) = pImage->getYPosition().d_scale;
    }
    // CEGUI's y grows downwards, so the larger value is the lower row.
    EXPECT_GT(fLossY, fGainY);
    // Index 5 went with index 4; the zero changes made no windows.
    for (int i : {1, 2, 3, 5, 7, 8, 9})
        EXPECT_EQ(Child(kCard, "DeltaCaracText" + std::to_string(i)), nullptr) << i;

    // Hidden, then shown for a spell: its filling destroys the rows.
    kCard.Hide();
    kCard.ShowSpell(m_pTarget, m_pSlot, "FireBall", "", 0);
    // ShowSpell empties the list of changes at once, but the windows made from the old list stay
    // until the next filling. Both states are checked because they differ during the delay.
    EXPECT_TRUE(kCard.GetStatDeltas().empty());
    EXPECT_NE(Child(kCard, "DeltaCaracText0"), nullptr) << "the rows stay until the card is filled";
    Appear(kCard);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(Child(kCard, "DeltaCaracText" + std::to_string(i)), nullptr) << i;
        EXPECT_EQ(Child(kCard, "DeltaCaracImg" + std::to_string(i)), nullptr) << i;
    }
    // Value 4 at 0: index 5 shows on its own.
    kCharm.m_afStatistics = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -3.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    kCard.Hide();
    kCard.ShowItem(m_pTarget, m_pSlot, kCharm);
    Appear(kCard);
    ASSERT_NE(Child(kCard, "DeltaCaracText5"), nullptr);
    // With index 4 at zero the pair is not merged: the row is named after index 5 and reads "-3",
    // not "0/-3".
    EXPECT_EQ(Child(kCard, "DeltaCaracText5")->getText(), "-3");
}

TEST_F(CardToolTip, AnItemNameFromOutsideIsShownAsTyped)
{
    SGuiCardItem kItem;
    // The name carries two kinds of colour markup. Shown without escaping, they would be taken as
    // commands and vanish from the text.
    kItem.m_strName = "[colour='FFFF0000']#color#FF0000FFEvil";
    kItem.m_iKind = 2;
    // Shaped like a label, with a leading underscore and a _Description ending, so the check below
    // also proves that such a text is not looked up or altered.
    kItem.m_strDescription = "_" + kItem.m_strName + "_Description";
    CGuiSortToolTip kCard;
    kCard.ShowItem(m_pTarget, m_pSlot, kItem);
    Appear(kCard);
    // GetGuiShownText gives what is left to display after the markup, and UnescapeGuiMarkup undoes
    // the escaping; together they must return exactly the typed name.
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(kCard.GetTitle())), kItem.m_strName);
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(kCard.GetDescription())), kItem.m_strDescription);
    // A label stem still reads the game's texts; one they lack shows the
    // item's own name, as typed.
    kItem.m_strName = "Axe_2";
    // The name to fall back on when the game has no text for the label stem. The text is looked up
    // as the name with "_Title" added, here "Axe_2_Title".
    kItem.m_strOwnName = "2";
    m_pHost->m_texts["Axe_2_Title"] = "Great axe";
    kCard.ShowItem(m_pTarget, m_pSlot, kItem);
    EXPECT_EQ(kCard.GetTitle(), "Great axe");
    m_pHost->m_texts.clear();
    // The title is worked out in ShowItem, so emptying the text table changes nothing until the
    // item is shown again.
    kCard.ShowItem(m_pTarget, m_pSlot, kItem);
    EXPECT_EQ(kCard.GetTitle(), "2");
    kItem.m_strOwnName = "#color#FF0000FFx";
    kCard.ShowItem(m_pTarget, m_pSlot, kItem);
    // The fallback name comes from outside as well and needs the same escaping as the item's name.
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(kCard.GetTitle())), kItem.m_strOwnName);
}

TEST_F(CardToolTip, TheItemCardIsBuiltAndFreedWithoutTexts)
{
    Thalk::CGuiItemToolTip kCard;
    ASSERT_NE(kCard.GetBackground(), nullptr);
    EXPECT_EQ(kCard.GetBackground()->getType(), "ThalkLook/DynamiqList");
    // The windows exist from construction on, before any Show. Adding or removing a part of the
    // card changes this count.
    EXPECT_EQ(kCard.GetWindow()->getChildCount(), 11u);
    // Hiding a card that was never shown must be harmless.
    kCard.Hide();
}

TEST_F(CardToolTip, AHerosInventoryShowsEachSlotsPictureAndCount)
{
    // Pictures by item ID. 99 is left out on purpose, to stand for an item the catalogue lacks.
    m_cards.m_images = {{11, "set:Marrak image:Stat1"}, {12, "set:Marrak image:Stat2"}, {13, "set:Marrak image:Stat3"}};
    CGuiHeroInventoryToolTip kToolTip;
    using Entries = std::array<CGuiHeroInventoryToolTip::SEntry, CGuiHeroInventoryToolTip::SLOTS>;
    // The count's circle is the first child of the slot's picture, so another child placed before
    // it would break these checks.
    const auto circle = [&](std::size_t i) { return kToolTip.GetSlotImage(i)->getChildAtIdx(0); };
    // Slot 2 twice (the later wins), slot 7 skipped, an item the catalogue
    // does not know left empty, a count of 1 shown.
    kToolTip.Show(m_pTarget, &m_cards, "Aldric",
                  Entries{{{11, 1, 0}, {12, 4, 2}, {13, 9, 2}, {11, 5, 7}, {99, 2, 4}, {0, 0, 5}}});
    EXPECT_EQ(kToolTip.GetNameWindow()->getText(), "Aldric");
    // The result by slot, for entries holding item, count and slot. Item 11 is in slot 0, and slot
    // 2 takes item 13 with count 9 over item 12 with 4. Item 99 leaves slot 4 blank, its count of
    // 2 included. Both arrays are indexed up to SLOTS and have to grow with it.
    const char* const aszImages[] = {"Marrak/Stat1", "", "Marrak/Stat3", "", "", ""};
    const char* const aszCounts[] = {"1", "", "9", "", "", ""};
    for (std::size_t i = 0; i < CGuiHeroInventoryToolTip::SLOTS; ++i)
    {
        // Picture and count are already in place right after Show, before any update, unlike the
        // windows of the spell card.
        EXPECT_EQ(kToolTip.GetSlotImage(i)->getProperty("Image"), aszImages[i]) << i;
        EXPECT_EQ(circle(i)->isVisible(), *aszCounts[i] != '\0') << i;
        EXPECT_EQ(circle(i)->getText(), aszCounts[i]) << i;
        EXPECT_EQ(circle(i)->getType(), "ThalkLook/WhiteCircle");
        EXPECT_EQ(kToolTip.GetSlotImage(i)->getParent()->getProperty("Image"), "TEXTURE_GUI/NSlotIcon");
    }
    Appear(kToolTip);
    EXPECT_EQ(kToolTip.GetNameWindow()->getFont()->getName(), "Qlassik_TB-8");
    // Another hero's inventory clears the previous one first.
    kToolTip.Hide();
    kToolTip.Show(m_pTarget, &m_cards, "Brynja", Entries{});
    EXPECT_EQ(kToolTip.GetNameWindow()->getText(), "Brynja");
    // Slots 0 and 2 were filled before, so any picture or count left over from the first hero
    // would show up here.
    for (std::size_t i = 0; i < CGuiHeroInventoryToolTip::SLOTS; ++i)
    {
        EXPECT_EQ(kToolTip.GetSlotImage(i)->getProperty("Image"), "") << i;
        EXPECT_FALSE(circle(i)->isVisible()) << i;
    }
    // Its size is fixed whatever it shows.
    EXPECT_FLOAT_EQ(kToolTip.GetWidth(), 0.184f);
    // Compared after showing both a filled and an empty inventory: unlike the spell card, this one
    // does not grow with its content.
    EXPECT_FLOAT_EQ(kToolTip.GetHeight(), 0.08f);
    // A hostile name is shown as typed.
    kToolTip.Show(m_pTarget, &m_cards, "[colour='FFFF0000']Eve", Entries{});
    EXPECT_EQ(Sdk::GetGuiShownText(kToolTip.GetNameWindow()->getText().c_str()), "[colour='FFFF0000']Eve");
}

TEST_F(CardToolTip, SurvivesItsTargetBeingDestroyed)
{
    // A target of its own, so that destroying it leaves the fixture's windows alone.
    CEGUI::Window* pDoomed = CreateWindow("DefaultWindow", "Doomed");
    // Held by pointers so that both cards can be destroyed inside the test, after their target.
    auto pCard = std::make_unique<CGuiSortToolTip>();
    auto pInventory = std::make_unique<CGuiHeroInventoryToolTip>();
    pCard->ShowSpell(pDoomed, m_pSlot, "FireBall", "", 0);
    pInventory->Show(pDoomed, &m_cards, "Aldric", {});
    CEGUI::WindowManager::getSingleton().destroyWindow(pDoomed);
    // destroyWindow only moves a window to CEGUI's dead pool; emptying the pool deletes it, so any
    // pointer to it still in use would now dangle.
    CEGUI::WindowManager::getSingleton().cleanDeadPool();
    // The cards' windows went with the target, and the cards must have noticed and dropped their
    // pointers.
    EXPECT_EQ(pCard->GetWindow(), nullptr);
    EXPECT_EQ(pInventory->GetWindow(), nullptr);
    // Update and the destructors have to cope with the missing window; destroying it a second time
    // would be an error.
    pCard->Update(400);
    pCard.reset();
    pInventory.reset();
}

// The spell card drawn by the engine's renderer on an off-screen GL device.
class CardToolTipPixels : public Test::CGameGuiTest
{
protected:
    void SetUp() override
    {
        if (!InitGl())
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        m_pHost = std::make_unique<::Test::CLabelGuiHost>(&m_gui, int(WIDTH), int(HEIGHT));
        // Real words for the labels this card needs, so that the picture looks like the game's;
        // other labels still come back with an underscore.
        m_pHost->m_texts["FireBall_Title"] = "Fire ball";
        m_pHost->m_texts["FireBall_Description"] = "Throws a ball of fire that burns every enemy it meets.";
        m_pHost->m_texts["FXInfoSup"] = "Damage - On a target";
        m_cards.m_spells["FireBall"] = Spell("FireBall", 0, false);
        // Covers the screen and serves as both target and owner of the card.
        m_pScreen = CreateWindow("DefaultWindow", "Screen");
        m_pScreen->setArea(CEGUI::URect(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f),
                                        CEGUI::UDim(1.0f, 0.0f)));
    }
    void TearDown() override
    {
        m_pHost.reset();
        ::Test::CGameGuiTest::TearDown();
    }

    // The pixels of a window's rectangle close to a colour.
    size_t PixelsNear(const CEGUI::Window& window, int iRed, int iGreen, int iBlue)
    {
        // The window's rectangle on the screen, so the result counts whatever was drawn there in
        // the last frame, not just the window's own pixels.
        const CEGUI::Rectf kRect = window.getUnclippedOuterRect().get();
        Rgba vPixels;
        const auto uiWidth = static_cast<unsigned int>(kRect.getWidth());
        const auto uiHeight = static_cast<unsigned int>(kRect.getHeight());
        // A hidden or collapsed window may have no area; it counts as 0 without a read from the
        // device.
        if (uiWidth == 0 || uiHeight == 0)
            return 0;
        EXPECT_TRUE(m_spEngine->ReadPixels(static_cast<unsigned int>(kRect.left()),
                                           static_cast<unsigned int>(kRect.top()), uiWidth, uiHeight, vPixels));
        size_t uiNear = 0;
        // Every channel must differ by less than 40. For the mana blue 0, 176, 233 that means red
        // up to 39, green 137 to 215 and blue from 194. Alpha is ignored.
        for (size_t i = 0; i + 3 < vPixels.size(); i += 4)
            if (std::abs(vPixels[i] - iRed) < 40 && std::abs(vPixels[i + 1] - iGreen) < 40 &&
                std::abs(vPixels[i + 2] - iBlue) < 40)
                ++uiNear;
        return uiNear;
    }

    std::unique_ptr<::Test::CLabelGuiHost> m_pHost;
    CCardHost m_cards;
    CEGUI::Window* m_pScreen = nullptr;
};

TEST_F(CardToolTipPixels, ASpellCardShowsItsCostAndCooldownBesideTheirPictograms)
{
    // The card is placed beside the cursor, so the cursor has to be set before the card is shown.
    CEGUI::System::getSingleton().getDefaultGUIContext().injectMousePosition(200.0f, 150.0f);
    CGuiSortToolTip kCard;
    kCard.ShowSpell(m_pScreen, m_pScreen, "FireBall", "set:Marrak image:Stat4", 0);
    // Twenty steps of 16 make 320 ms, which must outlast the show delay; the assertion below stops
    // the test if it does not.
    for (int i = 0; i < 20; ++i)
        kCard.Update(16);
    ASSERT_TRUE(kCard.GetWindow()->isEffectiveVisible());
    DrawFrame();
    SaveScreenshot("SpellCardToolTip");
    // With the cursor at 200, 150 the card starts at 200 + 0.035 * 640 = 222.4 across and level
    // with the cursor in height.
    const CEGUI::Rectf kRect = kCard.GetWindow()->getUnclippedOuterRect().get();
    // Upper left of the screen: below and right of the cursor.
    EXPECT_NEAR(kRect.left(), 200.0f + 0.035f * float(WIDTH), 2.0f);
    EXPECT_NEAR(kRect.top(), 150.0f, 1.0f);
    // The blue mana drop and the white clock, each beside its value: blue
    // digits after the drop, white ones after the clock.
    EXPECT_GT(PixelsNear(*kCard.GetCostIcon(), 0, 176, 233), 10u);
    EXPECT_GT(PixelsNear(*kCard.GetCooldownIcon(), 240, 240, 240), 6u);
    EXPECT_GT(PixelsNear(*kCard.GetCostWindow(), 0, 176, 233), 3u);
    EXPECT_GT(PixelsNear(*kCard.GetCooldownWindow(), 255, 255, 255), 3u);
    // White glyphs cannot match the blue, whose red must stay below 40, so a single hit would mean
    // that the cooldown was drawn in the mana colour.
    EXPECT_EQ(PixelsNear(*kCard.GetCooldownWindow(), 0, 176, 233), 0u);
    // The icon in the top right corner (the moving speed's pale arrow), the orange information line.
    EXPECT_GT(PixelsNear(*kCard.GetIcon(), 240, 226, 190), 10u);
    EXPECT_GT(PixelsNear(*kCard.GetInfoWindow(), 255, 153, 0), 3u);
    // The icon's left edge lies past the card's middle, which holds for any card width.
    EXPECT_GT(kCard.GetIcon()->getUnclippedOuterRect().get().left(), kRect.left() + kRect.getWidth() / 2.0f);
}
} // namespace
