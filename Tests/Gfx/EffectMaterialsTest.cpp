/*
 * Checks the path from an effect file to a drawn variant: files are compiled with sets of macros,
 * a library turns their techniques into shaders of the class they name, and a draw picks the
 * macros from geometry, textures and render context. Most tests run on the null device and read
 * back the macros of the last draw; one builds the programs on a GL device. The library is also
 * remembered globally, so tests that load one forget it before it is destroyed. The last part
 * covers the loading, caching and restoring of volume textures.
 */
#include "Gfx/ColorHelpers.h"
#include "Gfx/Effect/EffectLibrary.h"
#include "Gfx/Effect/Materials.h"

#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiDX9SHController.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"
#include "Support/GlMissing.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
// A template with two placeholders, the shader name first and the class name second. Minimal fills
// them by text replacement, so the text is not a format string for printf.
const char* const kMinimal = R"(float4x4 WorldViewProj : WORLDVIEWPROJECTION;
vertexshader VS(vec3 aPosition : POSITION) { void main() { gl_Position = WorldViewProj * vec4(aPosition, 1.0); } }
pixelshader PS { out vec4 oColour; void main() { oColour = vec4(1.0); } }
technique T < string shadername = "%s"; string classname = "%s"; > { pass P0 { VertexShader = VS; PixelShader = PS; } }
)";

std::string Minimal(const std::string& strShader, const std::string& strClass)
{
    std::string strText = kMinimal;
    // Each search finds the first placeholder still left, so the shader name has to be put in
    // before the class name.
    strText.replace(strText.find("%s"), 2, strShader);
    strText.replace(strText.find("%s"), 2, strClass);
    return strText;
}

std::vector<std::string> CommittedEffects()
{
    std::vector<std::string> kFiles;
    for (const auto& kEntry : std::filesystem::recursive_directory_iterator(SKARVEL_SHADER_DATA))
        if (kEntry.path().extension() == ".fx")
            kFiles.push_back(kEntry.path().string());
    return kFiles;
}

// Despite its name this is a single triangle, in the plane z = 0 with normals along +z. The number
// of texture coordinate sets is left to the caller because a shader may refuse geometry that lacks
// the set it reads.
NiTriShape* MakeQuad(unsigned int uiUVSets)
{
    auto* pkData = new NiTriShapeData;
    pkData->SetData({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, std::vector<NiPoint3>(3, NiPoint3(0, 0, 1)), {},
                    std::vector<std::vector<NiPoint2>>(uiUVSets, std::vector<NiPoint2>(3)));
    pkData->SetTriangles({{0, 1, 2}});
    return new NiTriShape(pkData);
}

// The game's shader library over the committed effect files.
class GameMaterials : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture's environment member is constructed before SetUp runs, so the null device is
        // already selected when the renderer is created.
        m_spRenderer = NiDX9Renderer::Create(16, 16, 0, nullptr, nullptr);
        ASSERT_NE(m_spRenderer, nullptr);
        const char* apcFolders[] = {SKARVEL_SHADER_DATA};
        ASSERT_TRUE(Gfx::LoadEffectShaderLibrary(m_spRenderer, 1, apcFolders, true, m_pkLibrary));
        // The test owns the library from here on; m_pkLibrary stays as a plain pointer for
        // lookups.
        m_pkOwned.reset(m_pkLibrary);
    }
    void TearDown() override
    {
        // The global pointer is dropped first, so that it does not outlive the library it points
        // to. If a test has moved the library away, m_pkOwned is null and the reset does nothing.
        Gfx::ForgetEffectShaderLibrary();
        m_pkOwned.reset();
    }
    // Gives null both when the library has no shader of that name and when the shader cannot be
    // initialised, so callers get one that is ready to draw.
    NiD3DXEffectShader* Shader(const char* pcName)
    {
        auto* pkShader = static_cast<NiD3DXEffectShader*>(m_pkLibrary->GetShader(m_spRenderer, pcName, 0));
        return pkShader != nullptr && pkShader->Initialize(m_spRenderer) ? pkShader : nullptr;
    }
    // The macros one draw compiled with, by name.
    std::map<std::string, std::string> Draw(NiD3DXEffectShader* pkShader, NiGeometry* pkGeometry,
                                            const NiTexturingProperty* pkTexturing = nullptr)
    {
        unsigned int uiPasses = 0;
        // Setting up the transformations is the step that picks the variant, so the macros below
        // belong to this call and to the render context in force now.
        EXPECT_TRUE(pkShader->SetupTransformations({pkGeometry, nullptr, pkTexturing}, uiPasses));
        const D3DXEffect::CMacros& kMacros = pkShader->GetConfigurator().GetLastMacros();
        // Returned as a copy, so a later draw does not change it. Looking up a name that was not
        // passed yields an empty string, which differs from a flag passed as "0".
        return std::map<std::string, std::string>(kMacros.begin(), kMacros.end());
    }

    ::Test::CScopedEnv m_kDevice{"SKARVEL_DEVICE", "null"};
    // Declared after the environment member and before the library's owner. Members go in reverse
    // order, so the library would go first, then the renderer, then the device setting.
    NiDX9RendererPtr m_spRenderer;
    NiD3DXEffectShaderLibrary* m_pkLibrary = nullptr;
    std::unique_ptr<NiD3DXEffectShaderLibrary> m_pkOwned;
};
} // namespace

