#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/SignalTypes.h"
#include "Sdk/File/Path.h"

#include <CEGUI/Event.h>
#include <CEGUI/UDim.h>

#include <map>
#include <memory>
#include <string>

namespace CEGUI
{
class Window;
} // namespace CEGUI

namespace Sdk
{
class CGuiWindow;

// The record a kit window leaves as its CEGUI window's user data, so that
// code holding a CEGUI window finds the kit window.
class CGuiWindowData
{
    SDK_CLASS_DESC_ROOT(CGuiWindowData)

public:
    explicit CGuiWindowData(CGuiWindow* pOwner) : m_pOwner(pOwner) {}
    virtual ~CGuiWindowData() = default;
    CGuiWindow* GetOwner() const { return m_pOwner; }

private:
    CGuiWindow* m_pOwner;
};

// Game code holds CEGUI windows only through this: show, hide, enable, and
// one kit signal per CEGUI event name, subscribed to CEGUI on first use.
class CGuiWindow
{
    SDK_CLASS_DESC_ROOT(CGuiWindow)

public:
    struct CInitial
    {
        float fInitialAlpha = 1.0f;
        CEGUI::UDim kInitialHeight;
    };

    CGuiWindow();
    CGuiWindow(const CGuiWindow&) = delete;
    CGuiWindow& operator=(const CGuiWindow&) = delete;
    virtual ~CGuiWindow();

    // The name is the window's full name ("Screen/Panel/Button"); empty
    // takes the CEGUI name.
    virtual bool Attach(CEGUI::Window* pWindow, const std::string& strFullName = std::string());
    virtual bool SetCeguiWindow(CEGUI::Window* pWindow, const std::string& strFullName = std::string());
    virtual void Release();

    std::string GetName() const;
    CEGUI::Window* GetCeguiWindow() const { return m_pCeguiWindow; }
    // Expires when the window lets go of its CEGUI window or goes: what keeps
    // the window from one frame to the next watches it through this.
    std::weak_ptr<const void> GetLifetime() const { return m_pLifetime; }
    const CInitial* GetInitial() const { return m_pInitial.get(); }

    void Activate();
    void Enable();
    void Disable();
    void SetVisible(bool bVisible);
    bool IsVisible() const;

    // Older event names are mapped; an event this kind of window never fires
    // is refused (false).
    bool SubscribeEvent(const std::string& strEvent, CSlotGuiEvent* pSlot);
    void UnsubscribeEvent(const std::string& strEvent);
    void DisconnectAllEvents();
    CSignalGuiEvent* GetOrCreateSignal(const std::string& strEvent);

    static CGuiWindowData* GetUserData(CEGUI::Window* pWindow);

private:
    struct CSignalRecord
    {
        CEGUI::Event::Connection kConnection;
        CSignalGuiEvent kSignal;
    };

    void AttachWindow(CEGUI::Window* pWindow, const std::string& strFullName);

    std::string m_strCeguiName;
    CGuiWindowData* m_pWindowData = nullptr;
    CEGUI::Window* m_pCeguiWindow = nullptr;
    std::map<std::string, std::unique_ptr<CSignalRecord>> m_mSignals;
    std::unique_ptr<CInitial> m_pInitial;
    std::shared_ptr<const char> m_pLifetime;
};

// The kit window of the root window of a loaded layout file.
class CGuiLayout : public CGuiWindow
{
    SDK_CLASS_DESC(CGuiLayout, CGuiWindow)

public:
    void Release() override;
    virtual bool AttachLayout(CEGUI::Window* pWindow, const CPath& file, const std::string& strName);

    // The name prefix the layout was loaded with; the window's own name is
    // CGuiWindow::GetName.
    std::string GetName() const { return m_strName; }
    std::string GetWindowName() const { return CGuiWindow::GetName(); }
    CPath GetFile() const { return m_file; }

private:
    CPath m_file;
    std::string m_strName;
};

// The kit window of a CEGUI window, null when it has none.
CGuiWindow* GetGuiWindow(CEGUI::Window* pCeguiWindow);
CGuiWindowData* SetGuiWindowData(CEGUI::Window* pCeguiWindow, CGuiWindow* pWindow);
void DeleteGuiWindow(CGuiWindow*& pWindow);
void UnsubscribeGuiSlot(CSlotGuiEvent* pSlot);

// The event names the game subscribes, as the game's data and code name them.
namespace GuiEvent
{
const char* Activated();
const char* Deactivated();
const char* MouseEnter();
const char* MouseLeave();
const char* MouseMove();
const char* MouseWheel();
const char* MouseButtonDown();
const char* MouseButtonUp();
const char* MouseClick();
const char* MouseDoubleClick();
const char* KeyDown();
const char* KeyUp();
const char* ScrollPosChanged();
const char* CheckStateChanged();
const char* ListSelectionAccepted();
const char* DropListDisplayed();
const char* DropListRemoved();
const char* Clicked();
const char* SelectStateChanged();
} // namespace GuiEvent
} // namespace Sdk
