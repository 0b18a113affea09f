/*
 * Checks how texts are looked up by label or ID in the player's language, first against small
 * hand-made tables and then through a started game. The fixture fills a database with rows chosen
 * for their edge cases, and CLocalize is given that database and a language list on Init. A list
 * that has the requested language leads to one set of lookup rules, a list without it to another,
 * so the two fixture tests expect different answers from the same rows.
 */
#include "../App/GameTestSupport.h"

#include "Sdk/Data/Database.h"
#include "Support/OutputCapture.h"
#include "Thalk/Localize/Localize.h"

#include <gtest/gtest.h>

using Thalk::CLocalize;
using Thalk::CLocalizelanguages;

namespace
{
std::vector<std::string> Names(const CLocalizelanguages& languages)
{
    std::vector<std::string> vstr;
    for (int i = 0; i < languages.GetCount(); ++i)
        vstr.push_back(languages.GetLanguage(i)->m_strName);
    return vstr;
}

class Localize : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_database.Open(""));
        ASSERT_TRUE(m_database.ExecuteScript(
            "CREATE TABLE Strings_Localized (ID INTEGER, Label TEXT, French TEXT, English TEXT);"
            "INSERT INTO Strings_Localized VALUES (0, 'ZERO', 'zéro', 'zero'), (5, 'FIVE', 'cinq', 'five'),"
            " (7, 'FIVE', 'sept', 'seven'), (-1, 'NEG', 'n', 'n'), (2000000000, 'HUGE', 'h', 'h');"
            "CREATE TABLE Strings_Formatted (ID INTEGER, Label TEXT, French TEXT, English TEXT);"
            "INSERT INTO Strings_Formatted VALUES (1, 'HELLO', 'Bonjour $NAME', 'Hello $NAME');"));
    }
    void TearDown() override
    {
        // Released before the database closes, because lookups can still go to the database after
        // Init.
        m_localize.Release();
        m_database.Close();
    }

    Sdk::CDatabase m_database;
    // An empty product list stands for both languages, so French and English can both be selected
    // here.
    CLocalizelanguages m_languages{{}};
    CLocalize m_localize;
};
} // namespace

TEST(LocalizeLanguages, FollowTheProductsListFrenchFirst)
{
    EXPECT_EQ(Names(CLocalizelanguages({})), (std::vector<std::string>{"French", "English"}));
    const CLocalizelanguages english({"English"});
    EXPECT_EQ(Names(english), std::vector<std::string>{"English"});
    EXPECT_EQ(english.GetLanguage(5)->m_strName, "English");
    // The column counts within the text tables (ID 0, Label 1, French 2, English 3), so English
    // keeps 3 even as the sole entry of its list.
    EXPECT_EQ(english.GetLanguage(5)->m_iColumn, 3);
    ::Test::COutputCapture output;
    EXPECT_EQ(CLocalizelanguages({"German"}).GetLanguage(0), nullptr);
}

// The options name the language "Eng" or "Fra": it selects the same column.
TEST_F(Localize, ServesThePlayersLanguageByLabelAndById)
{
    ASSERT_TRUE(m_localize.Init(&m_languages, "Eng", &m_database, nullptr, nullptr));
    EXPECT_EQ(m_localize.GetCurrentLanguage()->m_strName, "English");
    std::string strText = "unchanged";
    EXPECT_TRUE(m_localize.GetText("FIVE", &strText));
    EXPECT_EQ(strText, "seven") << "the later row of a label wins";
    // ID 3 falls in the gap between rows 0 and 5. The call still succeeds and replaces the "seven"
    // left by the lookup before.
    EXPECT_TRUE(m_localize.GetTextById(CLocalize::TABLE_LOCALIZED, 3, &strText));
    EXPECT_EQ(strText, "");
    // An unknown label also returns true but leaves the string alone, so only this marker shows
    // that nothing was written.
    strText = "unchanged";
    EXPECT_TRUE(m_localize.GetText("UNKNOWN", &strText));
    EXPECT_TRUE(m_localize.GetText("", &strText));
    EXPECT_TRUE(m_localize.GetText("HUGE", &strText));
    EXPECT_EQ(strText, "unchanged") << "rows whose ID is no text ID are left out";

    EXPECT_FALSE(m_localize.SetLanguage("english")) << "names compare with their case";
    EXPECT_EQ(m_localize.GetCurrentLanguage()->m_strName, "English");
    for (const char* szFrench : {"Fra", "French"})
    {
        ASSERT_TRUE(m_localize.SetLanguage(szFrench));
        EXPECT_TRUE(m_localize.GetText("ZERO", &strText));
        // The expected é is spelled as its two UTF-8 bytes, C3 A9.
        EXPECT_EQ(strText, "z\xC3\xA9ro");
        EXPECT_TRUE(m_localize.GetTextById(CLocalize::TABLE_FORMATTED, 1, &strText));
        EXPECT_EQ(strText, "Bonjour $NAME");
    }
}

