#pragma once

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>

namespace Test
{
// CEGUI's logger for the tests: keeps nothing and writes no "CEGUI.log".
class CGuiNullLogger : public CEGUI::Logger
{
public:
    void logEvent(const CEGUI::String&, CEGUI::LoggingLevel) override {}
    void setLogFilename(const CEGUI::String&, bool) override {}
};

// A CEGUI system on the renderer that draws nothing, made for one test and
// destroyed whole after it, so nothing of CEGUI outlives the test.
class CGuiTestSystem
{
public:
    CGuiTestSystem()
    {
        CEGUI::Exception::setStdErrEnabled(false);
        m_pLogger = new CGuiNullLogger;
        CEGUI::NullRenderer::bootstrapSystem();
        m_pRoot = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "Root");
        CEGUI::System::getSingleton().getDefaultGUIContext().setRootWindow(m_pRoot);
    }
    ~CGuiTestSystem()
    {
        CEGUI::NullRenderer::destroySystem();
        delete m_pLogger;
    }
    CGuiTestSystem(const CGuiTestSystem&) = delete;
    CGuiTestSystem& operator=(const CGuiTestSystem&) = delete;

    CEGUI::Window* Root() const { return m_pRoot; }

private:
    CGuiNullLogger* m_pLogger = nullptr;
    CEGUI::Window* m_pRoot = nullptr;
};
} // namespace Test
