// Every start-menu screen that has a layout shows its first-visit help: its
// title and text are in the shipped texts, in each language of the game, so
// that the box never shows a raw label.
#include "Sdk/File/System.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/MarrakLocalisation/LocalisationManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
using Thalk::CLocalisationManager;
using Thalk::CStateGuiStart;

class ScreenHelpTexts : public testing::TestWithParam<const char*>
{
protected:
    // The file system looks beside the process first: the project's own data.
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
        m_fileSystem.Init();
        m_fileSystem.GetConfig()->SetCurrentDirectory(std::string(SKARVEL_PROJECT_DIR) + "/");
    }
    void TearDown() override
    {
        CLocalisationManager::DestroyInstance();
        std::filesystem::current_path(m_previous);
    }

    Sdk::CFileSystem m_fileSystem;
    std::filesystem::path m_previous;
};

TEST_P(ScreenHelpTexts, EveryScreenWithALayoutHasItsHelpTitleAndText)
{
    CLocalisationManager::Load(GetParam(), &m_fileSystem);
    ASSERT_EQ(CLocalisationManager::GetTextNarrow("TITLE_HELP_LOGIN").rfind('_', 0), std::string::npos)
        << "the shipped texts did not load";
    int iScreens = 0;
    for (int i = 0; i < CStateGuiStart::SCREEN_COUNT; ++i)
    {
        const auto eScreen = static_cast<CStateGuiStart::EScreen>(i);
        if (eScreen == CStateGuiStart::LOAD || CStateGuiStart::GetScreenLayout(eScreen) == nullptr)
            continue;
        ++iScreens;
        const std::string strName = CStateGuiStart::GetScreenName(i);
        for (const std::string& strLabel : {"TITLE_HELP_" + strName, "HELP_" + strName})
        {
            const std::string strText = CLocalisationManager::GetTextNarrow(strLabel);
            EXPECT_NE(strText, "_" + strLabel) << strLabel << ": no text";
            EXPECT_FALSE(strText.empty()) << strLabel;
        }
    }
    EXPECT_GE(iScreens, 19);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenHelpTexts, testing::Values("Eng", "Fra"));
} // namespace
