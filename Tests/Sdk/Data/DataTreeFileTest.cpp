/*
 * Checks how data documents become trees and go back to files. Text, memory and file loads all end
 * in a tree that the caller owns, or in null with a warning when the document is refused. The text
 * tests run without a file system; the fixture tests write documents into a temporary data folder,
 * load them by extension and compare dumps of the trees. The link tests cover splicing, cycles,
 * the limits of the data folder and the bound on fan-out. The save tests load the written file
 * back and expect an equal tree. Some tests change process-wide state, the current folder or the
 * built-in key, and restore it before they assert on the result.
 */
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/FileOperations.h"

#include "DataTestSupport.h"
#include "Sdk/Common/LogCapture.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileDisk.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>

using Sdk::CDataTree;
using Sdk::CDataTreeFile;
using Tree = std::unique_ptr<Sdk::CDataTree>;

namespace
{
namespace fs = std::filesystem;

const CDataTreeFile& Loader()
{
    return CDataTreeFile::GetInstance();
}

// The loader returns a raw pointer that the caller must delete, so it is wrapped at once. Without
// a file system there is nothing to load links from.
Tree FromText(const std::string& strText, Sdk::EDataTreeFormat eFormat = Sdk::FORMAT_XML, bool bRawText = false)
{
    return Tree(Loader().LoadFromString(nullptr, strText, eFormat, bRawText, false));
}

// Each test gets a new fixture, and so its own temporary data folder and an empty list of
// messages. The base is built before m_output and destroyed after it, so the capture is still
// there for the whole test body.
class DataTreeFile : public testing::Test, protected ::Test::CDataFolder
{
protected:
    Tree Load(const Sdk::CPath& path, bool bResolveLinks = true)
    {
        return Tree(Loader().LoadByExtension(&m_fileSystem, path, false, bResolveLinks));
    }

    ::Test::CWarningCapture m_output;
};
} // namespace

TEST(DataTreeFileText, AttributesAndChildElementsGiveTheSameTree)
{
    const Tree pAttribute = FromText("<Game><Output Type=\"File\"/></Game>");
    const Tree pElement = FromText("<Game><Output><Type>File</Type></Output></Game>");
    ASSERT_TRUE(pAttribute && pElement);
    EXPECT_EQ(::Test::DumpTree(*pAttribute), ::Test::DumpTree(*pElement));
    EXPECT_EQ("File", pAttribute->GetChildString("Output/Type"));
}

TEST(DataTreeFileText, TheRootIsTheDocumentWithoutItsName)
{
    // The declaration and the comment leave no nodes, and the name "Game" is lost because the root
    // stands for the document. A holds both text and an element: its child B is kept and its text
    // is dropped, so its value is empty.
    const Tree pTree = FromText("<?xml version=\"1.0\"?>\n<!-- c -->\n<Game><A>text<B/></A></Game>");
    ASSERT_TRUE(pTree);
    EXPECT_EQ("", pTree->m_strName);
    ASSERT_EQ(1, pTree->GetNbChildren());
    EXPECT_EQ("", pTree->GetChildString("A"));
    EXPECT_EQ(1, pTree->GetChild("A")->GetNbChildren());

    // Several top elements share the one nameless root: the children of A and B end up side by
    // side, and neither name survives.
    const Tree pTwo = FromText("<A><x>1</x></A><B><y>2</y></B>");
    ASSERT_TRUE(pTwo);
    EXPECT_EQ("=\n  x=1\n  y=2\n", ::Test::DumpTree(*pTwo));
}

TEST(DataTreeFileText, RawTextKeepsReferences)
{
    // 060 and 062 are the decimal codes of "<" and ">". By default the references are decoded; the
    // raw mode of the next check hands them over as written.
    EXPECT_EQ("<b>", FromText("<G><v>&#060;b&#062;</v></G>")->GetChildString("v"));
    EXPECT_EQ("&#060;b&#062;", FromText("<G><v>&#060;b&#062;</v></G>", Sdk::FORMAT_XML, true)->GetChildString("v"));
}

