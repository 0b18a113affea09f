/*
 * Renders small hand-built data trees as XML, cfg and csv and compares the text character by
 * character. Most cases go through WriteDataTreeText, which takes the name of the document element
 * separately, since the tree's root has none of its own here. Some cfg and XML results are loaded
 * again through CDataTreeFile to prove that nothing was lost. What the csv writer objects to
 * appears only in the captured log, not in its result.
 */
#include "Sdk/Data/DocumentWriter.h"

#include "DataTestSupport.h"
#include "Sdk/Common/LogCapture.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/DataTreeFormat.h"
#include "Sdk/Data/Parser.h"

#include <gtest/gtest.h>

#include <memory>

using ::Test::AddNode;

namespace
{
// Game { Speed 1, Level { Size 2 } }
std::unique_ptr<Sdk::CDataTree> MakeGameTree()
{
    // "Game" is not part of the tree: Render passes it as the root name. Only the returned root
    // has to be kept, as the other nodes hang below it.
    auto pRoot = std::make_unique<Sdk::CDataTree>();
    AddNode(*pRoot, "Speed", "1");
    Sdk::CDataTree* pLevel = AddNode(*pRoot, "Level");
    AddNode(*pLevel, "Size", "2");
    return pRoot;
}

// Expects the write to succeed, so cases about refused trees or arguments call WriteDataTreeText
// themselves.
std::string Render(const Sdk::CDataTree& tree, int iFormat, bool bCompact, const std::string& strRoot = "Game")
{
    std::string strText;
    EXPECT_TRUE(Sdk::WriteDataTreeText(&tree, strRoot, &strText, iFormat, bCompact));
    return strText;
}

// A database dump: db { table { row {fields} ... } ... }
std::unique_ptr<Sdk::CDataTree> MakeDump(int iNbTables, const char* szRowName = "row")
{
    // All tables are called "Heroes" and differ only in their ids: table 0 has 0 and 1, table 1
    // has 10 and 11. Only the second row takes szRowName, which lets a caller build a table with
    // mismatched rows. The fields are not added in the order in which csv writes them.
    auto pRoot = std::make_unique<Sdk::CDataTree>();
    Sdk::CDataTree* pDb = AddNode(*pRoot, "db");
    for (int t = 0; t < iNbTables; ++t)
    {
        Sdk::CDataTree* pTable = AddNode(*pDb, "Heroes");
        for (int r = 0; r < 2; ++r)
        {
            Sdk::CDataTree* pRow = AddNode(*pTable, r == 0 ? "row" : szRowName);
            AddNode(*pRow, "id", std::to_string(t * 10 + r));
            AddNode(*pRow, "szName", r == 0 ? "Wizard" : "Thief");
            AddNode(*pRow, "CONSTANT", "HERO_" + std::to_string(r));
        }
    }
    return pRoot;
}
} // namespace

TEST(XmlWriter, PrettyPutsEveryElementOnItsLine)
{
    // Four blanks per level. A leaf stays on one line with its value, and the document ends with a
    // line break.
    EXPECT_EQ("<Game>\n"
              "    <Speed>1</Speed>\n"
              "    <Level>\n"
              "        <Size>2</Size>\n"
              "    </Level>\n"
              "</Game>\n",
              Render(*MakeGameTree(), Sdk::FORMAT_XML, false));
}

TEST(XmlWriter, CompactIsTheSameWithoutLayout)
{
    // The line break at the end is left out as well.
    EXPECT_EQ("<Game><Speed>1</Speed><Level><Size>2</Size></Level></Game>",
              Render(*MakeGameTree(), Sdk::FORMAT_XML, true));
}

TEST(XmlWriter, EmptyLeafClosesItsStartTag)
{
    // The short form also applies to the document element when the tree is empty.
    Sdk::CDataTree root;
    AddNode(root, "Empty");
    EXPECT_EQ("<Game>\n    <Empty/>\n</Game>\n", Render(root, Sdk::FORMAT_XML, false));
    Sdk::CDataTree bare;
    EXPECT_EQ("<Game/>\n", Render(bare, Sdk::FORMAT_XML, false));
}

TEST(XmlWriter, ValuesAreEscapedNamesAreNot)
{
    Sdk::CDataTree root;
    // Escapes are decimal character references of at least three digits: "<" is 60 and becomes
    // &#060;, the byte 0xE9 is 233 and becomes &#233;.
    AddNode(root, "Text", "a<b \xE9");
    EXPECT_EQ("<Game><Text>a&#060;b &#233;</Text></Game>", Render(root, Sdk::FORMAT_XML, true));
}

TEST(XmlWriter, TextOfANodeWithChildrenGoesBeforeTheFirstChild)
{
    Sdk::CDataTree root;
    Sdk::CDataTree* pMixed = AddNode(root, "Mixed", "lead");
    AddNode(*pMixed, "Child", "c");
    EXPECT_EQ("<Game><Mixed>lead<Child>c</Child></Mixed></Game>", Render(root, Sdk::FORMAT_XML, true));
}

