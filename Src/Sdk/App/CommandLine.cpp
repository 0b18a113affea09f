/*
 * Turns command-line text into values held by declared arguments, and writes the usage and help
 * text for them. ParseString splits its text with Tokenize and ParseArgv copies an argv array;
 * both hand the tokens to Parse. Parse looks up tokens that start with '/' or '-' through FindFlag
 * and gives the others to FindNextPositional, which starts its search after the argument matched
 * last. Arguments have to be added before parsing, and their order decides which value takes which
 * token. A token that matches nothing leaves a warning, while a missing or refused value sets the
 * error and makes the parse fail.
 */
#include "Sdk/App/CommandLine.h"

#include "Platform/Win32/Process.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Memory/MemFacade.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

namespace Sdk
{
namespace CmdLineDetail
{
void ReadValue(const std::string& strText, float& value)
{
    value = std::strtof(strText.c_str(), nullptr);
}

void ReadValue(const std::string& strText, std::uint32_t& value)
{
    // The text is read as a signed 64-bit number and cut to its low 32 bits, so "-1" gives
    // 4294967295 and "4294967296" gives 0.
    value = static_cast<std::uint32_t>(std::strtoll(strText.c_str(), nullptr, 10));
}

std::string ToText(float value)
{
    return ToString(value);
}

std::string ToText(std::uint32_t value)
{
    return ToString(value);
}
} // namespace CmdLineDetail

namespace
{
const char* const kFlagPrefix = "/";

std::string PrefixFor(const CCmdLineArg& arg)
{
    // Only flags carry a prefix. The empty string for values is also what makes FormatUsage put
    // the name itself in angle brackets.
    return IsKindOf<CCmdLineArgFlag>(&arg) ? kFlagPrefix : "";
}

// The executable's file name without folder and extension.
std::string ProgramName()
{
    std::string strName = Platform::Win32::GetExecutablePath();
    const std::size_t uiSlash = strName.find_last_of("/\\");
    if (uiSlash != std::string::npos)
        strName.erase(0, uiSlash + 1);
    // The last dot counts, so "tool.v2.exe" gives "tool.v2". A dot at position 0 is kept, since
    // cutting there would leave an empty name.
    const std::size_t uiDot = strName.rfind('.');
    if (uiDot != std::string::npos && uiDot > 0)
        strName.erase(uiDot);
    return strName;
}
} // namespace

// --- arguments -----------------------------------------------------------------

void CCmdLineArg::DefineBase(const std::string& strName, const std::string& strDescription)
{
    // Names are not cleared here: defining an argument again keeps the earlier names, and GetName
    // goes on returning the first one. The case mark is reset before AddName because the duplicate
    // test in there depends on it.
    m_bGiven = false;
    m_bCaseSensitive = false;
    m_strDescription = strDescription;
    AddName(strName);
}

bool CCmdLineArg::Define(const std::string& strName, const std::string& strDescription)
{
    DefineBase(strName, strDescription);
    return true;
}

const std::string& CCmdLineArg::GetName() const
{
    // The result is a reference, so the nameless case needs a string that outlives the call.
    static const std::string s_strEmpty;
    return m_vstrNames.empty() ? s_strEmpty : m_vstrNames.front();
}

std::string CCmdLineArg::FormatUsage(const std::string& strPrefix, bool bOptional,
                                     const std::string& strParameterName) const
{
    // Brackets tell the kinds apart. An optional flag with the names "?", "h" and "help" and the
    // prefix "/" gives "[/?|h|help]"; a required value "map" without a prefix gives "<map>".
    std::string strUsage = bOptional ? "[" + strPrefix : (strPrefix.empty() ? "<" : strPrefix);
    for (std::size_t i = 0; i < m_vstrNames.size(); ++i)
        strUsage += (i > 0 ? "|" : "") + m_vstrNames[i];
    if (!strParameterName.empty())
        strUsage += " <" + strParameterName + ">";
    if (bOptional)
        strUsage += "]";
    else if (strPrefix.empty())
        strUsage += ">";
    return strUsage;
}

CTextLines CCmdLineArg::FormatHelp(const std::string& strPrefix, const std::string& strParameterName) const
{
    CTextLines lines;
    // An argument without a description yields no help lines, though it still appears in the usage
    // line.
    if (m_strDescription.empty())
        return lines;
    std::string strLine = strPrefix + GetName();
    if (!strPrefix.empty() && !strParameterName.empty())
        strLine += " <" + strParameterName + ">";
    lines.AddLine(strLine + " : " + m_strDescription);
    return lines;
}

bool CCmdLineArg::Matches(const std::string& strName) const
{
    for (const std::string& strOwn : m_vstrNames)
    {
        if (m_bCaseSensitive ? strOwn == strName : strcasecmp(strOwn.c_str(), strName.c_str()) == 0)
            return true;
    }
    return false;
}

bool CCmdLineArg::AddName(const std::string& strName)
{
    // The duplicate test follows the current case mark: while case is ignored, "H" is refused once
    // "h" exists.
    if (strName.empty() || Matches(strName))
        return false;
    m_vstrNames.push_back(strName);
    return true;
}

std::string CCmdLineArgFlag::GetUsage(const std::string& strPrefix) const
{
    return FormatUsage(strPrefix, true, std::string());
}

CTextLines CCmdLineArgFlag::GetHelp(const std::string& strPrefix) const
{
    return FormatHelp(strPrefix, std::string());
}

bool CCmdLineArgFlag::CanAcceptMore() const
{
    // Parse asks TakesParameter first and FindNextPositional passes over flags before asking this,
    // so neither gets here for a flag.
    SDK_ASSERT_TEXT(false, "false", "No values for flag arguments");
    return false;
}

bool CCmdLineArgFlag::SetFromText(const std::string&)
{
    SDK_ASSERT_TEXT(false, "false", "No values for flag arguments");
    return false;
}

// --- parser ----------------------------------------------------------------------

bool CCmdLine::Init(bool bArgumentFiles)
{
    m_bArgumentFiles = bArgumentFiles;
    return true;
}

void CCmdLine::Release()
{
    // Clears what a parse marked, not what was declared: the arguments stay registered, and so do
    // the last matched name and the error and warning texts.
    for (CCmdLineArg* pArg : m_vpArgs)
        pArg->Reset();
}

// Stores the bare pointer without taking ownership, so the argument has to live as long as the
// parser uses it. A flag is refused if one of its present names already belongs to a registered
// flag; values are not compared.
bool CCmdLine::AddArg(CCmdLineArg* pArg)
{
    if (!pArg)
        return false;
    if (IsKindOf<CCmdLineArgFlag>(pArg))
    {
        for (const std::string& strName : pArg->GetNames())
        {
            if (FindFlag(strName))
                return false;
        }
    }
    m_vpArgs.push_back(pArg);
    return true;
}

bool CCmdLine::AddArg(CCmdLineArg* pArg, const std::string& strName, const std::string& strDescription)
{
    // Define comes first so that the name exists when the other AddArg looks for duplicates.
    if (!pArg || !pArg->Define(strName, strDescription))
        return false;
    return AddArg(pArg);
}

CCmdLineArg* CCmdLine::FindFlag(const std::string& strName) const
{
    for (CCmdLineArg* pArg : m_vpArgs)
    {
        if (IsKindOf<CCmdLineArgFlag>(pArg) && pArg->Matches(strName))
            return pArg;
    }
    return nullptr;
}

// Treats the declared arguments as a ring that begins just after the last match. With A, B and C
// declared and B matched last, the order is C, A, B. Null means that no value can take another
// token.
CCmdLineArg* CCmdLine::FindNextPositional() const
{
    const std::size_t uiCount = m_vpArgs.size();
    if (uiCount == 0)
        return nullptr;
    std::size_t uiStart = 0;
    for (std::size_t i = 0; i < uiCount; ++i)
    {
        if (m_vpArgs[i]->GetName() == m_strLastMatchedName)
        {
            uiStart = (i + 1) % uiCount;
            break;
        }
    }
    // A required value that still waits goes first; an optional one only after.
    for (bool bRequiredPass : {true, false})
    {
        for (std::size_t i = 0; i < uiCount; ++i)
        {
            CCmdLineArg* pArg = m_vpArgs[(uiStart + i) % uiCount];
            // The flag test has to stay ahead of CanAcceptMore, which asserts when it is called on
            // a flag.
            if (IsKindOf<CCmdLineArgFlag>(pArg) || !pArg->TakesParameter() || !pArg->CanAcceptMore())
                continue;
            // A value can be satisfied without having been given, for instance when it is
            // optional. The first pass leaves such values for the second, so a required one gets
            // the token even if it was declared later.
            if (bRequiredPass && pArg->IsSatisfied())
                continue;
            return pArg;
        }
    }
    return nullptr;
}

std::vector<std::string> CCmdLine::Tokenize(const std::string& strText, bool bSkipFirst)
{
    std::vector<std::string> vstrTokens;
    std::string strToken;
    bool bInQuotes = false;
    // The added blank ends the last token, which is otherwise stored only when a separator follows
    // it.
    const std::string strWalked = strText + ' ';
    for (char c : strWalked)
    {
        if (c == '"')
        {
            // A quote switches the mode without ending the token, so a"b c"d becomes the single
            // token "ab cd". An empty pair of quotes adds no characters and produces no token by
            // itself.
            bInQuotes = !bInQuotes;
            continue;
        }
        const bool bBlank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!bBlank || bInQuotes)
        {
            strToken += c;
            continue;
        }
        if (strToken.empty())
            continue;
        // Drops the first token that has any text, however many blanks come before it.
        if (bSkipFirst)
            bSkipFirst = false;
        else
            vstrTokens.push_back(strToken);
        strToken.clear();
    }
    return vstrTokens;
}

