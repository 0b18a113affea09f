#pragma once

#include "Thalk/Gui/GameGuiFixture.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <memory>

namespace Test
{
// The game's GUI on the null renderer, made the current GUI system so that a
// match started after it gets its HUD; the match must be released before
// this goes.
class CMatchHudGui
{
public:
    CMatchHudGui()
    {
        EXPECT_TRUE(InitGameGui(m_gui, std::make_unique<Sdk::CGuiRendererNull>(640.0f, 480.0f), m_dir.Path(),
                                m_fileSystem, m_pConfig, this, &m_mouse));
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
    }
    ~CMatchHudGui()
    {
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        m_gui.Release();
    }
    CMatchHudGui(const CMatchHudGui&) = delete;
    CMatchHudGui& operator=(const CMatchHudGui&) = delete;

private:
    COutputCapture m_output;
    CGuiNullLogger m_logger;
    CTempDir m_dir;
    Sdk::CFileSystem m_fileSystem;
    Sdk::CInputDeviceMouse m_mouse;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    Thalk::CGuiManager m_gui;
};
} // namespace Test
