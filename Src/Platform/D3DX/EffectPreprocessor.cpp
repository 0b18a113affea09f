#include "Platform/D3DX/EffectSource.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>

namespace D3DXEffect
{

std::string CError::Format() const
{
    return m_strFile + "(" + std::to_string(m_uiLine) + "): " + m_strText;
}

namespace
{

constexpr int kMaxDepth = 64;
// Terms one directive may read, its macros' texts included; a chain of
// macros that each use the next twice would otherwise take time doubling
// with every link.
constexpr unsigned int kMaxExpansion = 1u << 14;
// Terms the directives of one file may read together, so that many
// directives just under their own bound cannot add up to the same wait.
constexpr unsigned int kMaxFileExpansion = 1u << 17;

// What the evaluation of one directive shares across the macros it expands.
struct CExpansion
{
    const std::map<std::string, std::string>& m_kDefines;
    unsigned int m_uiBudget;          // terms this directive may still read
    std::vector<std::string> m_kOpen; // macros being expanded, outermost first
    unsigned int m_uiTerms = 0;
    std::string m_strError; // the first fault, reported as it stands
};

// Evaluates one "#if" condition: integers, macro names (a name without a
// number for a value counts as 0), defined(NAME), ! ~ - + * / % << >> < >
// <= >= == != & ^ | && || and parentheses, in C's precedence.
class CCondition
{
public:
    CCondition(const std::string& strText, CExpansion& kExpansion) : m_strText(strText), m_kExpansion(kExpansion) {}

    bool Evaluate(long long& llValue)
    {
        llValue = Binary(0);
        Skip();
        if (Ok() && m_uiPos != m_strText.size())
            Fail(Where() + "unexpected '" + m_strText.substr(m_uiPos, 1) + "' in condition");
        return Ok();
    }

private:
    bool Ok() const { return m_kExpansion.m_strError.empty(); }

    void Fail(const std::string& strText)
    {
        if (Ok())
            m_kExpansion.m_strError = strText;
    }

    // The innermost macro being read, named in faults of its text.
    std::string Where() const
    {
        return m_kExpansion.m_kOpen.empty() ? std::string() : "in macro " + m_kExpansion.m_kOpen.back() + ": ";
    }

    void Skip()
    {
        while (m_uiPos < m_strText.size() && std::isspace(static_cast<unsigned char>(m_strText[m_uiPos])))
            ++m_uiPos;
    }

    bool Eat(const char* pcOp)
    {
        Skip();
        size_t uiLen = std::char_traits<char>::length(pcOp);
        if (m_strText.compare(m_uiPos, uiLen, pcOp) != 0)
            return false;
        // "<" must not take the first half of "<<" or "<=", and so on.
        if (uiLen == 1 && m_uiPos + 1 < m_strText.size())
        {
            char c = m_strText[m_uiPos + 1];
            char o = pcOp[0];
            if ((o == '<' || o == '>') && (c == o || c == '='))
                return false;
            if ((o == '&' || o == '|') && c == o)
                return false;
            if ((o == '!' || o == '=') && c == '=')
                return false;
        }
        m_uiPos += uiLen;
        return true;
    }

    std::string Identifier()
    {
        Skip();
        size_t uiStart = m_uiPos;
        while (m_uiPos < m_strText.size() &&
               (std::isalnum(static_cast<unsigned char>(m_strText[m_uiPos])) || m_strText[m_uiPos] == '_'))
            ++m_uiPos;
        return m_strText.substr(uiStart, m_uiPos - uiStart);
    }

