// The GUI system's registry of windows and layouts: lookups by name, by CEGUI
// window, by parent and by row and column; walks; layout loading and
// destruction.
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"
#include "Sdk/GUI/GuiEventDelivery.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"

#include <CEGUI/CEGUI.h>

namespace Sdk
{
namespace
{
// The mark counts anywhere in the string, so a full name such as "Main/Frame__auto_x/Text" matches
// through its middle part and everything below an auto window is treated as one too.
bool IsAutoWindowName(const std::string& strName)
{
    return strName.find("__auto") != std::string::npos;
}

// Equality is built from operator< alone: two paths are the same when neither sorts before the
// other, so it follows whatever CPath's ordering treats as equal.
bool SamePath(const CPath& left, const CPath& right)
{
    return !(left < right) && !(right < left);
}

// Windows still using the tooltip as their own let go of it before it goes.
void DestroyTooltip(CEGUI::Window* pTooltip)
{
    CEGUI::WindowManager& manager = CEGUI::WindowManager::getSingleton();
    // The tooltip may already be gone: when it was still a child of the layout, destroying the
    // layout's root took it along.
    if (!manager.isAlive(pTooltip))
    {
        return;
    }
    // Users are gathered first and changed afterwards, because setTooltip can destroy a tooltip
    // its window owns and so alter the registry this loop iterates over.
    std::vector<CEGUI::Window*> vUsers;
    for (auto it = manager.getIterator(); !it.isAtEnd(); ++it)
    {
        CEGUI::Window* pUser = it.getCurrentValue();
        // getTooltip falls back to the default tooltip for a window without its own. Such a window
        // has no pointer of its own to clear, so it is left out.
        if (!pUser->isUsingDefaultTooltip() && pUser->getTooltip() == pTooltip)
        {
            vUsers.push_back(pUser);
        }
    }
    for (CEGUI::Window* pUser : vUsers)
    {
        pUser->setTooltip(nullptr);
    }
    // Asked again because the setTooltip calls above may have destroyed windows, this one
    // included.
    if (manager.isAlive(pTooltip))
    {
        manager.destroyWindow(pTooltip);
    }
}

// A text or tooltip text a layout gives its window is the game's own: its markup is drawn.
bool OnLayoutProperty(CEGUI::Window* pWindow, CEGUI::String& strName, CEGUI::String& strValue, void*)
{
    // CEGUI calls this before it applies each property, so parsing is switched on, or the tooltip
    // text marked, by the time the text arrives. Returning true lets the property be applied in
    // each case.
    if (strName == CEGUI::Window::TextPropertyName)
    {
        SetGuiMarkupEnabled(*pWindow, true);
    }
    else if (strName == CEGUI::Window::TooltipTextPropertyName)
    {
        MarkGuiTooltipTextOwn(*pWindow, strValue);
    }
    return true;
}
} // namespace

// Returns the root of a loaded tree, hidden and without a parent, or null after a warning.
// Registering its names and placing it are left to the caller.
CEGUI::Window* CGuiSystem::LoadLayoutWindow(const CPath& file, const std::string& strPrefix)
{
    CEGUI::Window* pWindow = nullptr;
    try
    {
        pWindow = CEGUI::WindowManager::getSingleton().loadLayoutFromFile(GuiUtf8ToCegui(file.ToString()), "",
                                                                          &OnLayoutProperty);
        // Names are relative to the parent: the prefix on the root names the whole tree apart.
        if (pWindow != nullptr && !strPrefix.empty())
        {
            // With prefix "a_" a root called "Main" becomes "a_Main" and its button "a_Main/Ok",
            // which lets one file be loaded several times under different prefixes.
            pWindow->setName(GuiUtf8ToCegui(strPrefix + pWindow->getName().c_str()));
        }
    }
    catch (const CEGUI::Exception& exception)
    {
        SDK_WARNING("GUI Window loading from file failed : %s", exception.getMessage().c_str());
        // The pointer is set here only if loading worked and the renaming threw; the finished tree
        // is then destroyed, since no caller will get to see it. A failed load leaves it null.
        if (pWindow != nullptr)
        {
            GuiGuard("destroying a refused layout",
                     [&] { CEGUI::WindowManager::getSingleton().destroyWindow(pWindow); });
        }
        return nullptr;
    }
    catch (...)
    {
        pWindow = nullptr;
    }
    if (pWindow == nullptr)
    {
        SDK_WARNING("Could not load GUI window %s", file.ToString().c_str());
        return nullptr;
    }
    // A new layout stays out of sight until it is shown. The guard's result is not checked: the
    // layout is returned whether or not hiding it worked.
    GuiGuard("hiding a loaded layout",
             [&]
             {
                 pWindow->setAlpha(0.0f);
                 pWindow->setVisible(false);
             });
    return pWindow;
}

// Works in steps that are undone on failure: load the tree, attach a record, claim the full names,
// place it under the root window. The layout enters m_mLayouts last, so lookups never find one
// that is half set up.
CGuiLayout* CGuiSystem::LoadLayout(const CPath& file, const std::string& strPrefix)
{
    if (!HasCeguiSystem())
    {
        return nullptr;
    }
    CEGUI::Window* pWindow = LoadLayoutWindow(file, strPrefix);
    if (pWindow == nullptr)
    {
        return nullptr;
    }
    // Read after the prefix was applied, so this is the name that keys m_mLayouts and starts the
    // full name of each window in the tree.
    const std::string strName = pWindow->getName().c_str();
    auto pLayout = std::make_unique<CGuiLayout>();
    if (!pLayout->AttachLayout(pWindow, file, strPrefix))
    {
        pLayout->Release();
        return nullptr;
    }
    // A second layout of that name, or one whose windows would take full
    // names already given out, would make names ambiguous: it is refused.
    if (m_mLayouts.count(strName) != 0 || m_fullNames.Find(strName) != nullptr)
    {
        SDK_WARNING("GUI system internal error");
        pLayout->Release();
        return nullptr;
    }
    // A failed registration is followed by UnregisterTree, here as in RegisterWindowTree and
    // RenameWindowTree, so that names entered before the failure do not stay behind.
    if (!m_fullNames.RegisterTree(pWindow, strName))
    {
        SDK_WARNING("GUI system internal error");
        m_fullNames.UnregisterTree(pWindow);
        pLayout->Release();
        return nullptr;
    }
    // Without a root window the layout is still registered, only not placed. DestroyWindow allows
    // for this by checking the parent before it removes the child.
    if (m_pRootWindow && m_pRootWindow->GetCeguiWindow())
    {
        CEGUI::Window* pRoot = m_pRootWindow->GetCeguiWindow();
        // Once placed, the layout stops inheriting alpha, so its opacity is its own and does not
        // get multiplied by the root window's.
        if (!GuiGuard("placing a layout",
                      [&]
                      {
                          pRoot->addChild(pWindow);
                          pWindow->setInheritsAlpha(false);
                      }))
        {
            m_fullNames.UnregisterTree(pWindow);
            pLayout->Release();
            return nullptr;
        }
    }
    // The plain pointer is taken before the move, which leaves pLayout empty.
    CGuiLayout* pResult = pLayout.get();
    m_mLayouts.emplace(strName, std::move(pLayout));
    return pResult;
}

// Destroys whole layouts: a null pointer, or a window that is not itself a layout in m_mLayouts,
// is ignored. Records go first, then full names, then the CEGUI windows, because each step still
// needs what the later ones remove.
void CGuiSystem::DestroyWindow(CGuiWindow* pWindow)
{
    if (pWindow == nullptr)
    {
        return;
    }
    auto it = m_mLayouts.find(pWindow->CGuiWindow::GetName());
    // A matching name is not enough: the entry must hold this very object, or another layout of
    // the same name would be destroyed in its place.
    if (it == m_mLayouts.end() || it->second.get() != pWindow)
    {
        return;
    }
    if (IsDeliveringGuiEvent())
    {
        // A handler unloads a layout, maybe the one whose window called it:
        // its windows, their records and subscriptions go once CEGUI has
        // returned from the delivery, which still walks the event's slots.
        // A layout loaded again before then stays (the manager drops the
        // action); the action is the layout's own.
        const std::string strLayout = it->first;
        RunAfterGuiEventDelivery(pWindow,
                                 [this, strLayout, pWindow]
                                 {
                                     // By now the layout may have been destroyed in another way,
                                     // so pWindow is merely compared, not dereferenced, until the
                                     // map shows that it still holds it. The name is a captured
                                     // copy because the map key dies with its entry.
                                     auto itLayout = m_mLayouts.find(strLayout);
                                     if (itLayout != m_mLayouts.end() && itLayout->second.get() == pWindow)
                                     {
                                         DestroyWindow(pWindow);
                                     }
                                 });
        return;
    }
    // ListTree makes records for named windows that had none, and these are released here with the
    // rest. The layout itself heads the list and is skipped, as its record lives in m_mLayouts.
    WindowList vList;
    ListTree(pWindow, &vList);
    for (CGuiWindow* pListed : vList)
    {
        if (pListed != pWindow)
        {
            ReleaseWindowEntry(pListed->GetName());
        }
    }
    // The CEGUI pointer and the name are taken out before the record is released and its entry
    // erased. With the entry gone, OnWindowDestroyed cannot find the layout in the map and release
    // it a second time.
    CEGUI::Window* pCegui = pWindow->GetCeguiWindow();
    const std::string strName = it->first;
    std::unique_ptr<CGuiLayout> pLayout = std::move(it->second);
    m_mLayouts.erase(it);
    pLayout->Release();
    if (pCegui != nullptr)
    {
        // A tooltip is no child its parent destroys, and one shown or hidden
        // has left the layout: the layout's tooltips are destroyed with it.
        std::vector<CEGUI::Window*> vTooltips;
        // This search goes by full name, so it also finds tooltips that have left the tree. It has
        // to come before UnregisterTree, which takes the names away.
        for (CEGUI::Window* pNamed : m_fullNames.FindUnder(strName))
        {
            if (dynamic_cast<CEGUI::Tooltip*>(pNamed) != nullptr)
            {
                vTooltips.push_back(pNamed);
            }
        }
        m_fullNames.UnregisterTree(pCegui);
        GuiGuard("destroying a layout",
                 [&]
                 {
                     // The layout may have been loaded without a root window or moved elsewhere
                     // since, so it is removed from the root only when it is really its child.
                     if (m_pRootWindow && m_pRootWindow->GetCeguiWindow() &&
                         pCegui->getParent() == m_pRootWindow->GetCeguiWindow())
                     {
                         m_pRootWindow->GetCeguiWindow()->removeChild(pCegui);
                     }
                     CEGUI::WindowManager::getSingleton().destroyWindow(pCegui);
                     for (CEGUI::Window* pTooltip : vTooltips)
                     {
                         DestroyTooltip(pTooltip);
                     }
                     // destroyWindow just moves windows to CEGUI's dead pool; cleaning the pool
                     // frees their memory. That has to wait while an event is being delivered, as
                     // CEGUI may still be using one of them.
                     if (!IsDeliveringGuiEvent())
                     {
                         CEGUI::WindowManager::getSingleton().cleanDeadPool();
                     }
                 });
    }
}

// Keeps the records in step when CEGUI destroys a window. The record is looked for among the
// windows, then the layouts, then as the root window, and is released by whichever owns it.
bool CGuiSystem::OnWindowDestroyed(const CEGUI::EventArgs& args)
{
    // CEGUI frees the window later: its record is still readable now, and never after.
    CEGUI::Window* pCegui = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    CGuiWindow* pWindow = CGuiWindow::GetUserData(pCegui) ? GetGuiWindow(pCegui) : nullptr;
    // The record must still point at this window; one that was released or attached to another is
    // left alone.
    if (pWindow == nullptr || pWindow->GetCeguiWindow() != pCegui)
    {
        return false;
    }
    const std::string strName = pWindow->CGuiWindow::GetName();
    // Pointers are compared as well as names, so a different record filed under the same name is
    // not released by mistake. The name is a copy because the record that holds it is about to go.
    if (FindWindowByName(strName) == pWindow)
    {
        ReleaseWindowEntry(strName);
    }
    else if (auto it = m_mLayouts.find(strName); it != m_mLayouts.end() && it->second.get() == pWindow)
    {
        it->second->Release();
        m_mLayouts.erase(it);
    }
    else if (m_pRootWindow.get() == pWindow)
    {
        m_pRootWindow->Release();
        m_pRootWindow.reset();
    }
    // False tells CEGUI the event was not handled here, whatever was released.
    return false;
}

// An unknown name does nothing, so callers need not check first. The name is not read after the
// lookup, which matters if it is stored in the record being erased.
void CGuiSystem::ReleaseWindowEntry(const std::string& strName)
{
    auto it = m_mWindows.find(strName);
    if (it == m_mWindows.end())
    {
        return;
    }
    it->second->Release();
    m_mWindows.erase(it);
}

// CEGUI answers with the innermost active window, or the root itself when none of its children is
// active. A window that has no record yet gives null; none is made for it here.
CGuiWindow* CGuiSystem::GetActiveWindow()
{
    if (!HasCeguiSystem() || !m_pRootWindow || m_pRootWindow->GetCeguiWindow() == nullptr)
    {
        return nullptr;
    }
    CEGUI::Window* pActive = m_pRootWindow->GetCeguiWindow()->getActiveChild();
    if (pActive == nullptr || CGuiWindow::GetUserData(pActive) == nullptr)
    {
        return nullptr;
    }
    return GetGuiWindow(pActive);
}

CGuiWindow* CGuiSystem::FindWindowByName(const std::string& strName)
{
    auto it = m_mWindows.find(strName);
    return it == m_mWindows.end() ? nullptr : it->second.get();
}

CGuiLayout* CGuiSystem::FindLayoutByName(const std::string& strName)
{
    auto it = m_mLayouts.find(strName);
    return it == m_mLayouts.end() ? nullptr : it->second.get();
}

// If a file was loaded several times under different prefixes, the first match in the map's order
// is returned. FindLayout tells such layouts apart by name.
CGuiLayout* CGuiSystem::FindLayoutByFile(const CPath& file)
{
    for (auto& [strName, pLayout] : m_mLayouts)
    {
        if (SamePath(pLayout->GetFile(), file))
        {
            return pLayout.get();
        }
    }
    return nullptr;
}

CGuiLayout* CGuiSystem::FindLayout(const CPath& file, const std::string& strName)
{
    for (auto& [strKey, pLayout] : m_mLayouts)
    {
        if (SamePath(pLayout->GetFile(), file) && pLayout->GetName() == strName)
        {
            return pLayout.get();
        }
    }
    return nullptr;
}

// Records are made on demand. The first request for "Main/Frame/Ok" finds no record, sees that
// "Main" is a layout, finds the CEGUI window by full name and stores a new record; the next
// request returns that record from the first lookup.
CGuiWindow* CGuiSystem::FindOrCreateWindow(const CPath& name)
{
    const std::string& strName = name.ToString();
    if (CGuiWindow* pWindow = FindWindowByName(strName))
    {
        return pWindow;
    }
    if (CGuiLayout* pLayout = FindLayoutByName(strName))
    {
        return pLayout;
    }
    // A name without a parent could only be a layout, and that lookup has just failed. Auto
    // windows get no record.
    if (!name.HasParent() || IsAutoWindowName(strName))
    {
        return nullptr;
    }
    // Only windows inside a registered layout are handed out.
    if (FindLayoutByName(name.GetFirst()) == nullptr)
    {
        return nullptr;
    }
    CEGUI::Window* pChild = m_fullNames.Find(strName);
    if (pChild == nullptr)
    {
        return nullptr;
    }
    auto pWindow = std::make_unique<CGuiWindow>();
    if (!pWindow->Attach(pChild, strName))
    {
        pWindow->Release();
        SDK_WARNING("Could not create GUI window");
        return nullptr;
    }
    CGuiWindow* pResult = pWindow.get();
    m_mWindows.emplace(strName, std::move(pWindow));
    return pResult;
}

CGuiWindow* CGuiSystem::GetWindow(const CPath& name)
{
    if (CGuiWindow* pWindow = FindOrCreateWindow(name))
    {
        return pWindow;
    }
    return FindLayout(name, "");
}

// Goes from a CEGUI window to its record. User data means that a record exists; otherwise the
// window's full name is looked up and GetWindow may create one. Auto windows and windows without a
// registered full name give null.
CGuiWindow* CGuiSystem::GetWindowFor(CEGUI::Window* pWindow)
{
    if (pWindow == nullptr)
    {
        return nullptr;
    }
    if (CGuiWindow::GetUserData(pWindow) != nullptr)
    {
        return GetGuiWindow(pWindow);
    }
    if (IsAutoWindowName(pWindow->getName().c_str()))
    {
        return nullptr;
    }
    const std::string strFullName = m_fullNames.GetFullName(pWindow);
    return strFullName.empty() ? nullptr : GetWindow(CPath(strFullName));
}

CGuiWindow* CGuiSystem::GetChild(const CPath& name, CGuiWindow* pParent)
{
    if (pParent == nullptr || pParent->GetCeguiWindow() == nullptr)
    {
        return nullptr;
    }
    const std::string strParent = pParent->GetName();
    if (name.ToString() == strParent)
    {
        return pParent;
    }
    // The name is full, or relative to the parent.
    CEGUI::Window* pFound = m_fullNames.Find(name.ToString());
    if (pFound == nullptr)
    {
        pFound = m_fullNames.Find(strParent + "/" + name.ToString());
    }
    // A full name can match a window in another layout or branch, so the result must lie below
    // pParent. A full match outside it gives null, without trying the relative reading.
    if (pFound == nullptr || !pFound->isAncestor(pParent->GetCeguiWindow()))
    {
        return nullptr;
    }
    return GetWindowFor(pFound);
}

CGuiWindow* CGuiSystem::GetIndexedChild(const CPath& relative, CGuiWindow* pParent, CGuiWindow* pTemplate, int iRow,
                                        int iColumn)
{
    if (pParent == nullptr || pTemplate == nullptr)
    {
        return nullptr;
    }
    // Template "Main/Row", row 3, column 12 and a relative text of "/Ok" give
    // "Main/Row/003_012/Ok". The relative text is appended with no separator, and numbers above
    // 999 simply take more digits.
    const std::string strName =
        Format("%s/%03d_%03d", pTemplate->GetName().c_str(), iRow, iColumn) + relative.ToString();
    return GetChild(CPath(strName), pParent);
}

// Depth first, each window before its children; VisitTree and ListTree both run on it. False means
// that the starting window is null or has no CEGUI window; results from deeper levels are not
// passed up.
bool CGuiSystem::VisitTreeOf(CGuiWindow* pWindow, const Visitor* pVisitor, WindowList* pList)
{
    if (pWindow == nullptr || pWindow->GetCeguiWindow() == nullptr)
    {
        return false;
    }
    if (pList != nullptr)
    {
        pList->push_back(pWindow);
    }
    if (pVisitor != nullptr && pVisitor->HasInvoker())
    {
        (*pVisitor)(pWindow);
    }
    CEGUI::Window* pCegui = pWindow->GetCeguiWindow();
    // The count is read afresh on each turn, so the index stays in range if the visitor changes
    // the children. A child without a record is skipped together with everything below it.
    for (size_t i = 0; i < pCegui->getChildCount(); ++i)
    {
        if (CGuiWindow* pChild = GetWindowFor(pCegui->getChildAtIdx(i)))
        {
            VisitTreeOf(pChild, pVisitor, pList);
        }
    }
    return true;
}

bool CGuiSystem::VisitTree(CGuiWindow* pWindow, const Visitor& visitor)
{
    return VisitTreeOf(pWindow, &visitor, nullptr);
}

// Stops at the first layout that has no CEGUI window, after earlier ones were visited. The visitor
// must not load or destroy layouts directly, as this loop is iterating over m_mLayouts.
bool CGuiSystem::VisitLayouts(const Visitor& visitor)
{
    for (auto& [strName, pLayout] : m_mLayouts)
    {
        if (!VisitTree(pLayout.get(), visitor))
        {
            return false;
        }
    }
    return true;
}

// Appends to the list without clearing it, and like any walk it creates missing records on the
// way.
bool CGuiSystem::ListTree(CGuiWindow* pWindow, WindowList* pList)
{
    return VisitTreeOf(pWindow, nullptr, pList);
}

bool CGuiSystem::ListLayouts(WindowList* pList)
{
    for (auto& [strName, pLayout] : m_mLayouts)
    {
        if (!ListTree(pLayout.get(), pList))
        {
            return false;
        }
    }
    return true;
}

// The name must be free among window records, layouts and full names alike, since lookups consult
// all three.
bool CGuiSystem::RegisterWindowTree(CEGUI::Window* pRoot, const std::string& strFullName)
{
    if (pRoot == nullptr || strFullName.empty() || m_mWindows.count(strFullName) != 0 ||
        m_mLayouts.count(strFullName) != 0 || m_fullNames.Find(strFullName) != nullptr)
    {
        return false;
    }
    if (!m_fullNames.RegisterTree(pRoot, strFullName))
    {
        m_fullNames.UnregisterTree(pRoot);
        return false;
    }
    return true;
}

bool CGuiSystem::RenameWindowTree(CEGUI::Window* pRoot, const std::string& strFullName)
{
    const std::string strOld = m_fullNames.GetFullName(pRoot);
    if (strOld.empty() || strFullName.empty() || m_mWindows.count(strFullName) != 0 ||
        m_mLayouts.count(strFullName) != 0 || m_fullNames.Find(strFullName) != nullptr)
    {
        return false;
    }
    // A record keeps the name it was made with: such a tree is not renamed.
    for (CEGUI::Window* pWindow : m_fullNames.FindUnder(strOld))
    {
        // For example, a record at "Main/Old/Ok" would stay filed under that key in m_mWindows
        // while its window answered to a new name. One such record anywhere in the tree refuses
        // the renaming.
        if (CGuiWindow::GetUserData(pWindow) != nullptr)
        {
            return false;
        }
    }
    // The old names are dropped before the new ones are entered. If that fails, the partial new
    // set is cleared and the tree is registered under its old name again.
    m_fullNames.UnregisterTree(pRoot);
    if (m_fullNames.RegisterTree(pRoot, strFullName))
    {
        return true;
    }
    m_fullNames.UnregisterTree(pRoot);
    m_fullNames.RegisterTree(pRoot, strOld);
    return false;
}

// Unlike FindOrCreateWindow, this makes a new CEGUI window and refuses a name that already has a
// record. The new record is stored at once under the child's full name.
CGuiWindow* CGuiSystem::CreateChildWindow(CGuiWindow* pParent, const std::string& strType,
                                          const std::string& strLeafName)
{
    if (pParent == nullptr || pParent->GetCeguiWindow() == nullptr)
    {
        return nullptr;
    }
    if (!CGuiFullNames::AcceptLeafName(pParent->GetName(), strLeafName))
    {
        return nullptr;
    }
    const std::string strFullName = CGuiFullNames::ChildFullName(pParent->GetName(), strLeafName);
    if (m_mWindows.count(strFullName) != 0 || m_mLayouts.count(strFullName) != 0)
    {
        SDK_WARNING("GUI: window \"%s\" already exists", strFullName.c_str());
        return nullptr;
    }
    // The parent must be known by its full name for the child's to be right.
    if (m_fullNames.Find(pParent->GetName()) != pParent->GetCeguiWindow())
    {
        return nullptr;
    }
    CEGUI::Window* pChild = m_fullNames.CreateChild(pParent->GetCeguiWindow(), strType, strLeafName);
    if (pChild == nullptr)
    {
        return nullptr;
    }
    auto pWindow = std::make_unique<CGuiWindow>();
    pWindow->Attach(pChild, strFullName);
    CGuiWindow* pResult = pWindow.get();
    m_mWindows.emplace(strFullName, std::move(pWindow));
    return pResult;
}

std::string GuiToStdString(const CEGUI::String& strText, int iMode)
{
    // Any mode but 0 and 1 passes the text on as the UTF-8 that CEGUI::String's c_str gives. The
    // other two write one byte for each character kept.
    if (iMode != 0 && iMode != 1)
    {
        return strText.c_str();
    }
    std::string strResult;
    strResult.reserve(strText.size());
    for (CEGUI::String::size_type i = 0; i < strText.size(); ++i)
    {
        const CEGUI::utf32 c = strText[i];
        if (iMode == 1)
        {
            static const struct
            {
                CEGUI::utf32 uiCode;
                unsigned char ucByte;
            } kEuroLetters[] = {{164, 0x80}, {166, 0x8A}, {168, 0x9A}, {180, 0x8E},
                                {184, 0x9E}, {188, 0x8C}, {189, 0x9C}, {190, 0x9F}};
            bool bMapped = false;
            // This has to come before the range test below, which would let these codes through
            // unchanged: in mode 1 code 164 becomes byte 0x80, in mode 0 it stays 164.
            for (const auto& letter : kEuroLetters)
            {
                if (letter.uiCode == c)
                {
                    strResult.push_back(static_cast<char>(letter.ucByte));
                    bMapped = true;
                    break;
                }
            }
            if (bMapped)
            {
                continue;
            }
        }
        // Everything outside these two ranges is dropped without a substitute, line breaks (10)
        // and codes above 255 included, so the result can be shorter than the text.
        if ((c >= 32 && c <= 126) || (c >= 161 && c <= 255))
        {
            strResult.push_back(static_cast<char>(c));
        }
    }
    return strResult;
}

// Takes each byte as a character code from 0 to 255 and encodes it: 0xE9 becomes 0xC3 0xA9. Text
// that is already UTF-8 must not be passed in, or its high bytes would be encoded twice.
std::string GuiToUtf8(const std::string& strText)
{
    std::string strResult;
    strResult.reserve(strText.size());
    for (const char ch : strText)
    {
        // Where char is signed, a byte such as 0xE9 would be negative and pass the test below as
        // plain ASCII; the cast prevents that.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
        {
            strResult.push_back(static_cast<char>(c));
        }
        else
        {
            strResult.push_back(static_cast<char>(0xC0 | (c >> 6)));
            strResult.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return strResult;
}
} // namespace Sdk
