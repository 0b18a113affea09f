// The left menu's shop advert: the seeded choice of the next item, the
// sliding boxes' cycle, and the menu built on the state with its shop link.
#include "StartMenuFixture.h"

#include "Sdk/GUI/GuiText.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Gui/Core/ShopAdvert.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace
{
namespace SA = Thalk::ShopAdvert;
using SA::Equipable;

Equipable Item(std::uint32_t uiId, const std::string& strCategory, const std::string& strName, std::uint32_t uiClass)
{
    Equipable kItem;
    kItem.set_id(uiId);
    kItem.set_idclass(uiClass);
    kItem.set_category(strCategory);
    kItem.set_name(strName);
    return kItem;
}

// Hands out the values given, then zeros.
SA::CRandom Draws(std::deque<std::uint32_t> dValues)
{
    return [dValues]() mutable
    {
        if (dValues.empty())
            return 0u;
        const std::uint32_t uiValue = dValues.front();
        dValues.pop_front();
        return uiValue;
    };
}

// The kind comes from the first draw, the entry from the next: both lists
// give r mod 3 + 1, one list even or odd, none the consumables, drawn among
// the entries without "_old"; nothing without any consumable on sale.
TEST(ShopAdvertChoice, SeededDrawsPickTheKindThenTheEntry)
{
    const std::vector<Equipable> vWeapons = {Item(1, "Weapon", "Staff", 1), Item(2, "Weapon", "Wand", 1)};
    const std::vector<Equipable> vCustos = {Item(3, "Hat", "Cone", 1), Item(4, "Body", "Robe", 1)};
    const SA::CGroups vConsumables = {{"Potion", {Item(5, "Potion", "Potion_old", 0), Item(6, "Potion", "Elixir", 0)}},
                                      {"Scroll", {Item(7, "Scroll", "Scroll_old", 0)}}};
    const SA::CGroups vRetired = {{"Potion", {Item(5, "Potion", "Potion_old", 0)}}};
    struct SCase
    {
        bool bWeapons, bCustos;
        const SA::CGroups* pConsumables;
        std::deque<std::uint32_t> dDraws;
        SA::EKind eKind;
        std::uint32_t uiId;
        std::int32_t iItemKind;
        const char* szCaption;
    } const aCases[] = {
        {true, true, &vConsumables, {0, 1}, SA::WEAPON, 2, 2, "PUB_CUSTO"},
        {true, true, &vConsumables, {1, 3}, SA::CUSTO, 4, 4, "PUB_CUSTO"},
        {true, true, &vConsumables, {4, 2}, SA::CUSTO, 3, 3, "PUB_CUSTO"},
        {true, true, &vConsumables, {2, 0, 0}, SA::CONSUMABLE, 6, 0, "PUB_CONSOMMABLE"},
        // The draw is taken modulo 2^31 - 1 first: 2^31 - 1 + 1 is 1, odd.
        {true, false, &vConsumables, {2147483648u, 0, 5}, SA::CONSUMABLE, 6, 0, "PUB_CONSOMMABLE"},
        {true, false, &vConsumables, {6, 1}, SA::WEAPON, 2, 2, "PUB_CUSTO"},
        {false, true, &vConsumables, {8, 0}, SA::CUSTO, 3, 3, "PUB_CUSTO"},
        {false, false, &vConsumables, {7, 1, 0}, SA::CONSUMABLE, 6, 0, "PUB_CONSOMMABLE"},
        {false, false, &vRetired, {0, 0, 0}, SA::NOTHING, 0, 0, ""},
    };
    for (const SCase& c : aCases)
    {
        const std::string strCase = std::to_string(&c - aCases);
        const SA::SChoice kChoice =
            SA::Choose(c.bWeapons ? vWeapons : std::vector<Equipable>(), c.bCustos ? vCustos : std::vector<Equipable>(),
                       *c.pConsumables, Draws(c.dDraws));
        EXPECT_EQ(kChoice.eKind, c.eKind) << strCase;
        EXPECT_EQ(kChoice.kItem.id(), c.uiId) << strCase;
        EXPECT_EQ(kChoice.iItemKind, c.iItemKind) << strCase;
        EXPECT_STREQ(kChoice.szCaption, c.szCaption) << strCase;
    }
}

// With the strip 300 pixels wide every box crosses its width in h = 1 s:
// an item box enters at once, rests 4 s, leaves, and its cycle ends after
// 2h + 4 s; then it waits 2h + 4 s off stage, so cycles follow every
// 4h + 8 = 12 s. The strip waits its delay first: on stage while the item
// waits, off stage while it shows.
using ShopAdvertBoxes = GuiActorTest::CGuiActorTest;

TEST_F(ShopAdvertBoxes, ACycleLastsFourCrossingsAndEightSeconds)
{
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    CEGUI::Window* pParent = windows.createWindow("DefaultWindow", "AdvertParent");
    pParent->setSize(CEGUI::USize(CEGUI::UDim(0.0f, 600.0f), CEGUI::UDim(0.0f, 100.0f)));
    CEGUI::Window* pItem = windows.createWindow("DefaultWindow", "AdvertItem");
    CEGUI::Window* pStrip = windows.createWindow("DefaultWindow", "AdvertStrip");
    for (CEGUI::Window* pWindow : {pItem, pStrip})
    {
        pParent->addChild(pWindow);
        pWindow->setPosition(CEGUI::UVector2(CEGUI::UDim(0.0f, 20.0f), CEGUI::UDim(0.0f, 0.0f)));
        pWindow->setSize(CEGUI::USize(CEGUI::UDim(0.0f, 300.0f), CEGUI::UDim(0.0f, 20.0f)));
    }
    std::vector<int> viEnds;
    int iNow = 0;
    {
        SA::CScrollingBox kItem(pItem, 300.0f, 4.0f, 6.0f, true, [&] { viEnds.push_back(iNow); });
        SA::CScrollingBox kStrip(pStrip, 300.0f, 4.0f, 6.0f, false);
        EXPECT_FLOAT_EQ(kItem.GetRest(), 20.0f);
        EXPECT_FALSE(pItem->isVisible());
        int iBothShown = 0;
        for (iNow = 10; iNow <= 40000; iNow += 10)
        {
            kItem.Update(10);
            kStrip.Update(10);
            iBothShown += pItem->isVisible() && pStrip->isVisible() ? 1 : 0;
            if (iNow == 3000)
            {
                EXPECT_FLOAT_EQ(kItem.GetPosition(), 20.0f) << "resting";
                EXPECT_TRUE(pItem->isVisible());
                EXPECT_FALSE(pStrip->isVisible());
            }
        }
        ASSERT_GE(viEnds.size(), 3u);
        EXPECT_NEAR(viEnds[0], 6000, 60);
        EXPECT_NEAR(viEnds[1] - viEnds[0], 12000, 120);
        EXPECT_NEAR(viEnds[2] - viEnds[1], 12000, 120);
        // The two overlap only while one enters as the other leaves.
        EXPECT_LT(iBothShown * 10, 4000);
        kItem.PutBack();
        EXPECT_FLOAT_EQ(pItem->getXPosition().d_offset, 20.0f);
    }
    windows.destroyWindow(pParent);
}

using StartMenuTest::CStartMenuTest;
class ShopAdvertMenu : public CStartMenuTest
{
protected:
    // The menus started with a Wizard chosen, the left menu built on the first draw 0.
    void BuildForAWizard()
    {
        Thalk::DataInfoManager::Hero kHero;
        kHero.mutable_info()->set_idclass(1);
        Thalk::DataInfoManager::GetInstance()->SetCurrentHero(kHero);
        Start();
        m_menuHost.m_uiNextRandom = 0;
        ASSERT_TRUE(m_pState->BuildLeftMenu());
    }
};

// The left menu comes with the side panels: the class of the current hero
// chooses the advert among its unowned items; a retired consumable is never
// shown; the login screen closes it.
TEST_F(ShopAdvertMenu, TheLeftMenuAdvertisesTheHerosUnownedItemsAndGoesWithTheLogin)
{
    Thalk::DataInfoManager* pData = Thalk::DataInfoManager::GetInstance();
    pData->AddWeaponForClass(1, Item(1, "Weapon", "Staff", 1));
    pData->AddWeaponForClass(1, Item(2, "Weapon", "Wand", 1));
    pData->AddOwnedCustoId(1);
    pData->AddCustoEquipableForClass(0, "Potion", Item(5, "Potion", "Potion_old", 0));
    pData->AddCustoEquipableForClass(0, "Potion", Item(6, "Potion", "Elixir", 0));
    BuildForAWizard();
    EXPECT_TRUE(IsShown("LeftFixMenu"));
    // Draws 0 (weapon: even) then 1: the unowned wand, not the owned staff.
    EXPECT_EQ(m_pState->GetShopAdvertKind(), 1);
    EXPECT_EQ(m_pState->GetShopAdvertKey(), "Weapon_Wizard_Wand");
    EXPECT_EQ(TextOf("LeftFixMenu/Pub/ItemName"), "Weapon_Wizard_Wand_MinTitle");
    EXPECT_EQ(TextOf("LeftFixMenu/Pub/Title"), "PUB_CUSTO");
    for (int i = 0; i < 20; ++i)
    {
        m_pState->ShowNextShopAdvert();
        EXPECT_NE(m_pState->GetShopAdvertKey(), "Potion_old");
        EXPECT_NE(m_pState->GetShopAdvertKey(), "Weapon_Wizard_Staff");
    }
    // A frame moves the boxes; the login screen closes the menu.
    m_game.PhysicStep(50);
    m_pState->GotoLogin();
    EXPECT_FALSE(IsShown("LeftFixMenu"));
    EXPECT_EQ(m_pState->GetShopAdvertKind(), 0);
    Thalk::DataInfoManager::DestroyInstance();
}

// The advert's texts slide in and out whole letter by letter: while a text
// stands partly outside the advert it shows the letters that lie whole inside
// it, each in its place; at rest it shows the whole text.
TEST_F(ShopAdvertMenu, TheAdvertsTextsShowNoLetterCutByItsEdges)
{
    m_gui.SetLabelTexts(
        [](const std::string& strLabel)
        {
            const std::string strText = strLabel == "Weapon_Wizard_Wand_MinTitle" ? "Wand of ash" : strLabel;
            return std::wstring(strText.begin(), strText.end());
        });
    Thalk::DataInfoManager::GetInstance()->AddWeaponForClass(1, Item(2, "Weapon", "Wand", 1));
    BuildForAWizard();
    CEGUI::Window* pAdvert = GuiData::GetWindow("LeftFixMenu/Pub");
    CEGUI::Window* pName = GuiData::GetWindow("LeftFixMenu/Pub/ItemName");
    ASSERT_NE(pAdvert, nullptr);
    ASSERT_NE(pName, nullptr);
    const CEGUI::Font* pFont = pName->getFont();
    ASSERT_NE(pFont, nullptr);
    const CEGUI::Rectf kAdvert = pAdvert->getUnclippedOuterRect().get();
    const std::string strWhole = TextOf("LeftFixMenu/Pub/ItemName");
    ASSERT_EQ(strWhole, "Wand of ash");
    // The look draws a box's text 4 pixels right of its left edge.
    const float fInset = 4.0f;
    // Every box crosses its width in as long as the strip crosses its own at
    // 300 pixels a second: the name's step in 50 ms.
    const CEGUI::Window* pStrip = GuiData::GetWindow("LeftFixMenu/Pub/ScrollingShop");
    ASSERT_NE(pStrip, nullptr);
    const float fStep = pName->getPixelSize().d_width / (pStrip->getPixelSize().d_width / 300.0f) * 0.05f;
    // Where a text drawn from the pen puts its letters' pixels: its first
    // glyph picture's left and its last one's right.
    const auto Ink = [pFont](const std::string& strText, float fPen)
    {
        float fInkLeft = 1e9f;
        float fInkRight = -1e9f;
        for (const char c : strText)
        {
            const CEGUI::FontGlyph* pGlyph = pFont->getGlyphData(CEGUI::utf32(static_cast<unsigned char>(c)));
            const CEGUI::Image* pImage = pGlyph != nullptr ? pGlyph->getImage() : nullptr;
            if (pImage != nullptr && pImage->getRenderedSize().d_width > 0.0f)
            {
                fInkLeft = std::min(fInkLeft, fPen + pImage->getRenderedOffset().d_x);
                fInkRight =
                    std::max(fInkRight, fPen + pImage->getRenderedOffset().d_x + pImage->getRenderedSize().d_width);
            }
            fPen += pFont->getTextAdvance(CEGUI::String(1, CEGUI::utf32(static_cast<unsigned char>(c))));
        }
        return std::make_pair(fInkLeft, fInkRight);
    };
    // A letter's pixels keep two columns from the advert's edges, which
    // would cut them.
    const float fInside = 2.0f;
    int iWhole = 0;
    int iEntering = 0;
    int iLeaving = 0;
    bool bLeaving = false;
    float fLastStart = 0.0f;
    for (int iStep = 0; iStep < 400; ++iStep)
    {
        m_pState->UpdateLeftMenu(50);
        if (!pName->isVisible() || m_pState->GetShopAdvertKey() != "Weapon_Wizard_Wand")
        {
            bLeaving = false;
            continue;
        }
        const std::string strShown = TextOf("LeftFixMenu/Pub/ItemName");
        const CEGUI::Rectf kBox = pName->getUnclippedOuterRect().get();
        const float fLeft = kBox.left() + fInset;
        // Entering, the first letters show; leaving, the last ones.
        const bool bPrefix = strWhole.compare(0, strShown.size(), strShown) == 0;
        const bool bSuffix = strShown.size() <= strWhole.size() &&
                             strWhole.compare(strWhole.size() - strShown.size(), strShown.size(), strShown) == 0;
        ASSERT_TRUE(bPrefix || bSuffix) << strShown << " at step " << iStep;
        if (!strShown.empty())
        {
            const auto [fInkLeft, fInkRight] = Ink(strShown, fLeft);
            EXPECT_GE(fInkLeft, kAdvert.left() + fInside) << strShown << " at step " << iStep;
            EXPECT_LE(fInkRight, kAdvert.right() - fInside) << strShown << " at step " << iStep;
        }
        // Where the whole text starts: the box's left moved right by the
        // letters it leaves out, so that each letter stays in its place.
        const std::string strLeft = bPrefix ? std::string() : strWhole.substr(0, strWhole.size() - strShown.size());
        const float fWholeStart = kBox.left() - pFont->getTextAdvance(strLeft.c_str());
        const auto [fWholeLeft, fWholeRight] = Ink(strWhole, fWholeStart + fInset);
        if (fWholeLeft >= kAdvert.left() + fInside && fWholeRight <= kAdvert.right() - fInside)
        {
            EXPECT_EQ(strShown, strWhole) << "inside the advert at step " << iStep;
            ++iWhole;
            bLeaving = false;
            continue;
        }
        if (bPrefix)
        {
            ++iEntering;
            bLeaving = false;
            continue;
        }
        // Leaving, where the whole text would start moves left by the
        // box's step at every update.
        if (bLeaving)
        {
            EXPECT_NEAR(fWholeStart - fLastStart, -fStep, 0.05f) << strShown << " at step " << iStep;
        }
        ++iLeaving;
        bLeaving = true;
        fLastStart = fWholeStart;
    }
    EXPECT_GT(iWhole, 0) << "the item's name never rested whole";
    EXPECT_GT(iEntering, 0) << "the item's name was never seen entering";
    EXPECT_GT(iLeaving, 0) << "the item's name was never seen leaving";
    Thalk::DataInfoManager::DestroyInstance();
}

// An advertised item whose title the game's texts lack shows the name the
// game center gives it, as it is (its markup drawn as text), never the label.
TEST_F(ShopAdvertMenu, AnItemTheTextsDoNotNameShowsItsOwnName)
{
    m_gui.SetLabelTexts(
        [](const std::string& strLabel)
        {
            const std::string strText = strLabel.rfind("PUB_", 0) == 0 ? strLabel : "_" + strLabel;
            return std::wstring(strText.begin(), strText.end());
        });
    Thalk::DataInfoManager::GetInstance()->AddWeaponForClass(1, Item(2, "Weapon", "#color#FFFF0000FF02", 1));
    BuildForAWizard();
    ASSERT_EQ(m_pState->GetShopAdvertKind(), 1);
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(TextOf("LeftFixMenu/Pub/ItemName"))), "#color#FFFF0000FF02");
    Thalk::DataInfoManager::DestroyInstance();
}
} // namespace

