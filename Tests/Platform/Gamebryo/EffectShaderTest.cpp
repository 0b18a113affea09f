/*
 * Exercises effect shaders from two sides: the flag, key and macro helpers on their own, then a
 * library fed by one small effect source and drawn through a renderer on a null device. The
 * fixture builds renderer, effect file and library for each library test, and its Shader and Draw
 * helpers fetch an initialised shader and push one geometry through it. Flags gathered from the
 * geometry, its extra data, the texturing, the render context and the renderer's global flags
 * choose which compiled variant a draw uses. The tests read that choice back through the
 * configurator's compile and variant counts, so the order of draws and flag changes within a test
 * matters.
 */
#include "Platform/Gamebryo/FXEffectFramework.h"
#include "Platform/Gamebryo/NiD3DXEffectShader.h"
#include "Platform/Gamebryo/NiD3DXEffectShaderLibrary.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiDX9SHController.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// "Lit" reads texture set 0 in both passes; "Coloured" reads vertex
// colours; a variant outlined under the viewer flag fails to compile.
const char* const kShaders = R"(float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4 g_vOutlineColor = {0, 0, 0, 1};
float4 LightColour = {1, 1, 1, 1};
float Unread = 2;

#if NotInViewer == 1 && IsOutlined == 1
#error no outlines in the viewer
#endif

vertexshader UVVS(vec3 aPosition : POSITION, vec2 aUV : TEXCOORD0)
{
    out vec4 vColour;
    void main() { vColour = vec4(aUV, 0.0, 1.0); gl_Position = WorldViewProj * vec4(aPosition, 1.0); }
}

vertexshader UVNormalVS(vec3 aPosition : POSITION, vec3 aNormal : NORMAL, vec2 aUV : TEXCOORD0)
{
    out vec4 vColour;
    void main() { vColour = vec4(aNormal * aUV.x, 1.0); gl_Position = WorldViewProj * vec4(aPosition, 1.0); }
}

vertexshader ColourVS(vec3 aPosition : POSITION, vec4 aColour : COLOR0)
{
    out vec4 vColour;
    void main() { vColour = aColour; gl_Position = WorldViewProj * vec4(aPosition, 1.0); }
}

pixelshader LitPS
{
    in vec4 vColour;
    out vec4 oColour;
    void main() { oColour = vColour * LightColour + g_vOutlineColor; }
}

technique Lit < string shadername = "Lit"; >
{
    pass P0 { VertexShader = UVVS; PixelShader = LitPS; }
    pass P1 { VertexShader = UVNormalVS; PixelShader = LitPS; }
}

technique Coloured < string shadername = "Coloured"; string classname = "TestMaterial"; >
{
    pass P0 { VertexShader = ColourVS; PixelShader = LitPS; }
}

technique Unregistered < string classname = "ThalkMaterial"; >
{
    pass P0 { VertexShader = ColourVS; PixelShader = LitPS; }
}
)";

// Adds nothing to its base. The tests only compare its address, to see whether a material was
// given the library's toolkit.
class CTestToolkit : public CFXShaderToolkit
{
};

// A material of the game's kind: one flag of its own and a context setup.
class CTestMaterial : public NiD3DXEffectShader
{
public:
    // Registered with the library under "TestMaterial", the classname annotation of the Coloured
    // technique, so asking for that technique ends up here.
    static NiD3DXEffectShader* Create() { return new CTestMaterial; }
    // The two masks are complements: the first keeps all bits but bit 25, the second is bit 25
    // alone. Together they force the Glowing flag on for draws made in the "Glow" context.
    CTestMaterial() { AddContextSetup({GetRenderContextId("Glow"), ~uint64_t(0x2000000), 0x2000000}); }
    void DeclareFlags(CFXEffectDescriptor& kDescriptor) override
    {
        // The base flags take indices 0 to 15, so they are declared first and this class's own
        // flag follows at index 16.
        NiD3DXEffectShader::DeclareFlags(kDescriptor);
        static const uint64_t s_uiMask = 0x2000000;
        // Shift and mask must agree: 1 << 25 is 0x2000000, the same bit the context setup turns
        // on. The mask is passed by address, and being static it outlives the call.
        kDescriptor.AddFlag(16, "Glowing", 25, &s_uiMask);
    }
};

