#pragma once

#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/GUI/GuiTestSystem.h"
#include "Sdk/Input/InputDevice.h"
#include "Sdk/NiCegui/GuiRendererNiCegui.h"
#include "Support/GlMissing.h"
#include "Support/OutputCapture.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Gui/ProjectFile.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Test
{
// A frame read from the device (rows from the top) as a PNG file.
inline bool WriteScreenPng(const std::string& strFile, const std::vector<uint8_t>& vPixels, unsigned int uiWidth,
                           unsigned int uiHeight)
{
    // DevIL keeps images with their first row at the bottom.
    const size_t uiRow = size_t(uiWidth) * 4;
    if (vPixels.size() != uiRow * uiHeight)
        return false;
    std::vector<uint8_t> vFlipped(vPixels.size());
    for (unsigned int y = 0; y < uiHeight; ++y)
        std::copy_n(vPixels.data() + size_t(y) * uiRow, uiRow, vFlipped.data() + size_t(uiHeight - 1 - y) * uiRow);
    std::filesystem::remove(strFile);
    Sdk::CImage image;
    return image.Init() && image.Create(uiWidth, uiHeight, Sdk::CImage::FORMAT_RGBA) &&
           image.SetPixels(vFlipped.data(), Sdk::CImage::FORMAT_RGBA) && image.Save(Sdk::CPath(strFile));
}

// The game's GUI manager on a copy of the project's GUI data in the folder,
// with the project's configuration read through the file system.
inline bool InitGameGui(Thalk::CGuiManager& kGui, std::unique_ptr<Sdk::CGuiRenderer> pRenderer,
                        const std::filesystem::path& folder, Sdk::CFileSystem& kFileSystem,
                        std::unique_ptr<Sdk::CDataTree>& pConfig, void* pInputOwner, Sdk::CInputDevice* pMouse)
{
    CEGUI::Exception::setStdErrEnabled(false);
    std::filesystem::create_directories(folder / "Data");
    std::filesystem::copy(std::string(SKARVEL_PROJECT_DIR) + "/Data/Gui", folder / "Data/Gui",
                          std::filesystem::copy_options::recursive);
    kFileSystem.Init();
    kFileSystem.GetConfig()->SetCurrentDirectory(folder.string());
    kFileSystem.GetConfig()->SetDataDirectory("Data");
    pConfig.reset(Sdk::CDataTreeFile::GetInstance().LoadFromString(&kFileSystem, ReadProjectFile("Data/Config.xml"),
                                                                   false, false));
    return pConfig != nullptr && kGui.Init(std::move(pRenderer), pConfig->GetChild("Gui"), &kFileSystem, pInputOwner,
                                           pMouse, nullptr, Sdk::CPath((folder / "CEGUI.log").string()));
}

// The game's GUI on CEGUI's null renderer, for a fixture of another kind
// that needs it beside its own parts.
struct CNullGameGui
{
    bool Init(void* pInputOwner, float fWidth = 640.0f, float fHeight = 480.0f)
    {
        return InitGameGui(m_gui, std::make_unique<Sdk::CGuiRendererNull>(fWidth, fHeight), m_dir.Path(), m_fileSystem,
                           m_pConfig, pInputOwner, &m_mouse);
    }

    COutputCapture m_output;
    CGuiNullLogger m_logger;
    CTempDir m_dir;
    Sdk::CFileSystem m_fileSystem;
    Sdk::CInputDeviceMouse m_mouse;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    Thalk::CGuiManager m_gui;
};

// The game's GUI on a copy of the project's GUI data and its configuration,
// drawn on CEGUI's null renderer or, with Gl(), on the engine's renderer on a
// GL 3.3 context made without a display (skipped where there is none).
class CGameGuiTest : public ::testing::Test
{
protected:
    static constexpr unsigned int WIDTH = 640;
    static constexpr unsigned int HEIGHT = 480;
    using Rgba = std::vector<uint8_t>;

    void TearDown() override { m_gui.Release(); }

    // The GUI on the null renderer.
    bool InitNull() { return Init(std::make_unique<Sdk::CGuiRendererNull>(float(WIDTH), float(HEIGHT))); }

    // The GUI on the engine's GL renderer; false (and the test skipped) without GL.
    bool InitGl()
    {
        m_pDriver = std::make_unique<CScopedEnv>("SDL_VIDEODRIVER", "offscreen");
        m_pDevice = std::make_unique<CScopedEnv>("SKARVEL_DEVICE", "gl");
        m_spEngine = NiDX9Renderer::Create(WIDTH, HEIGHT, NiDX9Renderer::USE_MULTITHREADED, nullptr, nullptr, 0, 0,
                                           NiDX9Renderer::FBFMT_A8R8G8B8, NiDX9Renderer::DSFMT_D24X8);
        if (m_spEngine == nullptr)
        {
            return false;
        }
        auto pRenderer = std::make_unique<Sdk::CGuiRendererNiCegui>();
        return pRenderer->Init(m_spEngine) && Init(std::move(pRenderer));
    }

    void DrawFrame(const NiColorA& background = NiColorA(0.0f, 0.0f, 0.0f, 1.0f))
    {
        m_spEngine->SetBackgroundColor(background);
        ASSERT_TRUE(m_spEngine->BeginFrame());
        m_spEngine->ClearBuffer();
        ASSERT_TRUE(m_gui.Render());
        m_spEngine->EndFrame();
    }

    Rgba Pixel(unsigned int uiX, unsigned int uiY)
    {
        Rgba vPixel;
        EXPECT_TRUE(m_spEngine->ReadPixels(uiX, uiY, 1, 1, vPixel));
        return vPixel;
    }

    // The frame as a PNG beside the test's files, for a person to look at.
    void SaveScreenshot(const std::string& strName)
    {
        Rgba vPixels;
        ASSERT_TRUE(m_spEngine->ReadPixels(0, 0, WIDTH, HEIGHT, vPixels));
        const char* szFolder = std::getenv("SKARVEL_SCREENSHOT_DIR");
        const std::filesystem::path folder = szFolder != nullptr ? std::filesystem::path(szFolder) : m_dir.Path();
        EXPECT_TRUE(WriteScreenPng((folder / (strName + ".png")).string(), vPixels, WIDTH, HEIGHT));
    }

    // A layout of the test's own windows (their XML), written as
    // "Data/Gui/Tests/<name>.layout" and loaded; false when it does not load.
    bool LoadTestLayout(const std::string& strName, const std::string& strWindows, bool bFade)
    {
        const std::string strFile = "Data/Gui/Tests/" + strName + ".layout";
        m_dir.WriteFile(strFile,
                        "<?xml version=\"1.0\" ?>\n<GUILayout version=\"4\">\n" + strWindows + "</GUILayout>\n");
        return m_gui.LoadLayout((m_dir / strFile).string(), bFade) != nullptr;
    }

    CEGUI::Window* CreateWindow(const char* szType, const char* szName)
    {
        CEGUI::Window* pRoot = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
        CEGUI::Window* pWindow = CEGUI::WindowManager::getSingleton().createWindow(szType, szName);
        pRoot->addChild(pWindow);
        return pWindow;
    }

    COutputCapture m_output;
    CGuiNullLogger m_logger;
    CTempDir m_dir;
    Thalk::CGuiManager m_gui;
    NiDX9RendererPtr m_spEngine;

private:
    bool Init(std::unique_ptr<Sdk::CGuiRenderer> pRenderer)
    {
        return InitGameGui(m_gui, std::move(pRenderer), m_dir.Path(), m_fileSystem, m_pConfig, this, &m_mouse);
    }

    std::unique_ptr<CScopedEnv> m_pDriver;
    std::unique_ptr<CScopedEnv> m_pDevice;
    Sdk::CFileSystem m_fileSystem;
    Sdk::CInputDeviceMouse m_mouse;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
};
} // namespace Test
