/*
 * Feeds small effect texts to the preprocessor and to CD3DXEffect::CreateFromFile, and checks
 * either the effect that results or the error's file, line and words. Tests of whole effects write
 * their text to a temporary directory first, while those of conditions and macro expansion call
 * Preprocess directly. Most tests walk a table of cases, with helpers generating the texts that
 * grow exponentially when expanded. Those cases are also timed against a shared limit, so a bound
 * that stops working shows up as a slow case. No rendering device is created here.
 */
#include "Platform/D3DX/D3DXEffect.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using D3DXEffect::CError;
using D3DXEffect::CMacros;

namespace
{

const char* const kFlatRed = R"(// A flat colour, with a lit variant.
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4 Colour < string UIName = "Colour"; > = {1, 0, 0, 1};
float Unused = 0.5;
texture BaseMap < string NTM = "base"; >;

#if NbLights > 0
float3 LightDirection : LIGHTDIRECTION = {0, 0, -1};
#endif

vertexshader FlatVS(vec3 aPosition : POSITION, vec3 aNormal : NORMAL)
{
    out vec3 vNormal;
    void main() { vNormal = aNormal; gl_Position = WorldViewProj * vec4(aPosition, 1.0); }
}

pixelshader FlatPS
{
    in vec3 vNormal;
    out vec4 oColour;
    void main() { /* } in a comment */ oColour = Colour; }
}

technique Flat < string classname = "FlatRed"; string shadername = "FlatRed"; int Order = 2; >
{
    pass P0
    {
        ZEnable = true;
        CullMode = None;
        AlphaRef = 128;
        VertexShader = FlatVS;
        PixelShader = FlatPS;
    }
    pass P1 { SrcBlend = One; DestBlend = InvSrcAlpha; VertexShader = FlatVS; PixelShader = FlatPS; }
}
)";

// Macros L0 (the leaf) to Ln, level i being level i-1 twice over.
std::string Chain(int iLevels, const char* pcLeaf)
{
    // The text takes iLevels + 1 lines, so whatever follows starts on line iLevels + 2. Fully
    // expanded, the last level holds 2^iLevels leaves: L2 becomes ((1 + 1) + (1 + 1)) for the leaf
    // 1.
    std::string strText = std::string("#define L0 ") + pcLeaf + "\n";
    for (int i = 1; i <= iLevels; ++i)
        strText +=
            "#define L" + std::to_string(i) + " (L" + std::to_string(i - 1) + " + L" + std::to_string(i - 1) + ")\n";
    return strText;
}

} // namespace