// The six global flags the game declares on its library.
void DeclareGlobalFlags(CFXEffectDescriptor& kGlobal)
{
    // Each mask covers the bits that start at the shift of the same position. For example 0x1C is
    // bits 2 to 4, so with shift 2 NbSMSplits holds 0 to 7, and 0x60 with shift 5 gives Anisotropy
    // 0 to 3. EndPublic has an empty mask, so it holds no bits and reads 0.
    static const uint64_t s_auiMasks[] = {0x1, 0x2, 0x1C, 0x60, 0x80, 0};
    const char* const apcNames[] = {"DepthWrite", "DepthRead", "NbSMSplits", "Anisotropy", "NotInViewer", "EndPublic"};
    const uint32_t auiShifts[] = {0, 1, 2, 5, 7, 8};
    // The loop counter is also the flag index, so the order of the three arrays decides the order
    // of the global macros.
    for (uint32_t i = 0; i < 6; ++i)
        kGlobal.AddFlag(i, apcNames[i], auiShifts[i], &s_auiMasks[i]);
}

// Builds a unit square in the XY plane. The result is a bare new object, and callers put it in a
// NiTriShapePtr at once. Nothing here attaches a property, which the red-marking test relies on.
NiTriShape* MakeQuad(bool bColours, unsigned int uiUVSets, bool bNormals = true)
{
    std::vector<NiPoint3> kVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::vector<NiPoint3> kNormals;
    // A stream the caller does not want is left as an empty vector, not filled with defaults, so
    // the geometry really lacks that input.
    if (bNormals)
        kNormals.assign(4, NiPoint3(0, 0, 1));
    std::vector<NiColorA> kColours;
    if (bColours)
        kColours.assign(4, NiColorA(1, 1, 1, 1));
    // One inner vector of four points for each requested set; a count of 0 gives no sets at all.
    std::vector<std::vector<NiPoint2>> kSets(uiUVSets, std::vector<NiPoint2>(4));
    auto* pkData = new NiTriShapeData;
    pkData->SetData(kVertices, kNormals, kColours, kSets);
    // Both triangles share the diagonal from vertex 0 to vertex 2.
    pkData->SetTriangles({{0, 1, 2}, {0, 2, 3}});
    return new NiTriShape(pkData);
}

class EffectShaderLibrary : public ::testing::Test
{
protected:
    // The toolkit, the material class and the global flags are all in place before a test asks for
    // its first shader, because the class name and those flags decide what is created and
    // compiled. A failed ASSERT leaves this method early, and the test body is then not run.
    void SetUp() override
    {
        m_pkRenderer = NiDX9Renderer::Create(16, 16, 0, nullptr, nullptr);
        ASSERT_NE(m_pkRenderer, nullptr) << NiDX9Renderer::GetLastErrorString();
        m_spRenderer = m_pkRenderer;
        D3DXEffect::CError kError;
        auto pkFile = NiD3DXEffectFile::Load(m_kDir.WriteFile("Shaders.fx", kShaders).string(), kError);
        ASSERT_TRUE(pkFile) << kError.Format();
        m_pkLibrary = std::make_unique<NiD3DXEffectShaderLibrary>();
        // The library takes ownership of the loaded file, so pkFile is empty from here on.
        m_pkLibrary->InsertEffectFile(std::move(pkFile));
        m_pkLibrary->SetShaderToolkit(std::make_unique<CTestToolkit>());
        m_pkLibrary->RegisterClass("TestMaterial", &CTestMaterial::Create);
        DeclareGlobalFlags(m_pkLibrary->GetGlobalFlags());
    }
    // The library goes before the renderer its shaders were set up with. The reset also copes with
    // a test that has moved the library away, since resetting an empty pointer does nothing.
    void TearDown() override
    {
        m_pkLibrary.reset();
        m_spRenderer = nullptr;
    }

    // Returns null both when the library has no such shader and when its initialisation fails, so
    // one ASSERT_NE in the test covers both cases.
    NiD3DXEffectShader* Shader(const std::string& strName)
    {
        auto* pkShader = static_cast<NiD3DXEffectShader*>(m_pkLibrary->GetShader(m_pkRenderer, strName, 0));
        return pkShader != nullptr && pkShader->Initialize(m_pkRenderer) ? pkShader : nullptr;
    }
    // One draw of the geometry; the flags it drew with.
    uint64_t Draw(NiD3DXEffectShader* pkShader, NiGeometry* pkGeometry,
                  const NiTexturingProperty* pkTexturing = nullptr)
    {
        // The pass count is only an output that the call requires; no test looks at it.
        unsigned int uiPasses = 0;
        // EXPECT rather than ASSERT, because a method that returns a value cannot use ASSERT. A
        // failed setup is reported and the last flags are still returned.
        EXPECT_TRUE(pkShader->SetupTransformations({pkGeometry, pkGeometry->GetSkinInstance(), pkTexturing}, uiPasses));
        return pkShader->GetLastDrawFlags();
    }