// The advert's boxes slide across the menu inside its frame's gold border
// (the edge image's first eight pixels): through a whole cycle what each box
// draws stays clear of the border on both sides, never over it to the
// screen's edge.
TEST_F(ShopAdvertMenu, TheAdvertSlidesInsideTheMenusFrame)
{
    Thalk::DataInfoManager::GetInstance()->AddWeaponForClass(1, Item(2, "Weapon", "Wand", 1));
    BuildForAWizard();
    CEGUI::Window* pMenu = GuiData::GetWindow("LeftFixMenu");
    ASSERT_NE(pMenu, nullptr);
    const CEGUI::Rectf kMenu = pMenu->getUnclippedOuterRect().get();
    const float fBorder = 8.0f;
    const char* const aszBoxes[] = {"LeftFixMenu/Pub/ScrollingShop", "LeftFixMenu/Pub/Title",
                                    "LeftFixMenu/Pub/ScrollingBoxPicto", "LeftFixMenu/Pub/ItemName"};
    int iLeftSeen = 0;
    for (int iStep = 0; iStep < 400; ++iStep)
    {
        m_pState->UpdateLeftMenu(50);
        for (const char* szBox : aszBoxes)
        {
            CEGUI::Window* pBox = GuiData::GetWindow(szBox);
            ASSERT_NE(pBox, nullptr) << szBox;
            if (!pBox->isVisible())
                continue;
            const CEGUI::Rectf kDrawn = pBox->getOuterRectClipper();
            if (kDrawn.getWidth() <= 0.0f)
                continue;
            EXPECT_GE(kDrawn.left(), kMenu.left() + fBorder) << szBox << " at step " << iStep;
            EXPECT_LE(kDrawn.right(), kMenu.right() - fBorder) << szBox << " at step " << iStep;
            // A box leaving to the left, partly out of the advert.
            if (pBox->getUnclippedOuterRect().get().left() < kDrawn.left())
                ++iLeftSeen;
        }
    }
    EXPECT_GT(iLeftSeen, 0) << "no box was seen leaving to the left";
    Thalk::DataInfoManager::DestroyInstance();
}