// Loads the text without macros, so NbLights counts as 0 in its condition, and goes through what
// the parser stored: techniques, annotations, passes, parameters and shader inputs.
TEST(EffectFile, NullCompileGivesTechniquesParametersAndAnnotations)
{
    ::Test::CTempDir kDir;
    std::string strPath = kDir.WriteFile("FlatRed.fx", kFlatRed).string();
    CError kError;
    auto pkEffect = CD3DXEffect::CreateFromFile(strPath, {}, kError);
    ASSERT_NE(pkEffect, nullptr) << kError.Format();

    ASSERT_EQ(pkEffect->GetTechniqueCount(), 1u);
    const auto* pkFlat = pkEffect->GetTechniqueByName("Flat");
    ASSERT_EQ(pkFlat, pkEffect->GetTechnique(0));
    EXPECT_EQ(pkEffect->GetTechniqueIndex(pkFlat), 0);
    EXPECT_EQ(pkEffect->GetTechniqueByName("Lit"), nullptr);
    const auto* pkClass = CD3DXEffect::GetAnnotationByName(pkFlat->m_kAnnotations, "classname");
    ASSERT_NE(pkClass, nullptr);
    EXPECT_EQ(pkClass->m_strString, "FlatRed");
    // Order is declared as an int, but its number is read from the float member.
    EXPECT_EQ(CD3DXEffect::GetAnnotationByName(pkFlat->m_kAnnotations, "Order")->m_fValue, 2.0f);
    ASSERT_EQ(pkFlat->m_kPasses.size(), 2u);
    // States keep the order of the text, with words turned into Direct3D numbers: true becomes 1
    // and None becomes 1, the value of D3DCULL_NONE. The two shader assignments are not among
    // them.
    EXPECT_EQ(pkFlat->m_kPasses[0].m_kStates,
              (std::vector<std::pair<std::string, uint32_t>>{{"ZEnable", 1}, {"CullMode", 1}, {"AlphaRef", 128}}));

    // The condition left LightDirection out.
    EXPECT_EQ(pkEffect->GetParameterCount(), 4u);
    EXPECT_EQ(pkEffect->GetParameterByName("LightDirection"), nullptr);
    const auto* pkColour = pkEffect->GetParameterByName("Colour");
    ASSERT_NE(pkColour, nullptr);
    std::vector<float> kValues;
    ASSERT_TRUE(pkEffect->GetFloats(pkColour, kValues));
    EXPECT_EQ(kValues, (std::vector<float>{1, 0, 0, 1}));
    // WorldViewProj is declared first and so has index 0; the lookup by semantic must give that
    // same parameter object.
    EXPECT_EQ(pkEffect->GetParameterBySemantic("WORLDVIEWPROJECTION"), pkEffect->GetParameter(0));

    const auto* pkShader = pkEffect->GetSource().FindShader("FlatVS");
    ASSERT_NE(pkShader, nullptr);
    ASSERT_EQ(pkShader->m_kInputs.size(), 2u);
    EXPECT_EQ(pkShader->m_kInputs[1].m_strSemantic, "NORMAL");
    // The line is that of the body's opening brace, one below the shader's header. It also shows
    // that the lines dropped by the condition above are still counted.
    EXPECT_EQ(pkShader->m_uiLine, 12u);
}

// With NbLights at 2 the light parameter is declared, but being declared is not being used. Colour
// is read by the pixel shader and WorldViewProj by the vertex shader, so both stages count towards
// a technique's use.
TEST(EffectFile, MacrosSelectParametersAndUseIsPerTechnique)
{
    ::Test::CTempDir kDir;
    std::string strPath = kDir.WriteFile("FlatRed.fx", kFlatRed).string();
    CError kError;
    auto pkEffect = CD3DXEffect::CreateFromFile(strPath, {{"NbLights", "2"}}, kError);
    ASSERT_NE(pkEffect, nullptr) << kError.Format();
    const auto* pkFlat = pkEffect->GetTechnique(0);
    ASSERT_NE(pkEffect->GetParameterByName("LightDirection"), nullptr);
    EXPECT_TRUE(pkEffect->IsParameterUsed(pkEffect->GetParameterByName("Colour"), pkFlat));
    EXPECT_TRUE(pkEffect->IsParameterUsed(pkEffect->GetParameterByName("WorldViewProj"), pkFlat));
    EXPECT_FALSE(pkEffect->IsParameterUsed(pkEffect->GetParameterByName("Unused"), pkFlat));
    EXPECT_FALSE(pkEffect->IsParameterUsed(pkEffect->GetParameterByName("LightDirection"), pkFlat));
    // A failed lookup gives null, so its result can be passed on without a check and counts as
    // unused.
    EXPECT_FALSE(pkEffect->IsParameterUsed(nullptr, pkFlat));
}