TEST(CfgWriter, OneLinePerLeafWithItsPath)
{
    // A line is path, one blank, value and CRLF. "Level" has no line of its own and the document
    // name does not appear in any path.
    EXPECT_EQ("Speed 1\r\nLevel/Size 2\r\n", Render(*MakeGameTree(), Sdk::FORMAT_CFG, false));

    // Drives the writer by hand: every Begin needs its End, and the outermost name is the one
    // dropped from the path.
    Sdk::CCfgWriter writer;
    writer.Begin("Game");
    writer.Begin("Video");
    writer.Begin("Speed");
    writer.Value("1");
    writer.End();
    writer.End();
    writer.End();
    EXPECT_EQ("Video/Speed 1\r\n", writer.GetText());
}

TEST(CfgWriter, ValuesAreWrittenAsTheyAre)
{
    Sdk::CDataTree root;
    // Nothing is escaped or trimmed. An empty value still keeps the blank after its key.
    AddNode(root, "Title", "My <Game>  ");
    AddNode(root, "Empty");
    EXPECT_EQ("Title My <Game>  \r\nEmpty \r\n", Render(root, Sdk::FORMAT_CFG, false));
}

// What the cfg writer writes reads back equal; what cfg cannot hold (blanks
// in keys, values that start with a blank or hold a line break) is refused
// with a warning, so a save never writes a document that reads back otherwise.
TEST(CfgWriter, WhatItWritesReadsBackEqualOrIsRefused)
{
    struct CCase
    {
        const char* szKey;
        const char* szValue;
        bool bHeld;
    };
    // Lines end with CRLF, so a value may end in a lone CR: "ends\r" is written as "ends\r\r\n"
    // and only the last CRLF may be cut off on reading. A leading blank would merge with the
    // separator, and a blank in a key would end the key too early.
    const CCase aCases[] = {
        {"Empty", "", true},      {"Trail", "two  ", true},     {"Inner", "a  b\tc", true},
        {"Cr", "ends\r", true},   {"Lone", "\r", true},         {"Lead", "  lead", false},
        {"Tab", "\tlead", false}, {"Break", "one\ntwo", false}, {"Crlf", "one\r\ntwo", false},
        {"My Key", "1", false},   {"Tab\tKey", "1", false},     {"", "1", false},
    };
    for (const CCase& kCase : aCases)
    {
        SCOPED_TRACE(kCase.szKey);
        ::Test::CWarningCapture kOutput;
        Sdk::CDataTree root;
        // The neighbours on both sides show whether a value spills over into the lines around it.
        AddNode(root, "Before", "b");
        AddNode(root, kCase.szKey, kCase.szValue);
        AddNode(root, "After", "a");
        std::string strText;
        ASSERT_EQ(Sdk::WriteDataTreeText(&root, "Game", &strText, Sdk::FORMAT_CFG, false), kCase.bHeld);
        EXPECT_EQ(kOutput.Contains("cfg document cannot hold"), !kCase.bHeld);
        if (!kCase.bHeld)
            continue;
        // The loaded tree belongs to the caller, so it goes straight into a smart pointer.
        const std::unique_ptr<Sdk::CDataTree> pBack(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strText, Sdk::FORMAT_CFG, true, false));
        ASSERT_TRUE(pBack);
        EXPECT_EQ(::Test::DumpTree(root), ::Test::DumpTree(*pBack));
    }
}

// Indentation stops growing at a fixed depth: 20,000 levels render in text
// linear in the depth; as deep as the reader takes, they read back.
TEST(XmlWriter, DeepDocumentsRenderInLinearSize)
{
    // Builds iDepth elements "N", each inside the previous one, with one leaf at the bottom.
    const auto nested = [](int iDepth)
    {
        auto pRoot = std::make_unique<Sdk::CDataTree>();
        Sdk::CDataTree* pNode = pRoot.get();
        for (int i = 0; i < iDepth; ++i)
            pNode = AddNode(*pNode, "N");
        AddNode(*pNode, "Leaf", "v");
        return pRoot;
    };
    constexpr int DEPTH = 20000;
    // Each level has a start and an end line, each allowed 8 characters of markup and 32 indents
    // of 4 blanks: 20,000 * 2 * 136 = 5,440,000. Indentation that kept growing would need about
    // 1.6 billion characters.
    EXPECT_LT(Render(*nested(DEPTH), Sdk::FORMAT_XML, false).size(), static_cast<size_t>(DEPTH) * 2 * (8 + 4 * 32));
    // The reader's bound less the document element and the leaf.
    const int iReadable = static_cast<int>(Sdk::CParserXml::MAX_DEPTH) - 2;
    const std::unique_ptr<Sdk::CDataTree> pBack(Sdk::CDataTreeFile::GetInstance().LoadFromString(
        nullptr, Render(*nested(iReadable), Sdk::FORMAT_XML, false), Sdk::FORMAT_XML, false, false));
    ASSERT_TRUE(pBack);
    const Sdk::CDataTree* pDeep = pBack.get();
    // Walks down one "N" per level and stops at null, so a document cut short fails the check
    // below and does not crash.
    for (int i = 0; i < iReadable && pDeep; ++i)
        pDeep = pDeep->GetChild("N");
    ASSERT_NE(pDeep, nullptr);
    EXPECT_EQ(pDeep->GetChildString("Leaf"), "v");
}