    ::Test::CScopedEnv m_kDevice{"SKARVEL_DEVICE", "null"};
    ::Test::CTempDir m_kDir;
    // Plain pointer for passing to calls; the smart pointer below holds the reference that keeps
    // the renderer alive.
    NiDX9Renderer* m_pkRenderer = nullptr;
    NiDX9RendererPtr m_spRenderer;
    std::unique_ptr<NiD3DXEffectShaderLibrary> m_pkLibrary;
};

} // namespace

TEST(EffectFramework, RenderContextIdIsTheZeroStartedCrc)
{
    EXPECT_EQ(GetRenderContextId("abc"), 0x359A672Fu);
    EXPECT_EQ(GetRenderContextId(""), 0xFFFFFFFFu);
    // Null is accepted and gives 0.
    EXPECT_EQ(GetRenderContextId(nullptr), 0u);
    // The context test relies on these two names having different ids; if they matched, its
    // "PostFinal" draw would glow too.
    EXPECT_NE(GetRenderContextId("PostFinal"), GetRenderContextId("Glow"));
}

TEST(EffectFramework, SortedArrayOrdersKeysGlobalFirstAndFindsEachOne)
{
    using CKey = CFXEffectConfigurator::CFXRenderableEffectKey;
    // The array holds pointers to the values, so the checks can compare addresses in aiValues to
    // see which entry landed where.
    CFXSortedArray<CKey, int> kArray;
    int aiValues[4] = {0, 1, 2, 3};
    // Inserted out of order on purpose. Sorted they are {0,0}, {0,5}, {1,0}, {2,1}, so positions
    // 0, 1 and 2 must hold values 2, 1 and 0.
    const CKey akKeys[4] = {{1, 0}, {0, 5}, {0, 0}, {2, 1}};
    for (int i = 0; i < 4; ++i)
        kArray.Insert(akKeys[i], &aiValues[i]);
    // The first part decides before the second: 0 is below 1, although 5 is above 0.
    EXPECT_TRUE((CKey{0, 5} < CKey{1, 0}));
    ASSERT_EQ(kArray.GetCount(), 4u);
    EXPECT_EQ(kArray.GetAt(0).second, &aiValues[2]);
    EXPECT_EQ(kArray.GetAt(1).second, &aiValues[1]);
    EXPECT_EQ(kArray.GetAt(2).second, &aiValues[0]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kArray.Find(akKeys[i]), &aiValues[i]);
    // This key would sort between {0,0} and {0,5}, so the search must report a miss and not return
    // a neighbour.
    EXPECT_EQ(kArray.Find(CKey{0, 1}), nullptr);
    const CFXSortedArray<CKey, int> kEmpty;
    EXPECT_EQ(kEmpty.Find(CKey{}), nullptr);
}

TEST(EffectFramework, CountBeyondItsFieldIsClampedAndLeavesTheNextFieldAlone)
{
    CFXEffectDescriptor kDescriptor;
    NiD3DXEffectShader().DeclareFlags(kDescriptor);
    // Set beforehand so that a count spilling out of its own field, or wiping others, would show
    // in the IsOutlined check below.
    kDescriptor.SetValue(NiD3DXEffectShader::FLAG_ISOUTLINED);
    EXPECT_TRUE(kDescriptor.SetField("NbUVSets", 7));
    EXPECT_EQ(kDescriptor.FindFlag("NbUVSets")->GetValue(), 7u);
    // The field has three bits, so its largest value is 7. Unclamped, 9 (binary 1001) would set a
    // bit past the field. SetField returns false to tell the caller that the value did not fit.
    EXPECT_FALSE(kDescriptor.SetField("NbUVSets", 9));
    EXPECT_EQ(kDescriptor.FindFlag("NbUVSets")->GetValue(), 7u);
    EXPECT_EQ(kDescriptor.FindFlag("IsOutlined")->GetValue(), 1u);
    // Same rule with a six-bit field: 64 is stored as 63, and NbBonesPerVertex stays 0.
    EXPECT_FALSE(kDescriptor.SetField("NbBones", 64));
    EXPECT_EQ(kDescriptor.FindFlag("NbBones")->GetValue(), 63u);
    EXPECT_EQ(kDescriptor.FindFlag("NbBonesPerVertex")->GetValue(), 0u);

    static const uint64_t s_uiMask = 0x1;
    // An index this far out must be refused, leaving the descriptor's size as it was and the name
    // unknown.
    kDescriptor.AddFlag(0x7FFFFFFF, "Huge", 0, &s_uiMask);
    EXPECT_EQ(kDescriptor.GetSize(), NiD3DXEffectShader::BASE_FLAG_COUNT);
    EXPECT_EQ(kDescriptor.FindFlag("Huge"), nullptr);
}