// Walks the required order of calls, Begin, BeginPass, EndPass, End, and tries the wrong call at
// each stage. Wrong calls return false and leave the state as it was, since the right call still
// succeeds afterwards.
TEST(EffectFile, BeginCountsPassesAndStatesNestOnlyOnce)
{
    ::Test::CTempDir kDir;
    CError kError;
    auto pkEffect = CD3DXEffect::CreateFromFile(kDir.WriteFile("FlatRed.fx", kFlatRed).string(), {}, kError);
    ASSERT_NE(pkEffect, nullptr) << kError.Format();
    unsigned int uiPasses = 0;
    EXPECT_FALSE(pkEffect->BeginPass(0));
    ASSERT_TRUE(pkEffect->Begin(uiPasses));
    EXPECT_EQ(uiPasses, 2u);
    EXPECT_FALSE(pkEffect->Begin(uiPasses));
    // Between Begin and End the technique is locked, even against being set to the one already in
    // use.
    EXPECT_FALSE(pkEffect->SetTechnique(pkEffect->GetTechnique(0)));
    // Two passes make 0 and 1 the valid indices, so 2 is the first one out of range.
    EXPECT_FALSE(pkEffect->BeginPass(2));
    ASSERT_TRUE(pkEffect->BeginPass(1));
    EXPECT_EQ(pkEffect->GetActivePass()->m_strName, "P1");
    EXPECT_TRUE(pkEffect->EndPass());
    EXPECT_FALSE(pkEffect->EndPass());
    EXPECT_TRUE(pkEffect->End());

    const float afColour[4] = {0, 1, 0, 1};
    const auto* pkColour = pkEffect->GetParameterByName("Colour");
    EXPECT_TRUE(pkEffect->SetFloats(pkColour, afColour, 4));
    // Colour is a float4, so a fifth value is refused instead of being cut off; a texture is
    // refused because the parameter's type does not match.
    EXPECT_FALSE(pkEffect->SetFloats(pkColour, afColour, 5));
    EXPECT_FALSE(pkEffect->SetTexture(pkColour, 3));
    EXPECT_TRUE(pkEffect->SetTexture(pkEffect->GetParameterByName("BaseMap"), 3));
    EXPECT_EQ(pkEffect->GetTexture(pkEffect->GetParameterByName("BaseMap")), 3u);
}

// Evaluates one condition at a time with A as 3 and B as 0, and tells from the surviving branch
// whether it held.
TEST(EffectFile, PreprocessorConditions)
{
    struct CCase
    {
        const char* m_pcCondition;
        bool m_bTrue;
    };
    // A name without a definition counts as 0, while defined looks at existence alone, so
    // defined(B) holds although B is 0. Worked with A = 3: (A + 1) * 2 is 8, A % 2 is 1, 1 << A is
    // 8, and Twice expands to A * 2, which is 6.
    const CCase akCases[] = {
        {"1", true},
        {"0", false},
        {"A", true},
        {"B", false},
        {"Missing", false},
        {"defined(B)", true},
        {"defined Missing", false},
        {"!defined(Missing) && A == 3", true},
        {"A > 2 && A < 4", true},
        {"A >= 4 || B != 0", false},
        {"(A + 1) * 2 == 8", true},
        {"A % 2 == 1 && (1 << A) == 8", true},
        {"-A < 0", true},
        {"Twice == 6", true},
    };
    for (const CCase& kCase : akCases)
    {
        // Six lines with no newline after the last: the definition, the condition, yes, #else, no
        // and #endif. The output therefore holds five newlines whichever branch is taken.
        std::string strText =
            std::string("#define Twice A * 2\n#if ") + kCase.m_pcCondition + "\nyes\n#else\nno\n#endif";
        D3DXEffect::CPreprocessed kOut;
        CError kError;
        ASSERT_TRUE(D3DXEffect::Preprocess("t.fx", strText, {{"A", "3"}, {"B", "0"}}, kOut, kError))
            << kCase.m_pcCondition << ": " << kError.Format();
        // Line numbers are kept: the taken branch stays on its own line, and
        // the definition leaves the text for the shader bodies.
        EXPECT_EQ(kOut.m_strText, kCase.m_bTrue ? "\n\nyes\n\n\n" : "\n\n\n\nno\n") << kCase.m_pcCondition;
        // A and B, which come from the caller, are not listed; the one entry is the file's own
        // definition, with its text stored unexpanded.
        ASSERT_EQ(kOut.m_kDefinitions.size(), 1u);
        EXPECT_EQ(kOut.m_kDefinitions[0].m_strText, "A * 2");
    }
}