TEST(DataTreeFileText, CfgLinesBecomeChildren)
{
    // The first space separates the key from the value, so "Title My Game" gives the value "My
    // Game" with its inner space. Lines may end in "\r\n" or "\n", and the "\r" does not become
    // part of the value.
    const Tree pTree = FromText("Width 800\r\nTitle My Game\n", Sdk::FORMAT_CFG);
    ASSERT_TRUE(pTree);
    EXPECT_EQ("=\n  Width=800\n  Title=My Game\n", ::Test::DumpTree(*pTree));
    // An empty cfg text is a valid document without keys, unlike an empty xml text, which gives
    // null.
    const Tree pEmpty = FromText("", Sdk::FORMAT_CFG);
    ASSERT_TRUE(pEmpty);
    EXPECT_EQ(0, pEmpty->GetNbChildren());
}

TEST(DataTreeFileText, MalformedDocumentsGiveNullAndSayWhy)
{
    struct SMalformed
    {
        std::string m_strText;
        Sdk::EDataTreeFormat m_eFormat;
        const char* m_szReason;
    };
    // Each reason is a part of the expected warning, so the checks do not depend on its full
    // wording. A null reason marks a row for which the loop makes no check.
    const SMalformed cases[] = {
        {"<Game><A>1</A>", Sdk::FORMAT_XML, "\"Game\" is not closed"},
        {"<Game><A>1</A></Game", Sdk::FORMAT_XML, "closing tag without \">\""},
        {"<Game/></Game>", Sdk::FORMAT_XML, "closing tag without an open element"},
        {"<Game><!-- never closed", Sdk::FORMAT_XML, "comment without its end"},
        {"<?xml version=\"1.0\"", Sdk::FORMAT_XML, "processing instruction without its end"},
        {"<Game><A v=\"cut", Sdk::FORMAT_XML, "start tag cut"},
        {"<Game><A>1</A></Game>"
         "\x00\x01",
         Sdk::FORMAT_XML, nullptr},
        {"Width 800\nFullscreen", Sdk::FORMAT_CFG, "key without a value"},
        {"", Sdk::FORMAT_XML, nullptr},
    };
    for (const SMalformed& c : cases)
    {
        SCOPED_TRACE(c.m_strText);
        ::Test::CWarningCapture output;
        // The capture above is new for each row, so a warning from an earlier row cannot satisfy
        // the checks of this one.
        const Tree pTree = FromText(c.m_strText, c.m_eFormat);
        if (c.m_szReason == nullptr)
        {
            continue; // the last two are handled below
        }
        EXPECT_EQ(nullptr, pTree);
        EXPECT_TRUE(output.Contains("Malformed Data document")) << "a clear line for every refused document";
        EXPECT_TRUE(output.Contains(c.m_szReason));
    }
    // Bytes after the last markup are ignored; empty xml data is no document.
    EXPECT_NE(nullptr, FromText(std::string("<G><A>1</A></G>\0\1", 17)));
    EXPECT_EQ(nullptr, FromText(""));
}

// The bytes of a broken document that a warning quotes (a name, a link)
// reach the log with their control bytes escaped, never raw.
TEST(DataTreeFileText, WarningsQuoteDocumentBytesWithTheirControlBytesEscaped)
{
    // In the second row the element name ends at the "\n" but keeps the "\r" before it, so the
    // quoted name is "A\x0D" and the forged line after it is not part of the name.
    const std::pair<std::string, const char*> cases[] = {
        {"<Game><Name\x1b[2J\x1b[31m>1", "\"Name\\x1B[2J\\x1B[31m\" is not closed"},
        {"<Game><A\r\nWarning : forged\x07>", "\"A\\x0D\" is not closed"},
    };
    for (const auto& [strText, szQuoted] : cases)
    {
        SCOPED_TRACE(szQuoted);
        ::Test::CWarningCapture output;
        EXPECT_EQ(nullptr, FromText(strText));
        EXPECT_TRUE(output.Contains(szQuoted)) << ::testing::PrintToString(output.m_vstrLines);
        // The escaped form alone is not enough: no line may hold a raw control byte either. "\n"
        // is let through because messages end with it. The test c >= 0 matters where char is
        // signed, since bytes from 0x80 up are negative there and would otherwise count as below
        // 0x20.
        for (const std::string& strLine : output.m_vstrLines)
            EXPECT_TRUE(std::none_of(strLine.begin(), strLine.end(),
                                     [](char c) { return (c >= 0 && c < 0x20 && c != '\n') || c == 0x7F; }))
                << ::testing::PrintToString(strLine);
    }
}

