/*
 * Checks how SHGetFolderPathA finds the documents folder from the environment, and which requests
 * it refuses.
 */
#include "Platform/Win32/Shell.h"
#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace W = Platform::Win32;

namespace
{
// Returns the path as a string, and the result code only to callers that pass a pointer.
std::string DocumentsFolder(W::HRESULT* pResult = nullptr)
{
    char szPath[W::MAX_PATH] = {};
    const W::HRESULT hResult = W::SHGetFolderPathA(nullptr, W::CSIDL_PERSONAL, nullptr, W::SHGFP_TYPE_CURRENT, szPath);
    if (pResult != nullptr)
        *pResult = hResult;
    return szPath;
}
} // namespace

TEST(DocumentsFolder, ComesFromXdgThenFromTheHomeFolder)
{
    ::Test::CScopedEnv home("HOME", "/home/player");
    {
        ::Test::CScopedEnv documents("XDG_DOCUMENTS_DIR", "/data/Docs");
        // Starts as a failure, so S_OK must come from the call.
        W::HRESULT hResult = W::E_FAIL;
        EXPECT_EQ(DocumentsFolder(&hResult), "/data/Docs");
        EXPECT_EQ(hResult, W::S_OK);
    }
    // Empty and relative settings are both ignored in favour of HOME.
    for (const char* szIgnored : {"", "relative/Docs"})
    {
        ::Test::CScopedEnv documents("XDG_DOCUMENTS_DIR", szIgnored);
        EXPECT_EQ(DocumentsFolder(), "/home/player/Documents") << szIgnored;
    }
}

TEST(DocumentsFolder, RefusesOtherFoldersAndPathsTooLong)
{
    char szPath[W::MAX_PATH] = {};
    EXPECT_EQ(W::SHGetFolderPathA(nullptr, 0x001A, nullptr, 0, szPath), W::E_INVALIDARG);
    EXPECT_EQ(W::SHGetFolderPathA(nullptr, W::CSIDL_PERSONAL, nullptr, 0, nullptr), W::E_INVALIDARG);
    ::Test::CScopedEnv documents("XDG_DOCUMENTS_DIR", "/" + std::string(W::MAX_PATH, 'd'));
    // The slash and MAX_PATH letters exceed the buffer even before the terminator.
    EXPECT_EQ(W::SHGetFolderPathA(nullptr, W::CSIDL_PERSONAL, nullptr, 0, szPath), W::E_FAIL);
}