// Each text holds one fault, and loading must give null together with the path, the line and the
// telling words of the message.
TEST(EffectFile, BrokenFilesAreRefusedWithFileAndLine)
{
    struct CCase
    {
        const char* m_pcText;
        unsigned int m_uiLine;
        const char* m_pcWords;
    };
    const CCase akCases[] = {
        {"#if 1\nfloat A;\n", 1, "#if without #endif"},
        {"float A;\n#endif\n", 2, "#endif without #if"},
        {"\n\n#error NbBones too large\n", 3, "NbBones too large"},
        {"#if NbBones > \n#endif\n", 1, "condition"},
        {"#if 1 / 0\n#endif\n", 1, "division by zero"},
        {"#else\n", 1, "#else without #if"},
        {"#if 1\n#else\n#else\n#endif\n", 3, "after #else"},
        {"#pragma once\n", 1, "unknown directive"},
        {"#define 3x\n", 1, "macro name"},
        {"float4 C = {1, 2, 3};\n", 1, "needs 4 values"},
        {"float4 C = {1, 2, 3, 4, 5};\n", 1, "too many values"},
        {"float A;\nfloat A;\n", 2, "declared twice"},
        {"\nfloat B = ;\n", 2, "expected a number"},
        {"float B = 1e999;\n", 1, "expected a number"},
        {"half H;\n", 1, "unknown declaration 'half'"},
        {"texture T = 1;\n", 1, "takes no default"},
        {"string S < string N = \"x; >;\n", 1, "unterminated string"},
        {"float F < float4 V = 1; >;\n", 1, "annotation type"},
        {"vertexshader V { void main() {\n", 1, "no closing brace"},
        {"pixelshader P(vec3 a : POSITION) { }\n", 1, "only vertex shaders"},
        {"technique T { pass P { VertexShader = V; PixelShader = P; } }\n", 1, "names no vertex shader"},
        {"technique T { pass P { VertexShader = V; } }\n", 1, "needs a vertex and a pixel shader"},
        {"\ntechnique T { }\n", 2, "has no pass"},
        {"float A;\n", 1, "no technique"},
        {"technique T { pass P {\nFogEnable = true; } }\n", 2, "unknown render state 'FogEnable'"},
        {"technique T { pass P {\nZEnable = maybe; } }\n", 2, "no value of render state"},
        {"technique T { pass P {\nAlphaRef = -1; } }\n", 2, "whole number"},
        {"technique T < string classname = \"A\"; string classname = \"B\"; > { }\n", 1, "given twice"},
        {"vertexshader V { void main() {} }\npixelshader P { void main() {} }\n"
         "technique T { pass P0 { VertexShader = V; PixelShader = P; } }\n\n/* never closed\n",
         5, "unterminated comment"},
        {"vertexshader V {\nvoid main() { /* } */ }\n/* }\n", 3, "unterminated comment"},
        {"float A; /* float B;\n", 1, "unterminated comment"},
    };
    ::Test::CTempDir kDir;
    for (const CCase& kCase : akCases)
    {
        std::string strPath = kDir.WriteFile("Broken.fx", kCase.m_pcText).string();
        CError kError;
        EXPECT_EQ(CD3DXEffect::CreateFromFile(strPath, {}, kError), nullptr) << kCase.m_pcText;
        EXPECT_EQ(kError.m_strFile, strPath);
        EXPECT_EQ(kError.m_uiLine, kCase.m_uiLine) << kCase.m_pcText << " -> " << kError.Format();
        // Only a fragment of the message is compared, so the rest of its wording can change
        // without touching the table.
        EXPECT_NE(kError.m_strText.find(kCase.m_pcWords), std::string::npos)
            << kCase.m_pcText << " -> " << kError.Format();
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // test for the prefix path(line).
        EXPECT_EQ(kError.Format().rfind(strPath + "(" + std::to_string(kCase.m_uiLine) + "): ", 0), 0u);
    }
    CError kError;
    // Faults of the file as a whole have no meaningful line, so only their words are checked. The
    // second file is 5 MiB of spaces, refused for its size although it holds no declaration at
    // all.
    EXPECT_EQ(CD3DXEffect::CreateFromFile((kDir.Path() / "None.fx").string(), {}, kError), nullptr);
    EXPECT_NE(kError.m_strText.find("cannot open"), std::string::npos);
    EXPECT_EQ(CD3DXEffect::CreateFromFile(kDir.WriteFile("Huge.fx", std::string(5u << 20, ' ')).string(), {}, kError),
              nullptr);
    EXPECT_NE(kError.m_strText.find("too large"), std::string::npos);
}

