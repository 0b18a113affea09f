/*
 * Checks the registry calls against XML files in temporary folders that environment variables
 * point to. A test writes a file, opens a key through a predefined root, queries values through
 * the returned handle and compares data, sizes and error codes. The per-user root is backed by one
 * file under the user's configuration folder, and the machine root by a file found through a
 * folder list. Saving, the cache of the last parse and the rejection of malformed files are
 * covered through the same calls, so the order of writes and queries inside a test matters.
 */
#include "Platform/Win32/Registry.h"

#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace Platform::Win32;

// Sample contents shared by several tests, which hard-code what it must read as: "0x10" gives 16,
// and the escaped ampersand gives the 11 characters "Player & Co". Only the deepest key is listed,
// so its parents exist by implication alone. In the raw string a backslash is a single character,
// whereas the calls below have to double it.
const char* const kUserFile = R"(<?xml version="1.0"?>
<registry>
  <key path="Software\Varnholt\Skarvel">
    <value name="Name" type="REG_SZ">Player &amp; Co</value>
    <value name="Count" type="REG_DWORD">0x10</value>
    <value name="Big" type="REG_QWORD">4294967296</value>
    <value name="Blob" type="REG_BINARY">00 ff 7a</value>
    <value name="" type="REG_SZ">default</value>
  </key>
</registry>
)";

// Redirects both configuration lookups into fresh temporary folders, so the tests neither read nor
// change the real user's registry file. The two folders must be declared before the two
// environment guards, because members are built in declaration order and the guards use the folder
// paths in their initializers.
class Registry : public testing::Test
{
protected:
    // Spells out the expected location by hand instead of asking GetRegistryFilePath, so that a
    // wrong lookup cannot confirm itself.
    std::string UserFile() const { return (m_home / "config/Varnholt/registry.xml").string(); }
    std::string MachineFile() const { return (m_machine / "Varnholt/registry.xml").string(); }

    ::Test::CTempDir m_home;
    ::Test::CTempDir m_machine;
    ::Test::CScopedEnv m_configHome{"XDG_CONFIG_HOME", (m_home / "config").string()};
    ::Test::CScopedEnv m_configDirs{"XDG_CONFIG_DIRS", m_machine.Path().string() + ":/etc/xdg"};
};

// Reads a four-byte number and hands back the raw result code, so callers can test failures as
// well as successes. uiValue is meaningful only when ERROR_SUCCESS comes back.
std::int32_t QueryDword(HKEY hKey, const char* szName, std::uint32_t& uiValue)
{
    std::uint32_t uiType = 0, uiSize = sizeof(uiValue);
    const std::int32_t iResult =
        RegQueryValueExA(hKey, szName, &uiType, reinterpret_cast<std::uint8_t*>(&uiValue), &uiSize);
    // The type is compared only after a successful read; on failure the left side is true and the
    // type does not matter.
    EXPECT_TRUE(iResult != ERROR_SUCCESS || uiType == REG_DWORD);
    return iResult;
}

TEST_F(Registry, FilesFollowTheConfigFolders)
{
    // Neither file exists yet, so a path is answered even when there is nothing to read. For the
    // machine root that is the first folder of the list.
    EXPECT_EQ(GetRegistryFilePath(HKEY_CURRENT_USER), UserFile());
    EXPECT_EQ(GetRegistryFilePath(HKEY_LOCAL_MACHINE), MachineFile());
    // A root with no file behind it answers an empty path.
    EXPECT_EQ(GetRegistryFilePath(HKEY_USERS), "");
}

TEST_F(Registry, MachineFileIsTheFirstOneFoundInTheFolderList)
{
    ::Test::CTempDir second;
    // Only the second folder holds a file at this point. The list below also starts with a colon,
    // which makes an empty first entry that has to be skipped.
    second.WriteFile("Varnholt/registry.xml", "<registry/>");
    ::Test::CScopedEnv dirs("XDG_CONFIG_DIRS", ":" + m_machine.Path().string() + ":" + second.Path().string());
    EXPECT_EQ(GetRegistryFilePath(HKEY_LOCAL_MACHINE), (second.Path() / "Varnholt/registry.xml").string());
    // Once the earlier folder has a file too, it wins: the list order decides, and the lookup is
    // made anew on each call here.
    m_machine.WriteFile("Varnholt/registry.xml", "<registry/>");
    EXPECT_EQ(GetRegistryFilePath(HKEY_LOCAL_MACHINE), MachineFile());
}