TEST(DataTreeFileText, CodecLayersAreDetectedFromTheFirstWord)
{
    const std::string strDoc = "<Game><Video><Width>800</Width></Video></Game>";
    for (int iCodec : {0, 1})
    {
        SCOPED_TRACE(iCodec);
        const Sdk::CCodecList codecs;
        std::vector<uint8_t> vWrapped;
        ASSERT_TRUE(codecs.Get(iCodec)->Encode(strDoc, vWrapped));
        // The null codec choice asks the loader to recognise the wrapping from the data itself, so
        // both codecs must load through the same call.
        const Tree pTree(Loader().LoadFromMemory(nullptr, vWrapped.data(), uint32_t(vWrapped.size()), nullptr,
                                                 Sdk::FORMAT_XML, false, false));
        ASSERT_TRUE(pTree);
        EXPECT_EQ(800, pTree->GetChildInt("Video/Width"));
    }
}

TEST(DataTreeFileText, WrongOrDamagedCodecLayersAreRefused)
{
    ::Test::CWarningCapture output;
    const std::string strPlain = "<Game><A>1</A></Game>";
    // An explicit choice turns detection off: plain text that would load without it is refused
    // when Blowfish is demanded.
    const Sdk::CCodecChoice blowfish = {Sdk::CCodecChoice::CODEC_BLOWFISH, nullptr};
    EXPECT_EQ(nullptr, Tree(Loader().LoadFromMemory(nullptr, strPlain.data(), uint32_t(strPlain.size()), &blowfish,
                                                    Sdk::FORMAT_XML, false, false)));
    EXPECT_TRUE(output.Contains("not wrapped by the Blowfish codec"));

    std::vector<uint8_t> vWrapped;
    ASSERT_TRUE(Sdk::CCodecBlowfish().Encode(strPlain, vWrapped));
    // Only the tail is cut. The start still identifies the codec, so the failure comes from
    // decoding and not from a fallback to plain text.
    vWrapped.resize(vWrapped.size() - 3);
    EXPECT_EQ(nullptr, Tree(Loader().LoadFromMemory(nullptr, vWrapped.data(), uint32_t(vWrapped.size()), nullptr,
                                                    Sdk::FORMAT_XML, false, false)));
    EXPECT_TRUE(output.Contains("cut or damaged"));

    const Sdk::CCodecChoice unknown = {5, nullptr};
    EXPECT_EQ(nullptr, Tree(Loader().LoadFromMemory(nullptr, strPlain.data(), uint32_t(strPlain.size()), &unknown,
                                                    Sdk::FORMAT_XML, false, false)));
    // A null buffer is refused even when its stated size is not 0.
    EXPECT_EQ(nullptr, Tree(Loader().LoadFromMemory(nullptr, nullptr, 4, nullptr, Sdk::FORMAT_XML, false, false)));
}

TEST(DataTreeFileText, FormatComesFromTheExtension)
{
    EXPECT_EQ(Sdk::FORMAT_CSV, CDataTreeFile::GetFormatFromPath(Sdk::CPath("a/b.CSV")));
    EXPECT_EQ(Sdk::FORMAT_CFG, CDataTreeFile::GetFormatFromPath(Sdk::CPath("Game.cfg")));
    EXPECT_EQ(Sdk::FORMAT_XML, CDataTreeFile::GetFormatFromPath(Sdk::CPath("Game.Xml")));
    EXPECT_EQ(Sdk::FORMAT_XML, CDataTreeFile::GetFormatFromPath(Sdk::CPath("Game.vcproj")));
    // Without a dot "cfg" is a file name and not an extension, so it gets the xml default, as the
    // unknown extension "vcproj" does.
    EXPECT_EQ(Sdk::FORMAT_XML, CDataTreeFile::GetFormatFromPath(Sdk::CPath("cfg")));
}

