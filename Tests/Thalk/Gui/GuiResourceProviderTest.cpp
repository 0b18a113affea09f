/*
 * Runs the provider on real files in a temporary folder and checks which names it resolves and
 * what contents they give. The provider holds two settings between loads, the font-loading flag
 * and the language code, so the same name can read a different file or none depending on what was
 * set before. Each test sets them ahead of the load it checks. A successful load hands out a
 * buffer that goes back to the provider.
 */
#include "Thalk/Gui/GuiResourceProvider.h"

#include "Sdk/File/System.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// The game's provider over a GUI folder and a font folder in a temporary folder.
class ThalkGuiResourceProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One file lies in the GUI folder, one in the font folder and one beside both, so reading
        // the last shows that a name left its folder.
        m_dir.WriteFile("Gui/Schemes/A.scheme", "<A/>");
        m_dir.WriteFile("Fonts/Face.ttf", "face");
        m_dir.WriteFile("Secret.txt", "secret");
        ASSERT_TRUE(m_fileSystem.Init());
        ASSERT_TRUE(m_provider.Init(&m_fileSystem, Sdk::CPath((m_dir / "Gui").string()),
                                    Sdk::CPath((m_dir / "Fonts").string())));
    }
    void TearDown() override { m_provider.Release(); }

    bool Loads(const std::string& strName)
    {
        // Load fills the buffer and size. Only a successful load is followed by Unload, so the
        // failing path returns with nothing to give back.
        std::uint8_t* pBuffer = nullptr;
        std::uint32_t uiSize = 0;
        if (!m_provider.Load(strName, pBuffer, uiSize))
            return false;
        m_provider.Unload(pBuffer);
        return true;
    }

    ::Test::COutputCapture m_output;
    ::Test::CTempDir m_dir;
    Sdk::CFileSystem m_fileSystem;
    Thalk::CGuiResourceProvider m_provider;
};

TEST_F(ThalkGuiResourceProviderTest, NamesAreReadInsideTheGuiFolderOnly)
{
    EXPECT_TRUE(Loads("Schemes/A.scheme"));
    EXPECT_TRUE(Loads((m_dir / "Gui/Schemes/A.scheme").string()));
    // The GuiX name begins with the GUI folder's full path as text, so a bare prefix comparison
    // would let it through.
    for (const std::string& strHostile :
         {std::string("../Secret.txt"), std::string("Schemes/../../Secret.txt"), (m_dir / "Secret.txt").string(),
          (m_dir / "GuiX/../Secret.txt").string(), std::string("/etc/hostname"), std::string("")})
    {
        EXPECT_FALSE(Loads(strHostile)) << strHostile;
    }
}

TEST_F(ThalkGuiResourceProviderTest, FontFilesComeFromTheFontFolderWhileFontsLoad)
{
    EXPECT_FALSE(Loads("Face.ttf"));
    m_provider.SetLoadingFonts(true);
    EXPECT_TRUE(Loads("Face.ttf"));
    // Only a plain file name reaches the font folder.
    EXPECT_FALSE(Loads("sub/Face.ttf"));
    m_provider.SetLoadingFonts(false);
    EXPECT_FALSE(Loads("Face.ttf"));
}

// The contents a name reads, or "" when it reads nothing.
struct CLanguageCase
{
    const char* szName;
    bool bLoadingFonts;
    const char* szLanguage;
    const char* szRead;
};

TEST_F(ThalkGuiResourceProviderTest, AFontMissingFromItsFolderIsTakenFromTheLanguageThenTheEngSubFolder)
{
    m_dir.WriteFile("Gui/Fonts/Own.font", "own");
    m_dir.WriteFile("Gui/Fonts/Fra/Own.font", "own in Fra");
    m_dir.WriteFile("Gui/Fonts/Fra/French.font", "French");
    m_dir.WriteFile("Gui/Fonts/Eng/French.font", "French in Eng");
    m_dir.WriteFile("Gui/Fonts/Eng/English.font", "English");
    // With the code Eng, Fonts/Deep.font may be looked for in Fonts/Eng but not in Fonts/Eng/Eng,
    // so the sub-folder is applied once.
    m_dir.WriteFile("Gui/Fonts/Eng/Eng/Deep.font", "deep");
    m_dir.WriteFile("Gui/Layouts/Eng/Menu.layout", "menu");
    // The table keeps only a pointer into this string, so it must outlive the loop.
    const std::string strFullName = (m_dir / "Gui/Fonts/English.font").string();
    const CLanguageCase cases[] = {
        {"Fonts/Own.font", true, "Fra", "own"},
        {"Fonts/French.font", true, "Fra", "French"},
        {"Fonts/French.font", true, "", "French in Eng"},
        {"Fonts/English.font", true, "Fra", "English"},
        {strFullName.c_str(), true, "Fra", "English"},
        {"Fonts/Deep.font", true, "Eng", ""},
        {"Fonts/Missing.font", true, "Fra", ""},
        // A language code never leads out of the folder.
        {"Fonts/Secret.txt", true, "../..", ""},
        // Only while fonts load.
        {"Fonts/English.font", false, "Fra", ""},
        {"Layouts/Menu.layout", false, "Fra", ""},
    };
    m_dir.WriteFile("Gui/Secret.txt", "secret");
    for (const CLanguageCase& c : cases)
    {
        m_provider.SetLoadingFonts(c.bLoadingFonts);
        m_provider.SetLanguageCode(c.szLanguage);
        std::uint8_t* pBuffer = nullptr;
        std::uint32_t uiSize = 0;
        std::string strRead;
        if (m_provider.Load(c.szName, pBuffer, uiSize))
        {
            // The bytes are copied before Unload takes the buffer back. After a failed load
            // strRead stays empty, which the table's empty entries expect.
            strRead.assign(reinterpret_cast<const char*>(pBuffer), uiSize);
            m_provider.Unload(pBuffer);
        }
        EXPECT_EQ(strRead, c.szRead) << c.szName << " in " << c.szLanguage;
    }
    m_provider.SetLoadingFonts(false);
}
} // namespace
