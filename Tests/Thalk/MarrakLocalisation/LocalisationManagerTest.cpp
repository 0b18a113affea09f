/*
 * Checks the localisation manager at two levels: small spreadsheets built in memory pin down the
 * parsing and look-up rules, and the project's own spreadsheets are checked for the labels in use.
 * The manager is one instance shared by the whole process, so the fixture and the shipped-texts
 * holder each pair a load with a destroy and put the working directory back. The last test first
 * scans layouts and sources with regular expressions to collect labels, then looks each of them up
 * in both languages. A look-up that fails gives a text starting with an underscore, and several
 * checks rely on that form.
 */
#include "Thalk/MarrakLocalisation/LocalisationManager.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Thalk::CLocalisationManager;

// The text goes in unescaped, so a caller can pass raw entities such as "&#10;" to the parser. An
// index of 0 writes no ss:Index and the cell takes the next column; 5 puts it in column 5, counted
// from 1, whatever came before.
std::string Cell(const std::string& strText, int iIndex = 0)
{
    const std::string strIndex = iIndex > 0 ? " ss:Index=\"" + std::to_string(iIndex) + "\"" : "";
    return "<Cell" + strIndex + "><Data ss:Type=\"String\">" + strText + "</Data></Cell>";
}

// The sheets all carry the same name, so a workbook made of two of them tells them apart by order
// alone.
std::string Sheet(const std::string& strRows)
{
    return "<Worksheet ss:Name=\"Texts\"><Table>" + strRows + "</Table></Worksheet>";
}

std::string Workbook(const std::string& strSheets)
{
    // The root has to declare the ss prefix, since the attributes written by Cell and Sheet use
    // it.
    return "<?xml version=\"1.0\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">" + strSheets +
           "</Workbook>\n";
}

class Localisation : public testing::Test
{
protected:
    // The file system looks beside the process first: the test works in its
    // own folder.
    void SetUp() override
    {
        // Saved before the change of folder, as TearDown has nothing else to go back to.
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.Path());
    }
    void TearDown() override
    {
        // Runs before m_dir is destroyed, so the temporary folder is no longer the working
        // directory when it goes. Destroying the instance keeps one test's texts out of the next.
        std::filesystem::current_path(m_previous);
        CLocalisationManager::DestroyInstance();
    }

    // Both spreadsheets are on disk before the manager loads, and the file system has to be
    // initialised before its config is used. The column header to read is given by strLanguage.
    void Load(const std::string& strStrings, const std::string& strFormatted, const std::string& strLanguage)
    {
        m_dir.WriteFile("Data/Local/Strings.xml", strStrings);
        // The spelling with one "t" is part of the path: the templates checked below come from
        // this very file.
        m_dir.WriteFile("Data/Local/FormatedStrings.xml", strFormatted);
        m_fileSystem.Init();
        m_fileSystem.GetConfig()->SetCurrentDirectory(m_dir.Path().string() + "/");
        CLocalisationManager::Load(strLanguage, &m_fileSystem);
    }

    ::Test::CTempDir m_dir;
    Sdk::CFileSystem m_fileSystem;
    std::filesystem::path m_previous;
};

