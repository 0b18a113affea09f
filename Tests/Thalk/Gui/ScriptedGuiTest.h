#pragma once

#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/Input/InputTestSupport.h"
#include "ScreenGuiGameHost.h"
#include "Support/TempDir.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/GuiTestSupport.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Test
{
// The game's GUI on the project's data with CEGUI's null renderer at 640 by
// 480, the scripted mouse and keyboard bound to it, and a host installed.
class CScriptedGuiTest : public ::Test::CInputTest
{
protected:
    static constexpr int RECORD_FRAMES = 12;

    // False, with the failure recorded, when any part does not come up.
    void InitScriptedGui(Thalk::CGuiGameHost* pHost, Sdk::CLog* pLog)
    {
        ::Test::CInputTest::SetUp();
        ASSERT_TRUE(InitManager());
        CEGUI::Exception::setStdErrEnabled(false);
        m_pConfig = ::Test::LoadGameData(m_fileSystem, m_dir.Path());
        ASSERT_NE(m_pConfig, nullptr);
        m_pSettings.reset(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, "<Mouse/>", Sdk::FORMAT_XML, false, false));
        const Sdk::CInputDeviceInitMouse kInit(m_pSettings.get(), 640, 480);
        m_pMouse.reset(m_manager.GetDeviceManager()->CreateMouse(&kInit));
        ASSERT_NE(m_pMouse, nullptr);
        ASSERT_TRUE(m_gui.Init(std::make_unique<Sdk::CGuiRendererNull>(640.0f, 480.0f), m_pConfig->GetChild("Gui"),
                               &m_fileSystem, this, m_pMouse.get(), pLog, Sdk::CPath((m_dir / "CEGUI.log").string())));
        Thalk::SetGuiGameHost(pHost);
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        m_pBinding = std::make_unique<::Test::CGuiInputBinding>(m_manager, *m_gui.GetGuiSystem()->GetInputs());
    }

    // The GUI with a host that only draws: labels as their own texts.
    void InitScriptedGuiOnScreen()
    {
        m_pScreenHost = std::make_unique<::Test::CScreenGuiGameHost>(&m_gui, 640, 480);
        InitScriptedGui(m_pScreenHost.get(), nullptr);
    }

    void ReleaseScriptedGui()
    {
        m_gui.Release();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        Thalk::SetGuiGameHost(nullptr);
        m_pBinding.reset();
        m_pScreenHost.reset();
        ::Test::CInputTest::TearDown();
    }

    CEGUI::Window* Cegui(const std::string& strName)
    {
        Sdk::CGuiWindow* pWindow = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath(strName));
        return pWindow ? pWindow->GetCeguiWindow() : nullptr;
    }
    bool Shown(const std::string& strName)
    {
        CEGUI::Window* pWindow = Cegui(strName);
        return pWindow != nullptr && pWindow->isEffectiveVisible();
    }
    // The scripted cursor onto a point of the window: its middle by default,
    // or a share of its width from its left.
    void MouseOnto(const std::string& strName, float fShareX = 0.5f)
    {
        CEGUI::Window* pWindow = Cegui(strName);
        ASSERT_NE(pWindow, nullptr) << strName;
        const CEGUI::Rectf kRect = pWindow->getUnclippedOuterRect().get();
        Script().CursorTo(Script().GetFrame() + 1, static_cast<int>(kRect.left() + kRect.getWidth() * fShareX),
                          static_cast<int>(kRect.top() + kRect.getHeight() / 2));
        Frames(2);
    }
    void Frames(int iCount)
    {
        for (int i = 0; i < iCount; ++i)
        {
            Frame();
            m_gui.Update(FRAME_MS);
        }
    }
    // The scripted cursor onto the window, then a left click.
    void ClickOn(const std::string& strName, float fShareX = 0.5f)
    {
        MouseOnto(strName, fShareX);
        for (const bool bDown : {true, false})
        {
            Script().MouseButton(Script().GetFrame() + 1, 0, bDown);
            Frames(RECORD_FRAMES);
        }
    }
    // Characters typed on the scripted keyboard into the window with the focus.
    void Type(const std::string& strText)
    {
        for (const char c : strText)
            Script().Char(Script().GetFrame() + 1, static_cast<unsigned char>(c));
        Frames(2);
    }
    void Press(int iKey)
    {
        Script().KeyDown(Script().GetFrame() + 1, static_cast<Platform::Win32::BYTE>(iKey));
        Frames(2);
        Script().KeyUp(Script().GetFrame() + 1, static_cast<Platform::Win32::BYTE>(iKey));
        Frames(2);
    }

    ::Test::CTempDir m_dir;
    Sdk::CFileSystem m_fileSystem;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    std::unique_ptr<Sdk::CDataTree> m_pSettings;
    Thalk::CGuiManager m_gui;
    std::unique_ptr<::Test::CGuiInputBinding> m_pBinding;
    std::unique_ptr<::Test::CScreenGuiGameHost> m_pScreenHost;
};
} // namespace Test
