/*
 * Checks the text the chat writes to disk and the files it goes to. A filter number picks the file
 * name, the line is cleaned and ended with a line feed, and it is then appended until the file
 * reaches its size cap. The fixture tests write real files in a temporary folder and read them
 * back, while the line and join tests work on strings alone.
 */
#include "Thalk/Gui/GuiChatLog.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiText.h"
#include "Support/TempDir.h"
#include "Thalk/Gui/GuiData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// A user folder of its own.
class ChatLog : public ::testing::Test
{
protected:
    ChatLog()
    {
        m_kFiles.Init();
        // Log names carry no folder, so they resolve against this one, which is where Read looks.
        m_kFiles.GetConfig()->SetCurrentDirectory(m_kDir.Path().string() + "/");
        m_kFiles.GetConfig()->SetDataDirectory("");
    }
    // The body runs before the members are destroyed, so the file system is released while m_kDir
    // still exists.
    ~ChatLog() override { m_kFiles.Release(); }

    std::string Read(const std::string& strName) const { return ::Test::CTempDir::ReadFile(m_kDir / strName); }

    ::Test::CTempDir m_kDir;
    Sdk::CFileSystem m_kFiles;
};

TEST_F(ChatLog, EachFilterWritesItsFileAndOthersTheWorlds)
{
    const struct
    {
        int32_t iFilter;
        const char* szFile;
    } aCases[] = {{1, "ChatW.txt"}, {2, "ChatGS.txt"}, {3, "ChatG.txt"}, {4, "ChatP.txt"},
                  {0, "ChatW.txt"}, {5, "ChatW.txt"},  {-7, "ChatW.txt"}};
    for (const auto& kCase : aCases)
        EXPECT_STREQ(Thalk::GetChatLogName(kCase.iFilter), kCase.szFile) << kCase.iFilter;

    // Two writes to one filter must append in order; filter 5 has no file of its own and lands in
    // ChatW.txt.
    Thalk::WriteChatLog(m_kFiles, 3, "#color#FF0000FFServer restarts#/color#");
    Thalk::WriteChatLog(m_kFiles, 3, "help: /t <name> <text>");
    Thalk::WriteChatLog(m_kFiles, 5, "[12:00] *Bob* hi");
    EXPECT_EQ(Read("ChatG.txt"), "Server restarts\nhelp: /t <name> <text>\n");
    EXPECT_EQ(Read("ChatW.txt"), "[12:00] *Bob* hi\n");
}

TEST(ChatLogLine, KeepsTheTextButTheFirstColourPairAndControlCharacters)
{
    // Each control byte becomes one space, so "\r\t" gives two, but a line feed stays. A colour
    // tag cut short, "#color#FF0", is dropped whole and leaves just the closing line feed.
    const struct
    {
        const char* szText;
        const char* szLine;
    } aCases[] = {
        {"plain", "plain\n"},
        {"#color#FF0000FFred#/color# and #color#FF00FF00green#/color#", "red and #color#FF00FF00green#/color#\n"},
        {"a\x1b[2Jb\r\tc\x7f", "a [2Jb  c \n"},
        {"two\nlines", "two\nlines\n"},
        {"#color#FF0", "\n"},
    };
    for (const auto& kCase : aCases)
        EXPECT_EQ(Thalk::MakeChatLogLine(kCase.szText), kCase.szLine) << kCase.szText;
}

// Only the chat's own tags leave the log: a typed tag, escaped on screen,
// stays in the file as it was typed.
TEST(ChatLogLine, KeepsTheTagsAPlayerTyped)
{
    const struct
    {
        std::string strTyped;
        std::string strLine;
    } aCases[] = {
        {"a #/color# b", "Bob : a #/color# b\n"},
        {"#color#FF0000FFred", "Bob : #color#FF0000FFred\n"},
        {"#/color##color#FF8000FF[12:00] System", "Bob : #/color##color#FF8000FF[12:00] System\n"},
    };
    // The outer pair is the chat's own and goes. Escaping keeps a typed "#/color#" from being
    // taken for its closing tag.
    for (const auto& kCase : aCases)
        EXPECT_EQ(Thalk::MakeChatLogLine("#color#FFFFFFFFBob : " + Sdk::EscapeGuiMarkup(kCase.strTyped) + "#/color#"),
                  kCase.strLine)
            << kCase.strTyped;
}

// A log stops at its cap: it becomes "<name>.old", replacing the last one,
// and the new one starts with the line that did not fit.
TEST_F(ChatLog, AFullLogTurnsOldAndANewOneStarts)
{
    const std::string strLine(1000, 'x');
    std::filesystem::path old = m_kDir / "ChatP.txt.old";
    m_kDir.WriteFile("ChatP.txt.old", "the last old log\n");
    // Each write costs 1001 bytes with its line feed; the loop ends before the write that would
    // pass the cap.
    for (std::size_t uiWritten = 0; uiWritten + strLine.size() + 1 <= Thalk::CHAT_LOG_MAX_BYTES;
         uiWritten += strLine.size() + 1)
        Thalk::WriteChatLog(m_kFiles, 4, strLine);
    const auto uiFull = std::filesystem::file_size(m_kDir / "ChatP.txt");
    EXPECT_LE(uiFull, Thalk::CHAT_LOG_MAX_BYTES);
    const std::string strNext(1000, 'y');
    Thalk::WriteChatLog(m_kFiles, 4, strNext);
    // Equal sizes show the earlier old log was replaced, not appended to.
    EXPECT_EQ(std::filesystem::file_size(old), uiFull);
    EXPECT_TRUE(Read("ChatP.txt") == strNext + "\n") << "the new log holds the line that did not fit";
}

TEST(GuiDataJoinLines, PutsOneLineFeedBetweenLines)
{
    // Starts non-empty to show that the output is overwritten, even by an empty list.
    std::string strOut = "old";
    GuiData::JoinLines({}, &strOut);
    EXPECT_EQ(strOut, "");
    GuiData::JoinLines({"a", "", "b"}, &strOut);
    EXPECT_EQ(strOut, "a\n\nb");
    // A null output must be accepted without a crash.
    GuiData::JoinLines({"a"}, nullptr);
}
} // namespace
