#include "Thalk/MarrakLocalisation/LocalisationManager.h"
#include "Sdk/File/System.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using Thalk::CLocalisationManager;

namespace
{
// A spreadsheet of the given rows, each row a list of cells; a cell
// "5:text" carries ss:Index 5.
std::string Spreadsheet(const std::vector<std::vector<std::vector<std::string>>>& vSheets)
{
    std::string strXml = "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                         "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">";
    for (const auto& vRows : vSheets)
    {
        strXml += "<Worksheet ss:Name=\"S\"><Table>";
        for (const auto& vCells : vRows)
        {
            strXml += "<Row>";
            for (const std::string& strCell : vCells)
            {
                const std::size_t uiColon = strCell.find(':');
                if (uiColon != std::string::npos && uiColon > 0 && std::isdigit(static_cast<unsigned char>(strCell[0])))
                    strXml += "<Cell ss:Index=\"" + strCell.substr(0, uiColon) + "\"><Data ss:Type=\"String\">" +
                              strCell.substr(uiColon + 1) + "</Data></Cell>";
                else
                    strXml += "<Cell><Data ss:Type=\"String\">" + strCell + "</Data></Cell>";
            }
            strXml += "</Row>";
        }
        strXml += "</Table></Worksheet>";
    }
    return strXml + "</Workbook>\n";
}

class Localisation : public testing::Test
{
protected:
    // The spreadsheets are found from the working folder, as the game's are.
    void SetUp() override { std::filesystem::current_path(m_dir.Path()); }
    void TearDown() override
    {
        CLocalisationManager::DestroyInstance();
        std::filesystem::current_path(m_previous);
    }
    void Write(const std::string& strStrings, const std::string& strFormatted)
    {
        m_dir.WriteFile(CLocalisationManager::STRINGS_FILE, strStrings);
        m_dir.WriteFile(CLocalisationManager::FORMATTED_STRINGS_FILE, strFormatted);
    }
    CLocalisationManager& Load(const std::string& strLanguage)
    {
        CLocalisationManager& manager = CLocalisationManager::GetInstance();
        manager.Load(strLanguage);
        return manager;
    }

    ::Test::CTempDir m_dir;
    const std::filesystem::path m_previous = std::filesystem::current_path();
    ::Test::COutputCapture m_output;
};
} // namespace

TEST_F(Localisation, ALabelComesInTheChosenLanguageAndAnUnknownOneAsUnderscoreLabel)
{
    Write(Spreadsheet({{{"Label", "Eng", "Fra"}, {"PLAY", "Play", "Jouer"}, {"EMPTY", "", ""}, {"", "x", "y"}}}),
          Spreadsheet({{{"Label", "Eng", "Fra"}, {"HELLO", "Hello $name!", "Bonjour $name !"}}}));
    CLocalisationManager& manager = Load("Fra");
    EXPECT_EQ(manager.GetLanguage(), "Fra");
    EXPECT_EQ(manager.GetTextNarrow("PLAY"), "Jouer");
    EXPECT_EQ(manager.GetTextNarrow("ABC"), "_ABC");
    EXPECT_EQ(manager.GetTextNarrow("EMPTY"), "_EMPTY");
    EXPECT_EQ(manager.GetTextNarrow("Label"), "_Label") << "the header row is no text";
    EXPECT_EQ(manager.GetText(""), L"Empty localized string label");
    EXPECT_EQ(manager.GetFormattedTextNarrow("HELLO", {{"name", "Bob"}}), "Bonjour Bob ! ");
    EXPECT_EQ(manager.GetFormattedTextNarrow("NONE", {}), "_NONE_ToBeFormated ");
    EXPECT_EQ(Load("Eng").GetTextNarrow("PLAY"), "Play");
    EXPECT_EQ(Load("Deu").GetTextNarrow("PLAY"), "_PLAY") << "no column of that language";
}

TEST_F(Localisation, ColumnsFollowTheirIndexAndTheFirstOfTwoLabelsWins)
{
    Write(Spreadsheet({{{"Label", "5:Fra"}, {"A", "5:cinq"}, {"B", "2:deux", "3:trois"}},
                       {{"Label", "Fra"}, {"A", "autre"}, {"C", "c"}}}),
          "not a spreadsheet");
    CLocalisationManager& manager = Load("Fra");
    EXPECT_EQ(manager.GetTextNarrow("A"), "cinq");
    EXPECT_EQ(manager.GetTextNarrow("B"), "_B");
    EXPECT_EQ(manager.GetTextNarrow("C"), "c") << "the second worksheet counts too";
    EXPECT_EQ(manager.GetFormattedTextNarrow("X", {}), "_X_ToBeFormated ") << "the broken file gives no template";
}

