#include "StartMenuFixture.h"

#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"

#include <CEGUI/CEGUI.h>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;
using Thalk::DataInfoManager;
using Thalk::NewsRecord;

constexpr const char* NEWS_LIST = "Login/News/Back/BackBlack/NewsList";

// The login screen's news list over a data cache that starts empty.
class StartMenuNews : public CStartMenuTest
{
protected:
    void SetUp() override
    {
        CStartMenuTest::SetUp();
        DataInfoManager::GetInstance()->ClearNews();
    }
    void TearDown() override
    {
        CStartMenuTest::TearDown();
        DataInfoManager::DestroyInstance();
    }

    static void AddNews(const std::string& strTitle, int iType, const std::string& strText = "Body",
                        const std::string& strDate = "27/12/2026")
    {
        DataInfoManager::GetInstance()->AddNews({strTitle, strDate, strText, iType});
    }
    CEGUI::ItemListBase* List() const { return dynamic_cast<CEGUI::ItemListBase*>(Cegui(NEWS_LIST)); }
    std::vector<std::string> ItemNames() const
    {
        std::vector<std::string> vNames;
        if (CEGUI::ItemListBase* pList = List())
            for (std::size_t i = 0; i < pList->getItemCount(); ++i)
                vNames.push_back(pList->getItemFromIndex(i)->getName().c_str());
        return vNames;
    }
    CEGUI::Window* Part(const std::string& strItem, const std::string& strPath) const
    {
        CEGUI::ItemListBase* pList = List();
        if (pList == nullptr)
            return nullptr;
        for (std::size_t i = 0; i < pList->getItemCount(); ++i)
        {
            CEGUI::ItemEntry* pItem = pList->getItemFromIndex(i);
            if (pItem->getName() == strItem.c_str())
                return pItem->isChild(strPath) ? pItem->getChild(strPath) : nullptr;
        }
        return nullptr;
    }
    static std::string Text(const CEGUI::Window* pWindow)
    {
        return pWindow ? std::string(pWindow->getText().c_str()) : "<no window>";
    }
};

// One item per entry in arrival order, a separator between two entries and
// none after the last; a rebuild starts from an empty list.
TEST_F(StartMenuNews, EachNewsIsOneItemWithASeparatorBetweenTwo)
{
    struct SCase
    {
        int iNews;
        std::vector<std::string> vItems;
    };
    const SCase vCases[] = {
        {0, {}},
        {1, {"0Item"}},
        {3, {"0Item", "0ItemSepar", "1Item", "1ItemSepar", "2Item"}},
    };
    Start();
    for (const SCase& kCase : vCases)
    {
        DataInfoManager::GetInstance()->ClearNews();
        for (int i = 0; i < kCase.iNews; ++i)
            AddNews("Title " + std::to_string(i), i % 4);
        m_pState->FillNewsList();
        EXPECT_EQ(ItemNames(), kCase.vItems) << kCase.iNews << " news";
        m_pState->FillNewsList();
        EXPECT_EQ(ItemNames(), kCase.vItems) << kCase.iNews << " news rebuilt";
        EXPECT_EQ(OkBox(), "");
    }
}