TEST(GameEffectFiles, EveryCommittedFileCompilesAloneAndWithEveryMaterialFlagSet)
{
    const std::vector<std::string> kFiles = CommittedEffects();
    // Without a lower bound an empty or misplaced folder would let the loop pass having compiled
    // nothing.
    ASSERT_GE(kFiles.size(), 7u);
    for (const std::string& strFile : kFiles)
    {
        D3DXEffect::CError kError;
        // Compiled with no macros at all, so a file has to supply its own defaults.
        EXPECT_NE(CD3DXEffect::CreateFromFile(strFile, {}, kError), nullptr) << kError.Format();
        // Each flag of the game's classes turned on alone, as a variant would.
        for (const char* pcFlag :
             {"HasBaseMap", "HasGlowMap", "HasModulateColor", "IsOutlined", "HasShaderMap0", "HasShaderMap3", "Shadows",
              "Specular", "Ambient", "Diffuse", "PostFinal", "GlowAssembly", "RemoveLowLuminance", "Gutter"})
        {
            // The flag under test varies while the other two macros stay fixed, so a failure can
            // be put down to the flag named in the message.
            D3DXEffect::CMacros kMacros = {{pcFlag, "1"}, {"NDFMethod", "1"}, {"CFXLIBRARY_COMPILE", "1"}};
            EXPECT_NE(CD3DXEffect::CreateFromFile(strFile, kMacros, kError), nullptr)
                << pcFlag << ": " << kError.Format();
        }
    }
}

TEST(GameEffectFiles, EveryCommittedFileBuildsItsProgramsOnTheGLDevice)
{
    ::Test::CScopedEnv kDriver("SDL_VIDEODRIVER", "offscreen");
    ::Test::CScopedEnv kDevice("SKARVEL_DEVICE", "gl");
    NiDX9RendererPtr spRenderer = NiDX9Renderer::Create(16, 16, 0, nullptr, nullptr);
    if (spRenderer == nullptr)
        GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
    for (const std::string& strFile : CommittedEffects())
        for (const char* pcBlur : {"0", "1", "2", "3"})
        {
            // Each file is built once for each of the four blur values, with the other features
            // all on together. CreateFromFile works without a device, as the test before this one
            // shows; CompilePrograms goes on to build the programs on the renderer's device.
            D3DXEffect::CError kError;
            auto pkEffect = CD3DXEffect::CreateFromFile(strFile,
                                                        {{"BlurMethod", pcBlur},
                                                         {"HasBaseMap", "1"},
                                                         {"Specular", "1"},
                                                         {"HasShaderMap3", "1"},
                                                         {"Shadows", "1"},
                                                         {"HasShaderMap0", "1"},
                                                         {"PostFinal", "1"},
                                                         {"NDFMethod", "1"}},
                                                        kError);
            ASSERT_NE(pkEffect, nullptr) << kError.Format();
            EXPECT_TRUE(pkEffect->CompilePrograms(spRenderer->GetProgramDevice(), kError)) << kError.Format();
        }
}