// An unbounded expansion of the longest chain below would read 2^42 terms and
// run for hours, so a bound far above the few milliseconds a case takes still
// catches it while a machine loaded by a parallel test run never trips it.
#if defined(NDEBUG)
constexpr std::chrono::milliseconds kQuick(1000);
#else
// Unoptimised, sanitised builds do the same work many times slower.
constexpr std::chrono::milliseconds kQuick(5000);
#endif

// Macro texts read by one directive are bounded, so a short file cannot make
// the preprocessor work for ever, and each fault is reported once.
TEST(EffectFile, MacroExpansionIsBoundedAndFaultsAreReportedOnce)
{
    // Reading level n reads 2^(n+2) - 2 terms.
    auto chain = [](int iLevels)
    {
        // Comparing the last level with 2^n checks the value as well as the end of the expansion:
        // for 10 levels the condition reads L10 == 1024. The shift is done in 64 bits because 40
        // levels would overflow an int.
        return Chain(iLevels, "1") + "#if L" + std::to_string(iLevels) + " == " + std::to_string(1LL << iLevels) +
               "\nyes\n#endif\n";
    };
    // Directives each under their own bound add up to the file's: level 11
    // reads 8,190 terms, so the sixteenth "#if" after the chain's own (lines
    // 16, 18, ...) runs out.
    std::string strRepeated = chain(11);
    // By the failing line the file has read L11 seventeen times, about 17 * 8,190 = 139,230 terms,
    // although no single directive came near that number.
    for (int i = 0; i < 100; ++i)
        strRepeated += "#if L11 > 0\n#endif\n";
    std::string strDeep;
    for (int i = 0; i < 70; ++i)
        strDeep += "#define D" + std::to_string(i) + " D" + std::to_string(i + 1) + "\n";
    struct CCase
    {
        std::string m_strText;
        // Left at 0 and not looked at when the case is accepted.
        unsigned int m_uiLine;
        const char* m_pcError; // nullptr: accepted, and the branch is taken
    };
    // A fault inside a macro is reported on the line of the directive that read it, with the macro
    // whose own text is at fault: A leads to B, and B's text lacks the parenthesis, so the message
    // names B. A cycle is reported under the macro that is met again, so A to B to A names A.
    const CCase akCases[] = {
        {chain(10), 0, nullptr},
        {chain(40), 42, "macro expansion too large"},
        {chain(24), 26, "macro expansion too large"},
        {strRepeated, 16 + 2 * 15, "macro expansion too large"},
        {"#define A A\n#if A\n#endif\n", 2, "macro A names itself"},
        {"#define A (B + 1)\n#define B A\n\n#if A\n#endif\n", 4, "macro A names itself"},
        {strDeep + "#if D0\n#endif\n", 71, "macros nest too deeply"},
        {"#define A 1 / B\n#define B 0\n#if A\n#endif\n", 3, "in macro A: division by zero in condition"},
        {"#define A B\n#define B (1\n#if A\n#endif\n", 3, "in macro B: missing ')' in condition"},
        {"#define A 1 2\n#if 0\n#elif A\n#endif\n", 3, "in macro A: unexpected '2' in condition"},
    };
    for (const CCase& kCase : akCases)
    {
        D3DXEffect::CPreprocessed kOut;
        CError kError;
        // The steady clock cannot jump when the system time is set, so the measured time is real
        // elapsed time.
        const auto kStart = std::chrono::steady_clock::now();
        const bool bDone = D3DXEffect::Preprocess("t.fx", kCase.m_strText, {}, kOut, kError);
        const auto kTaken = std::chrono::steady_clock::now() - kStart;
        EXPECT_LT(kTaken, kQuick) << kCase.m_strText;
        if (kCase.m_pcError == nullptr)
        {
            EXPECT_TRUE(bDone) << kError.Format();
            EXPECT_NE(kOut.m_strText.find("\nyes\n"), std::string::npos);
            continue;
        }
        EXPECT_FALSE(bDone) << kCase.m_strText;
        // The whole message is compared, not a part of it, so a fault reported twice or with a
        // second macro prefix would fail here.
        EXPECT_EQ(kError.Format(), "t.fx(" + std::to_string(kCase.m_uiLine) + "): " + kCase.m_pcError)
            << kCase.m_strText;
    }
}