// Each kind shows its picture in a frame beside a narrow body; kind 4 has no
// picture and a wide body from the item's left edge; an unknown kind gets
// the place holder of the random events' alert.
TEST_F(StartMenuNews, EachKindShowsItsPictureOrAWideBody)
{
    struct SCase
    {
        int iType;
        const char* szImage; // null: no frame
    };
    const SCase vCases[] = {{0, "TEXTURE_GUI/news_news"},
                            {1, "TEXTURE_GUI/news_technical"},
                            {2, "TEXTURE_GUI/news_event"},
                            {3, "TEXTURE_GUI/news_content"},
                            {4, nullptr},
                            {7, "Marrak/GameIcons_PlaceHolder"}};
    Start();
    for (const SCase& kCase : vCases)
        AddNews("Kind " + std::to_string(kCase.iType), kCase.iType);
    m_pState->FillNewsList();
    const float W = 640.0f;
    for (std::size_t i = 0; i < std::size(vCases); ++i)
    {
        const SCase& kCase = vCases[i];
        const std::string strItem = std::to_string(i) + "Item";
        CEGUI::Window* pDesc = Part(strItem, std::to_string(i) + "Desc");
        ASSERT_NE(pDesc, nullptr) << strItem;
        CEGUI::Window* pFrame = Part(strItem, std::to_string(i) + "Cadre");
        if (kCase.szImage == nullptr)
        {
            EXPECT_EQ(pFrame, nullptr) << strItem;
            EXPECT_FLOAT_EQ(pDesc->getXPosition().d_offset, 0.0f);
            EXPECT_FLOAT_EQ(pDesc->getWidth().d_offset, 0.38f * W);
            continue;
        }
        ASSERT_NE(pFrame, nullptr) << strItem;
        CEGUI::Window* pImage = pFrame->getChild(std::to_string(i) + "Img");
        EXPECT_EQ(std::string(pImage->getProperty("Image").c_str()), kCase.szImage) << strItem;
        EXPECT_FLOAT_EQ(pDesc->getXPosition().d_offset, 0.075f * W);
        EXPECT_FLOAT_EQ(pDesc->getWidth().d_offset, 0.2929f * W);
    }
}

// A short body still reserves 0.07 of the height below the title; a long
// one makes the item taller.
TEST_F(StartMenuNews, AShortBodyStillReservesItsHeight)
{
    Start();
    AddNews("Short", 0, "x");
    std::string strLong;
    for (int i = 0; i < 80; ++i)
        strLong += "many words here ";
    AddNews("Long", 0, strLong);
    m_pState->FillNewsList();
    const float H = 480.0f;
    CEGUI::Window* pShort = Part("0Item", "0Title");
    ASSERT_NE(pShort, nullptr);
    const float fTitle = pShort->getHeight().d_offset;
    EXPECT_NEAR(List()->getItemFromIndex(0)->getHeight().d_offset, fTitle + 0.07f * H + 0.006f * H, 1.0f);
    EXPECT_GT(List()->getItemFromIndex(2)->getHeight().d_offset, fTitle + 0.2f * H);
}

// "SUPER NEWS" in any case opens the OK box with the title and the body,
// once per entry and run: neither a rebuild nor a new login screen shows it again.
TEST_F(StartMenuNews, ASuperNewsShowsItsBoxOncePerRun)
{
    Start();
    AddNews("Plain news", 0);
    AddNews("The sUpEr NeWs of the week", 2, "Double gold");
    m_pState->FillNewsList();
    EXPECT_EQ(OkBox(), "The sUpEr NeWs of the week | Double gold");
    HideOkBox();
    m_pState->FillNewsList();
    EXPECT_EQ(OkBox(), "");
    ASSERT_TRUE(m_pState->GotoLogin());
    EXPECT_EQ(ItemNames().size(), 3u);
    EXPECT_EQ(OkBox(), "");
    AddNews("Another SUPER NEWS", 1, "More");
    m_pState->FillNewsList();
    EXPECT_EQ(OkBox(), "Another SUPER NEWS | More");
}

// Server text is shown as it came: the title's and the box's markup is not
// read, the date sits escaped inside the list's own colour.
TEST_F(StartMenuNews, AHostileTitleIsShownAsItCame)
{
    const std::string strTitle = "#color#FF0000FF#/color#[colour='FFFF0000']SUPER NEWS <b>&amp;";
    const std::string strDate = "#/color##color#FF0000FF";
    Start();
    AddNews(strTitle, 0, "#color#00FF00FFgreen", strDate);
    m_pState->FillNewsList();
    EXPECT_EQ(Text(Part("0Item", "0Title")), strTitle);
    EXPECT_EQ(Text(Part("0Item", "0Date")), "#color#A8A4ACFF" + Sdk::EscapeGuiMarkup(strDate) + "#/color# - ");
    EXPECT_EQ(Text(Part("0Item", "0Desc")).substr(0, 20), "#color#00FF00FFgreen");
    EXPECT_EQ(Sdk::UnescapeGuiMarkup(OkBox()), strTitle + " | #color#00FF00FFgreen");
}