TEST_F(DataTreeFile, LoadsFromDiskByExtension)
{
    const Tree pXml = Load(Data("Config.xml", "<Game><Video Width=\"800\"/></Game>"));
    ASSERT_TRUE(pXml);
    // The lookup accepts a backslash as separator and ignores case: "video\\width" finds
    // Video/Width.
    EXPECT_EQ(800, pXml->GetChildInt("video\\width"));
    const Tree pCfg = Load(Data("Config.cfg", "Width 800\n"));
    ASSERT_TRUE(pCfg);
    EXPECT_EQ(800, pCfg->GetChildInt("Width"));
    EXPECT_EQ(nullptr, Load(DataPath("Missing.xml")));
    EXPECT_EQ(nullptr, Load(Data("Empty.xml", ""))) << "an empty file has no buffer";
}

TEST_F(DataTreeFile, AFormatOtherThanTheExtensionsIsReportedAndUsed)
{
    ::Test::CCaptureLog log;
    // The explicit format wins over the extension. The mismatch is reported once through the
    // assert log, and the text is still read as xml.
    const Tree pTree(
        Loader().Load(&m_fileSystem, Data("Odd.cfg", "<Game><A>1</A></Game>"), Sdk::FORMAT_XML, false, true));
    ASSERT_TRUE(pTree);
    EXPECT_EQ(1, pTree->GetChildInt("A"));
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Last().m_strText.find("eFormat == eFilenameFormat"));

    const Tree pCsv = Load(Data("Table.csv", "<Game><A>2</A></Game>"));
    ASSERT_TRUE(pCsv) << "a csv document is scanned as xml";
    EXPECT_EQ(2, pCsv->GetChildInt("A"));
}

TEST_F(DataTreeFile, AMalformedFileIsNamedInTheLog)
{
    EXPECT_EQ(nullptr, Load(Data("Broken.xml", "<Game><A>1</A>")));
    EXPECT_TRUE(m_output.Contains("Malformed Data document"));
    // Only a load from a file can add the file's name to the warning; the same fault in a text
    // gives the "Malformed" line alone.
    EXPECT_TRUE(m_output.Contains("Broken.xml could not be read"));
}

TEST_F(DataTreeFile, LinksAreReplacedByTheLinkedChildren)
{
    Data("Video.xml", "<Video><Width>800</Width><Height>600</Height></Video>");
    const Sdk::CPath path =
        Data("Config.xml", "<Game><Options><Sound>1</Sound><link>Video.xml</link><Music>2</Music></Options></Game>");
    const Tree pTree = Load(path);
    ASSERT_TRUE(pTree);
    // The children of the linked document take the place of the link node, between Sound and
    // Music, in their own order. The element name "Video" does not appear, because the linked root
    // is nameless like every other.
    EXPECT_EQ("=\n  Options=\n    Sound=1\n    Width=800\n    Height=600\n    Music=2\n", ::Test::DumpTree(*pTree));

    const Tree pUnresolved = Load(path, false);
    ASSERT_TRUE(pUnresolved);
    EXPECT_EQ("Video.xml", pUnresolved->GetChildString("Options/link"));
}

// The chain runs from an xml attribute to a cfg line to a Blowfish-wrapped xml file, so format and
// codec are settled anew for each document. The cfg file lies in Sub and still writes
// "Sub/Deep.xml": link targets are relative to the data folder, not to the document that holds
// them.
TEST_F(DataTreeFile, LinksFollowThroughDepthAndFormatsAndCodecs)
{
    const Sdk::CCodecBlowfish codec;
    std::vector<uint8_t> vWrapped;
    ASSERT_TRUE(codec.Encode(std::string("<L><Deep>yes</Deep></L>"), vWrapped));
    m_dir.WriteFile("data/Sub/Deep.xml", std::string(vWrapped.begin(), vWrapped.end()));
    Data("Sub/Keys.cfg", "Jump Space\nlink Sub/Deep.xml\n");
    const Tree pTree = Load(Data("Config.xml", "<Game><Keys link=\"Sub/Keys.cfg\"/></Game>"));
    ASSERT_TRUE(pTree);
    EXPECT_EQ("Space", pTree->GetChildString("Keys/Jump"));
    EXPECT_EQ("yes", pTree->GetChildString("Keys/Deep"));
}