// The shader bodies get their macros replaced here, within the directives'
// budget, and the GLSL compiler gets no definition it could expand without
// bound (a chain of 24 macros each using the next twice takes it a minute).
TEST(EffectFile, ShaderBodiesAreExpandedWithinTheBudgetAndGlGetsNoDefinition)
{
    // The leaf is a float literal here, because the expanded text has to stand in GLSL where a
    // float is expected.
    auto chain = [](int iLevels) { return Chain(iLevels, "1.0"); };
    // One name standing for 100,000 characters, used 20 times, comes to 2,000,000 characters. It
    // shows that the length of the expanded text is bounded too, since the number of names
    // replaced is small.
    std::string strMany = "#define Long " + std::string(100000, 'x') + "\n";
    std::string strUses;
    for (int i = 0; i < 20; ++i)
        strUses += "Long + ";
    struct CCase
    {
        std::string m_strBefore; // lines before the pixel shader
        std::string m_strColour; // what the pixel shader writes
        CMacros m_kMacros;
        std::string m_strAfter;   // lines after the pixel shader
        const char* m_pcExpected; // in the pixel shader's source without spaces, or the fault
        bool m_bFault;
    };
    // Unlike in a condition, a macro naming itself is no fault in a body: the inner name stays as
    // it is. A gives A + 1.0, and D0 becomes D1, then D0 D1, where both names are already being
    // expanded and are left alone. Only definitions above the shader count, and the file's #undef
    // also removes a macro given by the caller. A # inside a body is refused, whether written
    // there or brought in by a macro.
    const CCase akCases[] = {
        {"#define Red vec4(1.0, 0.0, 0.0, 1.0) // red\n", "Red", {}, "", "oColour=vec4(1.0,0.0,0.0,1.0);", false},
        {"#define One Two\n#define Two 1.0\n", "vec4(One)", {}, "", "vec4(1.0)", false},
        // Compile macros read as they did for GL: an empty one as 1.
        {"", "vec4(NbLights, Flag, 0.0, 1.0)", {{"NbLights", "2"}, {"Flag", ""}}, "", "vec4(2,1,0.0,1.0)", false},
        // Names of other tokens, comments and later definitions stay.
        {"#define x 2.0\n#define e 9.0\n",
         "vec4(1e-3, x /* x */, 0.0, 1.0)",
         {},
         "#define vec4 none\n",
         "vec4(1e-3,2.0/*x*/,0.0,1.0);",
         false},
        {"#define A A + 1.0\n", "vec4(A)", {}, "", "vec4(A+1.0)", false},
        {"#undef NbLights\n", "vec4(NbLights)", {{"NbLights", "2"}}, "", "vec4(NbLights)", false},
        {chain(8), "vec4(L8)", {}, "", "1.0", false},
        {chain(24), "vec4(L24)", {}, "", "macro expansion too large", true},
        {chain(40), "vec4(L40)", {}, "", "macro expansion too large", true},
        {strMany, strUses + "vec4(1.0)", {}, "", "macro expansion too large", true},
        {"#define D0 D1\n#define D1 D0 D1\n", "vec4(D0)", {}, "", "vec4(D0D1)", false},
        {"", "vec4(1.0); /**/#define B C", {}, "", "'#' in shader P", true},
        {"#define H #\n", "vec4(H)", {}, "", "in macro H: '#' in a shader", true},
    };
    ::Test::CTempDir kDir;
    for (const CCase& kCase : akCases)
    {
        // The case's colour always lands on the fourth line after m_strBefore, below the shader's
        // name, its opening brace and the output declaration.
        const std::string strText =
            kCase.m_strBefore + "pixelshader P\n{\nout vec4 oColour;\nvoid main() { oColour = " + kCase.m_strColour +
            "; }\n}\n" + kCase.m_strAfter +
            "vertexshader V(vec3 aPosition : POSITION) { void main() { gl_Position = "
            "vec4(aPosition, 1.0); } }\n"
            "technique T { pass P0 { VertexShader = V; PixelShader = P; } }\n";
        // A fault in a body is reported on its own line: one line of definitions before the shader
        // makes it 1 + 4 = 5.
        const unsigned int uiColourLine =
            static_cast<unsigned int>(std::count(kCase.m_strBefore.begin(), kCase.m_strBefore.end(), '\n')) + 4;
        const std::string strPath = kDir.WriteFile("Body.fx", strText).string();
        CError kError;
        const auto kStart = std::chrono::steady_clock::now();
        auto pkEffect = CD3DXEffect::CreateFromFile(strPath, kCase.m_kMacros, kError);
        EXPECT_LT(std::chrono::steady_clock::now() - kStart, kQuick) << kCase.m_strColour;
        if (kCase.m_bFault)
        {
            EXPECT_EQ(pkEffect, nullptr) << kCase.m_strColour;
            EXPECT_EQ(kError.Format(), strPath + "(" + std::to_string(uiColourLine) + "): " + kCase.m_pcExpected);
            continue;
        }
        ASSERT_NE(pkEffect, nullptr) << kError.Format();
        std::string strVertex;
        std::string strPixel;
        std::vector<std::string> kAttributes;
        D3DXEffect::BuildPassSources(pkEffect->GetSource(), pkEffect->GetTechnique(0)->m_kPasses[0], strVertex,
                                     strPixel, kAttributes);
        // Spaces are removed so that the table does not depend on how the expansion spaces its
        // tokens. The expected texts are written without spaces for the same reason.
        std::string strTight = strPixel;
        strTight.erase(std::remove(strTight.begin(), strTight.end(), ' '), strTight.end());
        EXPECT_NE(strTight.find(kCase.m_pcExpected), std::string::npos) << strPixel;
        // Both stages are checked, since a definition left in either would reach the GLSL
        // compiler.
        for (const std::string* pstrSource : {&strVertex, &strPixel})
        {
            EXPECT_EQ(pstrSource->find("#define"), std::string::npos) << *pstrSource;
            EXPECT_EQ(pstrSource->find("#undef"), std::string::npos) << *pstrSource;
        }
    }
    // A directive after other text on a line reaches no shader either.
    CError kError;
    // The # does not start its line, so it is not taken as a directive and reaches the parser of
    // declarations, which refuses it.
    EXPECT_EQ(CD3DXEffect::CreateFromFile(kDir.WriteFile("Hash.fx", "float A; #define B C\n").string(), {}, kError),
              nullptr);
    EXPECT_EQ(kError.Format(), kDir.Path().string() + "/Hash.fx(1): expected a declaration before '#'");
}

