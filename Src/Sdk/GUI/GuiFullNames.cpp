/*
 * Keeps a two-way table between full names and live CEGUI windows. Register fills both maps
 * together and subscribes to the window's destruction, and Unregister empties both together, so
 * they must never be changed apart. RegisterTree walks a loaded layout to name its windows, while
 * CreateChild checks an outside name, builds the window and registers it. Find and FindUnder read
 * the map sorted by name, GetFullName the one keyed by window. The table does not own the windows:
 * forgetting one leaves it alive.
 */
#include "Sdk/GUI/GuiFullNames.h"

#include "Sdk/Common/Output.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiUtf8.h"

#include <CEGUI/Window.h>
#include <CEGUI/WindowManager.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace Sdk
{
namespace
{
const char kAutoPrefix[] = "__auto";

bool IsAutoName(const std::string& strLeaf)
{
    // Only the first six characters are compared; a shorter name, the empty one included, simply
    // differs.
    return strLeaf.compare(0, sizeof(kAutoPrefix) - 1, kAutoPrefix) == 0;
}

// Longer names serve no window; CEGUI would take any length.
constexpr size_t kMaxLeafNameBytes = 255;

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF) holding no control character.
bool IsPrintableUtf8(const std::string& strText)
{
    for (size_t i = 0; i < strText.size();)
    {
        const auto c = static_cast<unsigned char>(strText[i]);
        if (c < 0x80)
        {
            if (c < 0x20 || c == 0x7F)
            {
                return false;
            }
            ++i;
            continue;
        }
        // The lead byte gives the length, its share of the code point's bits and the smallest
        // value that length may encode. The bytes C3 A9 decode to (3 << 6) | 0x29 = 0xE9, which is
        // above the minimum 0x80.
        size_t uiLength = 0;
        std::uint32_t uiCode = 0;
        std::uint32_t uiMin = 0;
        if ((c & 0xE0) == 0xC0)
        {
            uiLength = 2;
            uiCode = c & 0x1F;
            uiMin = 0x80;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            uiLength = 3;
            uiCode = c & 0x0F;
            uiMin = 0x800;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            uiLength = 4;
            uiCode = c & 0x07;
            uiMin = 0x10000;
        }
        else
        {
            return false;
        }
        // A sequence cut off by the end of the string is refused before its missing bytes are
        // read. The subtraction cannot wrap, as i is below the size here.
        if (strText.size() - i < uiLength)
        {
            return false;
        }
        for (size_t j = 1; j < uiLength; ++j)
        {
            const auto cNext = static_cast<unsigned char>(strText[i + j]);
            if ((cNext & 0xC0) != 0x80)
            {
                return false;
            }
            uiCode = (uiCode << 6) | (cNext & 0x3F);
        }
        // The minimum catches overlong forms: C0 AF decodes to 0x2F, a hidden '/', and is refused
        // for being below 0x80. The last range holds the control characters 0x80 to 0x9F, so C2 85
        // is refused as well.
        if (uiCode < uiMin || uiCode > 0x10FFFF || (uiCode >= 0xD800 && uiCode <= 0xDFFF) ||
            (uiCode >= 0x80 && uiCode < 0xA0))
        {
            return false;
        }
        i += uiLength;
    }
    return true;
}

// Why a leaf name is refused; null when it is acceptable.
const char* LeafNameFault(const std::string& strLeaf)
{
    if (strLeaf.empty())
    {
        return "empty";
    }
    // The length is tested before the decoding, so an oversized name costs no scan.
    if (strLeaf.size() > kMaxLeafNameBytes)
    {
        return "too long";
    }
    if (!IsPrintableUtf8(strLeaf))
    {
        return "not printable UTF-8";
    }
    if (strLeaf.find('/') != std::string::npos || strLeaf == "." || strLeaf == "..")
    {
        return "a path";
    }
    if (IsAutoName(strLeaf))
    {
        return "CEGUI's own";
    }
    return nullptr;
}
} // namespace

bool CGuiFullNames::AcceptLeafName(const std::string& strParent, const std::string& strLeaf)
{
    const char* szFault = LeafNameFault(strLeaf);
    if (szFault != nullptr)
    {
        // The name is not repeated: it may be anything.
        SDK_WARNING("GUI: cannot create a window under \"%s\": the name is refused (%s, %zu bytes)", strParent.c_str(),
                    szFault, strLeaf.size());
    }
    return szFault == nullptr;
}

CGuiFullNames::~CGuiFullNames()
{
    // The subscriptions hold a pointer to this object. They must be cut before it goes, or a
    // window that lives longer would call into freed memory when it is destroyed.
    Clear();
}

