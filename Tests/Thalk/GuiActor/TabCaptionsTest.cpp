// The chat's filter tabs and the inventory's filter tabs name their filters
// in each language of the game, from the shipped layouts and the main
// database's texts, as the program localises a layout it loads.
#include "StartMenuFixture.h"

#include "Sdk/Data/Database.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiLayoutPostProcess.h"
#include "Thalk/Localize/Localize.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace
{
using Thalk::CStateGuiStart;

class TabCaptions : public StartMenuTest::CStartMenuTest, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        StartMenuTest::CStartMenuTest::SetUp();
        ASSERT_TRUE(m_database.Open(""));
        ASSERT_TRUE(m_database.ExecuteScript(GuiActorTest::ReadProjectFile("Data/DB/Main.sql")));
        ASSERT_TRUE(m_localize.Init(&m_languages, GetParam(), &m_database, nullptr, nullptr));
        // The program's lookup: a label without a text of its own stays as it is.
        m_gui.GetLayoutPostProcess()->SetLabelLookup(
            [this](const std::string& strLabel, std::string* pstrText)
            { return m_localize.GetText(strLabel, pstrText) && !pstrText->empty(); });
        Thalk::GC::LoginEvent kLogin;
        kLogin.GetData().set_id(7);
        kLogin.GetData().set_name("Alice");
        Thalk::DataInfoManager::GetInstance()->OnLogin(kLogin);
        Start();
        ASSERT_TRUE(m_pState->GotoHome());
    }
    void TearDown() override
    {
        StartMenuTest::CStartMenuTest::TearDown();
        Thalk::DataInfoManager::DestroyInstance();
        m_localize.Release();
        m_database.Close();
    }

    // The caption a tab shows: a text of the label the layout gives it, in
    // this language, and no number standing for a name.
    void ExpectNamed(const std::string& strButton)
    {
        CEGUI::Window* pButton = Cegui(strButton);
        ASSERT_NE(pButton, nullptr) << strButton;
        const std::string strText = GuiData::GetText(pButton);
        EXPECT_FALSE(strText.empty()) << strButton;
        EXPECT_FALSE(std::all_of(strText.begin(), strText.end(), [](char c) { return std::isdigit(c) != 0; }))
            << strButton << ": " << strText;
        ASSERT_TRUE(pButton->isUserStringDefined("LayoutLabel")) << strButton << ": no label";
        std::string strLocalised;
        m_localize.GetText(GuiData::ToStdString(pButton->getUserString("LayoutLabel")), &strLocalised);
        EXPECT_EQ(strText, strLocalised) << strButton;
        m_vCaptions.push_back(strText);
    }

    Sdk::CDatabase m_database;
    Thalk::CLocalizelanguages m_languages{{}};
    Thalk::CLocalize m_localize;
    std::vector<std::string> m_vCaptions;
};

TEST_P(TabCaptions, TheChatAndInventoryTabsNameTheirFilters)
{
    for (int i = 1; i <= 4; ++i)
        ExpectNamed("Chat/Canal" + std::to_string(i) + "/button");
    for (int i = 1; i <= 9; ++i)
        ExpectNamed("home/Window/Inventory/InventSlot" + std::to_string(i) + "/Button");
    // A name each: no two tabs of a bar read alike.
    for (std::size_t i = 0; i < m_vCaptions.size(); ++i)
        for (std::size_t j = i + 1; j < m_vCaptions.size(); ++j)
            EXPECT_TRUE((i < 4) != (j < 4) || m_vCaptions[i] != m_vCaptions[j]) << m_vCaptions[i];
}

INSTANTIATE_TEST_SUITE_P(Languages, TabCaptions, testing::Values("Eng", "Fra"));
} // namespace