// The cache keeps at most 50 news, titles cut to 128 bytes and bodies to
// 4 KiB, never inside a character.
TEST_F(StartMenuNews, TheCacheKeepsBoundedNews)
{
    std::string strTitle;
    for (int i = 0; i < 100; ++i)
        strTitle += "\xC3\xA9"; // é: two bytes
    strTitle = "x" + strTitle;
    for (int i = 0; i < 60; ++i)
        AddNews(strTitle, 0, std::string(5000, 'b'));
    const DataInfoManager::NewsMap& vNews = DataInfoManager::GetInstance()->GetNews();
    ASSERT_EQ(vNews.size(), DataInfoManager::MAX_NEWS);
    const NewsRecord& kFirst = vNews.begin()->second.second;
    EXPECT_EQ(kFirst.strTitle.size(), 127u);
    EXPECT_EQ(Sdk::GuiValidUtf8(kFirst.strTitle), kFirst.strTitle);
    EXPECT_EQ(kFirst.strText.size(), 4096u);
    EXPECT_EQ(vNews.rbegin()->first, 49);
}

// The news event rebuilds a shown login screen's list; with an error it
// shows its box instead.
TEST_F(StartMenuNews, TheNewsEventRebuildsTheShownList)
{
    Start();
    m_pState->FillNewsList();
    ASSERT_TRUE(ItemNames().empty());
    AddNews("Arrived", 3);
    Thalk::GC::EventGetNews kNews;
    Deliver(kNews);
    EXPECT_EQ(ItemNames(), std::vector<std::string>{"0Item"});
    Thalk::GC::EventGetNews kFailed;
    kFailed.SetError(Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0, "X", ""));
    Deliver(kFailed);
    EXPECT_EQ(OkBox(), "TITLE_GETNEWSFAILED | TEXT_GETNEWSFAILED");
}

// The script function "News" adds a kind-2 news through the running state;
// the state's release takes the function away, and the function itself does
// nothing once no state runs (under ASan: no use of the gone state).
TEST_F(StartMenuNews, TheNewsScriptFunctionLivesWithTheState)
{
    Start();
    ASSERT_TRUE(m_script.RunString("News('From script', '01/01/2027', 'Script body')"));
    const DataInfoManager::NewsMap& vNews = DataInfoManager::GetInstance()->GetNews();
    ASSERT_EQ(vNews.size(), 1u);
    EXPECT_EQ(vNews.at(0).second.strTitle, "From script");
    EXPECT_EQ(vNews.at(0).second.strDate, "01/01/2027");
    EXPECT_EQ(vNews.at(0).second.strText, "Script body");
    EXPECT_EQ(vNews.at(0).second.iType, 2);
    CEGUI::Window* pFrame = Part("0Item", "0Cadre");
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(std::string(pFrame->getChild("0Img")->getProperty("Image").c_str()), "TEXTURE_GUI/news_event");
    // Too few texts: nothing added.
    EXPECT_TRUE(m_script.RunString("News('a')"));
    EXPECT_EQ(vNews.size(), 1u);

    m_pGui->PopAllStates();
    m_game.PhysicStep(50);
    m_pState = nullptr;
    ASSERT_EQ(CStateGuiStart::GetInstance(), nullptr);
    EXPECT_FALSE(m_script.RunString("News('After', 'the', 'state')"));
    ASSERT_TRUE(m_script.RegisterFunction("News", &CStateGuiStart::ScriptNews));
    EXPECT_TRUE(m_script.RunString("News('After', 'the', 'state')"));
    EXPECT_EQ(vNews.size(), 1u);
}
} // namespace