TEST(GameEffectLibrary, FindsEffectFilesInSubFoldersOnlyWhenRecursingAndOfAnyCase)
{
    ::Test::CScopedEnv kDevice("SKARVEL_DEVICE", "null");
    NiDX9RendererPtr spRenderer = NiDX9Renderer::Create(16, 16, 0, nullptr, nullptr);
    ASSERT_NE(spRenderer, nullptr);
    ::Test::CTempDir kDir;
    // Of these four files two count: the .FX and .Fx ones. The .fxo has another extension, and the
    // broken .fx does not compile, which leaves it out without failing the load.
    kDir.WriteFile("Shaders/Props/Upper.FX", Minimal("Upper", "MkMMaterial"));
    kDir.WriteFile("Shaders/Props/Mixed.Fx", Minimal("Mixed", "GroundMaterial"));
    kDir.WriteFile("Shaders/Props/Longer.fxo", Minimal("Longer", "MkMMaterial"));
    kDir.WriteFile("Shaders/Props/Broken.fx", "technique {");
    const std::string strFolder = (kDir.Path() / "Shaders").string();
    const char* apcFolders[] = {strFolder.c_str()};

    NiD3DXEffectShaderLibrary* pkLibrary = nullptr;
    // The folder itself holds no effect file, only its sub-folder does, so a search that does not
    // recurse finds nothing and fails.
    EXPECT_FALSE(Gfx::LoadEffectShaderLibrary(spRenderer, 1, apcFolders, false, pkLibrary));
    EXPECT_FALSE(Gfx::LoadEffectShaderLibrary(nullptr, 1, apcFolders, true, pkLibrary));
    ASSERT_TRUE(Gfx::LoadEffectShaderLibrary(spRenderer, 1, apcFolders, true, pkLibrary));
    // Loading hands the library to the caller, while a global pointer to it is kept as well.
    std::unique_ptr<NiD3DXEffectShaderLibrary> pkOwned(pkLibrary);
    EXPECT_EQ(pkLibrary->GetEffectFileCount(), 2u);
    EXPECT_EQ(pkLibrary->FindEffectFile("Longer"), nullptr);
    // A library is already remembered, so this returns that one and makes no other. The result
    // must not be given a second owner.
    EXPECT_EQ(Gfx::CreateEffectShaderLibrary(spRenderer, 1, apcFolders, true), pkLibrary);
    EXPECT_EQ(Gfx::GetShaderFolder(), strFolder);

    NiShader* pkGround = pkLibrary->GetShader(spRenderer, "Mixed", 0);
    // The class comes from the file's class name, GroundMaterial, and not from the shader name
    // Mixed used for the lookup.
    ASSERT_TRUE(NiIsExactKindOf<GroundMaterial>(pkGround));
    EXPECT_NE(dynamic_cast<Gfx::ThalkShaderToolkit*>(static_cast<GroundMaterial*>(pkGround)->GetShaderToolkit()),
              nullptr);
    // Forgetting clears only the global pointer; the library itself lives until pkOwned goes out
    // of scope.
    Gfx::ForgetEffectShaderLibrary();
    EXPECT_EQ(Gfx::GetEffectShaderLibrary(), nullptr);
}

TEST(GameEffectLibrary, ClassesWithoutCreationGivePlainShaders)
{
    ::Test::CScopedEnv kDevice("SKARVEL_DEVICE", "null");
    NiDX9RendererPtr spRenderer = NiDX9Renderer::Create(16, 16, 0, nullptr, nullptr);
    ::Test::CTempDir kDir;
    kDir.WriteFile("A.fx", Minimal("Thalk", "ThalkMaterial"));
    kDir.WriteFile("B.fx", Minimal("Shadowed", "ShadowedMaterial"));
    const std::string strFolder = kDir.Path().string();
    const char* apcFolders[] = {strFolder.c_str()};
    // No library is remembered at this point, so a new one is made and the test has to own it. One
    // left over from an earlier test would be returned here instead.
    std::unique_ptr<NiD3DXEffectShaderLibrary> pkLibrary(
        Gfx::CreateEffectShaderLibrary(spRenderer, 1, apcFolders, false));
    ASSERT_NE(pkLibrary, nullptr);
    for (const char* pcName : {"Thalk", "Shadowed"})
    {
        NiShader* pkShader = pkLibrary->GetShader(spRenderer, pcName, 0);
        // The check is for the exact class: a shader of a derived class would fail it, although it
        // is an effect shader too.
        EXPECT_TRUE(NiIsExactKindOf<NiD3DXEffectShader>(pkShader)) << pcName;
    }
    Gfx::ForgetEffectShaderLibrary();
}

