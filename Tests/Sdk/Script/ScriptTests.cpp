/*
 * Runs small Lua chunks in a script host and checks what they did through four channels: the
 * chunk's own assert(), the return value of RunString, the captured output, and g_seen, where
 * native functions note the arguments they got. The natives find the host through
 * CScript::GetInstance(), so they work on whichever host is current. The fixture gives each test a
 * fresh host without a file system and clears g_seen first. Tests that set limits or replace
 * global handlers undo this themselves where later chunks in the same test depend on it.
 */
#include "Sdk/Common/LogCapture.h"
#include "Sdk/Script/Script.h"

#include "Sdk/File/System.h"

#include "Support/OutputCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// What the test natives saw of their arguments, by call.
struct CSeen
{
    // One entry for each string read. ReadFirst and ReadThird also add one number per call, so for
    // them equal indices in both lists belong to the same call.
    std::vector<std::string> texts;
    std::vector<double> numbers;
    // The argument count at the end of the last native call; -1 means that none has run, as a real
    // count is never negative.
    int iNbArgsAfter = -1;
};
// Global because a lua_CFunction receives nothing but the Lua state. It outlives each test, which
// is why SetUp resets it.
CSeen g_seen;

// Both pops ask for index 0: the first removes 'first', 'second' moves down into its place, and no
// argument is left.
int PopTwoStrings(lua_State*)
{
    Sdk::CScript* pScript = Sdk::CScript::GetInstance();
    g_seen.texts.push_back(pScript->PopArgString(0));
    g_seen.texts.push_back(pScript->PopArgString(0));
    g_seen.iNbArgsAfter = pScript->GetNbArgs();
    return 0;
}

// Reads the same argument as text and then as a number; the Get calls leave it in place, so the
// second still finds it.
int ReadFirst(lua_State*)
{
    Sdk::CScript* pScript = Sdk::CScript::GetInstance();
    g_seen.texts.push_back(pScript->GetArgString(0));
    g_seen.numbers.push_back(pScript->GetArgNumber(0));
    g_seen.iNbArgsAfter = pScript->GetNbArgs();
    return 0;
}

// Index 2 is the third argument. With fewer than three, both reads give empty values and the pop
// removes nothing, so the count stays as it was.
int ReadThird(lua_State*)
{
    Sdk::CScript* pScript = Sdk::CScript::GetInstance();
    g_seen.texts.push_back(pScript->GetArgString(2));
    g_seen.numbers.push_back(pScript->PopArgNumber(2));
    g_seen.iNbArgsAfter = pScript->GetNbArgs();
    return 0;
}

// GetArg takes its argument away, unlike GetArgString: the second call with index 0 gets the next
// one. ('n', 41) gives "n" and 41, and the result is "n42". Returning 1 tells Lua that one value
// was pushed.
int AddTyped(lua_State* pState)
{
    Sdk::CScript* pScript = Sdk::CScript::GetInstance();
    const std::string strName = pScript->GetArg<std::string>(0);
    const int iValue = pScript->GetArg<int>(0);
    lua_pushstring(pState, (strName + std::to_string(iValue + 1)).c_str());
    return 1;
}

class ScriptTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_seen = CSeen();
        ASSERT_TRUE(m_script.Init(nullptr));
    }
    void TearDown() override { m_script.Release(); }

    // Runs a chunk that must succeed (a failed assert() inside it fails the test).
    void Run(const std::string& strChunk) { EXPECT_TRUE(m_script.RunString(strChunk)) << strChunk; }

    // The texts of the messages at warning level, in the order they were written; messages at
    // other levels are left out.
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> texts;
        for (const auto& message : m_output.Messages())
        {
            if (message.iLevel == Sdk::OUTPUT_WARNING)
            {
                texts.push_back(message.strText);
            }
        }
        return texts;
    }

    ::Test::COutputCapture m_output;
    // Declared after the capture and so destroyed before it, which means that output written while
    // the host goes away is still captured.
    Sdk::CScript m_script;
};

