/*
 * Runs registry values against XML files in temporary folders. Two environment variables steer the
 * lookup: machine keys come from the folder that SetUp fills, user keys from one that starts
 * empty. A value's path is split into key and name, and its queries open and close the key
 * themselves. Absent data gives a plain false, while a wrong type or an unbalanced Open or Close
 * also logs an assertion, so the tests check the captured log along with the results.
 */
#include "Sdk/Utility/Win32/Win32Registry.h"

#include "Sdk/Common/LogCapture.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
using Sdk::Win32::CRegistryValue;

// A raw string, so the single backslashes in the key path reach the file as they are.
const char* const kMachineFile = R"(<?xml version="1.0"?>
<registry>
  <key path="SOFTWARE\Varnholt\Skarvel">
    <value name="Language" type="REG_SZ">French</value>
    <value name="Players" type="REG_DWORD">4</value>
  </key>
</registry>
)";

// Rebuilds the full log text of a failed assertion, including its source expression. Rewording an
// assertion or renaming a variable in it therefore breaks the tests that compare against it.
std::string AssertLine(const char* szExpression, const char* szMessage)
{
    return std::string("ASSERT | expression: \"") + szExpression + "\". message: \"" + szMessage + "\"\n";
}

// The folders are declared before the variables that name them, so they are created first and
// destroyed last.
class RegistryValue : public testing::Test
{
protected:
    void SetUp() override { m_machine.WriteFile("Varnholt/registry.xml", kMachineFile); }

    ::Test::CTempDir m_home;
    ::Test::CTempDir m_machine;
    ::Test::CScopedEnv m_configHome{"XDG_CONFIG_HOME", m_home.Path().string()};
    ::Test::CScopedEnv m_configDirs{"XDG_CONFIG_DIRS", m_machine.Path().string()};
    ::Test::CCaptureLog m_capture;
};