bool CCmdLine::ParseString(const std::string& strText, int iReserved, bool bSkipFirst)
{
    return Parse(Tokenize(strText, bSkipFirst), iReserved);
}

bool CCmdLine::ParseArgv(int iCount, char** ppszValues, int iReserved, bool bSkipFirst)
{
    std::vector<std::string> vstrTokens;
    // Entries are taken whole, without Tokenize, so blanks and quotes inside them survive. A null
    // entry becomes an empty token, which Parse treats as a positional value.
    for (int i = bSkipFirst ? 1 : 0; i < iCount; ++i)
        vstrTokens.emplace_back(ppszValues[i] ? ppszValues[i] : "");
    return Parse(vstrTokens, iReserved);
}

bool CCmdLine::ParseFile(const std::string&, bool)
{
    return true;
}

bool CCmdLine::Parse(const std::vector<std::string>& vstrTokens, int)
{
    // Only the error is cleared. Given marks from an earlier parse remain, so a plain value set
    // then takes no new token until Release resets it.
    ClearError();
    bool bAfterFlag = false;
    for (const std::string& strToken : vstrTokens)
    {
        CCmdLineArg* pArg = nullptr;
        // A lone "/" or "-" is too short to name a flag and goes to the positional search. Longer
        // tokens such as "-5" are looked up as flags, not taken as values.
        if (strToken.size() > 1 && (strToken[0] == '/' || strToken[0] == '-'))
        {
            pArg = FindFlag(strToken.substr(1));
            // An absolute path given as a flag's value ("-match_script /tmp/x")
            // is no flag: it is the value registered right after that flag.
            if (!pArg && strToken[0] == '/' && bAfterFlag)
            {
                CCmdLineArg* pValue = FindNextPositional();
                const auto it =
                    std::find_if(m_vpArgs.begin(), m_vpArgs.end(),
                                 [&](const CCmdLineArg* pKnown) { return pKnown->GetName() == m_strLastMatchedName; });
                // FindNextPositional may return some other value that is still waiting, so its
                // answer counts only when it is the direct neighbour of the flag in the list. Such
                // a pair therefore has to be added one right after the other.
                if (pValue && it != m_vpArgs.end() && it + 1 != m_vpArgs.end() && *(it + 1) == pValue)
                    pArg = pValue;
            }
        }
        else if (strToken.size() > 1 && strToken[0] == '@' && m_bArgumentFiles)
        {
            if (!ParseFile(strToken.substr(1), true))
                return false;
            continue;
        }
        else
        {
            pArg = FindNextPositional();
        }

        if (!pArg)
        {
            // Parsing goes on after an unknown token, and a later one overwrites this text. The
            // last matched name and bAfterFlag keep their state.
            m_strWarning = "Unrecognized argument '" + strToken + "'.";
            continue;
        }
        if (pArg->TakesParameter())
        {
            if (!pArg->CanAcceptMore())
            {
                m_strError = "Argument '" + pArg->GetName() + "' cannot accept another parameter: '" + strToken + "'.";
                return false;
            }
            if (!pArg->SetFromText(strToken))
            {
                m_strError = "Argument '" + pArg->GetName() + "' cannot accept parameter: '" + strToken + "'.";
                return false;
            }
        }
        m_strLastMatchedName = pArg->GetName();
        bAfterFlag = IsKindOf<CCmdLineArgFlag>(pArg);
        pArg->SetGiven(true);
    }

    // Restricted values are checked here as well: a heap name outside the list was stored without
    // complaint above and now ends as "Expected argument 'heap'."
    for (const CCmdLineArg* pArg : m_vpArgs)
    {
        if (!pArg->IsSatisfied())
        {
            m_strError = "Expected argument '" + pArg->GetName() + "'.";
            return false;
        }
    }
    // The call is virtual, which lets CCmdLineStd turn a parse without errors into false when
    // usage was asked for.
    return IsValid();
}

