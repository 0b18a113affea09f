#include "StartMenuFixture.h"

#include "DelvornHeroDialect.pb.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Items/ItemInfo.h"

#include <CEGUI/CEGUI.h>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;
using Anim = Thalk::CustomHeroRules::CPaletteAnimation;

constexpr const char* WEAPON_REAL = "CustomHero/Hero3D/Weapon/RealPrice";
constexpr const char* WEAPON_VIRTUAL = "CustomHero/Hero3D/Weapon/VirtualPrice";
constexpr const char* WEAPON_CAPTION = "CustomHero/Hero3D/Weapon/Property/Button/text";

Thalk::GC::Hero::Equipable Weapon(std::uint32_t uiId, const char* szName, float fReal, std::uint32_t uiVirtual)
{
    Thalk::GC::Hero::Equipable kWeapon;
    kWeapon.set_id(uiId);
    kWeapon.set_idclass(1);
    kWeapon.set_category("Weapon");
    kWeapon.set_name(szName);
    kWeapon.set_realcost(fReal);
    kWeapon.set_virtualcost(uiVirtual);
    return kWeapon;
}

// The items' pictures are the GUI's images, as in the game.
class CGuiImagesHost : public Thalk::CItemHost
{
public:
    const Thalk::FX* FindFx(const std::string&) const override { return nullptr; }
    std::string GetFxName(const Thalk::FX&) const override { return std::string(); }
    Parameters GetFxParameters(const Thalk::FX&) const override { return Parameters(); }
    bool HasImage(const std::string& strSet, const std::string& strImage) const override
    {
        return CEGUI::ImageManager::getSingletonPtr() != nullptr &&
               CEGUI::ImageManager::getSingleton().isDefined(strSet + "/" + strImage);
    }
    void AddFxToPreload(const std::string&) override {}
};

// The custom-hero screen of a Wizard whose class offers three weapons, the
// first owned, without a 3D preview (no renderer here).
class CustomHeroScreen : public CStartMenuTest
{
protected:
    void SetUp() override
    {
        CStartMenuTest::SetUp();
        m_pPreviousHost = Thalk::GetItemHost();
        Thalk::SetItemHost(&m_kImages);
        auto* pData = Thalk::DataInfoManager::GetInstance();
        ASSERT_NE(pData, nullptr);
        pData->AddWeaponForClass(1, Weapon(501, "01", 0.0f, 0));
        pData->AddWeaponForClass(1, Weapon(502, "02", 2.5f, 300));
        pData->AddWeaponForClass(1, Weapon(503, "03", 1.0f, 4000000000u));
        pData->AddOwnedCustoId(501);
        Start();
        ASSERT_TRUE(m_pState->GotoCreateHero(CEGUI::EventArgs()));
        ASSERT_TRUE(m_pState->GotoCustomHero(CEGUI::EventArgs()));
        ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::CUSTO);
    }

    void TearDown() override
    {
        if (auto* pData = Thalk::DataInfoManager::GetInstance())
        {
            pData->ClearOwnedCustoIds();
            pData->ClearHeroes();
        }
        Thalk::SetItemHost(m_pPreviousHost);
        CStartMenuTest::TearDown();
    }

    void Press(const char* szButton)
    {
        CEGUI::Window* pButton = Cegui(std::string("CustomHero/Hero3D/") + szButton);
        ASSERT_NE(pButton, nullptr) << szButton;
        CEGUI::WindowEventArgs kArgs(pButton);
        if (std::string(szButton).find("Right") != std::string::npos)
            m_pState->OnWeaponRight(kArgs);
        else
            m_pState->OnWeaponLeft(kArgs);
    }

    std::string Text(const std::string& strPath) const { return WindowText("CustomHero/Hero3D/" + strPath); }

    CGuiImagesHost m_kImages;
    Thalk::CItemHost* m_pPreviousHost = nullptr;
};