// The header puts Fra in column 2 and Eng in column 5. HELLO therefore gives "Hello" from column 5
// and not "Bonjour", QUOTE has a cell for column 5 only, and EMPTY has none. The second sheet,
// with its own header and Eng in column 2, offers "Again" for HELLO and must lose to the first.
TEST_F(Localisation, TheLanguageColumnGivesTheTextsAndMissingOnesTheirLabel)
{
    const std::string strHeader = "<Row>" + Cell("Label") + Cell("Fra") + Cell("Eng", 5) + "</Row>";
    Load(Workbook(
             Sheet(strHeader + "<Row>" + Cell("HELLO") + Cell("Bonjour") + Cell("Hello", 5) + "</Row>" + "<Row>" +
                   Cell("QUOTE") + Cell("x", 5) + "</Row>" + "<Row>" + Cell("EMPTY") + "</Row>" + "<Row>" + Cell("") +
                   Cell("no label", 5) + "</Row>" + "<Row>" + Cell("LINES") +
                   Cell("a&#10;b &quot;q&quot; &amp; &amp;x y", 5) + "</Row>") +
             Sheet("<Row>" + Cell("Label") + Cell("Eng") + "</Row><Row>" + Cell("HELLO") + Cell("Again") + "</Row>")),
         Workbook(Sheet("<Row>" + Cell("Label") + Cell("Eng") + "</Row><Row>" + Cell("GREET") +
                        Cell("Hello $name! $a$b $missing $") + "</Row>")),
         "Eng");
    EXPECT_EQ(CLocalisationManager::GetLanguage(), "Eng");
    EXPECT_EQ(CLocalisationManager::GetTextNarrow("HELLO"), "Hello") << "column 5 by its index; the first sheet wins";
    EXPECT_EQ(CLocalisationManager::GetTextNarrow("QUOTE"), "x");
    EXPECT_EQ(CLocalisationManager::GetTextNarrow("EMPTY"), "_EMPTY");
    // The three known entities become a newline, quotes and an ampersand, while the bare "&x"
    // stays as written instead of spoiling the cell or the rows around it.
    EXPECT_EQ(CLocalisationManager::GetTextNarrow("LINES"), "a\nb \"q\" & &x y");
    EXPECT_EQ(CLocalisationManager::GetTextNarrow("ABC"), "_ABC");
    // The sheet does hold a row with an empty label and the text "no label"; the fixed message
    // must come back all the same.
    EXPECT_EQ(CLocalisationManager::GetTextNarrow(""), "Empty localized string label");
    EXPECT_EQ(CLocalisationManager::GetInstance()->GetTexts().count("Label"), 0u) << "the header row is no text";
    // Pins the substitution rules: $name ends at the "!", $a directly followed by another "$" is
    // left alone, $b before a space becomes 2, and an unknown name or a lone "$" stays. The result
    // also gains one trailing space.
    EXPECT_EQ(CLocalisationManager::GetFormattedTextNarrow("GREET", {{"name", "Bob"}, {"a", "1"}, {"b", "2"}}),
              "Hello Bob! $a2 $missing $ ");
    // A missing template gives the underscore, the label and a suffix, again with the trailing
    // space.
    EXPECT_EQ(CLocalisationManager::GetFormattedTextNarrow("NOPE", {}), "_NOPE_ToBeFormated ");
}

// Two failures in one load: the texts file has no column for the language asked, and the templates
// file is not XML. Neither may stop the load, and the manager must still answer look-ups
// afterwards.
TEST_F(Localisation, AMissingSpreadsheetOrLanguageLeavesEveryLabelInItsMissingForm)
{
    Load(Workbook(
             Sheet("<Row>" + Cell("Label") + Cell("Eng") + "</Row><Row>" + Cell("HELLO") + Cell("Hello") + "</Row>")),
         "not a spreadsheet <", "Fra");
    EXPECT_EQ(CLocalisationManager::GetTextNarrow("HELLO"), "_HELLO") << "no Fra column";
    EXPECT_TRUE(CLocalisationManager::GetInstance()->GetFormatTemplates().empty());
}

TEST(TextEntities, DecodeTheThreeFormsAndLeaveOtherAmpersands)
{
    // The pairs cover a form in mid-text, the same form twice, two forms side by side, an entity
    // outside the three, and "&#1" cut off by the end of the string, which must stay as it is.
    struct CCase
    {
        const wchar_t* wszIn;
        const wchar_t* wszOut;
    };
    for (const CCase& c : {CCase{L"a&#10;b", L"a\nb"}, CCase{L"&quot;x&quot;", L"\"x\""}, CCase{L"&amp;&amp;", L"&&"},
                           CCase{L"&lt;tag", L"&lt;tag"}, CCase{L"end&#1", L"end&#1"}, CCase{L"plain", L"plain"}})
    {
        EXPECT_EQ(Thalk::DecodeTextEntities(c.wszIn), c.wszOut);
    }
}
// The spreadsheets the game ships, loaded in one language from the project
// folder for the holder's lifetime.
class CShippedTexts
{
public:
    // The previous folder is captured in the initialiser list, before the body changes it. Use a
    // named variable: a temporary would unload the texts at the end of its own statement.
    explicit CShippedTexts(const char* szLanguage) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(SKARVEL_PROJECT_DIR);
        // This file system dies with the constructor while the tests query the manager later, so
        // the look-ups must not depend on it.
        Sdk::CFileSystem fileSystem;
        fileSystem.Init();
        fileSystem.GetConfig()->SetCurrentDirectory(std::string(SKARVEL_PROJECT_DIR) + "/");
        CLocalisationManager::Load(szLanguage, &fileSystem);
    }
    // In the language loops this runs at the end of each pass, so the English texts are gone
    // before the French ones load.
    ~CShippedTexts()
    {
        CLocalisationManager::DestroyInstance();
        std::filesystem::current_path(m_previous);
    }