TEST_F(Registry, UserFolderFallsBackToHomeConfig)
{
    ::Test::CScopedEnv home("HOME", m_home.Path().string());
    ::Test::CScopedEnv configHome("XDG_CONFIG_HOME", "");
    // An empty XDG_CONFIG_HOME counts as unset, so the path is built from HOME and ".config".
    EXPECT_EQ(GetRegistryFilePath(HKEY_CURRENT_USER), (m_home / ".config/Varnholt/registry.xml").string());
}

TEST_F(Registry, MissingFileAndMissingKeyReadAsMissing)
{
    HKEY hKey = nullptr;
    // With no file at all the root behaves like an empty registry: the answer is "not found" and
    // not a file error, and the handle stays null.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Varnholt", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(hKey, nullptr);
    m_home.WriteFile("config/Varnholt/registry.xml", kUserFile);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Other", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
    // This root has no file path, yet opening below it gives the same answer as a missing key.
    EXPECT_EQ(RegOpenKeyExA(HKEY_USERS, "Software", 0, KEY_READ, &hKey), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, ReadsTypedValuesIgnoringCase)
{
    m_home.WriteFile("config/Varnholt/registry.xml", kUserFile);
    HKEY hKey = nullptr;
    // The sample spells this path "Software\Varnholt\Skarvel"; the different case here must still
    // match.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\varnholt\\skarvel", 0, KEY_READ, &hKey), ERROR_SUCCESS);

    std::uint32_t uiType = 0, uiSize = 0;
    // A null data pointer asks for the size only. The terminator is counted, so "Player & Co"
    // needs 11 + 1 = 12 bytes.
    ASSERT_EQ(RegQueryValueExA(hKey, "name", &uiType, nullptr, &uiSize), ERROR_SUCCESS);
    EXPECT_EQ(uiType, static_cast<std::uint32_t>(REG_SZ));
    EXPECT_EQ(uiSize, std::strlen("Player & Co") + 1);
    std::uint8_t aSmall[4] = {};
    std::uint32_t uiSmall = sizeof(aSmall);
    // Four bytes cannot hold twelve. The call fails but still stores the needed size, so a caller
    // can allocate and try again.
    EXPECT_EQ(RegQueryValueExA(hKey, "Name", &uiType, aSmall, &uiSmall), ERROR_MORE_DATA);
    EXPECT_EQ(uiSmall, uiSize);
    // Filling the buffer with 'x' exposes a terminator that was not written, since the comparison
    // below would then run past the text.
    std::string strBuffer(uiSize, 'x');
    ASSERT_EQ(RegQueryValueExA(hKey, "Name", nullptr, reinterpret_cast<std::uint8_t*>(strBuffer.data()), &uiSize),
              ERROR_SUCCESS);
    EXPECT_STREQ(strBuffer.c_str(), "Player & Co");

    std::uint32_t uiCount = 0;
    EXPECT_EQ(QueryDword(hKey, "Count", uiCount), ERROR_SUCCESS);
    EXPECT_EQ(uiCount, 16u);

    // 4294967296 is 2 to the power of 32, so a read that kept only the lower 32 bits would give 0.
    std::uint64_t uiBig = 0;
    uiSize = sizeof(uiBig);
    EXPECT_EQ(RegQueryValueExA(hKey, "Big", &uiType, reinterpret_cast<std::uint8_t*>(&uiBig), &uiSize), ERROR_SUCCESS);
    EXPECT_EQ(uiType, static_cast<std::uint32_t>(REG_QWORD));
    EXPECT_EQ(uiBig, 4294967296ull);

    std::uint8_t aBlob[8] = {};
    // The size goes in as the capacity, 8, and comes out as the number of bytes stored, 3.
    uiSize = sizeof(aBlob);
    EXPECT_EQ(RegQueryValueExA(hKey, "Blob", &uiType, aBlob, &uiSize), ERROR_SUCCESS);
    EXPECT_EQ(uiSize, 3u);
    EXPECT_EQ(aBlob[1], 0xFF);
    EXPECT_EQ(aBlob[2], 0x7A);

    // The empty name is a value in its own right, listed in the sample with an empty name
    // attribute.
    EXPECT_EQ(RegQueryValueExA(hKey, "", &uiType, nullptr, &uiSize), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(hKey, "Absent", &uiType, nullptr, &uiSize), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    // Closing ends the handle's life: a second close and a later query are both answered with
    // ERROR_INVALID_HANDLE.
    EXPECT_EQ(RegCloseKey(hKey), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(hKey, "Name", &uiType, nullptr, &uiSize), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, ParentsOfListedKeysExistAndSubKeysOpenRelative)
{
    m_home.WriteFile("config/Varnholt/registry.xml", kUserFile);
    HKEY hParent = nullptr, hChild = nullptr;
    // The file lists only "Software\Varnholt\Skarvel", but each leading part of a listed path must
    // open as a key too.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Varnholt", 0, KEY_READ, &hParent), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(hParent, "Skarvel", 0, KEY_READ, &hChild), ERROR_SUCCESS);
    std::uint32_t uiCount = 0;
    EXPECT_EQ(QueryDword(hChild, "Count", uiCount), ERROR_SUCCESS);
    // A parent does not show the values of its subkeys.
    EXPECT_EQ(QueryDword(hParent, "Count", uiCount), ERROR_FILE_NOT_FOUND);
    RegCloseKey(hChild);
    RegCloseKey(hParent);
    // Path parts are compared whole. "Varn" is a prefix of "Varnholt" but names no key.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Varn", 0, KEY_READ, &hParent), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, MachineKeysAreReadOnly)
{
    m_machine.WriteFile("Varnholt/registry.xml", kUserFile);
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Varnholt\\Skarvel", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    RegCloseKey(hKey);
    // KEY_WRITE is refused only because the key would have to be created; the path does not occur
    // in the machine file.
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\New", "", REG_OPTION_NON_VOLATILE, KEY_WRITE, &hKey),
              ERROR_ACCESS_DENIED);
    // An existing machine key can still be opened that way; nothing is written.
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Varnholt", "", REG_OPTION_NON_VOLATILE, KEY_WRITE, &hKey),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
    // Comparing the whole text also catches a rewrite that would keep the data but change the
    // layout.
    EXPECT_EQ(::Test::CTempDir::ReadFile(MachineFile()), kUserFile);
}

TEST_F(Registry, CreateKeyKeepsTheValuesAlreadyThere)
{
    HKEY hKey = nullptr;
    // No user file exists here, so creating the key has to succeed from nothing; the open in
    // another case below shows that the key was kept.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Fresh", "", REG_OPTION_NON_VOLATILE, KEY_WRITE, &hKey),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\fresh", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    RegCloseKey(hKey);

    // The file is replaced behind the registry's back. The next create must start from these new
    // contents, or its save would drop the sample's values.
    m_home.WriteFile("config/Varnholt/registry.xml", kUserFile);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Second", "", REG_OPTION_NON_VOLATILE, KEY_WRITE, &hKey),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Varnholt\\Skarvel", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    std::uint32_t uiCount = 0;
    EXPECT_EQ(QueryDword(hKey, "COUNT", uiCount), ERROR_SUCCESS);
    EXPECT_EQ(uiCount, 16u);
    std::uint32_t uiSize = 0;
    // The size is 12 again after the save. Had the ampersand been escaped twice, the text would
    // read "Player &amp; Co" and need 16 bytes.
    EXPECT_EQ(RegQueryValueExA(hKey, "Name", nullptr, nullptr, &uiSize), ERROR_SUCCESS);
    EXPECT_EQ(uiSize, std::strlen("Player & Co") + 1);
    RegCloseKey(hKey);
    // Looks at the raw file, because the queries above ignore case and could not tell whether the
    // spelling of the name survived.
    EXPECT_NE(::Test::CTempDir::ReadFile(UserFile()).find("name=\"Count\""), std::string::npos);
}

// Without a usable HOME the user's file lies under the password database's
// home, never under "/.config".
TEST_F(Registry, EmptyHomeFallsBackToThePasswordDatabase)
{
    ::Test::CScopedEnv configHome("XDG_CONFIG_HOME", "");
    const passwd* pEntry = getpwuid(getuid());
    ASSERT_NE(pEntry, nullptr);
    // The first pass leaves HOME empty, the second removes it; both must lead to the password
    // database.
    for (const bool bUnset : {false, true})
    {
        ::Test::CScopedEnv home("HOME", "");
        // The guard above has already taken charge of HOME, so removing the variable here stays
        // within its scope.
        if (bUnset)
            unsetenv("HOME");
        EXPECT_EQ(GetRegistryFilePath(HKEY_CURRENT_USER),
                  std::string(pEntry->pw_dir) + "/.config/Varnholt/registry.xml");
    }
}

std::string ValueFile(const std::string& strValues)
{
    // Wraps value elements in the one key that the tests open. The text is inserted as it is, so
    // callers must escape it themselves.
    return "<registry><key path=\"Software\\Varnholt\\Skarvel\">" + strValues + "</key></registry>";
}

// Numbers are decimal, or hexadecimal after "0x": "010" is ten. A REG_MULTI_SZ
// value reads as its strings and leaves the rest of the file readable, and a
// rewrite of the file keeps it.
TEST_F(Registry, NumbersAreDecimalAndMultiStringsRead)
{
    m_home.WriteFile("config/Varnholt/registry.xml",
                     ValueFile("<value name=\"Ten\" type=\"REG_DWORD\">010</value>"
                               "<value name=\"Hex\" type=\"REG_DWORD\">0x10</value>"
                               "<value name=\"List\" type=\"REG_MULTI_SZ\"><string>one</string>"
                               "<string>two &amp; three</string></value>"));
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Varnholt\\Skarvel", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    std::uint32_t uiValue = 0;
    EXPECT_EQ(QueryDword(hKey, "Ten", uiValue), ERROR_SUCCESS);
    EXPECT_EQ(uiValue, 10u);
    EXPECT_EQ(QueryDword(hKey, "Hex", uiValue), ERROR_SUCCESS);
    EXPECT_EQ(uiValue, 16u);
    // The length is given because the text contains zero bytes: "one" takes 4 with its terminator,
    // "two & three" takes 12, and one more zero ends the list, 17 in all.
    const std::string strExpected("one\0two & three\0\0", 17);
    // The first pass reads the file written by hand, the second reads what the save at the end of
    // the first pass produced. The handle stays open across that save.
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        // The size is set again in each pass, as the query replaces the capacity with the length
        // of the data.
        std::uint32_t uiType = 0, uiSize = 64;
        std::string strData(uiSize, 'x');
        ASSERT_EQ(RegQueryValueExA(hKey, "List", &uiType, reinterpret_cast<std::uint8_t*>(strData.data()), &uiSize),
                  ERROR_SUCCESS);
        EXPECT_EQ(uiType, static_cast<std::uint32_t>(REG_MULTI_SZ));
        EXPECT_EQ(strData.substr(0, uiSize), strExpected);
        // Creating another key rewrites the file.
        HKEY hNew = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", "", REG_OPTION_NON_VOLATILE, KEY_WRITE, &hNew),
                  ERROR_SUCCESS);
        RegCloseKey(hNew);
    }
    RegCloseKey(hKey);
}

// A save that cannot be written answers ERROR_CANTWRITE and says which file.
TEST_F(Registry, AFailedSaveReachesTheCallerAndNamesTheFile)
{
    // The configuration folder is a file: nothing can be created below it.
    const std::string strBlocked = m_home.WriteFile("blocked", "a file").string();
    ::Test::CScopedEnv configHome("XDG_CONFIG_HOME", strBlocked);
    HKEY hKey = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", "", REG_OPTION_NON_VOLATILE, KEY_WRITE, &hKey),
              ERROR_CANTWRITE);
    const std::string strReport = testing::internal::GetCapturedStderr();
    // A key that could not be saved must not yield a handle.
    EXPECT_EQ(hKey, nullptr);
    EXPECT_NE(strReport.find("Registry file \"" + strBlocked + "/Varnholt/registry.xml\" could not be written"),
              std::string::npos)
        << strReport;
}

