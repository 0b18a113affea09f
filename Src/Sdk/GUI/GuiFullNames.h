#pragma once

#include <CEGUI/Event.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace CEGUI
{
class EventArgs;
class Window;
} // namespace CEGUI

namespace Sdk
{
// The game names a window by its full path ("home/Window/Carac/PV/Add");
// CEGUI names a window only relative to its parent. This registry keeps the
// full name of every window of a loaded layout or created at run time, and is
// the only way the kit finds a window by name. An automatic child of CEGUI
// ("__auto_X__") is found under its parent's full name with no separator
// ("<parent>__auto_X__"). A window leaves the registry when CEGUI destroys it.
class CGuiFullNames
{
public:
    CGuiFullNames() = default;
    CGuiFullNames(const CGuiFullNames&) = delete;
    CGuiFullNames& operator=(const CGuiFullNames&) = delete;
    ~CGuiFullNames();

    // Registers a window and all its descendants, the window under the given
    // full name. False when a full name of the tree is already taken; the
    // windows registered before the clash stay registered.
    bool RegisterTree(CEGUI::Window* pRoot, const std::string& strFullName);
    // Forgets a window and all its descendants.
    void UnregisterTree(CEGUI::Window* pRoot);
    void Clear();

    CEGUI::Window* Find(const std::string& strFullName) const;
    // The registered windows named by the full name or under it, wherever CEGUI has moved them since.
    std::vector<CEGUI::Window*> FindUnder(const std::string& strFullName) const;
    // The full name of a registered window, empty when it is not registered.
    std::string GetFullName(const CEGUI::Window* pWindow) const;

    // Creates a window of a type under a parent with a leaf name and registers
    // it. The name may come from outside: a name AcceptLeafName refuses, a
    // name already used by a child of the parent or a full name already taken
    // is refused (null and a warning), never replacing a window.
    CEGUI::Window* CreateChild(CEGUI::Window* pParent, const std::string& strType, const std::string& strLeafName);

    // Whether a leaf name from outside may name a window: not empty, at most
    // 255 bytes of printable UTF-8, neither a path (a '/', "." or "..") nor
    // CEGUI's own "__auto" names. A refusal is warned about under the parent.
    static bool AcceptLeafName(const std::string& strParent, const std::string& strLeaf);

    size_t GetCount() const { return m_windows.size(); }

    static std::string ChildFullName(const std::string& strParent, const std::string& strLeaf);

private:
    struct CEntry
    {
        std::string strFullName;
        CEGUI::Event::Connection connection;
    };

    bool Register(CEGUI::Window* pWindow, const std::string& strFullName);
    void Unregister(const CEGUI::Window* pWindow, bool bDisconnect);
    bool OnWindowDestroyed(const CEGUI::EventArgs& args);

    std::map<std::string, CEGUI::Window*> m_windows;
    std::unordered_map<const CEGUI::Window*, CEntry> m_names;
};
} // namespace Sdk