TEST_F(GameMaterials, PostProcessFieldsFollowTheRenderContextForOneDraw)
{
    NiD3DXEffectShader* pkPost = Shader("PostProcess");
    ASSERT_TRUE(NiIsExactKindOf<PostProcess>(pkPost));
    EXPECT_EQ(pkPost->GetContextSetupCount(), 7u);
    NiTriShapePtr spQuad = MakeQuad(1);
    auto kMacros = Draw(pkPost, spQuad);
    for (const char* pcFlag : {"BlurMethod", "PostFinal", "GlowAssembly", "RemoveLowLuminance", "Gutter"})
        EXPECT_EQ(kMacros[pcFlag], "0") << pcFlag;
    // The render context alone selects the blur; geometry and shader are the same as in the draw
    // before.
    m_spRenderer->SetRenderContextId(GetRenderContextId("BlurGaussianY"));
    kMacros = Draw(pkPost, spQuad);
    EXPECT_EQ(kMacros["BlurMethod"], "3");
    EXPECT_EQ(kMacros["PostFinal"], "0");
    // The value 3 held for that draw only: the stored flag is back at 0, so the next context does
    // not inherit it.
    EXPECT_EQ(pkPost->GetFlags().FindFlag("BlurMethod")->GetValue(), 0u);
    m_spRenderer->SetRenderContextId(GetRenderContextId("PostFinal"));
    EXPECT_EQ(Draw(pkPost, spQuad)["PostFinal"], "1");
    // A draw that had fallen back would use the effect compiled with the file itself, so a
    // different effect shows that the variant was built.
    EXPECT_NE(pkPost->GetCurrentEffect(), pkPost->GetFileTechnique()->GetEffect());
}

TEST_F(GameMaterials, NDFShaderSwitchesToTheHighlightUnderGlow)
{
    NiD3DXEffectShader* pkNDF = Shader("NDFShader");
    ASSERT_TRUE(NiIsExactKindOf<NDFShader>(pkNDF));
    NiTriShapePtr spQuad = MakeQuad(1);
    auto kMacros = Draw(pkNDF, spQuad);
    // In order: method, ambient, diffuse, specular, glow. Under the glow context further down,
    // ambient and diffuse go off while specular stays on.
    EXPECT_EQ((std::vector<std::string>{kMacros["NDFMethod"], kMacros["Ambient"], kMacros["Diffuse"],
                                        kMacros["Specular"], kMacros["Glow"]}),
              (std::vector<std::string>{"1", "1", "1", "1", "0"}));
    m_spRenderer->SetRenderContextId(GetRenderContextId("Glow"));
    kMacros = Draw(pkNDF, spQuad);
    EXPECT_EQ((std::vector<std::string>{kMacros["NDFMethod"], kMacros["Ambient"], kMacros["Diffuse"],
                                        kMacros["Specular"], kMacros["Glow"]}),
              (std::vector<std::string>{"1", "0", "0", "1", "1"}));
    // Every variant compiled: none fell back to the file's effect.
    EXPECT_NE(pkNDF->GetCurrentEffect(), pkNDF->GetFileTechnique()->GetEffect());
}

