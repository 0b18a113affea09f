#pragma once

#include "Thalk/Gui/GameGuiFixture.h"
#include "Thalk/Gui/GuiSystem.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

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
        EXPECT_TRUE(m_gui.Init(this));
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.m_gui.GetGuiSystem();
    }
    ~CMatchHudGui()
    {
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        m_gui.m_gui.Release();
    }
    CMatchHudGui(const CMatchHudGui&) = delete;
    CMatchHudGui& operator=(const CMatchHudGui&) = delete;

private:
    CNullGameGui m_gui;
};
} // namespace Test
