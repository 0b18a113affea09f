// The guild logo's file browser: one folder of the roots the settings give
// at a time, ".." and the folders first, then the pictures; a picked picture
// becomes the guild logo. Nothing is sent anywhere.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/Image.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>

namespace Thalk
{
namespace
{
constexpr const char* FILE_BROWSER_LAYOUT = "Gui/Layouts/MainMenu/FileBrowser.layout";
constexpr const char* FILE_BROWSER_ROOT = "FileBrowser";
constexpr const char* GUILD_LOGO_TEXTURE = "GUILDLOGO";
// The create-guild screen's logo windows, whichever its layout holds.
constexpr const char* LOGO_WINDOWS[] = {"createguild/decofond/logo/Logo", "createguild/decofond/logo"};

// The returned names carry no imageset prefix. FillFileBrowser puts "Marrak/" in front, so a
// folder's icon becomes "Marrak/Coffre". A kind other than the parent or a folder, such as a
// picture, takes the default.
const char* IconOf(CFileBrowser::EKind eKind)
{
    switch (eKind)
    {
    case CFileBrowser::KIND_PARENT:
        return "Action_Move";
    case CFileBrowser::KIND_FOLDER:
        return "Coffre";
    default:
        return "Mort";
    }
}

// The cast is checked because a handler receives the base type. Arguments that carry no window
// give null, which both row handlers test for.
CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr ? pArgs->window : nullptr;
}

// The picture's pixels as the texture "GUILDLOGO" and the image covering it.
bool MakeLogoImage(const std::string& strBytes)
{
    // The picture is decoded in full before any CEGUI object is touched, so bytes that cannot be
    // decoded return false while the texture and image made for an earlier pick still stand.
    Sdk::CImage kImage;
    std::vector<std::uint8_t> vucPixels;
    if (!kImage.Init() || !kImage.Load(strBytes.data(), strBytes.size()) ||
        !kImage.CopyPixels(Sdk::CImage::FORMAT_RGBA, vucPixels))
        return false;
    const CEGUI::Sizef kSize(static_cast<float>(kImage.GetWidth()), static_cast<float>(kImage.GetHeight()));
    bool bMade = false;
    // bMade turns true at the last statement of the lambda, so a run that stops before its end is
    // reported as a failure.
    Sdk::GuiGuard("making the guild logo",
                  [&]
                  {
                      CEGUI::Renderer* pRenderer = CEGUI::System::getSingleton().getRenderer();
                      CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
                      // The image goes before its texture because it holds a pointer to it. Both
                      // old ones must be gone before the new ones are made: CEGUI refuses to
                      // create a texture or an image under a name already in use.
                      if (images.isDefined(CStateGuiStart::GUILD_LOGO_IMAGE))
                          images.destroy(CStateGuiStart::GUILD_LOGO_IMAGE);
                      if (pRenderer->isTextureDefined(GUILD_LOGO_TEXTURE))
                          pRenderer->destroyTexture(GUILD_LOGO_TEXTURE);
                      CEGUI::Texture& texture = pRenderer->createTexture(GUILD_LOGO_TEXTURE, kSize);
                      // The pixel format must match the FORMAT_RGBA asked of CopyPixels. At four
                      // bytes a pixel, a picture of 64 by 64 needs 16384 bytes in the buffer.
                      texture.loadFromMemory(vucPixels.data(), kSize, CEGUI::Texture::PF_RGBA);
                      auto& image = static_cast<CEGUI::BasicImage&>(
                          images.create("BasicImage", CStateGuiStart::GUILD_LOGO_IMAGE));
                      image.setTexture(&texture);
                      image.setArea(CEGUI::Rectf(CEGUI::Vector2f(0.0f, 0.0f), kSize));
                      image.setAutoScaled(CEGUI::ASM_Disabled);
                      bMade = true;
                  });
    return bMade;
}
} // namespace