std::string CGuiFullNames::ChildFullName(const std::string& strParent, const std::string& strLeaf)
{
    if (strParent.empty())
    {
        return strLeaf;
    }
    // "home" and "Window" give "home/Window", while "home" and "__auto_X__" give "home__auto_X__".
    return IsAutoName(strLeaf) ? strParent + strLeaf : strParent + "/" + strLeaf;
}

bool CGuiFullNames::RegisterTree(CEGUI::Window* pRoot, const std::string& strFullName)
{
    if (!pRoot)
    {
        return false;
    }
    // An explicit stack: a deep tree from a hostile layout cannot exhaust the C stack.
    // Widgets move the windows a layout gives them into automatic children of
    // their own (a tab pane, an item container): such windows keep the name
    // the layout gave them, under the widget's.
    struct CPending
    {
        CEGUI::Window* pWindow;
        std::string strName;
        std::string strBase;
    };
    std::vector<CPending> pending{{pRoot, strFullName, strFullName}};
    bool bAll = true;
    while (!pending.empty())
    {
        // Taken by value, because the push_back calls below may move the vector's storage.
        CPending current = std::move(pending.back());
        pending.pop_back();
        // A refused window takes its whole subtree out of the walk, as the children's names would
        // build on a name it does not hold. Its siblings are still visited.
        if (!Register(current.pWindow, current.strName))
        {
            bAll = false;
            continue;
        }
        // Pushed last to first so that they are popped first to last. When two windows claim one
        // name, the earlier child gets it.
        for (size_t i = current.pWindow->getChildCount(); i-- > 0;)
        {
            CEGUI::Window* pChild = current.pWindow->getChildAtIdx(i);
            const std::string strLeaf = pChild->getName().c_str();
            if (IsAutoName(strLeaf))
            {
                // strName grows with the automatic child but strBase stays. Under "home/Tab" the
                // child "__auto_P__" is "home/Tab__auto_P__", and a window "Page" inside it
                // becomes "home/Tab/Page".
                pending.push_back({pChild, current.strName + strLeaf, current.strBase});
            }
            else
            {
                const std::string strName = ChildFullName(current.strBase, strLeaf);
                pending.push_back({pChild, strName, strName});
            }
        }
    }
    return bAll;
}

bool CGuiFullNames::Register(CEGUI::Window* pWindow, const std::string& strFullName)
{
    auto itName = m_names.find(pWindow);
    if (itName != m_names.end())
    {
        // Registering a window again under its own name succeeds and changes nothing, so there is
        // never a second subscription. Another name is refused; the first one stays.
        if (itName->second.strFullName == strFullName)
        {
            return true;
        }
        SDK_WARNING("GUI: window \"%s\" is already registered as \"%s\"", strFullName.c_str(),
                    itName->second.strFullName.c_str());
        return false;
    }
    if (strFullName.empty() || m_windows.count(strFullName))
    {
        SDK_WARNING("GUI: window name \"%s\" is already taken", strFullName.c_str());
        return false;
    }
    CEntry entry{strFullName, {}};
    GuiGuard("watching a window",
             [&]
             {
                 entry.connection =
                     pWindow->subscribeEvent(CEGUI::Window::EventDestructionStarted,
                                             CEGUI::Event::Subscriber(&CGuiFullNames::OnWindowDestroyed, this));
             });
    m_windows.emplace(strFullName, pWindow);
    m_names.emplace(pWindow, std::move(entry));
    return true;
}

void CGuiFullNames::Unregister(const CEGUI::Window* pWindow, bool bDisconnect)
{
    auto it = m_names.find(pWindow);
    if (it == m_names.end())
    {
        return;
    }
    // The connection is not valid when the subscription failed in Register, hence the test.
    if (bDisconnect && it->second.connection.isValid())
    {
        it->second.connection->disconnect();
    }
    // This erase reads the name stored in the entry, so the entry itself must go second.
    m_windows.erase(it->second.strFullName);
    m_names.erase(it);
}

void CGuiFullNames::UnregisterTree(CEGUI::Window* pRoot)
{
    std::vector<CEGUI::Window*> pending;
    if (pRoot)
    {
        pending.push_back(pRoot);
    }
    while (!pending.empty())
    {
        CEGUI::Window* pWindow = pending.back();
        pending.pop_back();
        // Unlike RegisterTree, the walk goes on below a window that is not registered, since its
        // descendants may be.
        Unregister(pWindow, true);
        for (size_t i = 0; i < pWindow->getChildCount(); ++i)
        {
            pending.push_back(pWindow->getChildAtIdx(i));
        }
    }
}