TEST_F(ScriptTest, InitTwiceKeepsTheState)
{
    // The state pointer is compared before and after: a second Init that built a new state would
    // lose the scripts' globals and the registered functions.
    lua_State* pState = m_script.GetState();
    ASSERT_NE(pState, nullptr);
    EXPECT_TRUE(m_script.Init(nullptr));
    EXPECT_EQ(m_script.GetState(), pState);
    EXPECT_EQ(Sdk::CScript::GetInstance(), &m_script);
}

TEST_F(ScriptTest, ReleasedHostRunsNothing)
{
    EXPECT_TRUE(m_script.Release());
    EXPECT_EQ(m_script.GetState(), nullptr);
    // Releasing twice is allowed but answers false, and a host without a state refuses chunks and
    // registrations.
    EXPECT_FALSE(m_script.Release());
    EXPECT_FALSE(m_script.RunString("x = 1"));
    EXPECT_FALSE(m_script.RegisterFunction("f", &ReadFirst));
    // A host made again after a release works in full, output type included.
    ASSERT_TRUE(m_script.Init(nullptr));
    Run("COutput():Message('again')");
    EXPECT_EQ(m_output.Count("again"), 1u);
}

TEST(ScriptFileTest, ReleaseRemovesTheTemporaryScriptFile)
{
    ::Test::CTempDir temp;
    Sdk::CFileSystem fileSystem;
    ASSERT_TRUE(fileSystem.Init());
    // The script file's path is relative, so the current directory must be the temporary one
    // before the host is made.
    fileSystem.GetConfig()->SetCurrentDirectory(temp.Path().string());
    const auto scriptFile = temp.WriteFile("data/script.tmp", "x = 1");
    // Same directory and extension as the script file; it shows that Release removes that one file
    // and does not sweep the directory.
    const auto otherFile = temp.WriteFile("data/other.tmp", "kept");

    Sdk::CScript script;
    ASSERT_TRUE(script.Init(&fileSystem));
    EXPECT_TRUE(script.Release());
    EXPECT_FALSE(std::filesystem::exists(scriptFile));
    EXPECT_TRUE(std::filesystem::exists(otherFile));
    // Nothing to remove is no error.
    ASSERT_TRUE(script.Init(&fileSystem));
    // The file is already gone from the first Release, yet this one must succeed too. The file
    // system is released only after the host that was given it.
    EXPECT_TRUE(script.Release());
    fileSystem.Release();
}

TEST_F(ScriptTest, OnlyTheListedLibrariesAreOpen)
{
    Run("assert(coroutine and io and os and string and math and debug)");
    // A missing global reads as nil, so opening one of these libraries by accident fails the
    // assert. It also means that the chunks in these tests cannot use functions such as
    // table.insert.
    Run("assert(table == nil and package == nil and require == nil and loadlib == nil)");
}

// os.execute answers the command's wait status as the C library's system()
// does, but leaves the program's signals as they are while the command runs:
// a quit signal meanwhile is not ignored.
TEST_F(ScriptTest, ExecuteAnswersTheWaitStatusAndKeepsTheSignals)
{
    // Without a command the answer only says that a shell is available. A wait status holds the
    // exit code in its second byte, so exit 3 gives 768, and the signal number in the low bits, so
    // a shell that ends itself with TERM gives 15.
    Run("assert(os.execute() == 1)");
    Run("assert(os.execute('exit 0') == 0)");
    Run("assert(os.execute('exit 3') == 3 * 256)");
    Run("assert(os.execute('kill -TERM $$') == 15)");
    ::Test::CTempDir dir;
    const std::string strPath = (dir.Path() / "status").string();
    // The helper returns the hexadecimal mask of ignored signals from a Linux status file. $PPID
    // in the command is the shell's parent, this process, so grep copies the mask as it stands
    // while the command runs. The C library's system() ignores the interrupt and quit signals in
    // the caller meanwhile, which would make the two masks differ.
    Run("local function ignored(path)\n"
        "  for line in io.lines(path) do\n"
        "    local mask = line:match('^SigIgn:%s*(%x+)')\n"
        "    if mask then return mask end\n"
        "  end\n"
        "end\n"
        "local before = ignored('/proc/self/status')\n"
        "assert(os.execute('grep SigIgn /proc/$PPID/status > " +
        strPath +
        "') == 0)\n"
        "assert(ignored('" +
        strPath + "') == before)");
}

