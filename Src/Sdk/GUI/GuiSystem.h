#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/Function.h"
#include "Sdk/File/Path.h"
#include "Sdk/GUI/GuiFullNames.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CEGUI
{
class EventArgs;
class Logger;
class String;
class System;
class Window;
} // namespace CEGUI

namespace Sdk
{
class CDataTree;
class CFileSystem;
class CGuiCeguiResourceProvider;
class CGuiInputs;
class CGuiLayout;
class CGuiRenderer;
class CGuiResourceProvider;
class CGuiWindow;
class CInputDevice;
class CLog;

// The kit's GUI over CEGUI: starts CEGUI from the GUI settings, loads the
// scheme, fonts, cursor and layouts, hands out kit windows by name, feeds
// time and the mouse to CEGUI and draws it through the GUI renderer.
class CGuiSystem
{
    SDK_CLASS_DESC_ROOT(CGuiSystem)

public:
    using Visitor = CFunction<bool(CGuiWindow*)>;
    using WindowList = std::vector<CGuiWindow*>;

    CGuiSystem();
    CGuiSystem(const CGuiSystem&) = delete;
    CGuiSystem& operator=(const CGuiSystem&) = delete;
    virtual ~CGuiSystem();

    virtual bool Init(CGuiRenderer* pRenderer, bool bRenderInUpdate, const CDataTree* pSettings,
                      CFileSystem* pFileSystem, void* pInputOwner, CInputDevice* pPointerDevice, CLog* pLog,
                      const CPath& ceguiLogPath, const CPath& ceguiConfigPath, CGuiResourceProvider* pResourceProvider);
    virtual void Release();
    virtual bool Update(int iElapsedMs);
    virtual bool Step(int iElapsedMs);
    virtual bool Render();
    virtual bool RenderCegui();

    virtual CGuiWindow* GetIndexedChild(const CPath& relative, CGuiWindow* pParent, CGuiWindow* pTemplate, int iRow,
                                        int iColumn);
    virtual CGuiWindow* GetChild(const CPath& name, CGuiWindow* pParent);
    virtual CGuiWindow* GetWindow(const CPath& name);
    virtual CGuiWindow* GetWindowFor(CEGUI::Window* pWindow);
    virtual bool VisitTree(CGuiWindow* pWindow, const Visitor& visitor);
    virtual bool VisitLayouts(const Visitor& visitor);
    virtual bool ListTree(CGuiWindow* pWindow, WindowList* pList);
    virtual bool ListLayouts(WindowList* pList);

    virtual bool InitSettings(const CDataTree* pNode);
    virtual bool InitSchemes(const CDataTree* pNode);
    virtual bool InitTabIndex(const CDataTree* pNode);
    virtual bool InitFonts(const CDataTree* pNode);
    virtual bool InitCursor(const CDataTree* pNode);
    virtual bool InitPages(const CDataTree* pNode);

    virtual CGuiLayout* FindLayoutByFile(const CPath& file);
    virtual CGuiLayout* FindLayout(const CPath& file, const std::string& strName);
    virtual CGuiWindow* FindOrCreateWindow(const CPath& name);

    bool CreateRootWindow(const std::string& strType);
    CGuiLayout* LoadLayout(const CPath& file, const std::string& strPrefix);
    void DestroyWindow(CGuiWindow* pLayout);
    void ReleaseWindowEntry(const std::string& strName);
    CGuiWindow* GetActiveWindow();
    CGuiWindow* FindWindowByName(const std::string& strName);
    CGuiLayout* FindLayoutByName(const std::string& strName);

    // A window made at run time under a parent with a leaf name that may come
    // from outside: a name that would clash with or replace a window is refused.
    CGuiWindow* CreateChildWindow(CGuiWindow* pParent, const std::string& strType, const std::string& strLeafName);
    // Makes a tree the game built itself (a clone) findable under a full
    // name; false, registering nothing, when a name of the tree is taken.
    bool RegisterWindowTree(CEGUI::Window* pRoot, const std::string& strFullName);
    // A tree registered that way, moved or renamed since, found again under a
    // new full name (its descendants under their CEGUI names); false, the
    // tree keeping its names, when a new name is taken or it has records.
    bool RenameWindowTree(CEGUI::Window* pRoot, const std::string& strFullName);

    CGuiWindow* GetRootWindow() const { return m_pRootWindow.get(); }
    CGuiInputs* GetInputs() const { return m_pInputs.get(); }
    CGuiRenderer* GetRenderer() const { return m_pRenderer; }
    CGuiResourceProvider* GetResourceProvider() const { return m_pResourceProvider; }
    CFileSystem* GetFileSystem() const { return m_pFileSystem; }
    const CPath& GetBasePath() const { return m_basePath; }
    bool IsCursorEnabled() const { return m_bCursorEnabled; }
    bool HasCeguiSystem() const { return m_pCeguiSystem != nullptr; }
    const CGuiFullNames& GetFullNames() const { return m_fullNames; }
    size_t GetLayoutCount() const { return m_mLayouts.size(); }
    size_t GetWindowCount() const { return m_mWindows.size(); }

protected:
    CLog* GetLog() const;

private:
    bool DoInit(CGuiRenderer* pRenderer, bool bRenderInUpdate, const CDataTree* pSettings, void* pInputOwner,
                CInputDevice* pPointerDevice, const CPath& ceguiLogPath, const CPath& ceguiConfigPath,
                CGuiResourceProvider* pResourceProvider);
    bool VisitTreeOf(CGuiWindow* pWindow, const Visitor* pVisitor, WindowList* pList);
    bool CanLoadFont(const CPath& file);
    CEGUI::Window* LoadLayoutWindow(const CPath& file, const std::string& strPrefix);
    bool OnWindowCreated(const CEGUI::EventArgs& args);
    bool OnWindowDestroyed(const CEGUI::EventArgs& args);

    std::map<std::string, std::unique_ptr<CGuiWindow>> m_mWindows;
    std::map<std::string, std::unique_ptr<CGuiLayout>> m_mLayouts;
    CFileSystem* m_pFileSystem = nullptr;
    CLog* m_pLog = nullptr;
    CPath m_basePath;
    CPath m_ceguiLogPath;
    CPath m_ceguiConfigPath;
    std::unique_ptr<CGuiWindow> m_pRootWindow;
    CGuiResourceProvider* m_pResourceProvider = nullptr;
    bool m_bOwnsResourceProvider = false;
    std::unique_ptr<CGuiInputs> m_pInputs;
    bool m_bCursorEnabled = false;
    CGuiRenderer* m_pRenderer = nullptr;
    bool m_bRenderInUpdate = false;
    // The GUI's own log, when no other logger was there before the system.
    std::unique_ptr<CEGUI::Logger> m_pCeguiLogger;
    CEGUI::System* m_pCeguiSystem = nullptr;
    std::unique_ptr<CGuiCeguiResourceProvider> m_pCeguiResourceProvider;
    CGuiFullNames m_fullNames;
    CEGUI::Event::Connection m_windowCreated;
    CEGUI::Event::Connection m_windowDestroyed;
};

// A CEGUI text as bytes: mode 0 keeps ISO-8859-1 printable code points,
// mode 1 also turns the ISO-8859-15 letters into their Windows-1252 bytes,
// any other mode gives UTF-8.
std::string GuiToStdString(const CEGUI::String& strText, int iMode);
// Every byte taken as an ISO-8859-1 code point, encoded as UTF-8.
std::string GuiToUtf8(const std::string& strText);
} // namespace Sdk