// The weapon arrows go round the class's weapons both ways; each shows its
// caption, picture and prices, the owned one FREE twice, and the invoice
// follows with the costume's and piece's lines at 0 (their flags start free).
TEST_F(CustomHeroScreen, TheWeaponArrowsGoRoundWithPricesAndInvoice)
{
    EXPECT_EQ(m_pState->GetCustoWeapon(), 0);
    EXPECT_EQ(WindowText(WEAPON_REAL), "FREE");
    EXPECT_EQ(WindowText(WEAPON_VIRTUAL), "FREE");
    EXPECT_EQ(Text("Facture/Total"), "0\u00a0VARN / 0");
    const struct
    {
        const char* szButton;
        int iWeapon;
        const char* szReal;
        const char* szVirtual;
        const char* szInvoice;
        bool bFree;
    } STEPS[] = {
        {"Weapon/Left", 2, "1", "4000000000", "1\u00a0VARN / 4000000000", false},
        {"Weapon/Right", 0, "FREE", "FREE", "0\u00a0VARN / 0", true},
        {"Weapon/Right", 1, "2", "300", "2\u00a0VARN / 300", false},
        {"Weapon/Right", 2, "1", "4000000000", "1\u00a0VARN / 4000000000", false},
        {"Weapon/Right", 0, "FREE", "FREE", "0\u00a0VARN / 0", true},
    };
    for (const auto& kStep : STEPS)
    {
        Press(kStep.szButton);
        EXPECT_EQ(m_pState->GetCustoWeapon(), kStep.iWeapon) << kStep.szButton;
        EXPECT_EQ(WindowText(WEAPON_REAL), kStep.szReal);
        EXPECT_EQ(WindowText(WEAPON_VIRTUAL), kStep.szVirtual);
        EXPECT_EQ(Text("Facture/PriceWeapon"), kStep.szInvoice);
        EXPECT_EQ(Text("Facture/Total"), kStep.szInvoice);
        EXPECT_EQ(Text("Facture/Prix"), "0\u00a0VARN / 0");
        EXPECT_EQ(m_pState->IsWeaponFree(), kStep.bFree);
        EXPECT_EQ(WindowText(WEAPON_CAPTION), "Weapon_Wizard_0" + std::to_string(kStep.iWeapon + 1) + "_MinTitle");
        // Its picture beside the caption, from the weapons' image set.
        CEGUI::Window* pPicto = Cegui("CustomHero/Hero3D/Weapon/Picto");
        ASSERT_NE(pPicto, nullptr);
        EXPECT_TRUE(pPicto->isVisible());
        EXPECT_EQ(pPicto->getProperty("Image"), "Weapon/weapon_wizard_0" + std::to_string(kStep.iWeapon + 1));
    }
}

// A weapon not owned refuses Next with its box and sends nothing; once the
// purchase made it owned, the refresh frees it and its prices read FREE.
// A weapon whose title the game's texts lack shows its own name, one they
// name its title.
TEST_F(CustomHeroScreen, AWeaponTheTextsDoNotNameShowsItsOwnName)
{
    m_gui.SetLabelTexts(
        [](const std::string& strLabel)
        {
            const std::string strText = strLabel == "Weapon_Wizard_01_MinTitle" ? "Oak staff" : "_" + strLabel;
            return std::wstring(strText.begin(), strText.end());
        });
    Press("Weapon/Right");
    EXPECT_EQ(WindowText(WEAPON_CAPTION), "02");
    Press("Weapon/Left");
    EXPECT_EQ(WindowText(WEAPON_CAPTION), "Oak staff");
}

TEST_F(CustomHeroScreen, APricedWeaponRefusesNextUntilItsPurchaseRefreshes)
{
    Press("Weapon/Right");
    Cegui("CustomHero/Hero3D/NameBox/Edit")->setText("Aldo");
    EXPECT_FALSE(m_pState->SendHeroCreate(CEGUI::EventArgs()));
    EXPECT_EQ(OkBox(), "TITLE_WEAPON_IS_NOT_FREE | TEXT_WEAPON_IS_NOT_FREE");
    HideOkBox();
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
    Thalk::DataInfoManager::GetInstance()->AddOwnedCustoId(502);
    m_pState->RefreshCustomHeroAfterPurchase();
    EXPECT_TRUE(m_pState->IsWeaponFree());
    EXPECT_EQ(WindowText(WEAPON_REAL), "FREE");
    EXPECT_EQ(Text("Facture/Total"), "0\u00a0VARN / 0");
    EXPECT_TRUE(m_pState->SendHeroCreate(CEGUI::EventArgs()));
    ASSERT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestHeroCreate"});
    EXPECT_EQ(m_menuHost.Last<Thalk::GC::Hero::RequestHeroCreate>().info().weapon().name(), "02");
}