TEST(EffectFramework, MacrosNameEveryFlagInIndexOrderAndWriteValuesInFull)
{
    CFXEffectDescriptor kMaterial;
    NiD3DXEffectShader().DeclareFlags(kMaterial);
    kMaterial.SetField("NbUVSets", 2);
    CFXEffectDescriptor kGlobal;
    DeclareGlobalFlags(kGlobal);
    // 0x80 is bit 7, NotInViewer. Its macro reads "1" and not "128", because a field's value is
    // shifted down before it is written.
    kGlobal.SetValue(0x80);
    D3DXEffect::CMacros kMacros = BuildEffectMacros(kMaterial, &kGlobal);
    // 16 base flags, then 6 global flags, then CFXLIBRARY_COMPILE at the end.
    ASSERT_EQ(kMacros.size(), 23u);
    EXPECT_EQ(kMacros[0], (std::pair<std::string, std::string>("NbBones", "0")));
    EXPECT_EQ(kMacros[2], (std::pair<std::string, std::string>("NbUVSets", "2")));
    EXPECT_EQ(kMacros[15].first, "HasBaseMapTransform");
    EXPECT_EQ(kMacros[16].first, "DepthWrite");
    EXPECT_EQ(kMacros[20], (std::pair<std::string, std::string>("NotInViewer", "1")));
    EXPECT_EQ(kMacros[21], (std::pair<std::string, std::string>("EndPublic", "0")));
    EXPECT_EQ(kMacros[22], (std::pair<std::string, std::string>("CFXLIBRARY_COMPILE", "1")));

    // A field wider than seven digits is written whole, never cut.
    CFXEffectDescriptor kWide;
    static const uint64_t s_uiMask = 0xFFFFFFFF;
    kWide.AddFlag(0, "Wide", 0, &s_uiMask);
    kWide.SetValue(123456789);
    EXPECT_EQ(BuildEffectMacros(kWide, nullptr).front().second, "123456789");
    // With no flags and no global descriptor, one macro is still produced.
    EXPECT_EQ(BuildEffectMacros(CFXEffectDescriptor(), nullptr).size(), 1u);
}

TEST_F(EffectShaderLibrary, SameNameGivesOneShaderHandedOutOnce)
{
    NiShader* pkFirst = m_pkLibrary->GetShader(m_pkRenderer, "Lit", 0);
    ASSERT_NE(pkFirst, nullptr);
    // Asking again returns the same object and does not add a second entry to the handed-out list.
    EXPECT_EQ(m_pkLibrary->GetShader(m_pkRenderer, "Lit", 0), pkFirst);
    EXPECT_EQ(m_pkLibrary->GetHandedOutShaders().size(), 1u);
    EXPECT_EQ(pkFirst->GetName(), "Lit");
    EXPECT_EQ(m_pkLibrary->GetShader(m_pkRenderer, "Missing", 0), nullptr);
    m_pkLibrary->RemoveShader(static_cast<NiD3DXEffectShader*>(pkFirst));
    EXPECT_TRUE(m_pkLibrary->GetHandedOutShaders().empty());
}