TEST(LocalisationFormat, VariablesAreReplacedWhenTheParametersHoldThem)
{
    const struct
    {
        const wchar_t* wszTemplate;
        CLocalisationManager::CParameters mParameters;
        const wchar_t* wszExpected;
    } CASES[] = {
        {L"Hello $name!", {{"name", "Bob"}}, L"Hello Bob! "},
        {L"$a$b", {{"a", "1"}, {"b", "2"}}, L"$a2 "},
        {L"cost $ 5", {}, L"cost $ 5 "},
        {L"$missing here", {{"other", "x"}}, L"$missing here "},
        {L"$end", {{"end", "fin"}}, L"fin "},
        {L"", {}, L" "},
    };
    for (const auto& kCase : CASES)
        EXPECT_EQ(CLocalisationManager::FormatText(kCase.wszTemplate, kCase.mParameters), kCase.wszExpected)
            << Thalk::CLocalisationManager::ToCeguiString(kCase.wszTemplate).c_str();
}

TEST(LocalisationEntities, DecodeLineBreaksQuotesAndAmpersandsOnlyWhenWhole)
{
    const std::pair<const wchar_t*, const wchar_t*> CASES[] = {
        {L"a&#10;b", L"a\nb"},      {L"&quot;x&quot;.", L"\"x\"."}, {L"R&amp;D", L"R&D"},
        {L"A&B said", L"A&B said"}, {L"end&quot", L"end&quot"},     {L"&#1", L"&#1"},
    };
    for (const auto& [wszIn, wszOut] : CASES)
        EXPECT_EQ(CLocalisationManager::DecodeTextEntities(wszIn), wszOut)
            << CLocalisationManager::ToCeguiString(wszIn).c_str();
}

TEST(LocalisationCegui, TextsAreUtf8ExceptTheMissingLabelForm)
{
    // "Crédits" as its UTF-8 bytes, one byte per wide character.
    const std::wstring wstrUtf8 = {L'C', L'r', 0xC3, 0xA9, L'd', L'i', L't', L's'};
    const CEGUI::String strText = CLocalisationManager::ToCeguiString(wstrUtf8);
    ASSERT_EQ(strText.length(), 7u);
    EXPECT_EQ(strText[2], 0xE9u);
    const CEGUI::String strMissing = CLocalisationManager::ToCeguiString(std::wstring{L'_', 0xC3, 0xA9});
    ASSERT_EQ(strMissing.length(), 3u);
    EXPECT_EQ(strMissing[1], 0xC3u);
}

// The game's own spreadsheets: every label has its English and French text.
TEST(LocalisationData, TheShippedSpreadsheetsServeEnglishAndFrench)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(SKARVEL_PROJECT_DIR);
    CLocalisationManager& manager = CLocalisationManager::GetInstance();
    manager.Load("Fra");
    EXPECT_EQ(manager.GetTextNarrow("MENU_QUIT"), "Quitter");
    EXPECT_EQ(manager.GetTextNarrow("MENU_CREDITS"), "Cr\xC3\xA9"
                                                     "dits");
    EXPECT_EQ(
        manager.GetFormattedTextNarrow("INGAME_PLAYER_DISCONNECTED", {{"PLAYERNAME", "Ana"}, {"HERONAME", "Ulf"}}),
        "Ana (Ulf) a quitt\xC3\xA9 la partie. ");
    manager.Load("Eng");
    EXPECT_EQ(manager.GetTextNarrow("MENU_QUIT"), "Quit");
    const CEGUI::String strColoured = manager.GetColouredFormattedCeguiText(
        "INGAME_PLAYER_DISCONNECTED", {{"PLAYERNAME", "Ana"}, {"HERONAME", "Ulf"}}, "#color#FF0000FF");
    EXPECT_EQ(std::string(strColoured.c_str()), "#color#FF0000FFAna (Ulf) has left the game. #/color#");
    CLocalisationManager::DestroyInstance();
    std::filesystem::current_path(previous);
}
