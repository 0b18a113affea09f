#include "Thalk/Gui/GuiManager.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/FileTestSupport.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiInputs.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Sdk/GUI/GuiWindowTransition.h"
#include "Sdk/Input/InputTestSupport.h"
#include "Support/TempDir.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
std::string ReadProjectFile(const std::string& strName)
{
    std::ifstream in(std::string(SKARVEL_PROJECT_DIR) + "/" + strName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A click counter a button's "Clicked" event reaches through a kit slot.
struct CClickCounter
{
    bool OnClicked(const CEGUI::EventArgs&)
    {
        ++iClicks;
        return true;
    }
    int iClicks = 0;
};

// The game's GUI on the project's data, with the test layout in a zip
// archive and the mouse on the input layer's scripted device.
class GuiManagerTest : public ::Test::CInputTest
{
protected:
    void SetUp() override
    {
        ::Test::CInputTest::SetUp();
        ASSERT_TRUE(InitManager());
        CEGUI::Exception::setStdErrEnabled(false);
        const Sdk::CDataTree* pSettings = nullptr;
        // The game's GUI data, with the test layout in an archive among it
        // (an archive stands for the folder that holds it).
        std::filesystem::create_directories(m_dir / "Data");
        std::filesystem::copy(std::string(SKARVEL_PROJECT_DIR) + "/Data/Gui", m_dir / "Data/Gui",
                              std::filesystem::copy_options::recursive);
        m_fileSystem.Init();
        m_fileSystem.GetConfig()->SetCurrentDirectory(m_dir.Path().string());
        m_fileSystem.GetConfig()->SetDataDirectory("Data");
        m_pConfig.reset(Sdk::CDataTreeFile::GetInstance().LoadFromString(
            &m_fileSystem, ReadProjectFile("Data/Config.xml"), false, false));
        ASSERT_NE(m_pConfig, nullptr);
        pSettings = m_pConfig->GetChild("Gui");
        ASSERT_NE(pSettings, nullptr);

        FileTest::WriteZip((m_dir / "Data/Gui/Tests.zip").string(),
                           {{"Tests/AllTypes.layout", ReadProjectFile("Tests/Thalk/Gui/Data/AllTypes.layout")}});
        ASSERT_TRUE(m_fileSystem.AddArchive(Sdk::CPath((m_dir / "Data/Gui/Tests.zip").string())));

        m_pSettings.reset(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, "<Mouse/>", Sdk::FORMAT_XML, false, false));
        const Sdk::CInputDeviceInitMouse kInit(m_pSettings.get(), 640, 480);
        m_pMouse.reset(m_manager.GetDeviceManager()->CreateMouse(&kInit));
        ASSERT_NE(m_pMouse, nullptr);

        ASSERT_TRUE(m_gui.Init(std::make_unique<Sdk::CGuiRendererNull>(640.0f, 480.0f), pSettings, &m_fileSystem, this,
                               m_pMouse.get(), &m_log.m_log, Sdk::CPath((m_dir / "CEGUI.log").string())));
    }

    void TearDown() override
    {
        m_gui.Release();
        ::Test::CInputTest::TearDown();
    }

    bool Logged(const std::string& strPart) const
    {
        const std::vector<std::string> texts = m_log.m_output.Texts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& s) { return s.find(strPart) != std::string::npos; });
    }

    Sdk::CGuiLayout* LoadTestLayout()
    {
        Sdk::CGuiLayout* pLayout =
            m_gui.GetGuiSystem()->LoadLayout(Sdk::CPath((m_dir / "Data/Gui/Tests/AllTypes.layout").string()), "");
        if (pLayout == nullptr)
        {
            for (const std::string& strText : m_output.Texts())
            {
                ADD_FAILURE() << strText;
            }
            return nullptr;
        }
        m_gui.OpenLayout("AllTypes", Sdk::CPath(), false);
        return pLayout;
    }

    // Moves the scripted cursor and lets the GUI see it.
    void MouseTo(int iX, int iY)
    {
        Script().CursorTo(Script().GetFrame() + 1, iX, iY);
        Frame();
        m_gui.Update(FRAME_MS);
    }

    ::Test::CTempDir m_dir;
    Sdk::CFileSystem m_fileSystem;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    std::unique_ptr<Sdk::CDataTree> m_pSettings;
    Thalk::CGuiManager m_gui;
};

TEST_F(GuiManagerTest, StartsFromTheConfigurationWithTheGamesRenderers)
{
    for (const char* szBlock :
         {"Init GUI system", "Init settings", "Init scheme", "Init fonts", "Init cursor", "Init pages"})
    {
        EXPECT_TRUE(Logged(szBlock)) << szBlock;
    }
    EXPECT_TRUE(Logged("Font loaded"));
    EXPECT_EQ(m_gui.GetGuiSystem()->GetFactories().size(), 27u);
    EXPECT_TRUE(CEGUI::WindowRendererManager::getSingleton().isFactoryPresent("Thalk/Button"));
    EXPECT_TRUE(CEGUI::WindowRendererManager::getSingleton().isFactoryPresent("Thalk/ItemListbox"));
    EXPECT_TRUE(CEGUI::FontManager::getSingleton().isDefined("DejaVuSans-10"));
    EXPECT_TRUE(m_gui.GetGuiSystem()->IsCursorEnabled());
    EXPECT_EQ(CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getDefaultImage()->getName(),
              "Skarvel/MouseArrow");
    m_gui.Release();
    EXPECT_EQ(CEGUI::WindowRendererManager::getSingletonPtr(), nullptr);
}