TEST_F(GameMaterials, NDFShaderPutsItsLookupIntoShaderMapThree)
{
    NiD3DXEffectShader* pkNDF = Shader("NDFShader");
    ASSERT_NE(pkNDF, nullptr);
    NiTriShapePtr spQuad = MakeQuad(1);
    auto* pkTexturing = new NiTexturingProperty;
    spQuad->AttachProperty(pkTexturing);
    // SetupGeometry writes the map into the property already attached to the geometry, so the
    // property has to be there before the call.
    ASSERT_TRUE(pkNDF->SetupGeometry(spQuad));
    ASSERT_NE(pkTexturing->GetShaderMap(3), nullptr);
    EXPECT_EQ(pkTexturing->GetShaderMap(3)->GetID(), 3u);
    // No lookup file is committed: the map holds no texture and the shader still draws.
    EXPECT_EQ(pkTexturing->GetShaderMap(3)->GetTexture(), static_cast<NDFShader*>(pkNDF)->GetNDFTexture());
    EXPECT_EQ(pkNDF->SetupRenderingPass(0), 0u);
}

TEST_F(GameMaterials, SHMaterialAddsOneControllerHoweverOftenItIsAttached)
{
    NiD3DXEffectShader* pkSH = Shader("SHMaterial");
    ASSERT_TRUE(NiIsExactKindOf<SHMaterial>(pkSH));
    NiTriShapePtr spQuad = MakeQuad(1);
    ASSERT_TRUE(pkSH->SetupGeometry(spQuad));
    ASSERT_TRUE(pkSH->SetupGeometry(spQuad));
    unsigned int uiControllers = 0;
    // The controllers form a linked list, so the whole chain is walked to catch a second one added
    // by the repeated setup.
    for (NiTimeController* pk = spQuad->GetControllers(); pk != nullptr; pk = pk->GetNext())
        uiControllers += NiIsKindOf<NiDX9SHController>(pk) ? 1 : 0;
    EXPECT_EQ(uiControllers, 1u);

    // Geometry without the texture set the shader reads is refused.
    NiTriShapePtr spBare = MakeQuad(0);
    EXPECT_FALSE(pkSH->SetupGeometry(spBare));
    // Refused geometry must be left unchanged, with no controller added before the check failed.
    EXPECT_EQ(spBare->GetControllers(), nullptr);
}

TEST_F(GameMaterials, GroundNormalMapSetIsOneBitAndShadowsFollowShaderMapSeven)
{
    NiD3DXEffectShader* pkGround = Shader("GroundMaterial");
    ASSERT_TRUE(NiIsExactKindOf<GroundMaterial>(pkGround));
    NiTriShapePtr spQuad = MakeQuad(2);
    NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
    NiSourceTexturePtr spTexture = NiSourceTexture::Create("Normal.tga");
    // The second argument is the texture coordinate set. Set 1 on shader map 0 is what appears as
    // NormalMapTexCoord below.
    spTexturing->SetShaderMap(0, new NiTexturingProperty::ShaderMap(spTexture, 1, NiTexturingProperty::WRAP_S_WRAP_T,
                                                                    NiTexturingProperty::FILTER_BILERP, 0));
    auto kMacros = Draw(pkGround, spQuad, spTexturing);
    EXPECT_EQ(kMacros["NormalMapTexCoord"], "1");
    EXPECT_EQ(kMacros["Shadows"], "0");
    EXPECT_NE(pkGround->GetCurrentEffect(), pkGround->GetFileTechnique()->GetEffect());

    // Having a texture in shader map 7 is enough to turn the shadows on; no flag is set by hand.
    spTexturing->SetShaderMap(7, new NiTexturingProperty::ShaderMap(spTexture, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                                    NiTexturingProperty::FILTER_BILERP, 7));
    // Coordinate set 3 still gives "1" below, because the macro carries a single bit and not the
    // set's number.
    spTexturing->SetShaderMap(0, new NiTexturingProperty::ShaderMap(spTexture, 3, NiTexturingProperty::WRAP_S_WRAP_T,
                                                                    NiTexturingProperty::FILTER_BILERP, 0));
    kMacros = Draw(pkGround, spQuad, spTexturing);
    EXPECT_EQ(kMacros["Shadows"], "1");
    EXPECT_EQ(kMacros["NormalMapTexCoord"], "1");
    EXPECT_EQ(kMacros["HasShaderMap0"], "1");
}