void CGuiFullNames::Clear()
{
    for (auto& [pWindow, entry] : m_names)
    {
        if (entry.connection.isValid())
        {
            entry.connection->disconnect();
        }
    }
    m_names.clear();
    m_windows.clear();
}

// Runs while CEGUI destroys the window, so the pointer serves only as a key to look up the entry.
bool CGuiFullNames::OnWindowDestroyed(const CEGUI::EventArgs& args)
{
    // CEGUI is walking this event's subscribers: disconnecting now would break its walk,
    // and the event goes with the window.
    Unregister(static_cast<const CEGUI::WindowEventArgs&>(args).window, false);
    return false;
}

CEGUI::Window* CGuiFullNames::Find(const std::string& strFullName) const
{
    auto it = m_windows.find(strFullName);
    if (it != m_windows.end())
    {
        return it->second;
    }
    // Automatic children made after their parent was registered are found through the parent.
    size_t uiAuto = strFullName.rfind(kAutoPrefix);
    // The name must have a parent part before its last "__auto" and no '/' after it.
    // "home/Tab__auto_P__" splits into "home/Tab" and "__auto_P__". The parent must itself be
    // registered: the lookup goes one level and does not recurse.
    if (uiAuto == std::string::npos || uiAuto == 0 || strFullName.find('/', uiAuto) != std::string::npos)
    {
        return nullptr;
    }
    auto itParent = m_windows.find(strFullName.substr(0, uiAuto));
    if (itParent == m_windows.end())
    {
        return nullptr;
    }
    CEGUI::String strLeaf = GuiUtf8ToCegui(strFullName.substr(uiAuto));
    // isChild is asked first because CEGUI's getChild throws for a name it does not know.
    return itParent->second->isChild(strLeaf) ? itParent->second->getChild(strLeaf) : nullptr;
}

std::vector<CEGUI::Window*> CGuiFullNames::FindUnder(const std::string& strFullName) const
{
    std::vector<CEGUI::Window*> vFound;
    // In the sorted map the names sharing a prefix lie together, so the loop stops at the first
    // one without it. A shared prefix is not enough: for "home/Win" the entry "home/Window" leaves
    // "dow" and is passed over, while "home/Win/A" and "home/Win__auto_X__" are kept.
    for (auto it = m_windows.lower_bound(strFullName);
         it != m_windows.end() && it->first.compare(0, strFullName.size(), strFullName) == 0; ++it)
    {
        const std::string strRest = it->first.substr(strFullName.size());
        if (strRest.empty() || strRest[0] == '/' || IsAutoName(strRest))
        {
            vFound.push_back(it->second);
        }
    }
    return vFound;
}

std::string CGuiFullNames::GetFullName(const CEGUI::Window* pWindow) const
{
    auto it = m_names.find(pWindow);
    return it == m_names.end() ? std::string() : it->second.strFullName;
}

CEGUI::Window* CGuiFullNames::CreateChild(CEGUI::Window* pParent, const std::string& strType,
                                          const std::string& strLeafName)
{
    if (!pParent)
    {
        return nullptr;
    }
    // Empty for a parent that is not registered; the child is then registered under its bare leaf
    // name.
    std::string strParent = GetFullName(pParent);
    if (!AcceptLeafName(strParent, strLeafName))
    {
        return nullptr;
    }
    std::string strFullName = ChildFullName(strParent, strLeafName);
    CEGUI::String strLeaf = GuiUtf8ToCegui(strLeafName);
    // Two different clashes: isChild sees children that were never registered, and the map sees a
    // window that holds the full name but has been moved to another parent.
    if (pParent->isChild(strLeaf) || m_windows.count(strFullName))
    {
        SDK_WARNING("GUI: cannot create window \"%s\" under \"%s\": the name is refused", strLeafName.c_str(),
                    strParent.c_str());
        return nullptr;
    }
    // Declared outside the guarded call so that a window created before addChild threw can still
    // be found and destroyed below.
    CEGUI::Window* pWindow = nullptr;
    bool bCreated =
        GuiGuard("creating a window",
                 [&]
                 {
                     pWindow = CEGUI::WindowManager::getSingleton().createWindow(GuiUtf8ToCegui(strType), strLeaf);
                     pParent->addChild(pWindow);
                 });
    if (!bCreated)
    {
        if (pWindow)
        {
            GuiGuard("destroying a window", [&] { CEGUI::WindowManager::getSingleton().destroyWindow(pWindow); });
        }
        return nullptr;
    }
    Register(pWindow, strFullName);
    return pWindow;
}
} // namespace Sdk