private:
    std::filesystem::path m_previous;
};

// The spreadsheets the game ships hold every label its code asks for, in
// English and in French, the formatted ones with the variables the code
// gives them.
TEST(ShippedLocalisation, EveryLabelTheGameAsksForHasItsEnglishAndFrenchText)
{
    const std::string strException = "GC_SERVER_EXCEPTION_";
    const std::vector<std::string> vstrTexts = {"GET_NEWS_LIST_TITLE",
                                                "GET_NEWS_LIST",
                                                "CHAT_MESSAGE_GROUP_SELF_LEFT",
                                                "CHAT_MESSAGE_GROUP_SELF_EXPELLED",
                                                "CHAT_MESSAGE_GROUP_SELF_NEW_LEADER",
                                                "TITLE_CANTCONTACTSERVER",
                                                "TEXT_CANTCONTACTSERVER",
                                                strException + "GROUPNOTWITHONESELF",
                                                strException + "GROUPDATAREQUIRED",
                                                strException + "GROUPSELFNOTLEADER",
                                                strException + "GROUPSELFNOTINGROUP",
                                                strException + "GROUPDOESNOTEXIST",
                                                strException + "GROUPINVITATIONINVALIDANSWER",
                                                strException + "GROUPISFULL",
                                                strException + "GROUPSELFINVITED",
                                                strException + "GROUPSELFNOTINSPECIFIEDGROUP",
                                                strException + "GROUPINVITATIONDOESNOTEXIST",
                                                "YES",
                                                "NO",
                                                "DECO_CONFIRM_TITLE",
                                                "DECO_CONFIRM",
                                                "SCRIPT_MSGBOX_TITLE",
                                                "SCRIPT_MSGBOX_TEXT"};
    // Each label is paired with its variable's name, written without the "$" that marks it in the
    // template.
    const std::vector<std::pair<std::string, std::string>> vFormatted = {
        {"CHAT_MESSAGE_FRIEND_LOGGED_IN", "USERNAME"},
        {"CHAT_MESSAGE_FRIEND_LOGGED_OUT", "USERNAME"},
        {"CHAT_MESSAGE_USER_JOINED_WAITING_ROOM", "PLAYERNAME"},
        {"CHAT_MESSAGE_USER_LEFT_WAITING_ROOM", "PLAYERNAME"},
        {"CHAT_MESSAGE_GROUP_INVITATION_ACCEPTED", "PLAYERNAME"},
        {"CHAT_MESSAGE_GROUP_INVITATION_DECLINED", "PLAYERNAME"},
        {"CHAT_MESSAGE_GROUP_PLAYER_JOINED", "PLAYERNAME"},
        {"CHAT_MESSAGE_GROUP_PLAYER_LEFT", "PLAYERNAME"},
        {"CHAT_MESSAGE_GROUP_PLAYER_NEW_LEADER", "PLAYERNAME"},
        {"CHAT_MESSAGE_GROUP_PLAYER_EXPELLED", "PLAYERNAME"},
        {strException + "GROUPPLAYERDOESNOTEXIST", "PLAYERNAME"},
        {strException + "GROUPPLAYERNOTCONNECTED", "PLAYERNAME"},
        {strException + "GROUPPLAYERALREADYINGROUP", "PLAYERNAME"},
        {strException + "GROUPSELFIGNOREDBYPLAYER", "PLAYERNAME"},
        {strException + "GROUPPLAYERALREADYINVITED", "PLAYERNAME"},
        {strException + "GROUPPLAYERINVITEDINSAMEGROUP", "PLAYERNAME"},
        {strException + "GROUPPLAYERNOTINGROUP", "PLAYERNAME"},
        {strException + "MESSAGINGRECIPIENTDOESNOTEXIST", "RECIPIENTNAME"},
        {strException + "MESSAGINGRECIPIENTNOTCONNECTED", "RECIPIENTNAME"},
        {strException + "MESSAGINGRECIPIENTBLACKLISTED", "RECIPIENTNAME"}};
    // Filled by the "Eng" pass and compared in the "Fra" pass, so English has to come first in the
    // list. In the other order operator[] would create empty entries and the comparison would
    // prove nothing.
    std::map<std::string, std::string> mEnglish;
    for (const char* szLanguage : {"Eng", "Fra"})
    {
        const CShippedTexts texts(szLanguage);
        const bool bEnglish = std::string(szLanguage) == "Eng";
        for (const std::string& strLabel : vstrTexts)
        {
            const std::string strText = CLocalisationManager::GetTextNarrow(strLabel);
            // Catches an empty cell as well as the missing form "_LABEL". A real text may
            // therefore not begin with an underscore.
            EXPECT_FALSE(strText.empty() || strText[0] == '_') << szLanguage << " " << strLabel << ": " << strText;
            if (bEnglish)
                mEnglish[strLabel] = strText;
            else
                EXPECT_NE(strText, mEnglish[strLabel]) << strLabel << " is not in French";
        }
        for (const auto& [strLabel, strVariable] : vFormatted)
        {
            const std::string strText =
                CLocalisationManager::GetFormattedTextNarrow(strLabel, {{strVariable, "Brynja"}});
            // Also fails for a missing template, since "_LABEL_ToBeFormated " does not contain the
            // name.
            EXPECT_NE(strText.find("Brynja"), std::string::npos) << szLanguage << " " << strLabel << ": " << strText;
            // A "$" left over means the template uses a variable other than the one given here.
            EXPECT_EQ(strText.find('$'), std::string::npos) << szLanguage << " " << strLabel << ": " << strText;
            if (bEnglish)
                mEnglish[strLabel] = strText;
            else
                EXPECT_NE(strText, mEnglish[strLabel]) << strLabel << " is not in French";
        }
        // The OK button's caption reads the same in both languages.
        EXPECT_EQ(CLocalisationManager::GetTextNarrow("OK"), "OK") << szLanguage;
    }
}