// The order matters here: the layout brings the windows, the browser object brings the entries,
// the measure gives the row height, and only then can the rows be made and the two buttons bound.
// If the actor or the layout is missing it returns false before changing anything else.
bool CStateGuiStart::OpenFileBrowser(const CEGUI::EventArgs&)
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || !pGui->LoadLayout(FILE_BROWSER_LAYOUT, true))
        return false;
    SetNormalCursor();
    if (CEGUI::Window* pRoot = GuiData::GetWindow(FILE_BROWSER_ROOT))
        pRoot->setAlwaysOnTop(true);
    std::vector<CFileBrowser::SRoot> vRoots;
    // Without a host the root list stays empty, and the browser object is still made from it.
    if (const CStartMenuHost* pHost = GetStartMenuHost())
        for (const auto& kRoot : pHost->GetFileBrowserRoots())
            vRoots.push_back({kRoot.first, kRoot.second});
    // Every opening starts again on the roots.
    m_pFileBrowser = std::make_unique<CFileBrowser>(vRoots);
    // The row height set here is read by FillFileBrowser. On a screen 1080 pixels high it is 0.021
    // * 1080 = 22.68, and a file row takes 2.5 times that, 56.7 pixels.
    MeasureListItemHeight();
    FillFileBrowser();
    Subscribe<&CStateGuiStart::OnFileBrowserOk>(Record("FileBrowser/ok"), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnFileBrowserCancel>(Record("FileBrowser/cancel"), Sdk::GuiEvent::Clicked());
    return true;
}

// Rebuilds all the rows from the browser's current entries, on opening and after each change of
// folder. A row and its button both take the entry's index as their id, and that id is the sole
// link from a click back to the entry.
void CStateGuiStart::FillFileBrowser()
{
    auto* pList = dynamic_cast<CEGUI::ItemListbox*>(GuiData::GetWindow(FILE_BROWSER_LIST));
    // The old rows' bindings and wrappers go before ClearList takes the windows they refer to.
    // This runs ahead of the null test, so they are dropped even when the list window is gone.
    for (const auto& pRecord : m_vpFileBrowserWindows)
        Unsubscribe(pRecord.get());
    m_vpFileBrowserWindows.clear();
    if (pList == nullptr || m_pFileBrowser == nullptr)
        return;
    GuiData::ClearList(pList);
    GuiData::SetTextByName("FileBrowser/Folder", Sdk::EscapeGuiMarkup(m_pFileBrowser->GetShownFolder()));
    const auto& vEntries = m_pFileBrowser->GetEntries();
    for (std::size_t i = 0; i < vEntries.size(); ++i)
    {
        char szName[32];
        // The buffer holds any index: "FileRow_" is 8 characters, a 64-bit number has at most 20
        // digits, and the terminator makes 29 of 32.
        std::snprintf(szName, sizeof(szName), "FileRow_%zu", i);
        auto* pRow = dynamic_cast<CEGUI::ItemEntry*>(CreateMenuWindow("ThalkLook/ListboxItem", szName));
        CEGUI::Window* pButton = CreateMenuWindow("ThalkLook/ListButton", std::string(szName) + "But");
        CEGUI::Window* pIcon = CreateMenuWindow("ThalkLook/StaticImage", std::string(szName) + "Icon");
        CEGUI::Window* pText = CreateMenuWindow("ThalkLook/StaticText", std::string(szName) + "Text");
        if (pRow == nullptr || pButton == nullptr || pIcon == nullptr || pText == nullptr)
            return;
        pRow->setSelectable(true);
        pRow->setID(static_cast<CEGUI::uint>(i));
        pRow->setProperty("InheritsAlpha", "False");
        pRow->setHeight(CEGUI::UDim(0.0f, 2.5f * m_fListItemHeight));
        pRow->setWidth(CEGUI::UDim(1.0f, 0.0f));
        // The click handlers read the index from the button, while the Ok button reads it from the
        // selected row, so the two ids must stay equal.
        pButton->setID(static_cast<CEGUI::uint>(i));
        pButton->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f)));
        // CEGUI reports double clicks only to a window that wants multi-click events. Without
        // this, OnFileBrowserRowDoubleClicked would not be reached.
        pButton->setWantsMultiClickEvents(true);
        const std::string strImage = std::string("Marrak/") + IconOf(vEntries[i].m_eKind);
        if (CEGUI::ImageManager::getSingleton().isDefined(strImage))
            pIcon->setProperty("Image", strImage);
        pIcon->setArea(CEGUI::URect(CEGUI::UDim(0.02f, 0.0f), CEGUI::UDim(0.1f, 0.0f), CEGUI::UDim(0.12f, 0.0f),
                                    CEGUI::UDim(0.9f, 0.0f)));
        // A disabled child is passed over when CEGUI looks for the window under the mouse, so a
        // click on the icon, or on the text below, lands on the button that has the bindings.
        pIcon->setEnabled(false);
        pText->setText(Sdk::GuiUtf8ToCegui(Sdk::EscapeGuiMarkup(vEntries[i].m_strName)));
        pText->setProperty("Font", vEntries[i].m_eKind == CFileBrowser::KIND_FOLDER ? "Arial-8" : "Qlassik_TB-8");
        pText->setArea(CEGUI::URect(CEGUI::UDim(0.15f, 0.0f), CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f),
                                    CEGUI::UDim(1.0f, 0.0f)));
        pText->setEnabled(false);
        pButton->addChild(pIcon);
        pButton->addChild(pText);
        pRow->addChild(pButton);
        pList->addItem(pRow);
        // The bindings are made through this wrapper and later removed by its raw pointer, so it
        // is kept in m_vpFileBrowserWindows until the rows are rebuilt or the browser closes.
        auto pRecord = std::make_shared<Sdk::CGuiWindow>();
        if (pRecord->Attach(pButton, Sdk::GuiToStdString(pButton->getNamePath(), 2)))
        {
            Subscribe<&CStateGuiStart::OnFileBrowserRowClicked>(pRecord.get(), Sdk::GuiEvent::MouseClick());
            Subscribe<&CStateGuiStart::OnFileBrowserRowDoubleClicked>(pRecord.get(), Sdk::GuiEvent::MouseDoubleClick());
            m_vpFileBrowserWindows.push_back(pRecord);
        }
    }
}