// The palette: 100 slots made in a grid of five columns from the templates,
// hidden at first; a colour button opens it through the frames, its close
// fades it out; leaving the screen destroys the slots and a second visit
// makes them anew.
TEST_F(CustomHeroScreen, ThePaletteHasAHundredSlotsOpensClosesAndGoesWithTheScreen)
{
    ASSERT_EQ(m_pState->GetPaletteSlotCount(), 100u);
    CEGUI::Window* pFirst = NamedWindow("ColorSlot_0");
    CEGUI::Window* pSixth = NamedWindow("ColorSlot_5");
    CEGUI::Window* pSecond = NamedWindow("ColorSlot_1");
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSixth, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_FLOAT_EQ(pSixth->getPosition().d_x.d_scale, pFirst->getPosition().d_x.d_scale);
    EXPECT_GT(pSixth->getPosition().d_y.d_scale, pFirst->getPosition().d_y.d_scale);
    EXPECT_GT(pSecond->getPosition().d_x.d_scale, pFirst->getPosition().d_x.d_scale);
    EXPECT_FALSE(IsShown("CustomHero/Hero3D/Palette"));

    CEGUI::Window* pSkin = Cegui("CustomHero/Hero3D/PanelCusto/Peau/Color");
    ASSERT_NE(pSkin, nullptr);
    EXPECT_EQ(pSkin->getID(), 1u);
    CEGUI::WindowEventArgs kArgs(pSkin);
    m_pState->OnColourButtonClicked(kArgs);
    EXPECT_FALSE(!pSkin->isDisabled());
    EXPECT_EQ(m_pState->GetPaletteAnimation().GetState(), Anim::OPENING);
    for (int i = 0; i < 200 && m_pState->GetPaletteAnimation().GetState() != Anim::IDLE; ++i)
        m_pState->UpdateCustomHero(16);
    EXPECT_EQ(m_pState->GetPaletteAnimation().GetState(), Anim::IDLE);
    EXPECT_TRUE(m_pState->GetPaletteAnimation().IsOpen());
    EXPECT_TRUE(IsShown("CustomHero/Hero3D/Palette"));
    // No scene, no colours: every slot hidden.
    EXPECT_FALSE(pFirst->isVisible());

    m_pState->OnPaletteClose(CEGUI::EventArgs());
    EXPECT_TRUE(!pSkin->isDisabled());
    for (int i = 0; i < 30; ++i)
        m_pState->UpdateCustomHero(16);
    EXPECT_FALSE(Cegui("CustomHero/Hero3D/Palette")->isVisible());

    const std::size_t uiSubscriptions = m_pState->GetSubscriptionCount();
    ASSERT_TRUE(m_pState->GotoCreateHero(CEGUI::EventArgs()));
    EXPECT_EQ(NamedWindow("ColorSlot_0"), nullptr);
    EXPECT_EQ(m_pState->GetPaletteSlotCount(), 0u);
    EXPECT_LT(m_pState->GetSubscriptionCount(), uiSubscriptions);
    ASSERT_TRUE(m_pState->GotoCustomHero(CEGUI::EventArgs()));
    EXPECT_EQ(m_pState->GetPaletteSlotCount(), 100u);
    EXPECT_EQ(m_pState->GetSubscriptionCount(), uiSubscriptions);
}
} // namespace

namespace
{
// The shop's purchase notice on this screen: the bought weapon is owned, its
// prices read FREE, the invoice drops it and the bank shows the balance.
TEST_F(CustomHeroScreen, APurchaseNoticeFreesTheWeaponAndRefreshesTheBank)
{
    Press("Weapon/Right");
    ASSERT_FALSE(m_pState->IsWeaponFree());
    EXPECT_EQ(Text("Facture/Total"), "2\u00a0VARN / 300");
    Thalk::GC::EventUserInventory kInventory;
    auto* pOwned = kInventory.GetData().add_listuserequipable();
    pOwned->mutable_equipable()->CopyFrom(Weapon(502, "02", 2.5f, 300));
    pOwned->set_quantity(0);
    Deliver(kInventory);
    Thalk::GC::EventNotificationEquipableBought kBought;
    kBought.GetData().set_idequipable(502);
    kBought.GetData().set_quantity(1);
    Deliver(kBought);
    EXPECT_TRUE(m_pState->IsWeaponFree());
    EXPECT_EQ(WindowText(WEAPON_VIRTUAL), "FREE");
    EXPECT_EQ(Text("Facture/Total"), "0\u00a0VARN / 0");
    EXPECT_EQ(Text("Facture/InBankCount"), std::to_string(m_pState->GetVirtualMoney()));
}
} // namespace

namespace
{
// The user inventory answer tells which look parts and weapons are owned:
// those listed with a quantity; it replaces what was owned before.
TEST_F(CustomHeroScreen, TheUserInventoryAnswerTellsWhichWeaponsAreOwned)
{
    Thalk::GC::EventUserInventory kInventory;
    const std::pair<Thalk::GC::Hero::Equipable, std::uint32_t> OWNED[] = {{Weapon(502, "02", 2.5f, 300), 1},
                                                                          {Weapon(503, "03", 1.0f, 4000000000u), 0}};
    for (const auto& [kEquipable, uiQuantity] : OWNED)
    {
        auto* pOwned = kInventory.GetData().add_listuserequipable();
        pOwned->mutable_equipable()->CopyFrom(kEquipable);
        pOwned->set_quantity(uiQuantity);
    }
    Deliver(kInventory);
    const auto* pData = Thalk::DataInfoManager::GetInstance();
    EXPECT_FALSE(pData->IsCustomItemOwned(501));
    EXPECT_TRUE(pData->IsCustomItemOwned(502));
    EXPECT_FALSE(pData->IsCustomItemOwned(503));
    Press("Weapon/Right");
    EXPECT_TRUE(m_pState->IsWeaponFree());
    EXPECT_EQ(WindowText(WEAPON_REAL), "FREE");
    Press("Weapon/Right");
    EXPECT_FALSE(m_pState->IsWeaponFree());
    Press("Weapon/Right");
    EXPECT_FALSE(m_pState->IsWeaponFree());
    EXPECT_EQ(WindowText(WEAPON_REAL), "0");
}
} // namespace