TEST_F(ScriptTest, ResultsOfAChunkLeaveTheStackAsItWas)
{
    lua_State* pState = m_script.GetState();
    // Compared after a chunk with three results and after one that fails: anything left behind
    // would pile up on the stack run after run.
    const int iTop = lua_gettop(pState);
    Run("return 1, 2, 3");
    EXPECT_EQ(lua_gettop(pState), iTop);
    EXPECT_FALSE(m_script.RunString("error('x')"));
    EXPECT_EQ(lua_gettop(pState), iTop);
}

// Every kind of failure names itself, reports the Lua message, and leaves a
// host that runs the next chunk.
TEST_F(ScriptTest, FailuresAreReportedAndTheHostStaysUsable)
{
    struct CCase
    {
        const char* pszName;
        const char* pszChunk;
        // In bytes; 0 means no limit. The memory case gets 4u << 20, which is 4194304.
        size_t uiMemoryLimit;
        // Has to match GetLastError exactly, while pszWarning need only occur within the first
        // warning, which may also name the chunk and line.
        const char* pszLastError;
        const char* pszWarning;
    } const cases[] = {
        {"syntax", "x = = 1", 0, "Syntax error during pre-compilation", "unexpected symbol near '='"},
        {"runtime", "error('boom')", 0, "Error while running the chunk", "boom"},
        {"native type", "local s = string.rep({}, 2)", 0, "Error while running the chunk", "bad argument #1 to 'rep'"},
        {"handler loop", "_ERRORMESSAGE = function(m) error('again: ' .. m) end error('first')", 0,
         "Error while running _ERRORMESSAGE", "error in error handling"},
        {"memory", "local t = {} for i = 1, 1e7 do t[i] = string.rep('x', 64) .. i end", 4u << 20,
         "Memory allocation error", "not enough memory"},
    };
    // The "handler loop" case replaces _ERRORMESSAGE, so the host's own handler is kept under
    // another name and put back after each case.
    Run("HostErrorMessage = _ERRORMESSAGE");
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_output.Clear();
        // Set before the chunk for each case, so a case with 0 runs unlimited whatever came before
        // it.
        m_script.SetMemoryLimit(c.uiMemoryLimit);
        EXPECT_FALSE(m_script.RunString(c.pszChunk));
        EXPECT_EQ(m_script.GetLastError(), c.pszLastError);
        const std::vector<std::string> warnings = Warnings();
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings.front().find(c.pszWarning), std::string::npos) << warnings.front();
        for (const std::string& strWarning : warnings)
        {
            EXPECT_EQ(strWarning.find('\n'), std::string::npos);
        }

        // The limit is lifted before anything else runs, since after the memory case the next
        // chunk might not even compile. The handler follows, and only then does an ordinary chunk
        // show that the host still works.
        m_script.SetMemoryLimit(0);
        Run("_ERRORMESSAGE = HostErrorMessage");
        Run("collectgarbage() ok = 1 + 1");
        Run("assert(ok == 2)");
    }
}

TEST_F(ScriptTest, MemoryLimitHoldsAndIsFreedAgain)
{
    Run("collectgarbage()");
    // Measured after a full collection, so that garbage from setting up the host does not blur the
    // comparisons below.
    const size_t uiBase = m_script.GetMemoryUsed();
    m_script.SetMemoryLimit(uiBase + (1u << 20));
    // A million entries need far more than the extra 1 MiB, so the chunk fails partway. big is
    // global and keeps what was stored until the next chunk clears it.
    EXPECT_FALSE(m_script.RunString("big = {} for i = 1, 1e6 do big[i] = i end"));
    EXPECT_LE(m_script.GetMemoryUsed(), uiBase + (1u << 20));
    Run("big = nil collectgarbage()");
    // Nearly everything must come back: at most 64 KiB may remain above the start. The limit still
    // applies when the small table is built afterwards.
    EXPECT_LT(m_script.GetMemoryUsed(), uiBase + (64u << 10));
    Run("small = {} for i = 1, 100 do small[i] = i end");
}