bool CStateGuiStart::OnFileBrowserRowClicked(const CEGUI::EventArgs& args)
{
    auto* pList = dynamic_cast<CEGUI::ItemListbox*>(GuiData::GetWindow(FILE_BROWSER_LIST));
    const CEGUI::Window* pButton = EventWindow(args);
    // The button's id doubles as the row's position in the list. An id past the end is dropped
    // before it reaches selectRange.
    if (pList == nullptr || pButton == nullptr || pButton->getID() >= pList->getItemCount())
        return true;
    pList->clearAllSelections();
    pList->selectRange(pButton->getID(), pButton->getID());
    return true;
}

bool CStateGuiStart::OpenFileBrowserEntry(int iRow)
{
    // Both the double click and the Ok button come through here. A closed browser, a negative row
    // or one past the entries returns false and changes nothing.
    if (m_pFileBrowser == nullptr || iRow < 0 || static_cast<std::size_t>(iRow) >= m_pFileBrowser->GetEntries().size())
        return false;
    // A copy: the entries change with the folder.
    const CFileBrowser::SEntry kEntry = m_pFileBrowser->GetEntries()[static_cast<std::size_t>(iRow)];
    switch (kEntry.m_eKind)
    {
    case CFileBrowser::KIND_PARENT:
        m_pFileBrowser->Up();
        FillFileBrowser();
        return true;
    case CFileBrowser::KIND_FOLDER:
        m_pFileBrowser->Enter(kEntry.m_strName);
        FillFileBrowser();
        return true;
    default:
        // The logo is applied while the browser object still exists, since the path is looked up
        // in it. A picture that fails leaves the browser open on the same folder, so another can
        // be picked.
        if (!ApplyGuildLogo(kEntry.m_strName))
            return false;
        LeaveFileBrowser();
        return true;
    }
}

