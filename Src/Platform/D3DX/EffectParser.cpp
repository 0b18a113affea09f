/*
 * Reads an effect file into a CSource. CompileFile loads the text and runs Preprocess, Parse,
 * ExpandShaders and BoundShaders in turn, stopping at the first that fails. Parse runs a CParser,
 * a recursive descent over the text: its methods share one position and line count, and a failed
 * read sets the error and returns false up the chain. Shader names in passes are looked up after
 * the last declaration, so a technique may come before the shaders it uses.
 */
#include "Platform/D3DX/EffectSource.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace D3DXEffect
{

namespace
{

// 4194304 bytes, counted on the text as read, before preprocessing.
constexpr size_t kMaxFileSize = 4u << 20;
constexpr const char* kOpenComment = "unterminated comment";

// The keys are matched with their case, so "Float3" is an unknown declaration.
const std::map<std::string, EType>& Types()
{
    static const std::map<std::string, EType> s_kTypes = {
        {"bool", EType::Bool},           {"int", EType::Int},
        {"float", EType::Float},         {"float2", EType::Float2},
        {"float3", EType::Float3},       {"float4", EType::Float4},
        {"float3x3", EType::Float3x3},   {"float4x4", EType::Float4x4},
        {"string", EType::String},       {"texture", EType::Texture},
        {"texture2D", EType::Texture2D}, {"texture3D", EType::Texture3D},
    };
    return s_kTypes;
}

// Render states a pass may set, with the names their values may take.
const std::map<std::string, std::map<std::string, uint32_t>>& States()
{
    // The keys of these tables are lower case because Pass looks up state names and values through
    // Lower.
    static const std::map<std::string, uint32_t> s_kBool = {{"false", 0}, {"true", 1}};
    // The numbers match Direct3D 9's D3DBLEND values, and the next two tables match D3DCMPFUNC and
    // D3DCULL in the same way.
    static const std::map<std::string, uint32_t> s_kBlend = {
        {"zero", 1},        {"one", 2},       {"srccolor", 3},     {"invsrccolor", 4}, {"srcalpha", 5},
        {"invsrcalpha", 6}, {"destalpha", 7}, {"invdestalpha", 8}, {"destcolor", 9},   {"invdestcolor", 10}};
    static const std::map<std::string, uint32_t> s_kCompare = {{"never", 1},        {"less", 2},    {"equal", 3},
                                                               {"lessequal", 4},    {"greater", 5}, {"notequal", 6},
                                                               {"greaterequal", 7}, {"always", 8}};
    static const std::map<std::string, uint32_t> s_kCull = {{"none", 1}, {"cw", 2}, {"ccw", 3}};
    // An empty table marks a state whose value is a whole number instead of a name; Pass tests for
    // this.
    static const std::map<std::string, uint32_t> s_kNumber;
    static const std::map<std::string, std::map<std::string, uint32_t>> s_kStates = {
        {"zenable", s_kBool},          {"zwriteenable", s_kBool},       {"zfunc", s_kCompare},
        {"alphablendenable", s_kBool}, {"srcblend", s_kBlend},          {"destblend", s_kBlend},
        {"alphatestenable", s_kBool},  {"alphafunc", s_kCompare},       {"alpharef", s_kNumber},
        {"cullmode", s_kCull},         {"colorwriteenable", s_kNumber}, {"stencilenable", s_kBool},
    };
    return s_kStates;
}

std::string Lower(std::string str)
{
    for (char& c : str)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return str;
}

// Refers to the file name, text, result and error, which must outlive it; Parse keeps it for a
// single Run. On failure the CSource still holds the declarations read so far.
class CParser
{
public:
    CParser(const std::string& strFile, const std::string& strText, CSource& kSource, CError& kError)
        : m_strFile(strFile), m_strText(strText), m_kSource(kSource), m_kError(kError)
    {
    }

    bool Run()
    {
        m_kSource = CSource();
        m_kSource.m_strFile = m_strFile;
        // The comma runs SkipSpace before the test, so blanks or comments at the end of the file
        // end the loop instead of asking for a word. It also brings m_uiLine to the line of the
        // declaration.
        while (SkipSpace(), m_uiPos < m_strText.size())
        {
            unsigned int uiLine = m_uiLine;
            std::string strWord;
            if (!Word(strWord, "a declaration"))
                return false;
            if (strWord == "technique")
            {
                if (!Technique(uiLine))
                    return false;
            }
            else if (strWord == "vertexshader" || strWord == "pixelshader")
            {
                if (!Shader(strWord == "vertexshader", uiLine))
                    return false;
            }
            else if (Types().count(strWord) != 0)
            {
                if (!Parameter(Types().at(strWord), uiLine))
                    return false;
            }
            else
                return Fail(uiLine, "unknown declaration '" + strWord + "'");
        }
        // A comment left open between declarations runs to the end of the text and leaves the loop
        // as if the file were complete, so it must be asked for here.
        if (m_uiOpenComment != 0)
            return Fail(m_uiOpenComment, kOpenComment);
        return Check();
    }

private:
    // A comment left open swallows the rest of the file, so whatever fails
    // after it is reported as the open comment.
    bool Fail(unsigned int uiLine, const std::string& strText)
    {
        if (m_uiOpenComment != 0)
            m_kError = {m_strFile, m_uiOpenComment, kOpenComment};
        else
            m_kError = {m_strFile, uiLine, strText};
        return false;
    }

    // The one place that counts lines. Number and String move m_uiPos by themselves, which works
    // because what they pass over holds no newline.
    void Advance()
    {
        if (m_strText[m_uiPos] == '\n')
            ++m_uiLine;
        ++m_uiPos;
    }

    // One comment at the position, if there is one.
    bool SkipComment()
    {
        size_t uiEnd = 0;
        if (m_strText.compare(m_uiPos, 2, "//") == 0)
            uiEnd = m_strText.find('\n', m_uiPos);
        else if (m_strText.compare(m_uiPos, 2, "/*") == 0)
        {
            uiEnd = m_strText.find("*/", m_uiPos + 2);
            if (uiEnd != std::string::npos)
                uiEnd += 2;
            else if (m_uiOpenComment == 0)
                m_uiOpenComment = m_uiLine;
        }
        else
            return false;
        if (uiEnd == std::string::npos)
            uiEnd = m_strText.size();
        // Goes one character at a time so that newlines inside a block comment are counted.
        while (m_uiPos < uiEnd)
            Advance();
        return true;
    }

    // Spaces and comments; the preprocessor left no directive.
    void SkipSpace()
    {
        while (m_uiPos < m_strText.size())
        {
            char c = m_strText[m_uiPos];
            if (std::isspace(static_cast<unsigned char>(c)))
                Advance();
            else if (SkipComment())
                continue;
            else
                return;
        }
    }

    // Skips spaces and comments even when the answer is no, so m_uiLine and Found then refer to
    // the next token. The character itself stays unread.
    bool Peek(char c)
    {
        SkipSpace();
        return m_uiPos < m_strText.size() && m_strText[m_uiPos] == c;
    }

    bool Expect(char c)
    {
        if (!Peek(c))
            return Fail(m_uiLine, std::string("expected '") + c + "'" + Found());
        Advance();
        return true;
    }

    std::string Found()
    {
        if (m_uiPos >= m_strText.size())
            return " at the end of the file";
        return std::string(" before '") + m_strText[m_uiPos] + "'";
    }

    // Takes letters, digits and underscores, but refuses a digit in front. pcWhat is what the
    // error says was expected.
    bool Word(std::string& strWord, const char* pcWhat)
    {
        SkipSpace();
        size_t uiStart = m_uiPos;
        while (m_uiPos < m_strText.size() &&
               (std::isalnum(static_cast<unsigned char>(m_strText[m_uiPos])) || m_strText[m_uiPos] == '_'))
            Advance();
        strWord = m_strText.substr(uiStart, m_uiPos - uiStart);
        if (strWord.empty() || std::isdigit(static_cast<unsigned char>(strWord[0])))
            return Fail(m_uiLine, std::string("expected ") + pcWhat + Found());
        return true;
    }

    bool Number(float& fValue)
    {
        SkipSpace();
        const char* pcStart = m_strText.c_str() + m_uiPos;
        char* pcEnd = nullptr;
        // strtof sets errno but does not clear it, so an old ERANGE would refuse a good number.
        // With the reset, ERANGE comes from this number, as for "1e50", too large for a float.
        errno = 0;
        fValue = std::strtof(pcStart, &pcEnd);
        if (pcEnd == pcStart || errno == ERANGE)
            return Fail(m_uiLine, "expected a number" + Found());
        m_uiPos += static_cast<size_t>(pcEnd - pcStart);
        if (m_uiPos < m_strText.size() && (m_strText[m_uiPos] == 'f' || m_strText[m_uiPos] == 'F'))
            ++m_uiPos;
        return true;
    }

    bool String(std::string& str)
    {
        if (!Expect('"'))
            return false;
        // There are no escapes: the next quote ends the string, and a newline before it is an
        // error. Spaces after the opening quote are kept.
        size_t uiEnd = m_strText.find_first_of("\"\n", m_uiPos);
        if (uiEnd == std::string::npos || m_strText[uiEnd] != '"')
            return Fail(m_uiLine, "unterminated string");
        str = m_strText.substr(m_uiPos, uiEnd - m_uiPos);
        m_uiPos = uiEnd + 1;
        return true;
    }

    // A number, or true / false.
    bool Value(float& fValue)
    {
        SkipSpace();
        if (m_strText.compare(m_uiPos, 4, "true") == 0 || m_strText.compare(m_uiPos, 5, "false") == 0)
        {
            std::string strWord;
            Word(strWord, "a value");
            fValue = strWord == "true" ? 1.0f : 0.0f;
            return true;
        }
        return Number(fValue);
    }

    // Reads an optional "<type name = value; ...>". With no "<" it succeeds and leaves the list as
    // it is.
    bool Annotations(std::vector<CAnnotation>& kAnnotations)
    {
        if (!Peek('<'))
            return true;
        Advance();
        std::set<std::string> kNames;
        while (!Peek('>'))
        {
            CAnnotation kAnnotation;
            std::string strType;
            unsigned int uiLine = m_uiLine;
            if (!Word(strType, "an annotation type"))
                return false;
            auto it = Types().find(strType);
            // A count above 1 turns away vectors and matrices, and 0 turns away textures; strings
            // also count 0, so they are let through by name.
            if (it == Types().end() || ValueCount(it->second) > 1 ||
                (ValueCount(it->second) == 0 && it->second != EType::String))
                return Fail(uiLine, "annotation type '" + strType + "' is not string, int, float or bool");
            kAnnotation.m_eType = it->second;
            if (!Word(kAnnotation.m_strName, "an annotation name") || !Expect('='))
                return false;
            if (!kNames.insert(kAnnotation.m_strName).second)
                return Fail(uiLine, "annotation '" + kAnnotation.m_strName + "' given twice");
            if (kAnnotation.m_eType == EType::String ? !String(kAnnotation.m_strString) : !Value(kAnnotation.m_fValue))
                return false;
            if (!Expect(';'))
                return false;
            kAnnotations.push_back(std::move(kAnnotation));
        }
        Advance();
        return true;
    }

    // Reads what follows the type: a name, then in this order an optional ": semantic",
    // annotations and "= default", and the ";". A default must give as many values as the type
    // holds, nine for float3x3; without one, m_kDefault stays empty.
    bool Parameter(EType eType, unsigned int uiLine)
    {
        CParameter kParameter;
        kParameter.m_eType = eType;
        kParameter.m_uiLine = uiLine;
        if (!Word(kParameter.m_strName, "a parameter name"))
            return false;
        if (Peek(':'))
        {
            Advance();
            if (!Word(kParameter.m_strSemantic, "a semantic"))
                return false;
        }
        if (!Annotations(kParameter.m_kAnnotations))
            return false;
        if (Peek('='))
        {
            Advance();
            unsigned int uiCount = ValueCount(eType);
            if (uiCount == 0)
                return Fail(uiLine, "parameter '" + kParameter.m_strName + "' of this type takes no default");
            bool bList = Peek('{');
            if (bList)
                Advance();
            // Runs once for a bare value; in braces it goes on while a comma follows, which the
            // Advance in the condition takes. So "float3 v = 1;" reads one value and fails the
            // count below, while "{1, 0, 0}" passes.
            do
            {
                float fValue = 0.0f;
                if (!Value(fValue))
                    return false;
                kParameter.m_kDefault.push_back(fValue);
                if (kParameter.m_kDefault.size() > uiCount)
                    return Fail(uiLine, "too many values for parameter '" + kParameter.m_strName + "'");
            } while (bList && Peek(',') && (Advance(), true));
            if (bList && !Expect('}'))
                return false;
            if (kParameter.m_kDefault.size() != uiCount)
                return Fail(uiLine,
                            "parameter '" + kParameter.m_strName + "' needs " + std::to_string(uiCount) + " values");
        }
        if (!Expect(';'))
            return false;
        m_kSource.m_kParameters.push_back(std::move(kParameter));
        return true;
    }

    // Reads a name, the inputs a vertex shader may list as "(type name : semantic, ...)" and the
    // body. An input type may be any word here; BuildPassSources writes it into the GLSL
    // unchanged.
    bool Shader(bool bVertex, unsigned int uiLine)
    {
        CShader kShader;
        kShader.m_bVertex = bVertex;
        kShader.m_uiLine = uiLine;
        if (!Word(kShader.m_strName, "a shader name"))
            return false;
        if (Peek('('))
        {
            if (!bVertex)
                return Fail(m_uiLine, "only vertex shaders have inputs");
            Advance();
            while (!Peek(')'))
            {
                CVertexInput kInput;
                // A comma is asked for before every input but the first, so a trailing comma fails
                // at the missing type.
                if (!kShader.m_kInputs.empty() && !Expect(','))
                    return false;
                if (!Word(kInput.m_strType, "an input type") || !Word(kInput.m_strName, "an input name") ||
                    !Expect(':') || !Word(kInput.m_strSemantic, "an input semantic"))
                    return false;
                kShader.m_kInputs.push_back(std::move(kInput));
            }
            Advance();
        }
        if (!Expect('{'))
            return false;
        // The body is GLSL, taken as it stands up to its closing brace.
        unsigned int uiBodyLine = m_uiLine;
        size_t uiStart = m_uiPos;
        // The "{" already taken counts as one. In "{ if (a) { b; } }" the depth goes 1, 2, 1, 0,
        // and the loop stops with the position on the last "}", which stays out of the body.
        int iDepth = 1;
        while (m_uiPos < m_strText.size())
        {
            // Comments are passed over whole so that a brace inside one is not counted; their text
            // stays in the body.
            if (!SkipComment())
            {
                char c = m_strText[m_uiPos];
                if (c == '{')
                    ++iDepth;
                else if (c == '}' && --iDepth == 0)
                    break;
                Advance();
            }
        }
        if (iDepth != 0)
            return Fail(uiLine, "shader '" + kShader.m_strName + "' has no closing brace");
        kShader.m_strBody = m_strText.substr(uiStart, m_uiPos - uiStart);
        // The line kept is that of the body's "{", not of the keyword, because BuildPassSources
        // writes it before the body as its #line.
        kShader.m_uiLine = uiBodyLine;
        Advance();
        m_kSource.m_kShaders.push_back(std::move(kShader));
        return true;
    }

    // Reads the name, annotations and "name = value;" settings of a pass. Shader names are stored
    // without a lookup, as the shader may be declared further down; Check finds them later.
    bool Pass(CPass& kPass)
    {
        if (!Word(kPass.m_strName, "a pass name") || !Annotations(kPass.m_kAnnotations) || !Expect('{'))
            return false;
        while (!Peek('}'))
        {
            std::string strState;
            unsigned int uiLine = m_uiLine;
            if (!Word(strState, "a render state") || !Expect('='))
                return false;
            std::string strKey = Lower(strState);
            if (strKey == "vertexshader" || strKey == "pixelshader")
            {
                std::string& strShader = strKey == "vertexshader" ? kPass.m_strVertexShader : kPass.m_strPixelShader;
                if (!Word(strShader, "a shader name"))
                    return false;
            }
            else
            {
                auto it = States().find(strKey);
                if (it == States().end())
                    return Fail(uiLine, "unknown render state '" + strState + "'");
                uint32_t uiValue = 0;
                if (it->second.empty())
                {
                    float fValue = 0.0f;
                    if (!Number(fValue))
                        return false;
                    // The negated range also refuses NaN, which strtof can read. A fraction is
                    // caught on the way back: 1.5 becomes 1 and then 1.0, which differs.
                    if (!(fValue >= 0.0f && fValue <= 4294967295.0f) ||
                        fValue != static_cast<float>(static_cast<uint32_t>(fValue)))
                        return Fail(uiLine, "render state '" + strState + "' needs a whole number");
                    uiValue = static_cast<uint32_t>(fValue);
                }
                else
                {
                    std::string strValue;
                    if (!Word(strValue, "a render-state value"))
                        return false;
                    auto itValue = it->second.find(Lower(strValue));
                    if (itValue == it->second.end())
                        return Fail(uiLine, "'" + strValue + "' is no value of render state '" + strState + "'");
                    uiValue = itValue->second;
                }
                // States keep the file's order, repeats included, and the spelling used there
                // rather than the lower-case key, so whoever reads them must allow for case.
                kPass.m_kStates.emplace_back(strState, uiValue);
            }
            if (!Expect(';'))
                return false;
        }
        Advance();
        return true;
    }

    // The technique is stored after its closing brace and the test for a pass, so m_kTechniques
    // holds no half-read one.
    bool Technique(unsigned int uiLine)
    {
        CTechnique kTechnique;
        kTechnique.m_uiLine = uiLine;
        if (!Word(kTechnique.m_strName, "a technique name") || !Annotations(kTechnique.m_kAnnotations) || !Expect('{'))
            return false;
        while (!Peek('}'))
        {
            std::string strWord;
            unsigned int uiPassLine = m_uiLine;
            if (!Word(strWord, "'pass'"))
                return false;
            if (strWord != "pass")
                return Fail(uiPassLine, "expected 'pass', found '" + strWord + "'");
            CPass kPass;
            if (!Pass(kPass))
                return false;
            // Tests that both names were given; whether such shaders exist is left to Check.
            if (kPass.m_strVertexShader.empty() || kPass.m_strPixelShader.empty())
                return Fail(uiPassLine, "pass '" + kPass.m_strName + "' needs a vertex and a pixel shader");
            kTechnique.m_kPasses.push_back(std::move(kPass));
        }
        Advance();
        if (kTechnique.m_kPasses.empty())
            return Fail(uiLine, "technique '" + kTechnique.m_strName + "' has no pass");
        m_kSource.m_kTechniques.push_back(std::move(kTechnique));
        return true;
    }

    // Names are unique in their kind and passes name shaders of the right kind.
    bool Check()
    {
        // One set serves parameters and shaders, so a shader may not take a parameter's name.
        // Techniques have a set of their own and may share a name with either.
        std::set<std::string> kNames;
        for (const CParameter& kParameter : m_kSource.m_kParameters)
            if (!kNames.insert(kParameter.m_strName).second)
                return Fail(kParameter.m_uiLine, "parameter '" + kParameter.m_strName + "' declared twice");
        for (const CShader& kShader : m_kSource.m_kShaders)
            if (!kNames.insert(kShader.m_strName).second)
                return Fail(kShader.m_uiLine, "name '" + kShader.m_strName + "' declared twice");
        std::set<std::string> kTechniques;
        for (const CTechnique& kTechnique : m_kSource.m_kTechniques)
        {
            if (!kTechniques.insert(kTechnique.m_strName).second)
                return Fail(kTechnique.m_uiLine, "technique '" + kTechnique.m_strName + "' declared twice");
            for (const CPass& kPass : kTechnique.m_kPasses)
            {
                const CShader* pkVertex = m_kSource.FindShader(kPass.m_strVertexShader);
                const CShader* pkPixel = m_kSource.FindShader(kPass.m_strPixelShader);
                // FindShader searches both kinds of shader, so the kind must be tested too: a
                // pixel shader named as the vertex shader is refused here.
                if (pkVertex == nullptr || !pkVertex->m_bVertex)
                    return Fail(kTechnique.m_uiLine, "pass '" + kPass.m_strName + "' names no vertex shader '" +
                                                         kPass.m_strVertexShader + "'");
                if (pkPixel == nullptr || pkPixel->m_bVertex)
                    return Fail(kTechnique.m_uiLine, "pass '" + kPass.m_strName + "' names no pixel shader '" +
                                                         kPass.m_strPixelShader + "'");
            }
        }
        if (m_kSource.m_kTechniques.empty())
            return Fail(1, "the file has no technique");
        return true;
    }

    const std::string& m_strFile;
    const std::string& m_strText;
    CSource& m_kSource;
    CError& m_kError;
    // Index of the next character to read. m_uiLine is its line, counted from 1, and the two must
    // move together past a newline.
    size_t m_uiPos = 0;
    unsigned int m_uiLine = 1;
    unsigned int m_uiOpenComment = 0; // line of a "/*" never closed
};

} // namespace

// How many floats a value of the type takes. It is 0 for strings and textures, which is how
// Parameter knows that they take no default.
unsigned int ValueCount(EType eType)
{
    switch (eType)
    {
    case EType::Bool:
    case EType::Int:
    case EType::Float:
        return 1;
    case EType::Float2:
        return 2;
    case EType::Float3:
        return 3;
    case EType::Float4:
        return 4;
    case EType::Float3x3:
        return 9;
    case EType::Float4x4:
        return 16;
    default:
        return 0;
    }
}

// The first shader of that name, or null. The pointer goes into m_kShaders and is good until that
// vector grows or is replaced.
const CShader* CSource::FindShader(const std::string& strName) const
{
    for (const CShader& kShader : m_kShaders)
        if (kShader.m_strName == strName)
            return &kShader;
    return nullptr;
}

bool Parse(const std::string& strFile, const std::string& strText, CSource& kSource, CError& kError)
{
    return CParser(strFile, strText, kSource, kError).Run();
}

bool CompileFile(const std::string& strPath, const CMacros& kMacros, CSource& kSource, CError& kError)
{
    std::ifstream kFile(strPath, std::ios::binary);
    if (!kFile)
    {
        kError = {strPath, 0, "cannot open the file"};
        return false;
    }
    std::string strText;
    char acBuffer[65536];
    // On a short last block read fails but gcount is above 0, so the block is still appended and
    // the next round ends the loop. The size is tested after each block, so reading stops soon
    // after the bound is passed.
    while (kFile.read(acBuffer, sizeof(acBuffer)) || kFile.gcount() > 0)
    {
        strText.append(acBuffer, static_cast<size_t>(kFile.gcount()));
        if (strText.size() > kMaxFileSize)
        {
            kError = {strPath, 0, "the file is too large"};
            return false;
        }
    }
    // The parser hands its text to strtof as a C string, which would end at a NUL.
    if (strText.find('\0') != std::string::npos)
    {
        kError = {strPath, 0, "the file is not text"};
        return false;
    }
    CPreprocessed kPlain;
    // The order matters: Parse needs the preprocessed text, ExpandShaders the CSource that Parse
    // filled, and BoundShaders comes last to weigh the bodies as they stand by then. A failure
    // stops the chain and leaves its own kError.
    if (!Preprocess(strPath, strText, kMacros, kPlain, kError) || !Parse(strPath, kPlain.m_strText, kSource, kError) ||
        !ExpandShaders(kPlain, kMacros, kSource, kError) || !BoundShaders(kSource, kError))
        return false;
    kSource.m_kMacros = kMacros;
    return true;
}

} // namespace D3DXEffect