// The budget counts each run afresh; without one a run may take its time.
TEST_F(ScriptTest, InstructionLimitEndsARunawayRunAndTheNextRunGoesOn)
{
    m_script.SetInstructionLimit(100000);
    EXPECT_FALSE(m_script.RunString("while true do end"));
    EXPECT_EQ(m_script.GetLastError(), "Error while running the chunk");
    EXPECT_NE(m_script.GetLastErrorMessage().find("instruction budget exceeded"), std::string::npos);
    // The endless loop has used up its 100000 instructions, so these runs succeed only because
    // each starts with a full budget.
    for (int i = 0; i < 3; ++i)
        Run("n = 0 for i = 1, 5000 do n = n + i end");
    m_script.SetInstructionLimit(0);
    // 300000 rounds take more than the old budget, so this passes only with the limit off. The
    // expected sum is 300000 * 300001 / 2 = 45000150000. A run that succeeds also clears the last
    // error message.
    Run("n = 0 for i = 1, 300000 do n = n + i end assert(n == 45000150000)");
    EXPECT_TRUE(m_script.GetLastErrorMessage().empty());
}

TEST_F(ScriptTest, AlertReceivesTheMessageWhenScriptsDefineIt)
{
    Run("_ALERT = function(m) alerted = m end");
    EXPECT_FALSE(m_script.RunString("error('seen by alert')"));
    // The search is plain, without patterns, and looks for a part of the text because Lua puts the
    // chunk name and line in front of it.
    Run("assert(string.find(alerted, 'seen by alert', 1, true))");
}

TEST_F(ScriptTest, ErrorMessageWritesOneWarningLine)
{
    // The doubled backslash reaches Lua as \n, a real line break inside the message, which comes
    // out as a space.
    Run("_ERRORMESSAGE('first line\\nsecond line')");
    EXPECT_EQ(Warnings(), std::vector<std::string>{"first line second line"});
    Run("Breakpoint()");
    // Still the one message from before: Breakpoint writes nothing.
    EXPECT_EQ(m_output.Messages().size(), 1u);
}