TEST_F(DataTreeFile, ALinkThatCannotBeLoadedStays)
{
    const Tree pTree = Load(Data("Config.xml", "<Game><link>Missing.xml</link></Game>"));
    ASSERT_TRUE(pTree);
    // A failed link does not fail the document around it. Its node keeps the target text, so the
    // caller can still see what was not found.
    EXPECT_EQ("Missing.xml", pTree->GetChildString("link"));
}

TEST_F(DataTreeFile, LinkCyclesAreReportedAndLoadedOnce)
{
    const Tree pSelf = Load(Data("Self.xml", "<Game><A>1</A><link>Self.xml</link></Game>"));
    ASSERT_TRUE(pSelf);
    // Loading Self.xml a second time would splice in another A, so a count of 1 shows that the
    // link was not followed even once.
    EXPECT_EQ(1, pSelf->CountChildren("A"));
    EXPECT_EQ("Self.xml", pSelf->GetChildString("link"));
    EXPECT_TRUE(m_output.Contains("leads back to a document being loaded"));

    Data("B.xml", "<B><FromB>1</FromB><link>./C.xml</link></B>");
    Data("C.xml", "<C><FromC>1</FromC><link>a.XML</link></C>");
    const Tree pCycle = Load(Data("A.xml", "<A><FromA>1</FromA><link>B.xml</link></A>"));
    ASSERT_TRUE(pCycle);
    // A, B and C are each spliced in once, and the link from C back to the start stays as a plain
    // node with its text as written.
    EXPECT_EQ("=\n  FromA=1\n  FromB=1\n  FromC=1\n  link=a.XML\n", ::Test::DumpTree(*pCycle));

    // The same document twice side by side is no cycle.
    Data("Leaf.xml", "<L><V>1</V></L>");
    // Only documents still being loaded count as a cycle. The first Leaf.xml is finished when the
    // second link is reached, so it is loaded again and V appears twice.
    const Tree pTwice = Load(Data("Twice.xml", "<G><link>Leaf.xml</link><link>Leaf.xml</link></G>"));
    ASSERT_TRUE(pTwice);
    EXPECT_EQ(2, pTwice->CountChildren("V"));
}

TEST_F(DataTreeFile, LinksNeverLeaveTheDataFolders)
{
    // This file really exists beside the data folder, so a link that got out would bring in a
    // Password node and not just fail to open.
    m_dir.WriteFile("Secret.xml", "<S><Password>hunter2</Password></S>");
    Data("Sub/Inner.xml", "<I><Inner>1</I></I>");
    Data("Sub/Ok.xml", "<I><Ok>1</Ok></I>");
    const std::string strOutside = (m_dir.Path() / "Secret.xml").string();
    // The targets cover climbing with either slash, climbing after entering a subfolder, an
    // absolute path to the existing file, drive letters with and without a slash, a network path,
    // a URL and an empty target. Each one must stay in the tree unchanged and give the warning.
    for (const std::string& strTarget :
         {std::string("../Secret.xml"), std::string("Sub/../../Secret.xml"), std::string("..\\Secret.xml"), strOutside,
          std::string("C:/Secret.xml"), std::string("c:Secret.xml"), std::string("//server/Secret.xml"),
          std::string("http://host/Secret.xml"), std::string("")})
    {
        SCOPED_TRACE(strTarget);
        ::Test::CWarningCapture output;
        const Tree pTree = Load(Data("Config.xml", "<Game><link>" + strTarget + "</link></Game>"));
        ASSERT_TRUE(pTree);
        EXPECT_EQ(nullptr, pTree->FindChild("Password"));
        EXPECT_EQ(strTarget, pTree->GetChildString("link"));
        EXPECT_TRUE(output.Contains("outside the data folders"));
    }
    // The counterpart to the refusals: a target in a subfolder is followed with either slash, so
    // Ok arrives twice.
    const Tree pInside = Load(Data("Config.xml", "<Game><link>Sub/Ok.xml</link><link>Sub\\Ok.xml</link></Game>"));
    ASSERT_TRUE(pInside);
    EXPECT_EQ(2, pInside->CountChildren("Ok"));
}