    long long Primary()
    {
        if (!Ok())
            return 0;
        if (++m_kExpansion.m_uiTerms > m_kExpansion.m_uiBudget)
        {
            Fail("macro expansion too large");
            return 0;
        }
        if (++m_iNesting > kMaxDepth)
        {
            Fail(Where() + "condition nests too deeply");
            return 0;
        }
        long long llValue = 0;
        Skip();
        if (Eat("("))
        {
            llValue = Binary(0);
            if (!Eat(")"))
                Fail(Where() + "missing ')' in condition");
        }
        else if (Eat("!"))
            llValue = !Primary();
        else if (Eat("~"))
            llValue = ~Primary();
        else if (Eat("-"))
            llValue = -Primary();
        else if (Eat("+"))
            llValue = Primary();
        else if (m_uiPos < m_strText.size() && std::isdigit(static_cast<unsigned char>(m_strText[m_uiPos])))
        {
            char* pcEnd = nullptr;
            llValue = std::strtoll(m_strText.c_str() + m_uiPos, &pcEnd, 0);
            m_uiPos = static_cast<size_t>(pcEnd - m_strText.c_str());
            while (m_uiPos < m_strText.size() && std::isalpha(static_cast<unsigned char>(m_strText[m_uiPos])))
                ++m_uiPos; // integer suffixes (u, l)
        }
        else
        {
            std::string strName = Identifier();
            if (strName.empty())
                Fail(Where() + (m_uiPos < m_strText.size()
                                    ? "unexpected '" + m_strText.substr(m_uiPos, 1) + "' in condition"
                                    : "condition ends too early"));
            else if (strName == "defined")
            {
                bool bParen = Eat("(");
                std::string strMacro = Identifier();
                if (strMacro.empty() || (bParen && !Eat(")")))
                    Fail(Where() + "malformed defined()");
                llValue = m_kExpansion.m_kDefines.count(strMacro) != 0;
            }
            else
                llValue = Macro(strName);
        }
        --m_iNesting;
        return llValue;
    }

