/*
 * Checks the table of documents compiled into the program: looking a file up, building its text,
 * parsing it into a tree and refusing a bad stream. The table is global and is filled before each
 * test by the fixture, while single tests add keys of their own under "test/", which stay in it
 * afterwards. A lookup finds a builder by path, the builder writes the text, and the open call
 * parses that text into a tree owned by the caller. Expected texts come from the fixture files on
 * disk, and streams are made on the spot with zlib.
 */
#include "Sdk/Data/EmbeddedFiles.h"

#include "DataTestSupport.h"
#include "Sdk/Data/DataTree.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>

namespace Test
{
void RegisterTestDataFiles(Sdk::CEmbeddedFileTable& table);
}

namespace
{
class EmbeddedFiles : public testing::Test
{
protected:
    // The tests' documents stand in for the program's own of the same name.
    void SetUp() override
    {
        Sdk::CEmbeddedFileTable table;
        ::Test::RegisterTestDataFiles(table);
        // Assigning through the index replaces a builder already held under the key, where
        // RegisterEmbeddedFile would keep the old one and the tests would read other documents.
        for (const auto& entry : table)
            Sdk::GetEmbeddedFileTable()[entry.first] = entry.second;
    }
};

std::string Fixture(const std::string& strName)
{
    return ::Test::CTempDir::ReadFile(std::string(SKARVEL_EMBEDDED_TEST_DATA) + "/" + strName);
}

std::vector<unsigned char> Deflate(const std::string& strText)
{
    // compressBound gives the worst-case size, so compress2 has room for its output. It then
    // overwrites uiSize with the length really written, and the resize cuts the vector to that.
    uLongf uiSize = compressBound(uLong(strText.size()));
    std::vector<unsigned char> v(uiSize);
    compress2(v.data(), &uiSize, reinterpret_cast<const Bytef*>(strText.data()), uLong(strText.size()),
              Z_DEFAULT_COMPRESSION);
    v.resize(uiSize);
    return v;
}
} // namespace

TEST_F(EmbeddedFiles, GeneratedEntriesHoldTheFilesTexts)
{
    std::string strText;
    ASSERT_TRUE(Sdk::BuildEmbeddedFile("data/fx/teleport.xml", strText));
    EXPECT_EQ(Fixture("FX/Teleport.xml"), strText);
    ASSERT_TRUE(Sdk::BuildEmbeddedFile("data/gameplayparameters/gameplayparameters.xml", strText));
    EXPECT_EQ(Fixture("GamePlayParameters/GamePlayParameters.xml"), strText);
    EXPECT_FALSE(Sdk::HasEmbeddedFile("data/fx/readme.txt")) << "only xml documents are compiled in";
}

TEST_F(EmbeddedFiles, FilesWithTheSameTextShareOneBuilder)
{
    const Sdk::CEmbeddedFileTable& table = Sdk::GetEmbeddedFileTable();
    // Asserted first, because at() throws when the key is missing.
    ASSERT_EQ(1u, table.count("data/fx/teleportcopy.xml"));
    // The builders themselves are compared, not the texts they produce.
    EXPECT_EQ(table.at("data/fx/teleport.xml"), table.at("data/fx/teleportcopy.xml"));
    EXPECT_NE(table.at("data/fx/teleport.xml"), table.at("data/gameplayparameters/gameplayparameters.xml"));
}

TEST_F(EmbeddedFiles, PathsAreFoundInAnyCaseWithEitherSeparator)
{
    EXPECT_TRUE(Sdk::HasEmbeddedFile("Data\\FX\\Teleport.XML"));
    EXPECT_TRUE(Sdk::HasEmbeddedFile("data/fx/teleport.xml"));
    EXPECT_TRUE(Sdk::HasEmbeddedFile("DATA/GamePlayParameters/GAMEPLAYPARAMETERS.xml"));
    // Lookup folds case and backslashes but does not resolve a path, so a leading "./" makes a
    // different key.
    EXPECT_FALSE(Sdk::HasEmbeddedFile("./data/fx/teleport.xml"));
    EXPECT_FALSE(Sdk::HasEmbeddedFile("data/fx/missing.xml"));
    EXPECT_EQ(nullptr, Sdk::OpenEmbeddedFile("./data/fx/teleport.xml"));
}

