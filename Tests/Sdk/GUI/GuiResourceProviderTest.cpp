/*
 * Checks the provider that hands file contents to CEGUI as raw buffers and takes them back. Each
 * successful Load must be matched by an Unload, and the pending count tracks the buffers still
 * out. The buffer returned last is kept, so loading the same file again costs no second read,
 * which the read count makes visible. The final test goes through the adapter that CEGUI itself
 * calls.
 */
#include "Sdk/GUI/GuiResourceProvider.h"

#include "Sdk/Common/LogCapture.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiFixtures.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"

#include <CEGUI/DataContainer.h>
#include <gtest/gtest.h>

#include <cstring>

namespace
{
class GuiResourceProviderTest : public ::testing::Test
{
protected:
    // The two files differ in length, 4 and 5 bytes, so the reported size alone tells which one
    // was loaded.
    void SetUp() override
    {
        ASSERT_TRUE(m_fileSystem.Init());
        m_strA = m_dir.WriteFile("a.xml", "<A/>").string();
        m_strB = m_dir.WriteFile("b.xml", "<Bb/>").string();
        ASSERT_TRUE(m_provider.Init(&m_fileSystem));
    }
    // Releases the provider while the file system it was given still exists.
    void TearDown() override { m_provider.Release(); }

    bool Asserted(const std::string& strMessage) const { return ::Test::LogContains(m_log, strMessage); }