bool CCmdLine::IsValid()
{
    return m_strError.empty();
}

CTextLines CCmdLine::Usage(const std::string& strHeader) const
{
    CTextLines lines;
    // A header passed by the caller takes the place of the error text; the two are not shown
    // together.
    if (!strHeader.empty())
        lines.AddLine(strHeader);
    else if (!m_strError.empty())
        lines.AddLine(m_strError);
    lines.AddLine("");

    std::string strUsage = "Usage : " + ProgramName();
    if (m_bArgumentFiles)
        strUsage += " [@argfile]";
    for (const CCmdLineArg* pArg : m_vpArgs)
        strUsage += " " + pArg->GetUsage(PrefixFor(*pArg));
    lines.AddLine(strUsage);
    lines.AddLine("");

    if (m_bArgumentFiles)
        lines.AddLine("@argfile : Read arguments from a file");
    for (const CCmdLineArg* pArg : m_vpArgs)
        lines.AddLines(pArg->GetHelp(PrefixFor(*pArg)));
    return lines;
}

// --- standard and application parsers ------------------------------------------------

CCmdLineStd::CCmdLineStd(bool bArgumentFiles) : CCmdLine(true)
{
    CCmdLineStd::Init(bArgumentFiles);
}

bool CCmdLineStd::Init(bool bArgumentFiles)
{
    // Running Init again does not register the flags twice, because AddArg finds their names
    // already taken.
    CCmdLine::Init(bArgumentFiles);
    m_usageFlag.Define("?", "Show usage");
    m_versionFlag.Define("v", "Show version");
    AddArg(&m_usageFlag);
    // Names added after registration work too, since FindFlag reads them through the stored
    // pointer.
    m_usageFlag.AddName("h");
    m_usageFlag.AddName("help");
    AddArg(&m_versionFlag);
    m_versionFlag.AddName("version");
    return true;
}

bool CCmdLineStd::IsValid()
{
    if (m_usageFlag.IsGiven())
    {
        // A request for usage makes the parse fail with no error text, so Usage can print the help
        // without a complaint above it.
        ClearError();
        return false;
    }
    return CCmdLine::IsValid();
}

CAppCmdLine::CAppCmdLine() : CCmdLineStd(true)
{
    AddArg(&m_heapArg, "heap", "Select memory system heap");
    // This has to follow AddArg, whose call to Define sets the argument back to required.
    m_heapArg.SetOptional(true);
    m_heapArg.SetDefaultValue(Mem::CHeapFactory::HEAP_DEFAULT);
    // The restricted argument is judged by its current value, not by its optional mark. Without
    // this line the value would stay empty, and the default set above would not be compared with
    // the list.
    m_heapArg.SetValue(Mem::CHeapFactory::HEAP_DEFAULT);
    for (const std::string& strName : Mem::CHeapFactory::GetInstance().GetNames())
        m_heapArg.AddValue(strName, "");
}
} // namespace Sdk