// With the default settings (current folder ".", data folder "data") a link
// missing from ./data is never looked up through the other candidates, such
// as ../data beside the game's folder.
TEST_F(DataTreeFile, LinksAreLookedUpOnlyInTheDataFolder)
{
    // Seen from the folder "game", this file is ../data/Other.xml: it exists, but only under a
    // candidate that links must not use. Mine.xml lies in ./data and shows that links work at all
    // in this setup.
    m_dir.WriteFile("data/Other.xml", "<S><Password>hunter2</Password></S>");
    m_dir.WriteFile("game/data/Config.xml", "<Game><link>Other.xml</link><link>Mine.xml</link></Game>");
    m_dir.WriteFile("game/data/Mine.xml", "<M><Mine>1</Mine></M>");
    const fs::path previous = fs::current_path();
    fs::current_path(m_dir.Path() / "game");
    Sdk::CFileSystem fileSystem;
    fileSystem.Init();
    const Tree pTree(
        Loader().LoadByExtension(&fileSystem, fileSystem.GetFullPath(Sdk::CPath("Config.xml")), false, true));
    fileSystem.Release();
    // The current folder belongs to the whole process. It is restored before the first ASSERT,
    // since a failing one returns from the test and would leave later tests in the wrong folder.
    fs::current_path(previous);
    ASSERT_TRUE(pTree);
    EXPECT_EQ(nullptr, pTree->FindChild("Password"));
    EXPECT_EQ("Other.xml", pTree->GetChildString("link"));
    EXPECT_EQ(1, pTree->GetChildInt("Mine"));
}

// Each document links the next one eight times: without a bound ten levels
// would splice in 8^9 documents.
TEST_F(DataTreeFile, AFanOutOfLinksIsBoundedWithAWarning)
{
    constexpr int LEVELS = 10;
    for (int i = 0; i < LEVELS; ++i)
    {
        std::string strText = "<D><V" + std::to_string(i) + ">1</V" + std::to_string(i) + ">";
        // The condition i + 1 < LEVELS leaves the last document, D9, without links, so every link
        // names a file that exists and only the loader's bound can stop the loading.
        for (int j = 0; i + 1 < LEVELS && j < 8; ++j)
            strText += "<link>D" + std::to_string(i + 1) + ".xml</link>";
        Data("D" + std::to_string(i) + ".xml", strText + "</D>");
    }
    const Tree pTree = Load(DataPath("D0.xml"));
    ASSERT_TRUE(pTree);
    EXPECT_TRUE(m_output.Contains("further links are not followed"));
    int iNodes = 0;
    // Counts the nodes with an explicit stack, including the root and the links left in place.
    // Following every link would give 8^9 = 134217728 copies of the last document alone, so a
    // total under 20000 proves that the bound took effect.
    std::vector<const CDataTree*> vStack = {pTree.get()};
    while (!vStack.empty())
    {
        const CDataTree* pNode = vStack.back();
        vStack.pop_back();
        ++iNodes;
        for (int i = 0; i < pNode->GetNbChildren(); ++i)
            vStack.push_back(pNode->GetChildAt(i));
    }
    EXPECT_LT(iNodes, 20000);
}