// The first tutorial's texts: the formatted ones name the player's keys, and
// the localised bytes stay UTF-8 whole.
TEST(ShippedLocalisation, TheFirstTutorialsTextsNameThePlayersKeys)
{
    const std::map<std::string, std::string> mKeys = {{"KEYLEFT", "Q"}, {"KEYRIGHT", "D"}};
    for (const char* szLanguage : {"Eng", "Fra"})
    {
        const CShippedTexts texts(szLanguage);
        const bool bEnglish = std::string(szLanguage) == "Eng";
        for (const char* szLabel : {"TUTO01_TITLE", "TUTO01_TEXT"})
        {
            const std::string strText = CLocalisationManager::GetTextNarrow(szLabel);
            EXPECT_FALSE(strText.empty() || strText[0] == '_') << szLanguage << " " << szLabel;
        }
        for (const char* szLabel : {"TUTO01_MOVE", "TUTO01_DEATH"})
        {
            const std::string strText = CLocalisationManager::GetFormattedTextNarrow(szLabel, mKeys);
            EXPECT_NE(strText.find(bEnglish ? "Q and D" : "Q et D"), std::string::npos)
                << szLanguage << " " << szLabel << ": " << strText;
            EXPECT_EQ(strText.find('$'), std::string::npos) << szLanguage << " " << szLabel << ": " << strText;
        }
        // The missing form would contain underscores, so finding none shows that the template
        // exists.
        EXPECT_EQ(CLocalisationManager::GetFormattedTextNarrow("TUTO01_GO", mKeys).find('_'), std::string::npos);
        // The two escaped bytes are the UTF-8 form of an accented "a"; a conversion that split or
        // dropped one would break the match. The space after them also ends the hex escape.
        const char* const szUtf8 = bEnglish ? "to move" : "\xC3\xA0 vous";
        EXPECT_NE(CLocalisationManager::GetTextNarrow("TUTO01_TEXT").find(szUtf8), std::string::npos) << szLanguage;
    }
}
// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, hence no labels.
std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// label -> the first file that uses it.
using CUses = std::map<std::string, std::string>;