TEST_F(ScriptTest, PoppedArgumentsMoveDown)
{
    ASSERT_TRUE(m_script.RegisterFunction("PopTwo", &PopTwoStrings));
    Run("PopTwo('first', 'second')");
    EXPECT_EQ(g_seen.texts, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(g_seen.iNbArgsAfter, 0);
}

TEST_F(ScriptTest, ArgumentsConvertBetweenTextAndNumber)
{
    ASSERT_TRUE(m_script.RegisterFunction("Read", &ReadFirst));
    // Six calls, six entries in each list. The number 5 reads as "5", '12' also as 12, and 'abc'
    // has a text but the number 0; a table, nil and a boolean give "" and 0.
    Run("Read(5) Read('12') Read({}) Read('abc') Read(nil) Read(true)");
    EXPECT_EQ(g_seen.texts, (std::vector<std::string>{"5", "12", "", "abc", "", ""}));
    EXPECT_EQ(g_seen.numbers, (std::vector<double>{5, 12, 0, 0, 0, 0}));
    // Reading an argument as text does not turn the number itself into text.
    Run("local function keep(...) Read(...) return ... end assert(type(keep(7)) == 'number')");
}

TEST_F(ScriptTest, ReadingPastTheArgumentsGivesEmptyValues)
{
    ASSERT_TRUE(m_script.RegisterFunction("ReadThird", &ReadThird));
    ::Test::CCaptureLog log;
    Run("ReadThird('a', 'b')");
    const std::string strAssert = "ASSERT | expression: \"iArg < GetNbArgs()\". message: \"Not enough arguments\"\n";
    // Two equal entries, as the text read and the number pop each report the missing argument
    // once.
    EXPECT_EQ(log.m_output.Texts(), (std::vector<std::string>{strAssert, strAssert}));
    EXPECT_EQ(g_seen.texts, std::vector<std::string>{""});
    EXPECT_EQ(g_seen.numbers, std::vector<double>{0});
    EXPECT_EQ(g_seen.iNbArgsAfter, 2);
    Run("ReadThird()");
    EXPECT_EQ(g_seen.iNbArgsAfter, 0);
}

TEST_F(ScriptTest, TypedArgumentsAndRegisteredNumbers)
{
    ASSERT_TRUE(m_script.RegisterFunction("AddTyped", &AddTyped));
    ASSERT_TRUE(m_script.RegisterNumber("Pi", 3.14159f));
    Run("assert(AddTyped('n', 41) == 'n42')");
    // The value passes through a float, so it is compared within 1e-6; 3.0 further down is exact
    // in a float and can be compared with ==.
    Run("assert(math.abs(Pi - 3.14159) < 1e-6)");
    // A later registration replaces the earlier one.
    ASSERT_TRUE(m_script.RegisterNumber("Pi", 3.0f));
    Run("assert(Pi == 3)");
}

// Numbers beyond the argument's type are clamped to its nearest end and NaN
// reads as 0, each with a warning; numbers in range pass without one.
TEST_F(ScriptTest, TypedNumbersOutOfRangeAreClampedWithAWarning)
{
    struct CCase
    {
        double dValue;
        int iInt;
        unsigned uiUnsigned;
        // True when either conversion warns. 2147483648 fits unsigned but not int, and -3.5
        // becomes -3 as int but is clamped to 0 as unsigned; dropping a fraction, as in 41.9,
        // gives no warning.
        bool bWarns;
    };
    const double dNaN = std::nan("");
    const CCase aCases[] = {
        {1e20, 2147483647, 4294967295u, true},
        {-1e20, -2147483647 - 1, 0u, true},
        {dNaN, 0, 0u, true},
        {2147483647.0, 2147483647, 2147483647u, false},
        {2147483648.0, 2147483647, 2147483648u, true},
        {-3.5, -3, 0u, true},
        {41.9, 41, 41u, false},
    };
    for (const CCase& kCase : aCases)
    {
        m_output.Clear();
        EXPECT_EQ(Sdk::CScript::NumberAs<int>(kCase.dValue), kCase.iInt) << kCase.dValue;
        EXPECT_EQ(Sdk::CScript::NumberAs<unsigned>(kCase.dValue), kCase.uiUnsigned) << kCase.dValue;
        EXPECT_EQ(!Warnings().empty(), kCase.bWarns) << kCase.dValue;
    }
    EXPECT_EQ(Sdk::CScript::NumberAs<float>(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(Sdk::CScript::NumberAs<long long>(1e30), std::numeric_limits<long long>::max());
    // -9.3e18 lies just below the smallest long long, about -9.22e18, so it is clamped to that.
    EXPECT_EQ(Sdk::CScript::NumberAs<long long>(-9.3e18), std::numeric_limits<long long>::lowest());
    EXPECT_TRUE(Sdk::CScript::NumberAs<bool>(2.0));
    // NaN reads as 0 here as well, hence false, whereas a plain C++ conversion of NaN to bool
    // gives true.
    EXPECT_FALSE(Sdk::CScript::NumberAs<bool>(dNaN));

    // Through a native function, as scripts call it.
    ASSERT_TRUE(m_script.RegisterFunction("AddTyped", &AddTyped));
    m_output.Clear();
    // 0/0 is NaN in Lua. It reads as 0, and AddTyped adds 1, hence 'n1'.
    Run("assert(AddTyped('n', 0/0) == 'n1')");
    EXPECT_FALSE(Warnings().empty());
}

TEST_F(ScriptTest, OutputObjectsWriteAtTheirLevels)
{
    Run("local out = COutput() out:Message('m') out:Warning('w') out:Error('e')");
    ASSERT_EQ(m_output.Messages().size(), 3u);
    // The levels are written as numbers, not by their constants, so a change in what reaches the
    // output fails here.
    const std::pair<int, const char*> expected[] = {{15, "m"}, {240, "w"}, {61440, "e"}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m_output.Messages()[i].iLevel, expected[i].first);
        EXPECT_EQ(m_output.Messages()[i].strText, expected[i].second);
    }
}

TEST_F(ScriptTest, OutputMethodsCheckTheirObject)
{
    // Called with a dot, the methods get no object by themselves, so the first argument is
    // whatever the chunk passes: a number in one case, and in the other a userdata that is not a
    // COutput.
    const std::pair<const char*, const char*> cases[] = {
        {"COutput().Error(5, 'x')", "bad argument #1 to 'Error' (userdata expected, got number)"},
        {"COutput().Warning(io.stdout, 'x')", "bad argument #1 to 'Warning' (COutput expected, got userdata)"},
    };
    for (const auto& [pszChunk, pszMessage] : cases)
    {
        m_output.Clear();
        EXPECT_FALSE(m_script.RunString(pszChunk));
        EXPECT_EQ(m_script.GetLastError(), "Error while running the chunk");
        // The error report is the one message; had the method run despite the wrong object, its
        // 'x' would be there as well.
        ASSERT_EQ(m_output.Messages().size(), 1u);
        EXPECT_NE(m_output.Messages()[0].strText.find(pszMessage), std::string::npos) << m_output.Messages()[0].strText;
        EXPECT_EQ(m_output.Messages()[0].iLevel, Sdk::OUTPUT_WARNING);
    }
    // Scripts see the method table in place of the metatable.
    Run("local out = COutput() assert(getmetatable(out).Message == out.Message)");
}

TEST_F(ScriptTest, OutputObjectsAreCollected)
{
    Run("for i = 1, 1000 do local out = COutput() end collectgarbage()");
    // In Lua an object with a finalizer is freed only by a collection after the one that finalized
    // it, so a single pass may not give all memory back.
    Run("collectgarbage()");
    const size_t uiAfterFirst = m_script.GetMemoryUsed();
    Run("for i = 1, 1000 do local out = COutput() end collectgarbage() collectgarbage()");
    // The second thousand may add 1024 bytes at most, about one byte per object, so objects that
    // stayed alive would exceed it at once.
    EXPECT_LE(m_script.GetMemoryUsed(), uiAfterFirst + 1024);
}

TEST(ScriptDeathTest, ExitEndsTheProcessAtOnce)
{
    // The block runs in a child process, so ending it does not end the tests. Should Exit()
    // return, std::exit(0) gives code 0 and the test fails; the empty pattern accepts whatever the
    // child writes to stderr.
    EXPECT_EXIT(
        {
            Sdk::CScript script;
            script.Init(nullptr);
            script.RunString("Exit()");
            std::exit(0);
        },
        testing::ExitedWithCode(255), "");
}
} // namespace

// An unregistered function is nil again: calling it is a script error, and
// the native function is not reached.
TEST_F(ScriptTest, AnUnregisteredFunctionIsNilAgain)
{
    ASSERT_TRUE(m_script.RegisterFunction("Read", &ReadFirst));
    Run("Read('a')");
    // The baseline: one call has reached the native function, and the count must still be 1 after
    // the failed call below.
    ASSERT_EQ(g_seen.texts.size(), 1u);
    ASSERT_TRUE(m_script.UnregisterFunction("Read"));
    Run("assert(Read == nil)");
    EXPECT_FALSE(m_script.RunString("Read('b')"));
    EXPECT_EQ(g_seen.texts.size(), 1u);
}