TEST_F(EffectShaderLibrary, ClassNameChoosesTheMaterialAndHandsItTheToolkit)
{
    NiShader* pkColoured = m_pkLibrary->GetShader(m_pkRenderer, "Coloured", 0);
    ASSERT_NE(dynamic_cast<CTestMaterial*>(pkColoured), nullptr);
    EXPECT_EQ(static_cast<NiD3DXEffectShader*>(pkColoured)->GetShaderToolkit(), m_pkLibrary->GetShaderToolkit());

    // A class name nothing registered still gives a plain effect shader.
    NiShader* pkPlain = m_pkLibrary->GetShader(m_pkRenderer, "Unregistered", 0);
    ASSERT_TRUE(NiIsExactKindOf<NiD3DXEffectShader>(pkPlain));
    // The toolkit is not passed to the plain fallback shader, even though the library holds one.
    EXPECT_EQ(static_cast<NiD3DXEffectShader*>(pkPlain)->GetShaderToolkit(), nullptr);
    EXPECT_TRUE(NiIsKindOf<NiD3DShader>(pkPlain));
}

TEST_F(EffectShaderLibrary, SameFlagsCompileOnceAndGlobalFlagsMakeANewVariant)
{
    NiD3DXEffectShader* pkShader = Shader("Lit");
    ASSERT_NE(pkShader, nullptr);
    NiTriShapePtr spQuad = MakeQuad(false, 2);
    // The number of UV sets sits from bit 9 up, so two sets give 2 << 9, or 0x400, and no other
    // flag is set.
    EXPECT_EQ(Draw(pkShader, spQuad), uint64_t(2) << 9);
    Draw(pkShader, spQuad);
    EXPECT_EQ(pkShader->GetConfigurator().GetCompileCount(), 1u);
    // The draw must use a compiled variant, not the effect that came with the file.
    ASSERT_NE(pkShader->GetCurrentEffect(), pkShader->GetFileTechnique()->GetEffect());
    EXPECT_EQ(pkShader->GetConfigurator().GetLastMacros().size(), 23u);

    // The geometry and its flags are unchanged; the global bit alone makes a new key and forces a
    // second compile.
    m_pkRenderer->SetGlobalMaterialFlags(0x80);
    Draw(pkShader, spQuad);
    EXPECT_EQ(pkShader->GetConfigurator().GetCompileCount(), 2u);
    EXPECT_EQ(pkShader->GetConfigurator().GetVariantCount(), 2u);
}

TEST_F(EffectShaderLibrary, OutlineExtraDataSwitchesTheVariantAtTheNextDraw)
{
    NiD3DXEffectShader* pkShader = Shader("Lit");
    ASSERT_NE(pkShader, nullptr);
    NiTriShapePtr spQuad = MakeQuad(false, 1);
    // The name does two jobs: its presence on the geometry sets the outlined flag, and its value
    // goes to the effect parameter of that name.
    spQuad->AddExtraData("g_vOutlineColor", new NiColorExtraData(NiColorA(0, 0.5f, 0, 1)));
    EXPECT_NE(Draw(pkShader, spQuad) & NiD3DXEffectShader::FLAG_ISOUTLINED, 0u);
    // The geometry's value reaches the effect parameter of the same name.
    std::vector<float> kValues;
    // Read before the extra data is removed, because the next draw changes which effect is
    // current.
    ASSERT_TRUE(pkShader->GetCurrentEffect()->GetFloats(
        pkShader->GetCurrentEffect()->GetParameterByName("g_vOutlineColor"), kValues));
    EXPECT_EQ(kValues, (std::vector<float>{0, 0.5f, 0, 1}));
    spQuad->RemoveExtraData("g_vOutlineColor");
    EXPECT_EQ(Draw(pkShader, spQuad) & NiD3DXEffectShader::FLAG_ISOUTLINED, 0u);
    EXPECT_EQ(pkShader->GetConfigurator().GetVariantCount(), 2u);
}

TEST_F(EffectShaderLibrary, GlobalShaderConstantsFeedParametersOfTheirName)
{
    NiD3DXEffectShader* pkShader = Shader("Lit");
    ASSERT_NE(pkShader, nullptr);
    const float afColour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The size is in bytes: four floats, 16 in all.
    ASSERT_TRUE(NiShaderConstants::UpdateGlobalShaderConstant("LightColour", sizeof(afColour), afColour));
    NiTriShapePtr spQuad = MakeQuad(false, 1);
    Draw(pkShader, spQuad);
    std::vector<float> kValues;
    CD3DXEffect* pkEffect = pkShader->GetCurrentEffect();
    ASSERT_TRUE(pkEffect->GetFloats(pkEffect->GetParameterByName("LightColour"), kValues));
    EXPECT_EQ(kValues, std::vector<float>(afColour, afColour + 4));
    // The constants are reached through static calls and do not belong to the fixture, so they are
    // cleared here to keep this LightColour out of later tests.
    NiShaderConstants::RemoveAll();
}