// Bytes without any element, such as a document decoded with the wrong key
// or a wrapped file that holds only its header, are a failed load with a
// warning, never an empty tree.
TEST_F(DataTreeFile, DocumentsWithoutAnyElementFailWithAWarning)
{
    EXPECT_EQ(nullptr, FromText("just some words, no markup"));
    EXPECT_TRUE(m_output.Contains("holds no element"));

    CDataTree tree;
    ::Test::AddNode(tree, "Gold", "120");
    const Sdk::CPath path = DataPath("Wrapped.xml");
    ASSERT_TRUE(Loader().Save(&tree, "Game", &m_fileSystem, path, Sdk::CCodecChoice::CODEC_BLOWFISH, false));
    // Swaps the built-in key after the file was written, so the load decodes it to bytes without
    // markup. The key is reset before any check of the result, because a failing ASSERT would
    // otherwise leave the wrong key to later tests.
    ASSERT_TRUE(Sdk::CBlowfishKey::SetBuiltIn("00112233445566778899aabbccddeeff"));
    const Tree pWrongKey = Load(path);
    Sdk::CBlowfishKey::ResetBuiltIn();
    EXPECT_EQ(nullptr, pWrongKey);
    // With the first key back the same file loads, so the failure came from the key and not from
    // the file.
    ASSERT_TRUE(Load(path));

    const uint32_t uiHeader = Sdk::CScrambleKey::GetBuiltIn().m_uiHeader;
    std::string strHeaderOnly;
    // Writes the header value lowest byte first: 0x11223344 would give the bytes 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        strHeaderOnly += char((uiHeader >> (8 * i)) & 0xFF);
    // A codec's header without a document: the same warning, from a file
    // and from memory.
    m_output.m_vstrLines.clear();
    // The messages were cleared just before, since the earlier load with the wrong key may have
    // left a similar line.
    EXPECT_EQ(nullptr, Load(Data("HeaderOnly.xml", strHeaderOnly)));
    EXPECT_TRUE(m_output.Contains("Data document of 0 bytes holds no element"))
        << ::testing::PrintToString(m_output.m_vstrLines);
    m_output.m_vstrLines.clear();
    EXPECT_EQ(nullptr, Tree(Loader().LoadFromMemory(nullptr, strHeaderOnly.data(), uint32_t(strHeaderOnly.size()),
                                                    nullptr, Sdk::FORMAT_XML, false, false)));
    EXPECT_TRUE(m_output.Contains("Data document of 0 bytes holds no element"))
        << ::testing::PrintToString(m_output.m_vstrLines);
}

// A document is read within the bound of every text the game reads whole.
TEST_F(DataTreeFile, ADocumentLargerThanTheTextBoundIsRefused)
{
    const std::string strStart = "<Game><A>1</A></Game>";
    // Spaces after the markup are harmless, so the refusal of the larger file below can only come
    // from its size.
    const Sdk::CPath fits = Data("Fits.xml", strStart + std::string(1000, ' '));
    ASSERT_TRUE(Load(fits));
    const Sdk::CPath large =
        Data("Large.xml", strStart + std::string(Sdk::MAX_TEXT_FILE_BYTES + 1 - strStart.size(), ' '));
    m_output.m_vstrLines.clear();
    EXPECT_EQ(nullptr, Load(large));
    EXPECT_TRUE(m_output.Contains("Large.xml refused: it is larger than the"))
        << ::testing::PrintToString(m_output.m_vstrLines);
}

TEST_F(DataTreeFile, ExplicitCodecsMustMatchTheFile)
{
    // Codec 1 is demanded for a plain file. The load fails with a warning and does not fall back
    // to reading the text as it is.
    EXPECT_EQ(nullptr,
              Tree(Loader().LoadWithCodec(&m_fileSystem, Data("Level.xml", "<L><A>1</A></L>"), 1, false, true)));
    EXPECT_TRUE(m_output.Contains("not wrapped by the Blowfish codec"));
}

TEST_F(DataTreeFile, LoadFromFileReadsTheFilesBuffer)
{
    const Sdk::CPath path = Data("Config.xml", "<Game><A>5</A></Game>");
    Sdk::CFileDisk file;
    ASSERT_TRUE(file.Open(path, Sdk::FILE_READ, 0x7FFFFFFF));
    const Tree pTree(Loader().LoadFromFile(&m_fileSystem, &file, Sdk::FORMAT_XML, false, true));
    ASSERT_TRUE(pTree);
    EXPECT_EQ(5, pTree->GetChildInt("A"));
    // A null file gives null, like every other failed load.
    EXPECT_EQ(nullptr, Loader().LoadFromFile(&m_fileSystem, nullptr, Sdk::FORMAT_XML, false, true));
}