TEST_F(GameMaterials, MkMMaterialAlwaysCompilesWithItsDummyFlags)
{
    NiD3DXEffectShader* pkMkM = Shader("MkMMaterial");
    ASSERT_TRUE(NiIsExactKindOf<MkMMaterial>(pkMkM));
    NiTriShapePtr spQuad = MakeQuad(1);
    // The entry is found by its name on the geometry and switches HasModulateColor on, so it has
    // to be added before the draw.
    spQuad->AddExtraData("g_vModulateColor", new NiColorExtraData(NiColorA(1, 0, 0, 1)));
    auto kMacros = Draw(pkMkM, spQuad);
    EXPECT_EQ(kMacros["DummyFlag1"], "1");
    EXPECT_EQ(kMacros["DummyFlag2"], "0");
    EXPECT_EQ(kMacros["HasModulateColor"], "1");
    EXPECT_NE(pkMkM->GetCurrentEffect(), pkMkM->GetFileTechnique()->GetEffect());
    EXPECT_TRUE(NiIsExactKindOf<Mk_Character>(Shader("Mk_Character")));
}

TEST_F(GameMaterials, CreateMaterialGivesInitialisedEffectShadersOnly)
{
    NiShaderFactory& kFactory = NiShaderFactory::GetInstance();
    // The factory now owns the library and CreateMaterial finds it there. The fixture's owner is
    // null from here on, so TearDown does not delete the library a second time.
    kFactory.InsertLibrary(std::move(m_pkOwned));
    NiD3DXEffectShader* pkMaterial = Gfx::CreateMaterial("MkMMaterial");
    ASSERT_TRUE(NiIsExactKindOf<MkMMaterial>(pkMaterial));
    EXPECT_TRUE(pkMaterial->IsInitialized());
    EXPECT_EQ(pkMaterial->GetRenderer(), m_spRenderer);
    EXPECT_EQ(Gfx::CreateMaterial("Missing"), nullptr);
    EXPECT_EQ(Gfx::CreateMaterial(nullptr), nullptr);
    // Same order as in TearDown: the global pointer goes first, then the factory destroys the
    // library. The material pointer must not be used after that.
    Gfx::ForgetEffectShaderLibrary();
    kFactory.RemoveAllLibraries();
}

namespace
{
// Writes the lowest byte first whatever the host's byte order: 124 becomes 7C 00 00 00. It
// overwrites in place, so the string must already reach uiAt + 4.
void PutU32(std::string& str, size_t uiAt, uint32_t ui)
{
    for (int i = 0; i < 4; ++i)
        str[uiAt + i] = static_cast<char>((ui >> (8 * i)) & 0xFF);
}

// An uncompressed 2x2x2 volume: slice 0 red, slice 1 blue.
std::string VolumeDds()
{
    // Four bytes of signature and a header of 124; fields that are not written below stay zero.
    std::string str(128, '\0');
    str.replace(0, 4, "DDS ");
    PutU32(str, 4, 124);
    PutU32(str, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x800000);
    PutU32(str, 12, 2);
    PutU32(str, 16, 2);
    // Bytes in a row: 2 texels of 4 bytes.
    PutU32(str, 20, 8);
    PutU32(str, 24, 2);
    PutU32(str, 76, 32);
    PutU32(str, 80, 0x41);
    PutU32(str, 88, 32);
    // The masks put blue in the lowest byte, so a texel is stored as blue, green, red, alpha.
    PutU32(str, 92, 0x00FF0000);
    PutU32(str, 96, 0x0000FF00);
    PutU32(str, 100, 0x000000FF);
    PutU32(str, 104, 0xFF000000);
    PutU32(str, 108, 0x1008);
    PutU32(str, 112, 0x200000);
    for (int i = 0; i < 4; ++i)
        str += std::string("\x00\x00\xFF\xFF", 4);
    for (int i = 0; i < 4; ++i)
        str += std::string("\xFF\x00\x00\xFF", 4);
    return str;
}
} // namespace