TEST_F(EffectShaderLibrary, FailedVariantFallsBackToTheFileAndIsNotCompiledAgain)
{
    NiD3DXEffectShader* pkShader = Shader("Lit");
    ASSERT_NE(pkShader, nullptr);
    NiTriShapePtr spQuad = MakeQuad(false, 1);
    spQuad->AddExtraData("g_vOutlineColor", new NiColorExtraData(NiColorA(1, 1, 1, 1)));
    // Together with the outline data this meets both halves of the #error condition in the source,
    // so the variant cannot compile.
    m_pkRenderer->SetGlobalMaterialFlags(0x80);
    Draw(pkShader, spQuad);
    EXPECT_EQ(pkShader->GetCurrentEffect(), pkShader->GetFileTechnique()->GetEffect());
    // The failure is remembered under its key: the second draw falls back again without another
    // attempt, and the count stays at 1.
    Draw(pkShader, spQuad);
    EXPECT_EQ(pkShader->GetConfigurator().GetCompileCount(), 1u);
    // Another key still compiles.
    spQuad->RemoveExtraData("g_vOutlineColor");
    // NotInViewer is still set but the outline is gone, so the key differs and this variant
    // compiles.
    Draw(pkShader, spQuad);
    EXPECT_NE(pkShader->GetCurrentEffect(), pkShader->GetFileTechnique()->GetEffect());
    EXPECT_EQ(pkShader->GetConfigurator().GetCompileCount(), 2u);
}

TEST_F(EffectShaderLibrary, ContextSetupOverridesOneDrawOnly)
{
    NiD3DXEffectShader* pkShader = Shader("Coloured");
    ASSERT_NE(pkShader, nullptr);
    // Vertex colours are needed here because ColourVS reads COLOR0.
    NiTriShapePtr spQuad = MakeQuad(true, 0);
    EXPECT_EQ(Draw(pkShader, spQuad) & 0x2000000, 0u);
    m_pkRenderer->SetRenderContextId(GetRenderContextId("Glow"));
    EXPECT_NE(Draw(pkShader, spQuad) & 0x2000000, 0u);
    // The override reaches the flags of the draw but is not written back to the shader's own
    // flags, so it cannot leak into the next draw.
    EXPECT_EQ(pkShader->GetFlags().GetValue() & 0x2000000, 0u);
    // The material's own flag follows the 16 base flags, so it takes index 16 and the global flags
    // start one place later than for a plain shader.
    EXPECT_EQ(pkShader->GetConfigurator().GetLastMacros()[16], (std::pair<std::string, std::string>("Glowing", "1")));
    m_pkRenderer->SetRenderContextId(GetRenderContextId("PostFinal"));
    EXPECT_EQ(Draw(pkShader, spQuad) & 0x2000000, 0u);
}