TEST_F(RegistryValue, PathSplitsAtTheLastSeparator)
{
    const struct
    {
        const char* m_szPath;
        bool m_bValid;
        const char* m_szKey;
        const char* m_szValue;
    } aCases[] = {
        {"SOFTWARE/Varnholt/Skarvel/Language", true, "SOFTWARE\\Varnholt\\Skarvel", "Language"},
        {"SOFTWARE\\Varnholt/Skarvel\\Language", true, "SOFTWARE\\Varnholt\\Skarvel", "Language"},
        {"Key\\", true, "Key", ""},
        {"NoSeparator", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : aCases)
    {
        // Starts from a valid path so that a refused one shows its effect: key and name must come
        // back empty, not as "a" and "b".
        CRegistryValue value("a\\b", Sdk::Win32::HKEY_LOCAL_MACHINE);
        EXPECT_EQ(value.SetPath(c.m_szPath, Sdk::Win32::HKEY_LOCAL_MACHINE), c.m_bValid) << c.m_szPath;
        EXPECT_EQ(value.GetKeyPath(), c.m_szKey) << c.m_szPath;
        EXPECT_EQ(value.GetValueName(), c.m_szValue) << c.m_szPath;
        EXPECT_FALSE(value.IsOpen());
    }
}

TEST_F(RegistryValue, ReadsAPresentString)
{
    CRegistryValue value("SOFTWARE\\Varnholt\\Skarvel\\Language", Sdk::Win32::HKEY_LOCAL_MACHINE);
    // The old text proves that the call writes its output; the tests below use it to show that a
    // failed read empties the string.
    std::string strLanguage = "previous";
    EXPECT_TRUE(value.Exists());
    EXPECT_TRUE(value.GetString(strLanguage));
    EXPECT_EQ(strLanguage, "French");
    EXPECT_FALSE(value.IsOpen());
    EXPECT_EQ(m_capture.Count(), 0u);
}

TEST_F(RegistryValue, MissingValueKeyOrFileIsFalseWithoutReport)
{
    // The first path has its key but lacks the value; the second lacks the key too.
    const char* const aPaths[] = {"SOFTWARE\\Varnholt\\Skarvel\\Missing", "SOFTWARE\\Nobody\\Language"};
    for (const char* szPath : aPaths)
    {
        CRegistryValue value(szPath, Sdk::Win32::HKEY_LOCAL_MACHINE);
        std::string strText = "previous";
        EXPECT_FALSE(value.Exists()) << szPath;
        EXPECT_FALSE(value.GetString(strText)) << szPath;
        EXPECT_EQ(strText, "");
    }
    // Nothing has been written to the user's folder, so the same path that works for the machine
    // finds nothing here.
    CRegistryValue user("SOFTWARE\\Varnholt\\Skarvel\\Language", Sdk::Win32::HKEY_CURRENT_USER);
    EXPECT_FALSE(user.Exists());
    EXPECT_EQ(m_capture.Count(), 0u);
}

TEST_F(RegistryValue, StringOfAnotherTypeIsReportedAndEmpty)
{
    CRegistryValue value("SOFTWARE\\Varnholt\\Skarvel\\Players", Sdk::Win32::HKEY_LOCAL_MACHINE);
    std::string strText = "previous";
    EXPECT_TRUE(value.Exists());
    EXPECT_FALSE(value.GetString(strText));
    EXPECT_EQ(strText, "");
    // One entry in all: Exists does not look at the type, so GetString alone reports.
    EXPECT_EQ(m_capture.m_output.Texts(),
              (std::vector<std::string>{AssertLine("uiType == REG_SZ", "Unexpected registry value type")}));
}

TEST_F(RegistryValue, TypedQueryChecksTheType)
{
    CRegistryValue value("SOFTWARE\\Varnholt\\Skarvel\\Players", Sdk::Win32::HKEY_LOCAL_MACHINE);
    std::uint32_t uiPlayers = 0, uiSize = sizeof(uiPlayers);
    EXPECT_TRUE(value.QueryTyped(Sdk::Win32::REG_DWORD, &uiPlayers, &uiSize));
    EXPECT_EQ(uiPlayers, 4u);
    // The value is a REG_DWORD, so asking for a string fails and logs. The single report below
    // also shows that the matching query before it was silent.
    EXPECT_FALSE(value.QueryTyped(Sdk::Win32::REG_SZ, &uiPlayers, &uiSize));
    EXPECT_EQ(m_capture.m_output.Texts(),
              (std::vector<std::string>{AssertLine("uiExpectedType == uiType", "Unexpected registry value type")}));
}

TEST_F(RegistryValue, OpenTwiceAndCloseUnopenedAreReported)
{
    CRegistryValue value("SOFTWARE\\Varnholt\\Skarvel\\Language", Sdk::Win32::HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(value.Open(true));
    EXPECT_FALSE(value.Open(true));
    // False although the value is present: the query cannot open a value that is already open, and
    // it logs the second report.
    EXPECT_FALSE(value.Exists()); // Query opens too
    value.Close();
    // The first Close ended the one successful Open, so this one has nothing to close and gives
    // the third report.
    value.Close();
    EXPECT_EQ(m_capture.m_output.Texts(),
              (std::vector<std::string>{AssertLine("m_keyName == HKEY_NULL", "Registry value is already openned"),
                                        AssertLine("m_keyName == HKEY_NULL", "Registry value is already openned"),
                                        AssertLine("m_keyName != HKEY_NULL", "Registry value is not opened")}));
}

TEST_F(RegistryValue, OpenForWritingCreatesTheUserKeyOnly)
{
    CRegistryValue user("Software\\Varnholt\\Skarvel\\Language", Sdk::Win32::HKEY_CURRENT_USER);
    // Passing false asks for write access and creates the missing key, which the read-only Open
    // after it then finds.
    EXPECT_TRUE(user.Open(false));
    user.Close();
    EXPECT_TRUE(user.Open(true));
    user.Close();
    EXPECT_FALSE(user.Exists()); // the key, not the value, was made
    CRegistryValue machine("SOFTWARE\\New\\Value", Sdk::Win32::HKEY_LOCAL_MACHINE);
    // A missing machine key is not created; the call fails without a report.
    EXPECT_FALSE(machine.Open(false));
    EXPECT_EQ(m_capture.Count(), 0u);
}

TEST_F(RegistryValue, MalformedFileReadsAsMissing)
{
    // Replaces the file from SetUp with one whose elements are never closed.
    m_machine.WriteFile("Varnholt/registry.xml", "<registry><key path=\"SOFTWARE\\Varnholt\\Skarvel\">");
    CRegistryValue value("SOFTWARE\\Varnholt\\Skarvel\\Language", Sdk::Win32::HKEY_LOCAL_MACHINE);
    std::string strText;
    // Must start before GetString, which is where the message is printed; it goes to stderr and
    // not to the captured log.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(value.GetString(strText));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is malformed"), std::string::npos);
    EXPECT_EQ(strText, "");
}

} // namespace
