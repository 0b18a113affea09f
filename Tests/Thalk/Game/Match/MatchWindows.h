/*
 * Stands in for the game's GUI system, so that code asking for a window by its layout name gets
 * one that the test added. Construction makes the object the current GUI system, Add fills the
 * map, and the lookups read it until destruction clears the pointer.
 */
#pragma once

#include "Sdk/File/Path.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiTestSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace GameActorsTest
{
// The match's windows by their layout names, as the running game's GUI
// system would find them, on CEGUI's renderer that draws nothing.
class CMatchWindows : public Sdk::CGuiSystem
{
public:
    CMatchWindows() { Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = this; }
    ~CMatchWindows() override
    {
        // The pointer goes first, so nothing can look up a window through it while the windows are
        // being released.
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        for (auto& window : m_mWindows)
            window.second->Release();
    }
    void Add(const std::string& strName, const char* szType = "DefaultWindow")
    {
        CEGUI::Window* pCegui =
            CEGUI::WindowManager::getSingleton().createWindow(szType, "W" + std::to_string(m_mWindows.size()));
        m_gui.Root()->addChild(pCegui);
        auto pWindow = std::make_unique<Sdk::CGuiWindow>();
        ASSERT_TRUE(pWindow->Attach(pCegui));
        m_mWindows[strName] = std::move(pWindow);
    }
    Sdk::CGuiWindow* GetWindow(const Sdk::CPath& name) override
    {
        // A name that was not added gives null here, whereas Visible and Text throw
        // std::out_of_range from at().
        const auto it = m_mWindows.find(name.ToString());
        return it != m_mWindows.end() ? it->second.get() : nullptr;
    }
    bool Visible(const std::string& strName) { return m_mWindows.at(strName)->IsVisible(); }
    std::string Text(const std::string& strName)
    {
        return Sdk::GuiToStdString(m_mWindows.at(strName)->GetCeguiWindow()->getText(), 2);
    }

private:
    ::Test::CGuiTestSystem m_gui;
    std::map<std::string, std::unique_ptr<Sdk::CGuiWindow>> m_mWindows;
};
} // namespace GameActorsTest