    // Precedence climbing; level 0 is "||".
    long long Binary(int iLevel)
    {
        static const std::vector<std::vector<const char*>> s_kLevels = {
            {"||"},       {"&&"},     {"|"},          {"^"}, {"&"}, {"==", "!="}, {"<=", ">=", "<", ">"},
            {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"}};
        if (iLevel == static_cast<int>(s_kLevels.size()))
            return Primary();
        long long llLeft = Binary(iLevel + 1);
        for (;;)
        {
            // Most terms end before ')' or the end of the text, where no
            // operator of any level starts.
            Skip();
            if (m_uiPos >= m_strText.size() || std::strchr("|&^=!<>+-*/%", m_strText[m_uiPos]) == nullptr)
                return llLeft;
            const char* pcFound = nullptr;
            for (const char* pcOp : s_kLevels[static_cast<size_t>(iLevel)])
                if (Eat(pcOp))
                {
                    pcFound = pcOp;
                    break;
                }
            if (pcFound == nullptr || !Ok())
                return llLeft;
            long long llRight = Binary(iLevel + 1);
            std::string strOp(pcFound);
            if (strOp == "||")
                llLeft = llLeft || llRight;
            else if (strOp == "&&")
                llLeft = llLeft && llRight;
            else if (strOp == "|")
                llLeft |= llRight;
            else if (strOp == "^")
                llLeft ^= llRight;
            else if (strOp == "&")
                llLeft &= llRight;
            else if (strOp == "==")
                llLeft = llLeft == llRight;
            else if (strOp == "!=")
                llLeft = llLeft != llRight;
            else if (strOp == "<=")
                llLeft = llLeft <= llRight;
            else if (strOp == ">=")
                llLeft = llLeft >= llRight;
            else if (strOp == "<")
                llLeft = llLeft < llRight;
            else if (strOp == ">")
                llLeft = llLeft > llRight;
            else if (strOp == "<<" || strOp == ">>")
            {
                if (llRight < 0 || llRight > 62)
                    Fail(Where() + "shift out of range");
                else
                    llLeft = strOp == "<<" ? static_cast<long long>(static_cast<unsigned long long>(llLeft) << llRight)
                                           : llLeft >> llRight;
            }
            else if (strOp == "+")
                llLeft = static_cast<long long>(static_cast<unsigned long long>(llLeft) +
                                                static_cast<unsigned long long>(llRight));
            else if (strOp == "-")
                llLeft = static_cast<long long>(static_cast<unsigned long long>(llLeft) -
                                                static_cast<unsigned long long>(llRight));
            else if (strOp == "*")
                llLeft = static_cast<long long>(static_cast<unsigned long long>(llLeft) *
                                                static_cast<unsigned long long>(llRight));
            else if (llRight == 0)
                Fail(Where() + "division by zero in condition");
            else if (llLeft == INT64_MIN && llRight == -1)
                llLeft = strOp == "/" ? INT64_MIN : 0;
            else
                llLeft = strOp == "/" ? llLeft / llRight : llLeft % llRight;
        }
    }

    // The value of a macro's text; a name without a definition counts as 0.
    long long Macro(const std::string& strName)
    {
        auto it = m_kExpansion.m_kDefines.find(strName);
        if (it == m_kExpansion.m_kDefines.end() || it->second.empty())
            return 0;
        std::vector<std::string>& kOpen = m_kExpansion.m_kOpen;
        if (std::find(kOpen.begin(), kOpen.end(), strName) != kOpen.end())
        {
            Fail("macro " + strName + " names itself");
            return 0;
        }
        if (kOpen.size() >= static_cast<size_t>(kMaxDepth))
        {
            Fail("macros nest too deeply");
            return 0;
        }
        kOpen.push_back(strName);
        long long llValue = 0;
        CCondition(it->second, m_kExpansion).Evaluate(llValue);
        kOpen.pop_back();
        return llValue;
    }

    const std::string& m_strText;
    CExpansion& m_kExpansion;
    int m_iNesting = 0;
    size_t m_uiPos = 0;
};

std::string Trim(const std::string& str)
{
    size_t uiStart = str.find_first_not_of(" \t\r");
    if (uiStart == std::string::npos)
        return std::string();
    size_t uiEnd = str.find_last_not_of(" \t\r");
    return str.substr(uiStart, uiEnd - uiStart + 1);
}

bool IsName(const std::string& str)
{
    if (str.empty() || std::isdigit(static_cast<unsigned char>(str[0])))
        return false;
    for (char c : str)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// Text the macros of the shader bodies may add to a file together; few
// terms of a long text must not make gigabytes either.
constexpr size_t kMaxExpandedText = 1u << 20;

bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

// The end of the token at uiPos: a name, a number with its suffix and
// exponent, or one character.
size_t TokenEnd(const std::string& str, size_t uiPos)
{
    auto part = [&](size_t i) { return std::isalnum(static_cast<unsigned char>(str[i])) || str[i] == '_'; };
    const char c = str[uiPos];
    size_t i = uiPos + 1;
    if (IsNameStart(c))
    {
        while (i < str.size() && part(i))
            ++i;
    }
    else if (std::isdigit(static_cast<unsigned char>(c)) ||
             (c == '.' && i < str.size() && std::isdigit(static_cast<unsigned char>(str[i]))))
    {
        while (i < str.size() && (part(i) || str[i] == '.' ||
                                  ((str[i] == '+' || str[i] == '-') && std::strchr("eEpP", str[i - 1]) != nullptr)))
            ++i;
    }
    return i;
}

// Replaces the macros of shader text by their texts, read again for the
// macros they name, as a C preprocessor does.
class CBodyText
{
public:
    CBodyText(CExpansion& kExpansion, size_t& uiBytes) : m_kExpansion(kExpansion), m_uiBytes(uiBytes) {}

    // Appends the expansion of a defined macro; false with the fault in the expansion.
    bool Replace(const std::string& strName, std::string& strOut)
    {
        std::vector<std::string>& kOpen = m_kExpansion.m_kOpen;
        if (++m_kExpansion.m_uiTerms > m_kExpansion.m_uiBudget)
            return Fail("macro expansion too large");
        if (std::find(kOpen.begin(), kOpen.end(), strName) != kOpen.end())
            return Append(strName, strOut); // a name inside its own expansion stays
        if (kOpen.size() >= static_cast<size_t>(kMaxDepth))
            return Fail("macros nest too deeply");
        kOpen.push_back(strName);
        const std::string& strText = m_kExpansion.m_kDefines.at(strName);
        // Spaces around the text keep it from joining the tokens beside it.
        bool bOk = Append(" ", strOut);
        for (size_t i = 0; bOk && i < strText.size();)
        {
            if (strText.compare(i, 2, "//") == 0)
                break;
            if (strText.compare(i, 2, "/*") == 0)
            {
                const size_t uiEnd = strText.find("*/", i + 2);
                i = uiEnd == std::string::npos ? strText.size() : uiEnd + 2;
                bOk = Append(" ", strOut);
                continue;
            }
            if (strText[i] == '#')
                return Fail("in macro " + strName + ": '#' in a shader");
            const size_t uiEnd = TokenEnd(strText, i);
            const std::string strToken = strText.substr(i, uiEnd - i);
            if (IsNameStart(strToken[0]) && m_kExpansion.m_kDefines.count(strToken) != 0)
                bOk = Replace(strToken, strOut);
            else if (!std::isspace(static_cast<unsigned char>(strToken[0])) &&
                     ++m_kExpansion.m_uiTerms > m_kExpansion.m_uiBudget)
                return Fail("macro expansion too large");
            else
                bOk = Append(strToken, strOut);
            i = uiEnd;
        }
        kOpen.pop_back();
        return bOk && Append(" ", strOut);
    }

private:
    bool Fail(const std::string& strText)
    {
        if (m_kExpansion.m_strError.empty())
            m_kExpansion.m_strError = strText;
        return false;
    }

    bool Append(const std::string& str, std::string& strOut)
    {
        m_uiBytes += str.size();
        if (m_uiBytes > kMaxExpandedText)
            return Fail("macro expansion too large");
        strOut += str;
        return true;
    }

    CExpansion& m_kExpansion;
    size_t& m_uiBytes;
};

struct CBranch
{
    bool m_bParentActive = true;
    bool m_bActive = false;
    bool m_bTaken = false;
    bool m_bSeenElse = false;
    unsigned int m_uiLine = 0;
};

} // namespace

bool Preprocess(const std::string& strFile, const std::string& strText, const CMacros& kMacros, CPreprocessed& kOut,
                CError& kError)
{
    std::string& strOut = kOut.m_strText;
    kOut.m_kDefinitions.clear();
    std::map<std::string, std::string> kDefines;
    for (const auto& kMacro : kMacros)
        kDefines[kMacro.first] = kMacro.second;
    std::vector<CBranch> kBranches;
    unsigned int uiFileBudget = kMaxFileExpansion;
    strOut.clear();
    strOut.reserve(strText.size());
    unsigned int uiLine = 0;
    size_t uiPos = 0;
    auto fail = [&](unsigned int uiAt, const std::string& strWhat)
    {
        kError = {strFile, uiAt, strWhat};
        return false;
    };
    while (uiPos <= strText.size())
    {
        size_t uiEnd = strText.find('\n', uiPos);
        if (uiEnd == std::string::npos)
            uiEnd = strText.size();
        std::string strLine = strText.substr(uiPos, uiEnd - uiPos);
        ++uiLine;
        bool bActive = kBranches.empty() || kBranches.back().m_bActive;
        std::string strTrimmed = Trim(strLine);
        if (!strTrimmed.empty() && strTrimmed[0] == '#')
        {
            std::string strRest = Trim(strTrimmed.substr(1));
            size_t uiSplit = strRest.find_first_of(" \t(");
            std::string strDirective = strRest.substr(0, uiSplit);
            std::string strArgs = uiSplit == std::string::npos ? std::string() : Trim(strRest.substr(uiSplit));
            auto condition = [&](bool& bValue)
            {
                if (strArgs.empty())
                    return fail(uiLine, "#" + strDirective + " without a condition");
                long long llValue = 0;
                CExpansion kExpansion{kDefines, std::min(kMaxExpansion, uiFileBudget), {}, 0, {}};
                const bool bEvaluated = CCondition(strArgs, kExpansion).Evaluate(llValue);
                uiFileBudget -= std::min(uiFileBudget, kExpansion.m_uiTerms);
                if (!bEvaluated)
                    return fail(uiLine, kExpansion.m_strError);
                bValue = llValue != 0;
                return true;
            };
            if (strDirective == "if" || strDirective == "ifdef" || strDirective == "ifndef")
            {
                CBranch kBranch;
                kBranch.m_bParentActive = bActive;
                kBranch.m_uiLine = uiLine;
                bool bValue = false;
                if (bActive)
                {
                    if (strDirective == "if")
                    {
                        if (!condition(bValue))
                            return false;
                    }
                    else
                    {
                        if (!IsName(strArgs))
                            return fail(uiLine, "#" + strDirective + " needs one macro name");
                        bValue = (kDefines.count(strArgs) != 0) == (strDirective == "ifdef");
                    }
                }
                kBranch.m_bActive = bActive && bValue;
                kBranch.m_bTaken = kBranch.m_bActive;
                kBranches.push_back(kBranch);
                if (kBranches.size() > 256)
                    return fail(uiLine, "conditions nest too deeply");
            }
            else if (strDirective == "elif" || strDirective == "else")
            {
                if (kBranches.empty())
                    return fail(uiLine, "#" + strDirective + " without #if");
                CBranch& kBranch = kBranches.back();
                if (kBranch.m_bSeenElse)
                    return fail(uiLine, "#" + strDirective + " after #else");
                bool bValue = true;
                if (strDirective == "else")
                    kBranch.m_bSeenElse = true;
                else if (kBranch.m_bParentActive && !kBranch.m_bTaken && !condition(bValue))
                    return false;
                kBranch.m_bActive = kBranch.m_bParentActive && !kBranch.m_bTaken && bValue;
                kBranch.m_bTaken = kBranch.m_bTaken || kBranch.m_bActive;
            }
            else if (strDirective == "endif")
            {
                if (kBranches.empty())
                    return fail(uiLine, "#endif without #if");
                kBranches.pop_back();
            }
            else if (!bActive)
            {
                // Other directives in a skipped branch are not looked at.
            }
            else if (strDirective == "define")
            {
                size_t uiName = strArgs.find_first_of(" \t");
                std::string strName = strArgs.substr(0, uiName);
                if (!IsName(strName))
                    return fail(uiLine, "#define needs a macro name");
                kDefines[strName] = uiName == std::string::npos ? std::string() : Trim(strArgs.substr(uiName));
                kOut.m_kDefinitions.push_back({uiLine, strName, true, kDefines[strName]});
            }
            else if (strDirective == "undef")
            {
                if (!IsName(strArgs))
                    return fail(uiLine, "#undef needs one macro name");
                kDefines.erase(strArgs);
                kOut.m_kDefinitions.push_back({uiLine, strArgs, false, {}});
            }
            else if (strDirective == "error")
                return fail(uiLine, "#error " + strArgs);
            else
                return fail(uiLine, "unknown directive #" + strDirective);
            strLine.clear();
        }
        else if (!bActive)
            strLine.clear();
        strOut += strLine;
        if (uiEnd == strText.size())
            break;
        strOut += '\n';
        uiPos = uiEnd + 1;
    }
    if (!kBranches.empty())
        return fail(kBranches.back().m_uiLine, "#if without #endif");
    kOut.m_uiBudget = uiFileBudget;
    return true;
}

bool ExpandShaders(const CPreprocessed& kText, const CMacros& kMacros, CSource& kSource, CError& kError)
{
    std::map<std::string, std::string> kDefines;
    for (const auto& kMacro : kMacros)
        kDefines[kMacro.first] = kMacro.second.empty() ? "1" : kMacro.second;
    unsigned int uiFileBudget = kText.m_uiBudget;
    size_t uiBytes = 0;
    size_t uiNext = 0; // the first definition not yet applied
    for (CShader& kShader : kSource.m_kShaders)
    {
        const std::string& strBody = kShader.m_strBody;
        unsigned int uiLine = kShader.m_uiLine;
        // The definitions up to a line are those its text sees.
        auto apply = [&]
        {
            for (; uiNext < kText.m_kDefinitions.size() && kText.m_kDefinitions[uiNext].m_uiLine <= uiLine; ++uiNext)
            {
                const CDefinition& kDefinition = kText.m_kDefinitions[uiNext];
                if (kDefinition.m_bDefined)
                    kDefines[kDefinition.m_strName] = kDefinition.m_strText;
                else
                    kDefines.erase(kDefinition.m_strName);
            }
        };
        auto copy = [&](size_t uiFrom, size_t uiTo, std::string& strOut)
        {
            strOut.append(strBody, uiFrom, uiTo - uiFrom);
            uiLine += static_cast<unsigned int>(std::count(strBody.begin() + static_cast<std::ptrdiff_t>(uiFrom),
                                                           strBody.begin() + static_cast<std::ptrdiff_t>(uiTo), '\n'));
            apply();
        };
        apply();
        std::string strOut;
        strOut.reserve(strBody.size());
        for (size_t i = 0; i < strBody.size();)
        {
            size_t uiEnd = 0;
            if (strBody.compare(i, 2, "//") == 0)
                uiEnd = std::min(strBody.find('\n', i), strBody.size());
            else if (strBody.compare(i, 2, "/*") == 0)
                uiEnd = std::min(strBody.find("*/", i + 2), strBody.size() - 2) + 2;
            else if (strBody[i] == '#')
            {
                kError = {kSource.m_strFile, uiLine, "'#' in shader " + kShader.m_strName};
                return false;
            }
            else
            {
                uiEnd = TokenEnd(strBody, i);
                const std::string strToken = strBody.substr(i, uiEnd - i);
                if (IsNameStart(strToken[0]) && kDefines.count(strToken) != 0)
                {
                    CExpansion kExpansion{kDefines, std::min(kMaxExpansion, uiFileBudget), {}, 0, {}};
                    const bool bDone = CBodyText(kExpansion, uiBytes).Replace(strToken, strOut);
                    uiFileBudget -= std::min(uiFileBudget, kExpansion.m_uiTerms);
                    if (!bDone)
                    {
                        kError = {kSource.m_strFile, uiLine, kExpansion.m_strError};
                        return false;
                    }
                    i = uiEnd;
                    continue;
                }
            }
            copy(i, uiEnd, strOut);
            i = uiEnd;
        }
        kShader.m_strBody = std::move(strOut);
    }
    return true;
}

} // namespace D3DXEffect
