/*
 * Refuses an effect whose shader bodies would cost too much to compile or run. BoundShaders gives
 * the shaders one by one to a CBodyCost, which checks the size of the body, cuts it into tokens,
 * finds its functions, raises the weight of tokens inside loops and adds up the tokens with calls
 * inlined. The weights lie parallel to the tokens and are read when calls are added up, so loops
 * must be weighed first. The first fault ends the check and is described in the CError.
 */
#include "Platform/D3DX/EffectSource.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>

namespace D3DXEffect
{

namespace
{

// What a shader body may cost the GLSL compiler and the pixels it runs on:
// the compiler inlines every call, so a body of a few functions each calling
// the one before twice grows without bound, and a long loop stops the frame.
constexpr size_t kMaxBodyBytes = 64u << 10;
constexpr uint64_t kMaxLoopRounds = 1024;
// 131072 tokens. Weights and sums are clamped to one above this, which still reads as too much and
// keeps their products within 64 bits.
constexpr uint64_t kMaxInlinedTokens = 1u << 17;

struct CToken
{
    std::string m_strText;
    // True for names and keywords, false for numbers and single punctuation characters.
    bool m_bWord = false;
};

// Operators come out one character at a time, so "<=" is two tokens, while "1.5f" is one, since a
// dot is taken into a token that starts with a digit.
std::vector<CToken> Tokens(const std::string& strBody)
{
    std::vector<CToken> kTokens;
    for (size_t i = 0; i < strBody.size();)
    {
        // The cctype functions need a value in the range of unsigned char, and a plain char may be
        // negative for bytes above 127.
        const unsigned char c = static_cast<unsigned char>(strBody[i]);
        if (std::isspace(c))
            ++i;
        else if (strBody.compare(i, 2, "//") == 0)
            i = std::min(strBody.find('\n', i), strBody.size());
        else if (strBody.compare(i, 2, "/*") == 0)
            i = std::min(strBody.find("*/", i + 2), strBody.size() - 2) + 2;
        else if (std::isalnum(c) || c == '_')
        {
            size_t uiEnd = i;
            while (uiEnd < strBody.size() && (std::isalnum(static_cast<unsigned char>(strBody[uiEnd])) ||
                                              strBody[uiEnd] == '_' || (std::isdigit(c) && strBody[uiEnd] == '.')))
                ++uiEnd;
            kTokens.push_back({strBody.substr(i, uiEnd - i), !std::isdigit(c)});
            i = uiEnd;
        }
        else
            kTokens.push_back({std::string(1, strBody[i++]), false});
    }
    return kTokens;
}

// The index of the token closing the one at uiOpen ("(" or "{"), or the end.
size_t Closing(const std::vector<CToken>& kTokens, size_t uiOpen)
{
    const std::string strOpen = kTokens[uiOpen].m_strText;
    const std::string strClose = strOpen == "(" ? ")" : "}";
    int iDepth = 0;
    for (size_t i = uiOpen; i < kTokens.size(); ++i)
    {
        if (kTokens[i].m_strText == strOpen)
            ++iDepth;
        else if (kTokens[i].m_strText == strClose && --iDepth == 0)
            return i;
    }
    return kTokens.size();
}

// Takes at most nine decimal digits, so stoll cannot overflow; "8u", "1.0" and names give nothing.
// A minus sign is a token of its own, so "-1" is no literal either.
std::optional<int64_t> Literal(const CToken& kToken)
{
    if (kToken.m_bWord || kToken.m_strText.empty() || !std::isdigit(static_cast<unsigned char>(kToken.m_strText[0])) ||
        kToken.m_strText.size() > 9 || kToken.m_strText.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(kToken.m_strText);
}

// The rounds of a "for" whose header is "(int i = A; i < B; ...)" (or <=, >,
// >=) with whole literals; nothing for any other loop.
std::optional<uint64_t> LoopRounds(const std::vector<CToken>& kTokens, size_t uiOpen, size_t uiClose)
{
    std::vector<const CToken*> kHeader;
    for (size_t i = uiOpen + 1; i < uiClose; ++i)
        kHeader.push_back(&kTokens[i]);
    size_t i = 0;
    if (i < kHeader.size() && kHeader[i]->m_strText == "int")
        ++i;
    // Makes sure of the counter and the four tokens after it, which the tests below read without
    // asking again.
    if (i + 4 >= kHeader.size() || !kHeader[i]->m_bWord || kHeader[i + 1]->m_strText != "=")
        return std::nullopt;
    const std::string& strCounter = kHeader[i]->m_strText;
    const std::optional<int64_t> iFrom = Literal(*kHeader[i + 2]);
    if (!iFrom || kHeader[i + 3]->m_strText != ";" || kHeader[i + 4]->m_strText != strCounter)
        return std::nullopt;
    i += 5;
    if (i + 1 >= kHeader.size())
        return std::nullopt;
    std::string strCompare = kHeader[i]->m_strText;
    // Tokens split "<=" in two, so its "=" is joined back on here.
    if (kHeader[i + 1]->m_strText == "=")
    {
        strCompare += "=";
        ++i;
    }
    const std::optional<int64_t> iTo = i + 1 < kHeader.size() ? Literal(*kHeader[i + 1]) : std::nullopt;
    if (!iTo || (strCompare != "<" && strCompare != "<=" && strCompare != ">" && strCompare != ">="))
        return std::nullopt;
    const bool bInclusive = strCompare.size() == 2;
    // Counting up takes B - A, counting down A - B, with one more if the end is included: "i = 0;
    // i <= 7" gives 7 + 1 = 8. For "i = 5; i < 3" the span is -2, raised to 0.
    const int64_t iSpan = strCompare[0] == '<' ? *iTo - *iFrom : *iFrom - *iTo;
    return static_cast<uint64_t>(std::max<int64_t>(iSpan + (bInclusive ? 1 : 0), 0));
}

// Serves one Run for one shader: it refers to the shader and the error, which must outlive it, and
// its maps of functions and costs are not cleared between runs.
class CBodyCost
{
public:
    CBodyCost(const CShader& kShader, CError& kError) : m_kShader(kShader), m_kError(kError) {}

    bool Run()
    {
        if (m_kShader.m_strBody.size() > kMaxBodyBytes)
            return Fail("its body of " + std::to_string(m_kShader.m_strBody.size()) + " bytes is above the bound of " +
                        std::to_string(kMaxBodyBytes));
        m_kTokens = Tokens(m_kShader.m_strBody);
        m_kWeights.assign(m_kTokens.size(), 1);
        return FindFunctions() && WeighLoops() && WeighCalls();
    }

private:
    struct CFunction
    {
        size_t m_uiBegin = 0; // its "{"
        size_t m_uiEnd = 0;   // its "}"
    };

    // Leaves m_strFile to BoundShaders, and returns false so that a check can return the call
    // directly.
    bool Fail(const std::string& strText)
    {
        m_kError.m_uiLine = m_kShader.m_uiLine;
        m_kError.m_strText = "shader '" + m_kShader.m_strName + "': " + strText;
        return false;
    }

    // A function is "type name(...) {" outside every brace.
    bool FindFunctions()
    {
        for (size_t i = 0; i < m_kTokens.size(); ++i)
        {
            if (m_kTokens[i].m_strText == "{")
            {
                // Passes over a struct or other block. With no closing brace, i becomes the token
                // count and the loop ends.
                i = Closing(m_kTokens, i);
                continue;
            }
            // The two words before the "(" are the type and the name; asking for a "{" after the
            // ")" leaves out prototypes.
            if (i < 2 || m_kTokens[i].m_strText != "(" || !m_kTokens[i - 1].m_bWord || !m_kTokens[i - 2].m_bWord)
                continue;
            const size_t uiClose = Closing(m_kTokens, i);
            if (uiClose + 1 >= m_kTokens.size() || m_kTokens[uiClose + 1].m_strText != "{")
                continue;
            const size_t uiEnd = Closing(m_kTokens, uiClose + 1);
            m_kFunctions[m_kTokens[i - 1].m_strText] = {uiClose + 1, uiEnd};
            i = uiEnd;
        }
        return true;
    }

    // The last token of the statement from uiBegin: a block, a statement
    // under a header ("for (...) for (...) { }"), or one up to its ';'.
    size_t StatementEnd(size_t uiBegin) const
    {
        size_t i = uiBegin;
        while (i < m_kTokens.size() && (m_kTokens[i].m_strText == "for" || m_kTokens[i].m_strText == "if") &&
               i + 1 < m_kTokens.size() && m_kTokens[i + 1].m_strText == "(")
            i = Closing(m_kTokens, i + 1) + 1;
        if (i < m_kTokens.size() && m_kTokens[i].m_strText == "{")
            return Closing(m_kTokens, i);
        while (i < m_kTokens.size() && m_kTokens[i].m_strText != ";")
            ++i;
        return i;
    }

    // Each token in a loop counts once a round; a loop counts its rounds
    // only when they are a constant the bound allows.
    bool WeighLoops()
    {
        for (size_t i = 0; i < m_kTokens.size(); ++i)
        {
            const std::string& strWord = m_kTokens[i].m_strText;
            if (!m_kTokens[i].m_bWord)
                continue;
            if (strWord == "while" || strWord == "do")
                return Fail("a '" + strWord + "' loop, whose rounds are no constant");
            if (strWord != "for")
                continue;
            if (i + 1 >= m_kTokens.size() || m_kTokens[i + 1].m_strText != "(")
                return Fail("a 'for' without its header");
            const size_t uiClose = Closing(m_kTokens, i + 1);
            const std::optional<uint64_t> uiRounds = LoopRounds(m_kTokens, i + 1, uiClose);
            if (!uiRounds)
                return Fail("a loop whose rounds are no constant");
            if (*uiRounds > kMaxLoopRounds)
                return Fail("a loop of " + std::to_string(*uiRounds) + " rounds, above the bound of " +
                            std::to_string(kMaxLoopRounds));
            const size_t uiEnd = StatementEnd(uiClose + 1);
            // An outer loop is met first and an inner one multiplies again: with 8 rounds inside
            // 4, a token in the inner body weighs 32. The loop's own header is not raised, and a
            // loop of 0 rounds counts as 1, so its tokens still add to the cost.
            for (size_t j = uiClose + 1; j <= uiEnd && j < m_kTokens.size(); ++j)
                m_kWeights[j] = std::min(m_kWeights[j] * std::max<uint64_t>(*uiRounds, 1), kMaxInlinedTokens + 1);
        }
        return true;
    }

    // The tokens of a function with every call inlined, each call as often as
    // it runs: above the bound, the file is refused.
    bool WeighCalls()
    {
        // With a main, weighing it alone takes in what it calls, directly or through others.
        // Without one, the functions are weighed in turn as possible starts.
        const auto itMain = m_kFunctions.find("main");
        for (const auto& [strName, kFunction] : m_kFunctions)
        {
            if (itMain != m_kFunctions.end() && strName != "main")
                continue;
            std::optional<uint64_t> uiCost = Cost(strName);
            if (!uiCost)
                return false;
            if (*uiCost > kMaxInlinedTokens)
                return Fail("its code with every call inlined is above the bound of " +
                            std::to_string(kMaxInlinedTokens) + " tokens");
        }
        return true;
    }

    // Adds the weighted tokens from "{" to "}", a call adding its callee's cost to its own token:
    // with a callee of 10 tokens, a call in a loop of 4 rounds adds (1 + 10) * 4 = 44 at its name.
    // Finished costs are kept, so a function is weighed once however many calls lead to it.
    std::optional<uint64_t> Cost(const std::string& strName)
    {
        if (const auto it = m_kCosts.find(strName); it != m_kCosts.end())
        {
            // An entry without a value is a function still being weighed, so meeting it here means
            // a cycle of calls, also one through others, as from a to b to a.
            if (!it->second)
            {
                Fail("function '" + strName + "' calls itself");
                return std::nullopt;
            }
            return it->second;
        }
        m_kCosts[strName] = std::nullopt; // being weighed
        const CFunction& kFunction = m_kFunctions.at(strName);
        uint64_t uiCost = 0;
        for (size_t i = kFunction.m_uiBegin; i <= kFunction.m_uiEnd && i < m_kTokens.size(); ++i)
        {
            uint64_t uiToken = 1;
            if (m_kTokens[i].m_bWord && i + 1 < m_kTokens.size() && m_kTokens[i + 1].m_strText == "(" &&
                m_kFunctions.count(m_kTokens[i].m_strText) != 0)
            {
                const std::optional<uint64_t> uiCallee = Cost(m_kTokens[i].m_strText);
                if (!uiCallee)
                    return std::nullopt;
                uiToken += *uiCallee;
            }
            // Before the clamp the product is at most 131074 * 131073, which fits in 64 bits.
            uiCost = std::min(uiCost + std::min(uiToken * m_kWeights[i], kMaxInlinedTokens + 1), kMaxInlinedTokens + 1);
        }
        m_kCosts[strName] = uiCost;
        return uiCost;
    }

    const CShader& m_kShader;
    CError& m_kError;
    std::vector<CToken> m_kTokens;
    std::vector<uint64_t> m_kWeights;
    std::map<std::string, CFunction> m_kFunctions;
    std::map<std::string, std::optional<uint64_t>> m_kCosts;
};

} // namespace

// Stops at the first shader above a bound; an effect without shaders passes. The file name is
// added here, since CBodyCost sets the line and text alone.
bool BoundShaders(const CSource& kSource, CError& kError)
{
    for (const CShader& kShader : kSource.m_kShaders)
    {
        if (!CBodyCost(kShader, kError).Run())
        {
            kError.m_strFile = kSource.m_strFile;
            return false;
        }
    }
    return true;
}

} // namespace D3DXEffect