// The file is parsed once per version: an unchanged file is not read again,
// a changed one is.
TEST_F(Registry, ReadsAreServedFromTheLastParseUntilTheFileChanges)
{
    // Both versions of the file differ in one digit only, so their sizes are equal.
    const std::string strFirst = ValueFile("<value name=\"N\" type=\"REG_DWORD\">1</value>");
    const std::string strPath = m_home.WriteFile("config/Varnholt/registry.xml", strFirst).string();
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Varnholt\\Skarvel", 0, KEY_READ, &hKey), ERROR_SUCCESS);
    std::uint32_t uiValue = 0;
    EXPECT_EQ(QueryDword(hKey, "N", uiValue), ERROR_SUCCESS);
    EXPECT_EQ(uiValue, 1u);

    // Same size, same inode, same time: the same version as far as the cache knows.
    struct stat before = {};
    ASSERT_EQ(stat(strPath.c_str(), &before), 0);
    const std::string strSecond = ValueFile("<value name=\"N\" type=\"REG_DWORD\">2</value>");
    {
        // Opening for input and output overwrites in place without truncating or replacing the
        // file, which keeps its inode. The block closes the stream, so the data is written before
        // the times are put back; a later write would change them again.
        std::fstream file(strPath, std::ios::in | std::ios::out | std::ios::binary);
        file.write(strSecond.data(), static_cast<std::streamsize>(strSecond.size()));
    }
    const timespec aTimes[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, strPath.c_str(), aTimes, 0), 0);
    EXPECT_EQ(QueryDword(hKey, "N", uiValue), ERROR_SUCCESS);
    // The disk already says 2, so reading 1 proves that the answer came from the earlier parse.
    EXPECT_EQ(uiValue, 1u);

    // A new modification time is a new version.
    const timespec aLater[2] = {before.st_atim, {before.st_mtim.tv_sec + 5, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, strPath.c_str(), aLater, 0), 0);
    EXPECT_EQ(QueryDword(hKey, "N", uiValue), ERROR_SUCCESS);
    // The handle was opened before the change and still sees the new number, so an open handle is
    // not tied to the contents it was opened on.
    EXPECT_EQ(uiValue, 2u);
    RegCloseKey(hKey);
}