TEST_F(EmbeddedFiles, OpenGivesTheParsedTree)
{
    std::unique_ptr<Sdk::CDataTree> pTree(Sdk::OpenEmbeddedFile("Data/FX/Teleport.xml"));
    ASSERT_NE(nullptr, pTree);
    EXPECT_EQ("Teleport", pTree->GetChildString("Name"));
    EXPECT_EQ(1500, pTree->GetChildInt("Duration"));
    EXPECT_FLOAT_EQ(12.5f, pTree->GetChildFloat("Range"));
    EXPECT_FLOAT_EQ(0.4f, pTree->GetChildVector3("Color", {}).y);

    std::unique_ptr<Sdk::CDataTree> pParams(Sdk::OpenEmbeddedFile("data/gameplayparameters/gameplayparameters.xml"));
    ASSERT_NE(nullptr, pParams);
    // A slash in the name walks down nested children.
    EXPECT_EQ(5000, pParams->GetChildInt("Hero/Respawn/Delay"));
    EXPECT_EQ(3, pParams->GetChildInt("Chest/Weight"));
}

TEST_F(EmbeddedFiles, RegisteringAKeyAgainKeepsTheFirstBuilder)
{
    Sdk::RegisterEmbeddedFile("test/first.xml",
                              [](std::string& s)
                              {
                                  s = "<A><x>1</x></A>";
                                  return true;
                              });
    Sdk::RegisterEmbeddedFile("test/first.xml",
                              [](std::string& s)
                              {
                                  s = "<A><x>2</x></A>";
                                  return true;
                              });
    // The key is asked for in another case than it was registered in; x reads 1, so the second
    // builder was dropped.
    std::unique_ptr<Sdk::CDataTree> pTree(Sdk::OpenEmbeddedFile("test/FIRST.xml"));
    ASSERT_NE(nullptr, pTree);
    EXPECT_EQ(1, pTree->GetChildInt("x"));
}

TEST_F(EmbeddedFiles, ADamagedStreamIsRefusedWithAWarning)
{
    ::Test::CWarningCapture output;
    Sdk::RegisterEmbeddedFile("test/damaged.xml",
                              [](std::string& s)
                              {
                                  // Half of a real stream ends too early, although the stated
                                  // length of 15 is exactly that of the text.
                                  static const std::vector<unsigned char> vStream = Deflate("<A><x>1</x></A>");
                                  return Sdk::InflateEmbeddedFile(s, vStream.data(), vStream.size() / 2, 15);
                              });
    Sdk::RegisterEmbeddedFile("test/longer.xml",
                              [](std::string& s)
                              {
                                  // Here the stream is whole but inflates to 15 bytes where 20 are
                                  // promised; a mismatch in length counts as damage too.
                                  static const std::vector<unsigned char> vStream = Deflate("<A><x>1</x></A>");
                                  return Sdk::InflateEmbeddedFile(s, vStream.data(), vStream.size(), 20);
                              });
    std::string strText = "kept";
    EXPECT_FALSE(Sdk::BuildEmbeddedFile("test/damaged.xml", strText));
    EXPECT_EQ(nullptr, Sdk::OpenEmbeddedFile("test/longer.xml"));
    EXPECT_TRUE(output.Contains("test/damaged.xml is damaged"));
    EXPECT_TRUE(output.Contains("test/longer.xml is damaged"));
}

TEST_F(EmbeddedFiles, TheStoredFormIsOneZlibStream)
{
    const std::string strText = "<Doc><v>text</v></Doc>";
    const std::vector<unsigned char> vStream = Deflate(strText);
    ASSERT_GE(vStream.size(), 2u);
    // These are the two header bytes zlib writes for its default level and full window, so a bare
    // deflate or gzip stream would fail here.
    EXPECT_EQ(0x78, vStream[0]);
    EXPECT_EQ(0x9C, vStream[1]);
    std::string strOut;
    ASSERT_TRUE(Sdk::InflateEmbeddedFile(strOut, vStream.data(), vStream.size(), strText.size()));
    EXPECT_EQ(strText, strOut);
    // Even an empty text compresses to a few bytes of stream. strOut still holds the previous
    // text, so the last check also shows that it gets replaced.
    const std::vector<unsigned char> vEmpty = Deflate("");
    ASSERT_TRUE(Sdk::InflateEmbeddedFile(strOut, vEmpty.data(), vEmpty.size(), 0));
    EXPECT_EQ("", strOut);
}