bool CStateGuiStart::OnFileBrowserRowDoubleClicked(const CEGUI::EventArgs& args)
{
    // The row is selected first, so the highlight matches the entry about to be opened.
    OnFileBrowserRowClicked(args);
    const CEGUI::Window* pButton = EventWindow(args);
    return pButton != nullptr && OpenFileBrowserEntry(static_cast<int>(pButton->getID()));
}

bool CStateGuiStart::OnFileBrowserOk(const CEGUI::EventArgs&)
{
    const auto* pList = dynamic_cast<const CEGUI::ItemListbox*>(GuiData::GetWindow(FILE_BROWSER_LIST));
    // With no row selected, Ok returns false and the browser stays open.
    const CEGUI::ItemEntry* pRow = pList != nullptr ? pList->getFirstSelectedItem() : nullptr;
    return pRow != nullptr && OpenFileBrowserEntry(static_cast<int>(pRow->getID()));
}

bool CStateGuiStart::OnFileBrowserCancel(const CEGUI::EventArgs&)
{
    LeaveFileBrowser();
    return true;
}

// The creation screen under the browser is built again from its layout.
void CStateGuiStart::LeaveFileBrowser()
{
    // The browser goes first, then the creation screen is rebuilt. On a screen other than
    // CREATEGUILD only the browser closes.
    CloseFileBrowser();
    if (m_eCurrentScreen == CREATEGUILD)
        GotoCreateGuild();
}

bool CStateGuiStart::ApplyGuildLogo(const std::string& strName)
{
    std::string strPath;
    std::string strBytes;
    std::string strWhy = "not listed";
    // The steps run in order and stop at the first failure: the name must be one the browser
    // lists, the file must be read, and the bytes must become an image.
    if (m_pFileBrowser == nullptr || !m_pFileBrowser->GetImagePath(strName, strPath) ||
        !CFileBrowser::ReadPicture(strPath, strBytes, &strWhy) || !MakeLogoImage(strBytes))
    {
        // When no step has left a reason of its own, the path tells which one failed. An empty
        // path means the lookup found nothing; a path that was found, with a picture that could
        // not be made into an image, is logged as "unreadable".
        if (strWhy.empty() || strWhy == "not listed")
            strWhy = strPath.empty() ? "not listed" : "unreadable";
        // The file name comes from the disk, so its control bytes are escaped before it enters the
        // log.
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Warning: the guild logo stays as it was: %s is %s",
                          Sdk::EscapeControlBytes(strName).c_str(), strWhy.c_str());
        ShowOkBox("TITLE_GUILD_LOGO", "TEXT_GUILD_LOGO_UNREADABLE");
        return false;
    }
    // The inner window comes first in the array and the loop stops at the first one found, so the
    // outer one is used only when the layout has no inner one.
    for (const char* szWindow : LOGO_WINDOWS)
        if (CEGUI::Window* pLogo = GuiData::GetWindow(szWindow))
        {
            pLogo->setProperty("Image", GUILD_LOGO_IMAGE);
            break;
        }
    return true;
}

bool CStateGuiStart::CloseFileBrowser()
{
    // Bindings and wrappers go while the row windows still exist; the list is emptied and the
    // layout unloaded after them.
    for (const auto& pRecord : m_vpFileBrowserWindows)
        Unsubscribe(pRecord.get());
    m_vpFileBrowserWindows.clear();
    UnsubscribeByName(FILE_BROWSER_ROOT);
    GuiData::ClearListByName(FILE_BROWSER_LIST);
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(FILE_BROWSER_LAYOUT, false);
    // With the object gone, a late call to OpenFileBrowserEntry or ApplyGuildLogo fails its null
    // test instead of working on old entries.
    m_pFileBrowser.reset();
    SetNormalCursor();
    return true;
}
} // namespace Thalk
