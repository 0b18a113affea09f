#pragma once

#include "Sdk/File/Path.h"
#include "Thalk/Gui/DialBoxManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CFileSystem;
class CGuiRenderer;
class CGuiWindow;
class CGuiWindowTransitionManager;
class CInputDevice;
class CLog;
} // namespace Sdk

namespace Thalk
{
class CGuiLayoutPostProcess;
class CGuiResourceProvider;
class CGuiSystem;

// The CEGUI log of the game's running instance (0 for the first): "CEGUI0.log".
std::string CeguiLogFileName(int iInstanceIndex);

// The game's GUI: its renderer, resource provider, GUI system, window
// transitions and layout post-process, updated each frame and each step.
// Layouts are loaded once, by their file, and shown again on later loads.
class CGuiManager : public CDialBoxOwner
{
public:
    // The label's display text in the current language; "_" + label for one
    // the texts lack.
    using CLabelTexts = std::function<std::wstring(const std::string& strLabel)>;

    CGuiManager();
    CGuiManager(const CGuiManager&) = delete;
    CGuiManager& operator=(const CGuiManager&) = delete;
    ~CGuiManager();

    // The settings are the game's "Gui" section; its child "System" holds the
    // GUI system's settings. The renderer is taken over.
    bool Init(std::unique_ptr<Sdk::CGuiRenderer> pRenderer, const Sdk::CDataTree* pSettings,
              Sdk::CFileSystem* pFileSystem, void* pInputOwner, Sdk::CInputDevice* pPointerDevice, Sdk::CLog* pLog,
              const Sdk::CPath& ceguiLogPath);
    void Release();
    bool Update(int iElapsedMs);
    bool Step(int iElapsedMs);
    bool Render();

    // The root of the layout file, loaded and post-processed whole (its texts
    // localised, its windows registered) the first time, then shown: faded in,
    // or at once enabled, opaque and visible. Null when it cannot be loaded.
    Sdk::CGuiWindow* LoadLayout(const std::string& strFile, bool bFade);
    // The root of the loaded layout file, null when it is not loaded.
    Sdk::CGuiWindow* GetLayout(const std::string& strFile) const;
    // Destroys the loaded layout's windows and forgets their records.
    void DestroyLayout(const std::string& strFile);
    // Destroys the layout, or disables and hides its root.
    void HideLayout(const std::string& strFile, bool bDestroy);
    // The loaded layouts' label texts again, in the language the label
    // lookup now reads: loaded layouts are not processed a second time.
    void LocalizeLayoutsAgain();

    // Window names are full '/'-separated names ("OkDialBox/Choix/Ok").
    Sdk::CGuiWindow* GetWindowRecord(const std::string& strName) const;
    // Destroys the layout whose root has that name, with its descendants.
    void DestroyWindow(const std::string& strName);
    void FadeIn(Sdk::CGuiWindow* pWindow);
    void FadeOut(Sdk::CGuiWindow* pWindow);
    void FadeInByName(const std::string& strName);
    void FadeOutByName(const std::string& strName);
    // Fades out, or at once disables and hides.
    void HideWindow(Sdk::CGuiWindow* pWindow, bool bFade);
    void HideWindowByName(const std::string& strName, bool bFade);

    void SetLabelTexts(CLabelTexts labelTexts) { m_labelTexts = std::move(labelTexts); }
    const CLabelTexts& GetLabelTexts() const { return m_labelTexts; }

    // A level script's "GAMEACTION" on the "GUI": "MSGBOX" opens the OK or
    // yes/no box and pauses time channel 0 until it is answered, "INFOMSG"
    // sets or hides the match's tutorial box.
    void OnGameAction(const std::vector<std::string>& vArgs);
    bool OnActionMessageBoxOk(const CEGUI::EventArgs& args);
    bool OnActionMessageBoxYes(const CEGUI::EventArgs& args);
    bool OnActionMessageBoxNo(const CEGUI::EventArgs& args);

    CGuiSystem* GetGuiSystem() const { return m_pGuiSystem.get(); }
    Sdk::CGuiWindowTransitionManager* GetTransitionManager() const { return m_pTransitions.get(); }
    Sdk::CGuiRenderer* GetRenderer() const { return m_pRenderer.get(); }
    CGuiLayoutPostProcess* GetLayoutPostProcess() const { return m_pLayoutPostProcess.get(); }

    // The manager whose GUI system is up (one per run), null while none is:
    // the GUI data helpers find windows through it.
    static CGuiManager* GetCurrent();

private:
    std::unique_ptr<Sdk::CGuiRenderer> m_pRenderer;
    std::unique_ptr<CGuiResourceProvider> m_pResourceProvider;
    std::unique_ptr<CGuiSystem> m_pGuiSystem;
    std::unique_ptr<Sdk::CGuiWindowTransitionManager> m_pTransitions;
    std::unique_ptr<CGuiLayoutPostProcess> m_pLayoutPostProcess;
    CLabelTexts m_labelTexts;
};
} // namespace Thalk