// The labels of the generated layouts: a "Text" property in capitals is a
// label (the layouts' other texts are words or signs such as "v" or "Yes").
CUses LayoutLabels(const std::filesystem::path& root)
{
    // Needs two characters or more, all capitals, digits or underscores up to the closing quote:
    // "CREATEGAME" matches, while "Yes" stops at the "e" and "v" at once.
    const std::regex text("<Property name=\"Text\" value=\"([A-Z][A-Z0-9_]+)\"");
    CUses uses;
    // Throws if the folder does not exist. The order of the entries is unspecified, so which file
    // emplace records for a shared label can vary.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        if (entry.path().extension() != ".layout")
            continue;
        const std::string strFile = ReadWhole(entry.path());
        // The iterator points into strFile, which is why the content is held in a named variable
        // for the whole loop.
        for (std::sregex_iterator it(strFile.begin(), strFile.end(), text), end; it != end; ++it)
            uses.emplace((*it)[1].str(), entry.path().filename().string());
    }
    return uses;
}

// The labels the start menus' code names: every literal in capitals, but a
// parameter's or a table row's first field ({"NAME", ...}), the first half of
// a label built with "+", a colour, and the names below, which are no labels.
CUses CodeLabels(const std::filesystem::path& folder)
{
    const std::set<std::string> setNames = {
        "BUT",       // a hero row's button window
        "HERONAME",  // a hero row's name window
        "GUILDLOGO", // the guild logo's texture
        "UNKNOWN",   // the error label a refused answer falls back on, shown as "TITLE_" + it
    };
    // Group 1 catches an opening brace, group 2 the literal, group 3 a following "+". So {"NAME"
    // and "TITLE" + x are matched and then skipped below, while "TITLE_" does not match at all
    // because of its final underscore.
    const std::regex literal("([{]?)\\s*\"([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)*)\"\\s*(\\+?)");
    // Eight hexadecimal digits, such as "FFFFFFFF". A label of eight letters from A to F would be
    // skipped too.
    const std::regex colour("[0-9A-F]{8}");
    CUses uses;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        const std::string strName = entry.path().filename().string();
        // rfind from position 0 tests for a prefix without searching the rest of the name.
        if (strName.rfind("StateGuiStart", 0) != 0 || entry.path().extension() != ".cpp")
            continue;
        const std::string strFile = ReadWhole(entry.path());
        for (std::sregex_iterator it(strFile.begin(), strFile.end(), literal), end; it != end; ++it)
        {
            const std::string strLabel = (*it)[2].str();
            // Literals of one or two characters are dropped, so "OK" is not collected here; the
            // test of the listed labels looks it up by name.
            if ((*it)[1].length() > 0 || (*it)[3].length() > 0 || strLabel.size() < 3 ||
                std::regex_match(strLabel, colour) || setNames.count(strLabel) > 0)
                continue;
            uses.emplace(strLabel, strName);
        }
    }
    return uses;
}