// Adds a text parameter to the fixture above, so each malformed file is tested in the same
// redirected folders.
class MalformedRegistry : public Registry, public testing::WithParamInterface<const char*>
{
};

TEST_P(MalformedRegistry, IsReportedOnceAndReadsAsMissing)
{
    m_home.WriteFile("config/Varnholt/registry.xml", GetParam());
    HKEY hKey = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Varnholt\\Skarvel", 0, KEY_READ, &hKey), ERROR_BADDB);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Varnholt\\Skarvel", 0, KEY_READ, &hKey), ERROR_BADDB);
    // Creating a key would normally save the file. Here it must be refused, since a save would
    // overwrite contents that could not be understood.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", "", REG_OPTION_NON_VOLATILE, KEY_WRITE, &hKey),
              ERROR_BADDB);
    const std::string strReport = testing::internal::GetCapturedStderr();
    EXPECT_EQ(hKey, nullptr);
    const std::string strExpected = "Registry file \"" + UserFile() + "\" is malformed: ";
    // Position 0 means nothing else was printed first, and the search from position 1 shows that
    // three failing calls gave a single report.
    EXPECT_EQ(strReport.find(strExpected), 0u) << strReport;
    EXPECT_EQ(strReport.find(strExpected, 1), std::string::npos) << strReport;
    // The broken file is left for the user to repair.
    EXPECT_EQ(::Test::CTempDir::ReadFile(UserFile()), GetParam());
}

