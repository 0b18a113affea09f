// The left menu: the account's name and money, and the shop advert that
// slides the next unowned item across its lower corner; a click opens the
// web shop searching for the item shown.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/OptionsScreenHost.h"
#include "Thalk/Game/Actors/Gui/Core/ShopAdvert.h"
#include "Thalk/Game/Actors/Gui/Core/StartItems.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"
#include "Thalk/Game/Actors/Gui/Core/WebPages.h"

#include "Sdk/Common/Output.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"

#include <CEGUI/CEGUI.h>

#include <array>

namespace Thalk
{
namespace
{
constexpr const char* LEFT_MENU = "LeftFixMenu";
constexpr const char* ITEM_NAME = "LeftFixMenu/Pub/ItemName";
// The advert's boxes: the strip, the caption, the picture, the item name.
constexpr std::array<const char*, 4> ADVERT_WINDOWS = {"LeftFixMenu/Pub/ScrollingShop", "LeftFixMenu/Pub/Title",
                                                       "LeftFixMenu/Pub/ScrollingBoxPicto", ITEM_NAME};
constexpr float PAUSE_SECONDS = 4.0f;
// The strip's own speed; the others cross their width in as long as it does.
constexpr float STRIP_SPEED = 300.0f;
constexpr std::size_t CLASS_COUNT = 4;

void SetNormalCursor()
{
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(0);
}

std::string ImageName(const char* szSet, const std::string& strImage)
{
    return std::string(szSet) + "/" + strImage;
}

// A picture the image sets lack leaves the window as it is.
void SetImageIfDefined(CEGUI::Window* pWindow, const std::string& strImage)
{
    if (pWindow != nullptr && pWindow->isPropertyPresent("Image") &&
        CEGUI::ImageManager::getSingleton().isDefined(strImage))
        pWindow->setProperty("Image", strImage);
}

// The unowned items of one class index (0 Wizard, 1 Thief, 2 Executioner, 3
// any other): the cache keys them by the index + 1.
void CollectUnowned(std::uint32_t uiClass, std::vector<ShopAdvert::Equipable>& vWeapons,
                    std::vector<ShopAdvert::Equipable>& vCustos)
{
    DataInfoManager* pData = DataInfoManager::GetInstance();
    for (const auto& [strCategory, vItems] : pData->GetCustoCategoriesForClass(uiClass + 1))
        for (const ShopAdvert::Equipable& kItem : vItems)
            if (!pData->IsCustomItemOwned(kItem.id()))
                vCustos.push_back(kItem);
    for (const ShopAdvert::Equipable& kItem : pData->GetWeaponsForClass(uiClass + 1))
        if (!pData->IsCustomItemOwned(kItem.id()))
            vWeapons.push_back(kItem);
}
// Unloaded layouts stay, hidden: the menu is open while its root shows.
bool IsLeftMenuOpen()
{
    CEGUI::Window* pRoot = GuiData::GetWindow(LEFT_MENU);
    return pRoot != nullptr && pRoot->isVisible();
}
} // namespace

struct CStateGuiStart::SLeftMenu
{
    std::vector<ShopAdvert::CScrollingBox> vBoxes;
    ShopAdvert::SChoice kAdvert;
    // Per class index: filled once, unowned weapons and parts.
    std::array<bool, CLASS_COUNT> abFilled = {};
    std::array<std::vector<ShopAdvert::Equipable>, CLASS_COUNT> avWeapons;
    std::array<std::vector<ShopAdvert::Equipable>, CLASS_COUNT> avCustos;
};

bool CStateGuiStart::BuildLeftMenu()
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || !pGui->LoadLayout(LEFT_MENU_LAYOUT, false))
        return false;
    if (!m_pLeftMenu)
        m_pLeftMenu = std::make_shared<SLeftMenu>();
    if (CEGUI::Window* pRoot = GuiData::GetWindow(LEFT_MENU))
        pRoot->setAlwaysOnTop(true);
    SetNormalCursor();
    UnsubscribeByName(LEFT_MENU);
    Subscribe<&CStateGuiStart::OnShopClicked>(Record("LeftFixMenu/Pub/ShopButt"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnShopClicked>(Record("LeftFixMenu/Pub/ScrollingShop"), Sdk::GuiEvent::Clicked());
    SubscribeHandCursor(Record("LeftFixMenu/Pub"));
    SubscribeHandCursor(Record("LeftFixMenu/Pub/ShopButt"));
    SubscribeByName(LEFT_MENU, "LeftFixMenu/Pub/ShopButt", "GOTOSHOP", "", true);
    GuiData::SetTextByName("LeftFixMenu/ChosenImage/NomCompte", Sdk::GuiUtf8ToCegui(m_sUserName));
    GuiData::SetTextByName("LeftFixMenu/ChosenImage/Money", Sdk::Format("%d", m_iVirtualMoney));
    // Every box crosses its own width in h seconds: a cycle is 4h + 8 s, the
    // strip on stage while the item's three boxes wait, and the other way round.
    CEGUI::Window* pStrip = GuiData::GetWindow(ADVERT_WINDOWS[0]);
    const float fStripWidth = pStrip != nullptr ? pStrip->getPixelSize().d_width : 0.0f;
    const float fCrossing = fStripWidth / STRIP_SPEED;
    m_pLeftMenu->vBoxes.clear();
    for (const char* szWindow : ADVERT_WINDOWS)
    {
        CEGUI::Window* pWindow = GuiData::GetWindow(szWindow);
        if (pWindow == nullptr || fCrossing <= 0.0f)
            continue;
        const bool bStrip = pWindow == pStrip;
        const float fSpeed = bStrip ? STRIP_SPEED : pWindow->getPixelSize().d_width / fCrossing;
        ShopAdvert::CScrollingBox::CCycleEnd onCycleEnd;
        if (szWindow == ITEM_NAME)
            onCycleEnd = [this] { ShowNextShopAdvert(); };
        m_pLeftMenu->vBoxes.emplace_back(pWindow, fSpeed, PAUSE_SECONDS, 2.0f * fCrossing + PAUSE_SECONDS, !bStrip,
                                         std::move(onCycleEnd));
    }
    SetImageIfDefined(pStrip, "TEXTURE_GUI/ShopButt");
    ShowNextShopAdvert();
    return true;
}

void CStateGuiStart::CloseLeftMenu()
{
    if (!IsLeftMenuOpen())
        return;
    if (m_pLeftMenu)
    {
        for (ShopAdvert::CScrollingBox& kBox : m_pLeftMenu->vBoxes)
            kBox.PutBack();
        m_pLeftMenu->vBoxes.clear();
    }
    UnsubscribeByName(LEFT_MENU);
    RemoveSubscriptions(LEFT_MENU);
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(LEFT_MENU_LAYOUT, false);
    SetNormalCursor();
}

void CStateGuiStart::UpdateLeftMenu(std::int32_t iDt)
{
    if (!m_pLeftMenu || !IsLeftMenuOpen())
        return;
    // The item name's cycle end may rebuild nothing but its own texts.
    for (ShopAdvert::CScrollingBox& kBox : m_pLeftMenu->vBoxes)
        kBox.Update(iDt);
}

void CStateGuiStart::ShowNextShopAdvert()
{
    if (!m_pLeftMenu)
        return;
    DataInfoManager* pData = DataInfoManager::GetInstance();
    const std::uint32_t uiHeroClass = pData->GetCurrentHero().info().idclass();
    // Hero classes 1 to 3 are the indices 0 to 2; any other is 3.
    const std::uint32_t uiClass = uiHeroClass >= 1 && uiHeroClass <= 3 ? uiHeroClass - 1 : 3;
    SLeftMenu& kMenu = *m_pLeftMenu;
    if (!kMenu.abFilled[uiClass])
    {
        CollectUnowned(uiClass, kMenu.avWeapons[uiClass], kMenu.avCustos[uiClass]);
        kMenu.abFilled[uiClass] = true;
    }
    CStartMenuHost* pHost = GetStartMenuHost();
    const ShopAdvert::CRandom random = [pHost] { return pHost != nullptr ? pHost->NextRandom() : 0u; };
    kMenu.kAdvert = ShopAdvert::Choose(kMenu.avWeapons[uiClass], kMenu.avCustos[uiClass],
                                       pData->GetCustoCategoriesForClass(0), random);
    const bool bItem = kMenu.kAdvert.eKind != ShopAdvert::NOTHING;
    // With nothing to sell the item's windows hide and the link searches nothing.
    for (const char* szWindow : {ITEM_NAME, "LeftFixMenu/Pub/Title", "LeftFixMenu/Pub/ScrollingBoxPicto"})
        if (CEGUI::Window* pWindow = GuiData::GetWindow(szWindow); pWindow != nullptr && !bItem)
            pWindow->setVisible(false);
    if (!bItem)
        return;
    const std::string strKey = GetEquipableKey(kMenu.kAdvert.kItem);
    GuiData::SetTextByName(ITEM_NAME, GuiData::GetLocalizedTextOr(strKey + "_MinTitle", kMenu.kAdvert.kItem.name()));
    GuiData::SetTextByName("LeftFixMenu/Pub/Title", GuiData::GetLocalizedText(kMenu.kAdvert.szCaption));
    SetImageIfDefined(GuiData::GetWindow("LeftFixMenu/Pub/ScrollingBoxPicto/Picto"), ImageName("Inventaire", strKey));
}

bool CStateGuiStart::OnShopClicked(const CEGUI::EventArgs&)
{
    std::string strSearch;
    CEGUI::Window* pName = GuiData::GetWindow(ITEM_NAME);
    if (pName != nullptr && pName->isVisible() && m_pLeftMenu && m_pLeftMenu->kAdvert.eKind != ShopAdvert::NOTHING)
    {
        // The shop knows the item by its title, or by its own name when the texts have none.
        const GC::Hero::Equipable& kItem = m_pLeftMenu->kAdvert.kItem;
        const std::string strLabel = GetEquipableKey(kItem) + "_Title";
        strSearch = GuiData::ToStdString(GuiData::GetLocalizedText(strLabel));
        if (GuiData::IsTextOfMissingLabel(strSearch, strLabel))
            strSearch = kItem.name();
    }
    const COptionsScreenHost* pOptions = GetOptionsScreenHost();
    const auto* pGui = Sdk::DynamicCast<const CActorGui>(GetActor());
    WebPages::OpenShop(pGui != nullptr ? pGui->GetWebPageBase() : std::string(),
                       pOptions != nullptr ? pOptions->GetCurrentLanguage() : std::string(), strSearch);
    if (pName != nullptr)
        pName->moveToFront();
    return true;
}

int CStateGuiStart::GetShopAdvertKind() const
{
    return m_pLeftMenu && IsLeftMenuOpen() ? m_pLeftMenu->kAdvert.eKind : 0;
}

std::string CStateGuiStart::GetShopAdvertKey() const
{
    return GetShopAdvertKind() != 0 ? GetEquipableKey(m_pLeftMenu->kAdvert.kItem) : std::string();
}
} // namespace Thalk