// The labels the whole game's code hands to what shows a text: a literal
// given whole to an alert or to a text look-up ("Alert("X")",
// "GetLocalizedText("X")", never "X" + a suffix), and the rows of the tables
// of alerts that the match shows one after another (a count-down's phases, a
// refused order's reasons).
CUses CalledLabels(const std::filesystem::path& folder)
{
    const std::set<std::string> setCalls = {"GetLocalizedText", "GetLocalizedTextOr",     "GetFormattedLocalizedText",
                                            "GetTextNarrow",    "GetFormattedTextNarrow", "GetText",
                                            "Localized"};
    // The literal must be the first argument and be followed by a comma or the closing
    // parenthesis, which rules out "X" + suffix. Mixed case is allowed here, unlike in CodeLabels.
    const std::regex argument("\\(\\s*\"([A-Za-z][A-Za-z0-9_]*[A-Za-z0-9])\"\\s*[,)]");
    const std::regex literal("\"([A-Za-z][A-Za-z0-9_]*)\"");
    // The cast matters: isalnum is undefined for negative values, which a non-ASCII byte in a
    // source can give where char is signed.
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    CUses uses;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (entry.path().extension() != ".cpp")
            continue;
        const std::string strName = entry.path().filename().string();
        const std::string strFile = ReadWhole(entry.path());
        for (std::sregex_iterator it(strFile.begin(), strFile.end(), argument), end; it != end; ++it)
        {
            // The function called: the word before the parenthesis.
            std::size_t uiEnd = static_cast<std::size_t>(it->position(0));
            // Walks back from the parenthesis over word characters. For pGui->Alert("X") it stops
            // at ">" and yields "Alert"; a space before the parenthesis yields an empty name,
            // which matches nothing.
            std::size_t uiStart = uiEnd;
            while (uiStart > 0 && isWord(strFile[uiStart - 1]))
                --uiStart;
            const std::string strCall = strFile.substr(uiStart, uiEnd - uiStart);
            // Accepts a name that ends in "Alert", whatever precedes it. The size test comes first
            // because the subtraction is unsigned and would wrap for a shorter name.
            const bool bAlert = strCall.size() >= 5 && strCall.compare(strCall.size() - 5, 5, "Alert") == 0;
            if (bAlert || setCalls.count(strCall) > 0)
                uses.emplace((*it)[1].str(), strName);
        }
        // Matched as exact text, spacing included: a table that is renamed or laid out differently
        // is no longer found.
        for (const char* szTable : {"PHASE_TEXTS[] = {", "REASON_TEXTS[] = {"})
        {
            for (std::size_t uiAt = strFile.find(szTable); uiAt != std::string::npos;
                 uiAt = strFile.find(szTable, uiAt + 1))
            {
                // Rows inside the table close with "}," or "}", so the first "};" is taken as its
                // end. Without one the length is 0 and no label is read.
                const std::size_t uiEnd = strFile.find("};", uiAt);
                const std::string strRows = strFile.substr(uiAt, uiEnd == std::string::npos ? 0 : uiEnd - uiAt);
                for (std::sregex_iterator row(strRows.begin(), strRows.end(), literal), end; row != end; ++row)
                    uses.emplace((*row)[1].str(), strName);
            }
        }
    }
    return uses;
}

// Every label of the generated layouts, of the start menus' code and of the
// match's alerts and look-ups has a text in both languages, among the texts
// or among the templates of the spreadsheets the GUI reads.
TEST(ShippedLocalisation, EveryLabelOfTheLayoutsAndOfTheCodeHasItsTexts)
{
    const std::filesystem::path project(SKARVEL_PROJECT_DIR);
    CUses uses = LayoutLabels(project / "Data/Gui/Layouts");
    const CUses code = CodeLabels(project / "Src/Thalk/Game/Actors/Gui");
    // insert leaves existing keys alone, so a label shared with a layout keeps the layout's file
    // name in the failure message.
    uses.insert(code.begin(), code.end());
    const CUses called = CalledLabels(project / "Src/Thalk");
    uses.insert(called.begin(), called.end());
    // One known label for each source of labels. Without these checks a scan that found nothing
    // would leave the loop below with less to verify, and the test would still pass.
    ASSERT_GT(uses.count("TITLE_GETNEWSFAILED"), 0u) << "the start menus' code was not read";
    ASSERT_GT(uses.count("CREATEGAME"), 0u) << "the layouts were not read";
    ASSERT_GT(uses.count("TreasureGameBombeAnnonce"), 0u) << "the alerts were not read";
    ASSERT_GT(uses.count("TreasureGameSpeedyC"), 0u) << "the count-downs' tables were not read";
    ASSERT_GT(uses.count("NoSleepCauseDoT"), 0u) << "the refused orders' table was not read";
    for (const char* szLanguage : {"Eng", "Fra"})
    {
        const CShippedTexts texts(szLanguage);
        // Valid until texts goes out of scope, so it is fetched again for each language.
        const CLocalisationManager* pManager = CLocalisationManager::GetInstance();
        for (const auto& [strLabel, strFile] : uses)
        {
            const auto itText = pManager->GetTexts().find(strLabel);
            const auto itTemplate = pManager->GetFormatTemplates().find(strLabel);
            // The end test comes first, as the other two dereference the iterator. A stored text
            // equal to "_LABEL" counts as missing. Widening the label character by character is
            // enough because the regular expressions let through ASCII only.
            const bool bText = itText != pManager->GetTexts().end() && !itText->second.empty() &&
                               itText->second != L"_" + std::wstring(strLabel.begin(), strLabel.end());
            const bool bTemplate = itTemplate != pManager->GetFormatTemplates().end() && !itTemplate->second.empty();
            EXPECT_TRUE(bText || bTemplate) << szLanguage << ": " << strLabel << " (" << strFile << ") has no text";
        }
    }
}
} // namespace