TEST_F(DataTreeFile, SavedXmlEscapesValuesAndLoadsBackEqual)
{
    // The values are the hard cases for a round trip: markup characters, a byte above 0x7F, spaces
    // at both ends, an empty value and two nodes with the same name. The tree is nameless, and the
    // name "Game" given to Save is dropped again on loading, so the dumps can match exactly.
    CDataTree tree;
    ::Test::AddNode(tree, "Text", "a<b \xE9 \"q\" & 'x' \\");
    Sdk::CDataTree* pVideo = ::Test::AddNode(tree, "Video");
    ::Test::AddNode(*pVideo, "Width", "800");
    ::Test::AddNode(*pVideo, "Title", "  spaced  ");
    ::Test::AddNode(*pVideo, "Empty");
    ::Test::AddNode(tree, "Video", "second");
    for (bool bCompact : {false, true})
    {
        SCOPED_TRACE(bCompact);
        const Sdk::CPath path = DataPath("Saved.xml");
        ASSERT_TRUE(Loader().Save(&tree, "Game", &m_fileSystem, path, -1, bCompact));
        const std::string strText = ::Test::CTempDir::ReadFile(path.ToString());
        EXPECT_NE(std::string::npos, strText.find("&#060;"));
        // 0xE9 is 233, so the byte is written as a numeric reference and the file does not depend
        // on a character encoding.
        EXPECT_NE(std::string::npos, strText.find("&#233;"));
        const Tree pBack = Load(path);
        ASSERT_TRUE(pBack);
        // Holds for both layouts: the whitespace that the layout adds must not end up in any
        // value.
        EXPECT_EQ(::Test::DumpTree(tree), ::Test::DumpTree(*pBack));
    }
}

TEST_F(DataTreeFile, SavedWithACodecLoadsBackByDetection)
{
    CDataTree tree;
    ::Test::AddNode(*::Test::AddNode(tree, "Level"), "Size", "12");
    for (int iCodec : {0, 1})
    {
        SCOPED_TRACE(iCodec);
        const Sdk::CPath path = DataPath("Level" + std::to_string(iCodec) + ".xml");
        ASSERT_TRUE(Loader().Save(&tree, "Game", &m_fileSystem, path, iCodec, false));
        const std::string strBytes = ::Test::CTempDir::ReadFile(path.ToString());
        // The plain text would contain the element name "Level", so its absence shows that the
        // codec was applied. Without this check a file saved unwrapped would load back just as
        // well.
        EXPECT_EQ(std::string::npos, strBytes.find("Level")) << "the file is wrapped";
        const Tree pBack = Load(path);
        ASSERT_TRUE(pBack);
        EXPECT_EQ(::Test::DumpTree(tree), ::Test::DumpTree(*pBack));
    }
}

TEST_F(DataTreeFile, SavedCfgLoadsBackEqual)
{
    CDataTree tree;
    ::Test::AddNode(tree, "Width", "800");
    ::Test::AddNode(tree, "Title", "My Game  ");
    ::Test::AddNode(tree, "Empty");
    const Sdk::CPath path = DataPath("Options.cfg");
    ASSERT_TRUE(Loader().Save(&tree, "Options", &m_fileSystem, path, -1, false));
    // The root name "Options" is not written, since cfg has no place for it. An empty value still
    // gets its separating space: "Empty" alone would be refused on loading as a key without a
    // value. Spaces at the end of a value are kept.
    EXPECT_EQ("Width 800\r\nTitle My Game  \r\nEmpty \r\n", ::Test::CTempDir::ReadFile(path.ToString()));
    const Tree pBack = Load(path);
    ASSERT_TRUE(pBack);
    EXPECT_EQ(::Test::DumpTree(tree), ::Test::DumpTree(*pBack));
}

TEST_F(DataTreeFile, SaveFailsWhenNothingCanBeWritten)
{
    const Sdk::CPath existing = Data("Kept.xml", "<Game/>");
    CDataTree one;
    // The codec must be checked before the target is opened for writing; otherwise the failed save
    // would already have emptied the existing file.
    EXPECT_FALSE(Loader().Save(&one, "Game", &m_fileSystem, existing, 7, false)) << "no codec 7";
    EXPECT_EQ("<Game/>", ::Test::CTempDir::ReadFile(existing.ToString())) << "the old file stays";

    CDataTree tree;
    EXPECT_FALSE(Loader().Save(nullptr, "Game", &m_fileSystem, DataPath("x.xml"), -1, false));
    // Save does not create missing folders, so a path into one fails.
    EXPECT_FALSE(Loader().Save(&tree, "Game", &m_fileSystem, Sdk::CPath((m_dir.Path() / "no/such/dir/x.xml").string()),
                               -1, false));
}