// Each string is the complete contents of one user file. An empty file counts as malformed, unlike
// a missing one. Among the others are a wrong root element, a value outside a key, a key without a
// path, numbers just outside the 32-bit range (-1 and 4294967296), three hex digits that do not
// fill whole bytes, and an unknown type.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedRegistry,
    testing::Values("", "<registry><key path=\"Software\\Varnholt\\Skarvel\">", "not xml at all", "<settings/>",
                    "<registry><value name=\"a\" type=\"REG_SZ\"/></registry>",
                    "<registry><key><value name=\"a\" type=\"REG_SZ\"/></key></registry>",
                    "<registry><key path=\"Software\\Varnholt\\Skarvel\"><value name=\"a\" type=\"REG_DWORD\">"
                    "-1</value></key></registry>",
                    "<registry><key path=\"Software\\Varnholt\\Skarvel\"><value name=\"a\" type=\"REG_DWORD\">"
                    "4294967296</value></key></registry>",
                    "<registry><key path=\"Software\\Varnholt\\Skarvel\"><value name=\"a\" type=\"REG_BINARY\">"
                    "abc</value></key></registry>",
                    "<registry><key path=\"Software\\Varnholt\\Skarvel\"><value name=\"a\" type=\"REG_WHAT\">"
                    "1</value></key></registry>",
                    "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><registry><key path=\"&x;\"/>"));
} // namespace