TEST(CSVDocument, WritesFieldsInNameOrderAndQuotesTextFields)
{
    ::Test::CCaptureLog log;
    // The names are sorted with capitals first, which puts "CONSTANT" before "id". Fields are
    // separated by semicolons, and an empty line closes the table.
    EXPECT_EQ("\"CONSTANT\";\"id\";\"szName\"\n"
              "\"HERO_0\";0;\"Wizard\"\n"
              "\"HERO_1\";1;\"Thief\"\n"
              "\n",
              Render(*MakeDump(1), Sdk::FORMAT_CSV, false));
    EXPECT_EQ(0u, log.Count());
}

TEST(CSVDocument, ASecondTableIsReportedAndWrittenAfterTheFirst)
{
    ::Test::CCaptureLog log;
    // The second table is not dropped: it repeats the header line and follows the empty line of
    // the first. The log gets one entry for the whole document, not one per table.
    const std::string strText = Render(*MakeDump(2), Sdk::FORMAT_CSV, false);
    EXPECT_EQ("\"CONSTANT\";\"id\";\"szName\"\n\"HERO_0\";0;\"Wizard\"\n\"HERO_1\";1;\"Thief\"\n\n"
              "\"CONSTANT\";\"id\";\"szName\"\n\"HERO_0\";10;\"Wizard\"\n\"HERO_1\";11;\"Thief\"\n\n",
              strText);
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Last().m_strText.find("contiendra 2 tables"));
}

TEST(CSVDocument, ARowWithAnotherNameIsReportedAndKept)
{
    ::Test::CCaptureLog log;
    // The odd row is written like the others, so the report is the only sign of it.
    const std::string strText = Render(*MakeDump(1, "line"), Sdk::FORMAT_CSV, false);
    EXPECT_NE(std::string::npos, strText.find("\"HERO_1\";1;\"Thief\""));
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Last().m_strText.find("attente de <row>"));
}

TEST(CSVDocument, ATableWithoutRowsWritesOnlyTheEmptyLine)
{
    // The header comes from the rows' fields, so without rows there are no names to write.
    Sdk::CDataTree root;
    AddNode(*AddNode(root, "db"), "Heroes");
    EXPECT_EQ("\n", Render(root, Sdk::FORMAT_CSV, false));
}

TEST(CSVDocument, TooDeepATreeIsReported)
{
    ::Test::CCaptureLog log;
    auto pDump = MakeDump(1);
    // A child below a field is one level more than db, table, row and field. The render still
    // counts as a success; only the log tells of the problem.
    AddNode(*pDump->GetChild("db/Heroes/row/id"), "deeper", "x");
    Render(*pDump, Sdk::FORMAT_CSV, false);
    EXPECT_GE(log.Count(), 1u);
    EXPECT_NE(std::string::npos, log.Last().m_strText.find("Format csv non valide"));
}

TEST(DocumentWriter, FactoryPicksByFormat)
{
    // The temporary smart pointer lives until the end of the full expression, so the cast looks at
    // a living object. A number such as 7 gets the XML writer and not null.
    EXPECT_NE(nullptr, dynamic_cast<Sdk::CCfgWriter*>(Sdk::CreateDocumentWriter(Sdk::FORMAT_CFG).get()));
    EXPECT_NE(nullptr, dynamic_cast<Sdk::CCSVDocument*>(Sdk::CreateDocumentWriter(Sdk::FORMAT_CSV).get()));
    EXPECT_NE(nullptr, dynamic_cast<Sdk::CXmlWriter*>(Sdk::CreateDocumentWriter(Sdk::FORMAT_XML).get()));
    EXPECT_NE(nullptr, dynamic_cast<Sdk::CXmlWriter*>(Sdk::CreateDocumentWriter(7).get()));
}

TEST(DocumentWriter, WriteDataTreeTextChecksItsArgumentsAndAddsThePrefix)
{
    // A refused call must leave the caller's string as it was.
    std::string strText = "kept";
    EXPECT_FALSE(Sdk::WriteDataTreeText(nullptr, "Game", &strText, Sdk::FORMAT_XML, true));
    EXPECT_EQ("kept", strText);
    EXPECT_FALSE(Sdk::WriteDataTreeText(MakeGameTree().get(), "Game", nullptr, Sdk::FORMAT_XML, true));
    // This overload writes the prefix unescaped and directly before the document element; in
    // compact form no line break separates them.
    ASSERT_TRUE(
        Sdk::WriteDataTreeText(MakeGameTree().get(), "<?xml version=\"1.0\"?>", "G", &strText, Sdk::FORMAT_XML, true));
    EXPECT_EQ("<?xml version=\"1.0\"?><G><Speed>1</Speed><Level><Size>2</Size></Level></G>", strText);
}