    ::Test::COutputCapture m_output;
    ::Test::CCaptureLog m_log;
    ::Test::CTempDir m_dir;
    Sdk::CFileSystem m_fileSystem;
    Sdk::CGuiResourceProviderDefault m_provider;
    std::string m_strA;
    std::string m_strB;
};

TEST_F(GuiResourceProviderTest, TheFileJustReturnedComesBackFromTheCache)
{
    std::uint8_t* pFirst = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(m_provider.Load(m_strA, pFirst, uiSize));
    ASSERT_EQ(uiSize, 4u);
    EXPECT_EQ(std::memcmp(pFirst, "<A/>", 4), 0);
    // Unload sets the pointer it is given to null. A copy is passed so that pFirst keeps the
    // address for the comparison below, and it is not read through again.
    std::uint8_t* pReturned = pFirst;
    m_provider.Unload(pReturned);
    EXPECT_EQ(pReturned, nullptr);

    std::uint8_t* pSecond = nullptr;
    ASSERT_TRUE(m_provider.Load(m_strA, pSecond, uiSize));
    EXPECT_EQ(pSecond, pFirst);
    EXPECT_EQ(uiSize, 4u);
    // Two loads but one read: the second was served from the buffer just returned.
    EXPECT_EQ(m_provider.GetReadCount(), 1u);
    m_provider.Unload(pSecond);
    EXPECT_EQ(m_provider.GetPendingCount(), 0u);
}

TEST_F(GuiResourceProviderTest, ASecondFileReturnedReplacesTheCache)
{
    std::uint8_t* pA = nullptr;
    std::uint8_t* pB = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(m_provider.Load(m_strA, pA, uiSize));
    m_provider.Unload(pA);
    ASSERT_TRUE(m_provider.Load(m_strB, pB, uiSize));
    EXPECT_EQ(uiSize, 5u);
    m_provider.Unload(pB);
    // The first file is read again: only the second stayed cached.
    ASSERT_TRUE(m_provider.Load(m_strA, pA, uiSize));
    // Reads go a, b, a. Returning b pushed a out, because one file at a time is cached.
    EXPECT_EQ(m_provider.GetReadCount(), 3u);
    m_provider.Unload(pA);
}

TEST_F(GuiResourceProviderTest, TwoLoadsWithoutUnloadReadTwice)
{
    std::uint8_t* p1 = nullptr;
    std::uint8_t* p2 = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(m_provider.Load(m_strA, p1, uiSize));
    ASSERT_TRUE(m_provider.Load(m_strA, p2, uiSize));
    // The first buffer is still in use, so the second load must not share it: each caller unloads
    // its own.
    EXPECT_NE(p1, p2);
    EXPECT_EQ(m_provider.GetReadCount(), 2u);
    EXPECT_EQ(m_provider.GetPendingCount(), 2u);
    m_provider.Unload(p1);
    m_provider.Unload(p2);
    EXPECT_EQ(m_provider.GetPendingCount(), 0u);
}

TEST_F(GuiResourceProviderTest, MissingFilesAndNamesLeavingTheFoldersGiveNothing)
{
    // Both outputs start with junk values to prove that a failed load resets them. The pointer is
    // only compared, not read through.
    std::uint8_t* pBuffer = reinterpret_cast<std::uint8_t*>(this);
    std::uint32_t uiSize = 7;
    EXPECT_FALSE(m_provider.Load((m_dir / "missing.xml").string(), pBuffer, uiSize));
    EXPECT_EQ(pBuffer, nullptr);
    EXPECT_EQ(uiSize, 0u);
    for (const char* szName : {"", "../a.xml", "x/../../a.xml", "..\\a.xml"})
    {
        EXPECT_FALSE(m_provider.Load(szName, pBuffer, uiSize)) << szName;
    }
    // Refused even though "sub/.." would lead back to the same folder: a ".." inside an absolute
    // path is enough.
    EXPECT_FALSE(m_provider.Load(m_dir.Path().string() + "/sub/../a.xml", pBuffer, uiSize));
    EXPECT_EQ(m_provider.GetPendingCount(), 0u);
}

TEST_F(GuiResourceProviderTest, AForeignBufferIsReportedAndFreed)
{
    std::uint8_t* pMine = nullptr;
    std::uint32_t uiSize = 0;
    // Taken from malloc because the provider is expected to free it, and its own buffers are freed
    // with std::free too, as the release test shows.
    auto* pForeign = static_cast<std::uint8_t*>(std::malloc(8));
    // Nothing handed out yet: the return is refused and the buffer stays with the caller.
    m_provider.Unload(pForeign);
    EXPECT_TRUE(Asserted("There is no pending deallocation for this provider !"));
    ASSERT_NE(pForeign, nullptr);
    ASSERT_TRUE(m_provider.Load(m_strA, pMine, uiSize));
    // With one buffer now out, the return gets past the first check and fails on ownership
    // instead. The foreign buffer is freed and nulled, while the pending count stays at 1 for the
    // real one.
    m_provider.Unload(pForeign);
    EXPECT_TRUE(Asserted("Resource was not allocated by this provider !"));
    EXPECT_EQ(pForeign, nullptr);
    EXPECT_EQ(m_provider.GetPendingCount(), 1u);
    m_provider.Unload(pMine);
}

TEST_F(GuiResourceProviderTest, ReleasingWithBuffersOutIsReported)
{
    std::uint8_t* pBuffer = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(m_provider.Load(m_strA, pBuffer, uiSize));
    // Release reports the open buffer but leaves it to its holder, which is why the test frees it.
    // TearDown calls Release again, so a second call has to be harmless.
    m_provider.Release();
    EXPECT_TRUE(Asserted("Releasing resources provider while allocations releases are still pending"));
    std::free(pBuffer);
}

TEST_F(GuiResourceProviderTest, CeguiContainersGoBackThroughTheProvider)
{
    Sdk::CGuiCeguiResourceProvider adapter(&m_provider);
    {
        // The container is emptied before this scope ends, so its destructor finds no provider
        // memory to deal with.
        CEGUI::RawDataContainer container;
        adapter.loadRawDataContainer(CEGUI::String(m_strB.c_str()), container, "AnyGroup");
        ASSERT_NE(container.getDataPtr(), nullptr);
        EXPECT_EQ(container.getSize(), 5u);
        adapter.unloadRawDataContainer(container);
        EXPECT_EQ(container.getDataPtr(), nullptr);
        EXPECT_EQ(container.getSize(), 0u);
    }
    CEGUI::RawDataContainer missing;
    // A missing file leaves the container empty and throws nothing, and it adds nothing to the
    // pending count.
    adapter.loadRawDataContainer("missing.xml", missing, "");
    EXPECT_EQ(missing.getDataPtr(), nullptr);
    EXPECT_EQ(missing.getSize(), 0u);
    EXPECT_EQ(m_provider.GetPendingCount(), 0u);
}
} // namespace