TEST_F(EffectShaderLibrary, DeclarationKeepsEachInputOnceAndRedMarksGeometryLackingOne)
{
    NiD3DXEffectShader* pkLit = Shader("Lit");
    ASSERT_NE(pkLit, nullptr);
    NiTriShapePtr spQuad = MakeQuad(false, 1);
    ASSERT_TRUE(pkLit->SetupGeometry(spQuad));
    NiDX9ShaderDeclaration* pkDeclaration = pkLit->GetShaderDeclaration(spQuad);
    ASSERT_NE(pkDeclaration, nullptr);
    // The two passes name five inputs between them, but position and UV are shared. They are kept
    // in the order first met: POSITION and TEXCOORD from P0, then NORMAL from P1 in register 2.
    ASSERT_EQ(pkDeclaration->GetEntries().size(), 3u);
    EXPECT_EQ(pkDeclaration->GetEntries()[1].m_strUsage, "TEXCOORD");
    EXPECT_EQ(pkDeclaration->GetEntries()[2].m_strUsage, "NORMAL");
    EXPECT_EQ(pkDeclaration->GetEntries()[2].m_uiRegister, 2u);

    NiD3DXEffectShader* pkColoured = Shader("Coloured");
    ASSERT_NE(pkColoured, nullptr);
    // No colours and no UV sets, so the COLOR0 input of ColourVS has nothing to read and the setup
    // must fail.
    NiTriShapePtr spBare = MakeQuad(false, 0);
    EXPECT_FALSE(pkColoured->SetupGeometry(spBare));
    // MakeQuad attached neither this property nor the vertex colour one, so finding them shows
    // that the failed setup marked the geometry.
    auto* pkMaterial = static_cast<NiMaterialProperty*>(spBare->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_EQ(pkMaterial->m_kEmissive, NiColor(1, 0, 0));
    auto* pkVertexColour = static_cast<NiVertexColorProperty*>(spBare->GetProperty(NiProperty::VERTEX_COLOR));
    ASSERT_NE(pkVertexColour, nullptr);
    EXPECT_EQ(pkVertexColour->GetSourceMode(), uint32_t(NiVertexColorProperty::SOURCE_IGNORE));
    EXPECT_EQ(pkVertexColour->GetLightingMode(), uint32_t(NiVertexColorProperty::LIGHTING_E));
}

TEST_F(EffectShaderLibrary, GeometryAndTexturingSetTheirFlags)
{
    NiD3DXEffectShader* pkShader = Shader("Lit");
    ASSERT_NE(pkShader, nullptr);
    NiTriShapePtr spQuad = MakeQuad(true, 3);
    NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
    NiSourceTexturePtr spTexture = NiSourceTexture::Create("Base.tga");
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(spTexture, 0));
    // Slot 2 is expected at FLAG_HASSHADERMAP0 shifted left by 2, as each slot has its own bit.
    spTexturing->SetShaderMap(2, new NiTexturingProperty::ShaderMap(spTexture, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                                    NiTexturingProperty::FILTER_BILERP, 2));
    const uint64_t uiFlags = Draw(pkShader, spQuad, spTexturing);
    // The whole value is compared, so an extra flag would fail too. HASVERTEXCOLOR is expected
    // although Lit never reads colours: the flags describe the geometry, not the shader's inputs.
    EXPECT_EQ(uiFlags, (uint64_t(3) << 9) | NiD3DXEffectShader::FLAG_HASVERTEXCOLOR |
                           NiD3DXEffectShader::FLAG_HASBASEMAP |
                           (uint64_t(NiD3DXEffectShader::FLAG_HASSHADERMAP0) << 2));
}

TEST_F(EffectShaderLibrary, ReloadRebuildsEveryHandedOutShader)
{
    NiD3DXEffectShaderLibrary kEmpty;
    // Reloading with nothing loaded or handed out must be harmless.
    kEmpty.ReloadAllShaders();

    NiD3DXEffectShader* pkShader = Shader("Lit");
    ASSERT_NE(pkShader, nullptr);
    NiTriShapePtr spQuad = MakeQuad(false, 1);
    Draw(pkShader, spQuad);
    ASSERT_EQ(pkShader->GetConfigurator().GetVariantCount(), 1u);
    // The shader pointer stays valid across the reload. Its variants are dropped, to be compiled
    // again on demand, and its flags are not declared a second time on top of the old ones.
    m_pkLibrary->ReloadAllShaders();
    EXPECT_TRUE(pkShader->IsInitialized());
    EXPECT_EQ(pkShader->GetConfigurator().GetVariantCount(), 0u);
    EXPECT_EQ(pkShader->GetFlags().GetSize(), NiD3DXEffectShader::BASE_FLAG_COUNT);
}

TEST_F(EffectShaderLibrary, ShaderFactoryAsksItsLibrariesAndOwnsThem)
{
    NiShaderFactory& kFactory = NiShaderFactory::GetInstance();
    // The factory now owns the library and m_pkLibrary is empty, so the rest of the test goes
    // through the factory.
    kFactory.InsertLibrary(std::move(m_pkLibrary));
    NiShader* pkShader = kFactory.RetrieveShader(m_pkRenderer, "Coloured");
    ASSERT_NE(pkShader, nullptr);
    // This reference keeps the shader alive once the library that made it is destroyed.
    NiD3DXEffectShaderPtr spKept = static_cast<NiD3DXEffectShader*>(pkShader);
    EXPECT_EQ(kFactory.RetrieveShader(m_pkRenderer, "Missing"), nullptr);
    // Destroys the library and also leaves the shared factory empty for later tests.
    kFactory.RemoveAllLibraries();
    // A shader kept past its library no longer reaches into it.
    EXPECT_EQ(spKept->GetFileTechnique(), nullptr);
    // With its technique gone the shader must refuse to initialise.
    EXPECT_FALSE(spKept->Initialize(m_pkRenderer));
}