TEST(VolumeTextures, FilesAreLoadedOnceAndVolumesAreRestoredAfterRecreation)
{
    ::Test::CScopedEnv kDevice("SKARVEL_DEVICE", "null");
    ::Test::CTempDir kDir;
    // These bytes hold no picture, so the checks on the flat texture rest on the file being there
    // and not on its contents.
    kDir.WriteFile("Flat.tga", std::string(18, '\0'));
    const std::string strVolume = kDir.WriteFile("Volume.dds", VolumeDds()).string();
    Gfx::VolumeTextureManager kManager;
    const std::string strFlat = (kDir.Path() / "Flat.tga").string();
    NiTexture* pkFlat = kManager.GetTexture(strFlat.c_str(), false);
    ASSERT_TRUE(NiIsExactKindOf<NiSourceTexture>(pkFlat));
    // The second request gives the same object, so the texture is kept under its path and not
    // loaded again.
    EXPECT_EQ(kManager.GetTexture(strFlat.c_str(), false), pkFlat);
    EXPECT_EQ(pkFlat->GetNameString(), strFlat);
    EXPECT_TRUE(kManager.RestoreTexture(pkFlat));
    EXPECT_FALSE(kManager.RestoreTexture(nullptr));
    EXPECT_EQ(kManager.GetTexture((kDir.Path() / "Missing.tga").string().c_str(), false), nullptr);
    EXPECT_EQ(kManager.GetTexture(nullptr, true), nullptr);
    EXPECT_EQ(kManager.GetTexture("Missing.dds", true), nullptr);

    // The flat texture was handed out with no renderer at all. The volume has a device handle to
    // fill, so the renderer is made before it is requested.
    NiDX9RendererPtr spRenderer = NiDX9Renderer::Create(16, 16, 0, nullptr, nullptr);
    ASSERT_NE(spRenderer, nullptr);
    auto* pkVolume = NiDynamicCast<NiDX9Direct3DTexture>(kManager.GetTexture(strVolume.c_str(), false));
    ASSERT_NE(pkVolume, nullptr);
    EXPECT_NE(pkVolume->GetHandle(), 0u);
    EXPECT_EQ(kManager.GetTexture(strVolume.c_str(), false), pkVolume);
    // Recreating the device drops the handle to 0 but leaves the texture object valid. Restoring
    // fills the same object again, so pointers held elsewhere stay good.
    ASSERT_TRUE(spRenderer->Recreate(32, 32, 0, nullptr, NiDX9Renderer::FBFMT_X8R8G8B8, 0, 0, 0, 0, 1, 0));
    EXPECT_EQ(pkVolume->GetHandle(), 0u);
    EXPECT_TRUE(kManager.RestoreTexture(pkVolume));
    EXPECT_NE(pkVolume->GetHandle(), 0u);

    // A texture the manager never made is not restored.
    NiDX9Direct3DTexturePtr spStranger = new NiDX9Direct3DTexture;
    EXPECT_FALSE(kManager.RestoreTexture(spStranger));
}

TEST(VolumeTextures, TexelsOfEverySliceAreReadRowsFromTheTop)
{
    ::Test::CTempDir kDir;
    Sdk::CImage kImage;
    ASSERT_TRUE(kImage.Load(Sdk::CPath(kDir.WriteFile("Volume.dds", VolumeDds()).string())));
    uint32_t auiSize[3] = {};
    std::vector<uint8_t> vucTexels;
    ASSERT_TRUE(kImage.GetVolumeRGBA(auiSize[0], auiSize[1], auiSize[2], vucTexels));
    EXPECT_EQ(auiSize[2], 2u);
    // 2 * 2 * 2 texels of 4 bytes each.
    ASSERT_EQ(vucTexels.size(), 32u);
    EXPECT_EQ(std::vector<uint8_t>(vucTexels.begin(), vucTexels.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    // Slice 1 starts after 2 * 2 * 4 = 16 bytes. The texels come out as red, green, blue, alpha
    // although the file stores blue first.
    EXPECT_EQ(std::vector<uint8_t>(vucTexels.begin() + 16, vucTexels.begin() + 20),
              (std::vector<uint8_t>{0, 0, 255, 255}));
}