TEST_F(GuiManagerTest, TheTestLayoutLoadsFromTheArchiveAndDrawsEveryType)
{
    ASSERT_NE(LoadTestLayout(), nullptr);
    for (const char* szName : {"AllTypes/Main/Ok", "AllTypes/Main/Name", "AllTypes/Tabs/First/Notes",
                               "AllTypes/Menu/File/Popup/Quit", "AllTypes/Items/Sword"})
    {
        EXPECT_NE(m_gui.GetGuiSystem()->GetWindow(Sdk::CPath(szName)), nullptr) << szName;
    }
    CEGUI::Window* pCombo = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main/Server"))->GetCeguiWindow();
    static_cast<CEGUI::Combobox*>(pCombo)->addItem(new CEGUI::ListboxTextItem("Local"));
    auto* pGames = static_cast<CEGUI::MultiColumnList*>(
        m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Games"))->GetCeguiWindow());
    pGames->addColumn("Game", 0, CEGUI::UDim(0.5f, 0));
    pGames->addRow(new CEGUI::ListboxTextItem("First game"), 0);
    // Every look has what its renderer asks for: drawing throws nothing.
    EXPECT_NO_THROW(CEGUI::System::getSingleton().renderAllGUIContexts());
    EXPECT_TRUE(m_gui.Render());
}

TEST_F(GuiManagerTest, ScriptedMouseClicksReachTheButtonHandlerOnce)
{
    ASSERT_NE(LoadTestLayout(), nullptr);
    Sdk::CGuiWindow* pOk = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main/Ok"));
    ASSERT_NE(pOk, nullptr);
    CClickCounter counter;
    Sdk::CSlotGuiEvent slot(Sdk::CSlotGuiEvent::Function::Bind<&CClickCounter::OnClicked>(&counter));
    ASSERT_TRUE(pOk->SubscribeEvent("Clicked", &slot));

    const CEGUI::Rectf kRect = pOk->GetCeguiWindow()->getUnclippedOuterRect().get();
    MouseTo(static_cast<int>(kRect.left() + 10), static_cast<int>(kRect.top() + 10));
    MouseTo(static_cast<int>(kRect.left() + 20), static_cast<int>(kRect.top() + 12));
    EXPECT_TRUE(m_gui.GetGuiSystem()->GetInputs()->IsMouseOverGui());
    EXPECT_EQ(CEGUI::System::getSingleton().getDefaultGUIContext().getWindowContainingMouse(), pOk->GetCeguiWindow());
    Sdk::CGuiInputs* pInputs = m_gui.GetGuiSystem()->GetInputs();
    pInputs->InjectMouseButtonDown(Sdk::EInputKey::MOUSE_LEFT);
    pInputs->InjectMouseButtonUp(Sdk::EInputKey::MOUSE_LEFT);
    EXPECT_EQ(counter.iClicks, 1);

    // Away from the button a click reaches nothing.
    MouseTo(600, 460);
    pInputs->InjectMouseButtonDown(Sdk::EInputKey::MOUSE_LEFT);
    pInputs->InjectMouseButtonUp(Sdk::EInputKey::MOUSE_LEFT);
    EXPECT_EQ(counter.iClicks, 1);
    // Codes with no CEGUI button are dropped, never indexed.
    pInputs->InjectMouseButtonDown(Sdk::EInputKey::MOUSE_5);
    pInputs->InjectMouseButtonDown(Sdk::EInputKey::KEY_A);
}

TEST_F(GuiManagerTest, KeysInjectedIntoAnEditBoxType)
{
    ASSERT_NE(LoadTestLayout(), nullptr);
    Sdk::CGuiWindow* pName = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main/Name"));
    ASSERT_NE(pName, nullptr);
    pName->Activate();
    Sdk::CGuiInputs* pInputs = m_gui.GetGuiSystem()->GetInputs();
    pInputs->InjectChar('S');
    pInputs->InjectChar('k');
    pInputs->InjectChar(0xE9);
    EXPECT_EQ(Sdk::GuiToStdString(pName->GetCeguiWindow()->getText(), 1), "Sk\xE9");
    pInputs->InjectKeyDown(Sdk::EInputKey::KEY_BACK);
    pInputs->InjectKeyUp(Sdk::EInputKey::KEY_BACK);
    EXPECT_EQ(Sdk::GuiToStdString(pName->GetCeguiWindow()->getText(), 1), "Sk");
}

TEST_F(GuiManagerTest, AFadeOutRunsToItsEndOverTheFrames)
{
    ASSERT_NE(LoadTestLayout(), nullptr);
    Sdk::CGuiWindow* pMain = m_gui.GetGuiSystem()->GetWindow(Sdk::CPath("AllTypes/Main"));
    ASSERT_NE(pMain, nullptr);
    ASSERT_TRUE(m_gui.GetTransitionManager()->StartTransition(pMain, "CrossAlphaFadeOut", 1.0f));
    EXPECT_FALSE(!pMain->GetCeguiWindow()->isDisabled());
    for (int i = 0; i < 4; ++i)
    {
        m_gui.Update(250);
        EXPECT_NEAR(pMain->GetCeguiWindow()->getAlpha(), 1.0f - 0.25f * static_cast<float>(i + 1), 1e-4f);
    }
    EXPECT_FALSE(pMain->GetCeguiWindow()->isVisible());
    EXPECT_TRUE(m_gui.GetTransitionManager()->IsBusy());
    m_gui.Update(250);
    EXPECT_FALSE(m_gui.GetTransitionManager()->IsBusy());
}
} // namespace