// A pixel shader of the file's FlatRed form around a body of the case's.
std::string WithPixelBody(const std::string& strBody)
{
    return "vertexshader V { void main() { gl_Position = vec4(0.0); } }\n"
           "pixelshader P\n{\nout vec4 oColour;\n" +
           strBody + "\n}\ntechnique T { pass P0 { VertexShader = V; PixelShader = P; } }\n";
}

// Functions each calling the one before twice, the last called by main.
std::string CallChain(int iLevels)
{
    // The text grows by one line a level while the work doubles: with every call inlined, f8 holds
    // 256 copies of f0 and f16 holds 65,536.
    std::string strBody = "float f0(float x) { return x * 0.5; }\n";
    for (int i = 1; i <= iLevels; ++i)
        strBody += "float f" + std::to_string(i) + "(float x) { return f" + std::to_string(i - 1) + "(x) + f" +
                   std::to_string(i - 1) + "(x); }\n";
    return strBody + "void main() { oColour = vec4(f" + std::to_string(iLevels) + "(1.0)); }";
}

// No shader reaches the GLSL compiler that it, or the pixels it runs on,
// would spend without bound on; what stays within the bounds compiles.
TEST(EffectFile, ShadersTheCompilerWouldSpendWithoutBoundOnAreRefused)
{
    struct CCase
    {
        const char* m_pcWhat;
        std::string m_strBody;
        const char* m_pcError; // nothing: the file compiles
    };
    // Left open after the less-than sign so that a case can add its own limit and loop body.
    const std::string strLoop = "void main() { float s = 0.0; for (int i = 0; i < ";
    // The two loops that are nested stay below 1024 rounds each, the inner one making 1,001
    // because of its <=, but together they make 1000 * 1,001 = 1,001,000. That is why the refusal
    // speaks of the inlined code and not of a loop. The huge body is refused for its 70,000
    // characters of text, even though they are spaces.
    const CCase akCases[] = {
        {"a call chain of 8", CallChain(8), nullptr},
        {"a call chain of 16", CallChain(16), "shader 'P': its code with every call inlined is above the bound"},
        {"recursion", "float f(float x) { return f(x); }\nvoid main() { oColour = vec4(f(1.0)); }",
         "shader 'P': function 'f' calls itself"},
        {"a loop of 64", strLoop + "64; ++i) { s += 1.0; } oColour = vec4(s); }", nullptr},
        {"a long loop", strLoop + "100000000; ++i) { s += 1.0; } oColour = vec4(s); }",
         "shader 'P': a loop of 100000000 rounds, above the bound of 1024"},
        {"nested loops", strLoop + "1000; ++i) for (int j = 0; j <= 1000; j++) { s += 1.0; } oColour = vec4(s); }",
         "shader 'P': its code with every call inlined is above the bound"},
        {"a loop to a uniform", strLoop + "int(oColour.x); ++i) { s += 1.0; } oColour = vec4(s); }",
         "shader 'P': a loop whose rounds are no constant"},
        {"a while loop", "void main() { while (true) { } }", "shader 'P': a 'while' loop"},
        {"a huge body", "void main() { oColour = vec4(0.0); }\n" + std::string(70000, ' '), "shader 'P': its body of "},
    };
    ::Test::CTempDir kDir;
    for (const CCase& kCase : akCases)
    {
        const std::string strPath = kDir.WriteFile("Bound.fx", WithPixelBody(kCase.m_strBody)).string();
        CError kError;
        const auto kStart = std::chrono::steady_clock::now();
        const std::unique_ptr<CD3DXEffect> pkEffect = CD3DXEffect::CreateFromFile(strPath, {}, kError);
        // The time is checked for refused cases as well, because finding out that a shader is too
        // costly must not itself take long.
        EXPECT_LT(std::chrono::steady_clock::now() - kStart, kQuick) << kCase.m_pcWhat;
        if (kCase.m_pcError == nullptr)
        {
            EXPECT_NE(pkEffect, nullptr) << kCase.m_pcWhat << ": " << kError.Format();
            continue;
        }
        EXPECT_EQ(pkEffect, nullptr) << kCase.m_pcWhat;
        // The line of the shader's body.
        EXPECT_EQ(kError.Format().rfind(strPath + "(3): " + kCase.m_pcError, 0), 0u)
            << kCase.m_pcWhat << ": " << kError.Format();
    }
}