// Without a language that the list has, every lookup asks the database;
// the label is bound, so a hostile one is only a label.
TEST_F(Localize, UncachedLookupsBindTheirValues)
{
    CLocalizelanguages french({"French"});
    // Init succeeds although "Eng" is not in the list, and the texts still come from the English
    // column.
    ASSERT_TRUE(m_localize.Init(&french, "Eng", &m_database, nullptr, nullptr));
    std::string strText = "unchanged";
    EXPECT_TRUE(m_localize.GetText("FIVE", &strText));
    // Label FIVE has rows 5 and 7. Here row 5 answers, while the cached lookup gives "seven" from
    // row 7.
    EXPECT_EQ(strText, "five");
    strText = "unchanged";
    // Pasted into the SQL, the quote and parenthesis would end the condition and the rest would
    // drop the table.
    EXPECT_TRUE(m_localize.GetText("x') OR 1=1; DROP TABLE Strings_Localized; --", &strText));
    EXPECT_EQ(strText, "unchanged");
    EXPECT_TRUE(m_database.HasTable("Strings_Localized"));
    EXPECT_TRUE(m_localize.GetTextById(CLocalize::TABLE_FORMATTED, 1, &strText));
    EXPECT_EQ(strText, "Hello $NAME");
    EXPECT_FALSE(m_localize.GetText("FIVE", nullptr));
    EXPECT_FALSE(CLocalize().Init(&french, "Eng", nullptr, nullptr, nullptr));
}

TEST(LocalizeSql, BuildsClauseByClause)
{
    Thalk::SqlText sql;
    sql.Select({"English"}).From("Strings_Localized").Where(Thalk::SqlText::Equals("Label")).Limit(1);
    EXPECT_EQ(sql.Get(), "SELECT English FROM Strings_Localized WHERE (Label = ?) LIMIT 1");
}

// The game's own main database serves the options' language.
TEST(LocalizeGame, TheGameServesTheShippedTextsInTheOptionsLanguage)
{
    const std::string strConfig = GameTest::ConfigWith("");
    GameTest::CWorkFolder folder(&strConfig);
    // The script has to be in the work folder before the game's Init, which needs it for its
    // texts.
    folder.Folder().WriteFile("Data/DB/Main.sql", ::Test::CTempDir::ReadFile(
                                                      std::filesystem::path(SKARVEL_PROJECT_DIR) / "Data/DB/Main.sql"));
    GameTest::CTestGame game;
    game.m_strOptionsLanguage = "Fra";
    ASSERT_TRUE(game.Init());
    ASSERT_NE(game.GetLocalize(), nullptr);
    std::string strText;
    EXPECT_TRUE(game.GetLocalize()->GetText("MENU_QUIT", &strText));
    EXPECT_EQ(strText, "Quitter");
    // The shared boxes' captions and questions.
    const std::pair<const char*, const char*> kBoxTexts[] = {
        {"OK", "OK"},
        {"YES", "Oui"},
        {"NO", "Non"},
        {"DECO_CONFIRM_TITLE", "Déconnexion"},
        {"DECO_CONFIRM", "Voulez-vous vraiment vous déconnecter ?"},
        {"SCRIPT_MSGBOX_TITLE", "Une voix dans la salle"},
        {"SCRIPT_MSGBOX_TEXT", "Le gardien de la salle vous observe. Continuer ?"},
    };
    for (const auto& [szLabel, szFrench] : kBoxTexts)
    {
        // A missing label returns true without writing, so an uncleared string could pass off the
        // previous caption as this one.
        strText.clear();
        EXPECT_TRUE(game.GetLocalize()->GetText(szLabel, &strText)) << szLabel;
        EXPECT_EQ(strText, szFrench) << szLabel;
    }
    EXPECT_EQ(game.GetLocalize()->GetCurrentLanguage()->m_strName, "French");
    game.Release();
}
