#pragma once

#include "Sdk/File/Path.h"
#include "Thalk/Gui/DialBoxManager.h"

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
class CGuiResourceProvider;
class CGuiSystem;

// The game's GUI: its renderer, resource provider, GUI system and window
// transitions, updated each frame and each step.
class CGuiManager : public CDialBoxOwner
{
public:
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

    // Opens a layout by its window name (loading it from the file when it is
    // not loaded yet) with a fade-in, or shows it at once.
    Sdk::CGuiWindow* OpenLayout(const std::string& strName, const Sdk::CPath& file, bool bFade);
    void CloseLayout(const std::string& strName);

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

private:
    std::unique_ptr<Sdk::CGuiRenderer> m_pRenderer;
    std::unique_ptr<CGuiResourceProvider> m_pResourceProvider;
    std::unique_ptr<CGuiSystem> m_pGuiSystem;
    std::unique_ptr<Sdk::CGuiWindowTransitionManager> m_pTransitions;
};
} // namespace Thalk
