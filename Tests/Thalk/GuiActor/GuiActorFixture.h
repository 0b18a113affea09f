#pragma once

#include "Sdk/App/ActorTestGame.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/Input/InputTestSupport.h"
#include "Sdk/Script/Script.h"
#include "Support/TempDir.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/GuiActorHost.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace GuiActorTest
{
// The game as the GUI actor sees it: the GUI manager of the fixture, and a
// record of what the actor did to the input contexts and the renderer.
class CTestGuiHost : public Thalk::CGuiActorHost
{
public:
    CTestGuiHost() { Thalk::SetGuiActorHost(this); }
    ~CTestGuiHost() override { Thalk::SetGuiActorHost(nullptr); }

    Thalk::CGuiManager* GetGuiManager() const override { return m_pGuiManager; }
    bool ActivateInputContext(const std::string& strName) override
    {
        m_vstrSwitches.push_back("+" + strName);
        m_mActive[strName] = true;
        return true;
    }
    bool DeactivateInputContext(const std::string& strName) override
    {
        m_vstrSwitches.push_back("-" + strName);
        const bool bWasActive = m_mActive[strName];
        m_mActive[strName] = false;
        return bWasActive;
    }
    Sdk::CSoundManager* GetSoundManager() const override { return m_pSoundManager; }
    void ToggleGuiRendering() override { ++m_iGuiRenderingToggles; }
    int GetMatchLaunchMode() const override { return m_iLaunchMode; }
    bool GetLocalizedText(const std::string& strLabel, std::string& strText) const override
    {
        const auto it = m_mTexts.find(strLabel);
        if (it == m_mTexts.end())
            return false;
        strText = it->second;
        return true;
    }
    bool IsActive(const std::string& strName) const
    {
        const auto it = m_mActive.find(strName);
        return it != m_mActive.end() && it->second;
    }

    Thalk::CGuiManager* m_pGuiManager = nullptr;
    Sdk::CSoundManager* m_pSoundManager = nullptr;
    std::vector<std::string> m_vstrSwitches;
    std::map<std::string, bool> m_mActive;
    std::map<std::string, std::string> m_mTexts;
    int m_iGuiRenderingToggles = 0;
    int m_iLaunchMode = -1;
};

inline std::string ReadProjectFile(const std::string& strName)
{
    std::ifstream in(std::string(SKARVEL_PROJECT_DIR) + "/" + strName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's GUI on a copy of the project's GUI data, the scripted keyboard
// and mouse, the script host, and the GUI actor under a root actor, started
// as the game starts it. Frame runs one frame as the game does: input
// contexts, devices, the GUI and the actors.
class CGuiActorTest : public ::Test::CInputTest
{
protected:
    static constexpr const char* GUI_BINDINGS =
        "<Gui><ToggleConsole>(MOD,(SINGLE,KEY_F1),(SINGLE,KEY_LMENU))</ToggleConsole>"
        "<MouseLeftDown>(DOWN,MOUSE_LEFT)</MouseLeftDown><MouseLeftUp>(UP,MOUSE_LEFT)</MouseLeftUp>"
        "<MouseRightDown>(DOWN,MOUSE_RIGHT)</MouseRightDown><MouseRightUp>(UP,MOUSE_RIGHT)</MouseRightUp>"
        "<ToggleGuiRendering>(MOD,(SINGLE,KEY_W),(SINGLE,KEY_LMENU))</ToggleGuiRendering></Gui>";

    void SetUp() override
    {
        ::Test::CInputTest::SetUp();
        ASSERT_TRUE(InitManager());
        CEGUI::Exception::setStdErrEnabled(false);
        const std::filesystem::path folder = m_dir.Path();
        std::filesystem::create_directories(folder / "Data");
        std::filesystem::copy(std::string(SKARVEL_PROJECT_DIR) + "/Data/Gui", folder / "Data/Gui",
                              std::filesystem::copy_options::recursive);
        m_fileSystem.Init();
        m_fileSystem.GetConfig()->SetCurrentDirectory(folder.string());
        m_fileSystem.GetConfig()->SetDataDirectory("Data");
        m_pConfig.reset(Sdk::CDataTreeFile::GetInstance().LoadFromString(
            &m_fileSystem, ReadProjectFile("Data/Config.xml"), false, false));
        ASSERT_NE(m_pConfig, nullptr);
        m_pMouseSettings.reset(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, "<Mouse/>", Sdk::FORMAT_XML, false, false));
        const Sdk::CInputDeviceInitMouse kInit(m_pMouseSettings.get(), 640, 480);
        m_pMouse.reset(m_manager.GetDeviceManager()->CreateMouse(&kInit));
        ASSERT_NE(m_pMouse, nullptr);
        ASSERT_TRUE(m_gui.Init(MakeGuiRenderer(), m_pConfig->GetChild("Gui"), &m_fileSystem, this, m_pMouse.get(),
                               &m_log.m_log, Sdk::CPath((m_dir / "CEGUI.log").string())));
        ASSERT_TRUE(m_script.Init(&m_fileSystem));
        m_pBindings.reset(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, GUI_BINDINGS, Sdk::FORMAT_XML, false, false));
        ASSERT_TRUE(m_guiContext.Load(&m_manager, m_pBindings.get()));
        m_host.m_pGuiManager = &m_gui;
        m_pRoot = m_game.CreateRoot("root");
        ASSERT_NE(m_pRoot, nullptr);
        m_pActorSettings = std::make_unique<Sdk::CDataTree>();
        StartGuiActor();
    }

    // What the GUI draws on: nothing (CEGUI's null renderer) unless a test draws.
    virtual std::unique_ptr<Sdk::CGuiRenderer> MakeGuiRenderer()
    {
        return std::make_unique<Sdk::CGuiRendererNull>(640.0f, 480.0f);
    }

    void TearDown() override
    {
        StopGuiActor();
        m_guiContext.Clear();
        m_script.Release();
        m_gui.Release();
        ::Test::CInputTest::TearDown();
    }

    void StartGuiActor()
    {
        const Thalk::CActorGuiInit kInit(m_pActorSettings.get());
        m_game.SetStepping(true);
        m_pGui = m_game.CreateActor<Thalk::CActorGui>(&kInit, m_pRoot);
        m_game.SetStepping(false);
        ASSERT_NE(m_pGui, nullptr);
    }

    void StopGuiActor()
    {
        if (m_pGui)
        {
            m_game.SetStepping(true);
            m_pRoot->ReleaseChild(m_pGui, true);
            m_game.SetStepping(false);
            m_pGui = nullptr;
        }
    }

    // One frame: the "Gui" bindings while that context is active, the
    // devices and their signals, the typed characters, the GUI, the actor.
    void GameFrame(int iDt = FRAME_MS)
    {
        Script().NextFrame();
        if (m_host.IsActive("Gui"))
            m_guiContext.Update(iDt);
        m_pMouse->Update(iDt);
        m_manager.Update(static_cast<unsigned int>(iDt));
        namespace W = Platform::Win32;
        W::MSG kMessage{};
        while (W::PeekMessageA(&kMessage, nullptr, 0, 0, W::PM_REMOVE) != W::FALSE)
            W::DispatchMessageA(&kMessage);
        m_gui.Update(iDt);
        if (m_pGui)
            m_pGui->Update(static_cast<unsigned>(iDt));
    }

    void GameFrames(int iCount)
    {
        for (int i = 0; i < iCount; ++i)
            GameFrame();
    }

    // A key pressed and released on the scripted keyboard (DirectInput scan codes).
    void PressKeys(std::initializer_list<int> lScanCodes)
    {
        for (const int iCode : lScanCodes)
            Script().KeyDown(Script().GetFrame() + 1, static_cast<Platform::Win32::BYTE>(iCode));
        GameFrames(2);
        for (const int iCode : lScanCodes)
            Script().KeyUp(Script().GetFrame() + 1, static_cast<Platform::Win32::BYTE>(iCode));
        GameFrames(2);
    }

    void Type(const std::string& strText)
    {
        for (const char c : strText)
            Script().Char(Script().GetFrame() + 1, static_cast<unsigned char>(c));
        // The window takes the characters after the frame's read; the next
        // read hands them on, in order with the keys.
        GameFrames(2);
    }

    // The scripted pointer on the middle of a window, its left button (or
    // another: 1 the right one) pressed and let go iTimes (twice makes a
    // double-click).
    void ClickWindow(const CEGUI::Window* pWindow, int iTimes = 1, int iButton = 0)
    {
        ASSERT_NE(pWindow, nullptr);
        const CEGUI::Rectf kRect = pWindow->getUnclippedOuterRect().get();
        Script().CursorTo(Script().GetFrame() + 1, static_cast<int>(kRect.left() + kRect.getWidth() / 2),
                          static_cast<int>(kRect.top() + kRect.getHeight() / 2));
        GameFrames(3);
        for (int i = 0; i < iTimes; ++i)
            for (const bool bDown : {true, false})
            {
                Script().MouseButton(Script().GetFrame() + 1, iButton, bDown);
                GameFrames(2);
            }
        GameFrames(12);
    }

    Sdk::CGuiWindow* Window(const std::string& strName) const
    {
        return m_gui.GetGuiSystem()->GetWindow(Sdk::CPath(strName));
    }

    std::string TextOf(const std::string& strName) const
    {
        Sdk::CGuiWindow* pWindow = Window(strName);
        return pWindow ? Sdk::GuiToStdString(pWindow->GetCeguiWindow()->getText(), 2) : "<no window>";
    }

    ::Test::CTempDir m_dir;
    Sdk::CFileSystem m_fileSystem;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    std::unique_ptr<Sdk::CDataTree> m_pMouseSettings;
    std::unique_ptr<Sdk::CDataTree> m_pBindings;
    std::unique_ptr<Sdk::CDataTree> m_pActorSettings;
    Thalk::CGuiManager m_gui;
    Sdk::CScript m_script;
    Sdk::CInputContext m_guiContext;
    CTestGuiHost m_host;
    ::Test::CActorTestGame m_game;
    ::Test::CTraceActor* m_pRoot = nullptr;
    Thalk::CActorGui* m_pGui = nullptr;
};
} // namespace GuiActorTest
