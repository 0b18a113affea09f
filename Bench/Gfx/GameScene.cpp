/*
 * Builds a synthetic game level for the benchmarks: it paints textures and generates models,
 * writes them to a folder, then loads the models back into one scene graph. Init drives this in
 * order: files first, then the floor and sun, the characters, the crates and last the camera. The
 * crates follow the characters because they fill the scene up to the wanted object count. Once
 * Init has succeeded, Update advances the actors and then the scene with the same time value.
 * Texture noise comes from hashed coordinates with fixed seeds, so repeated runs paint the same
 * pattern.
 */
#include "GameScene.h"

#include "ModelBuilder.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Sdk/Data/Image.h"
#include "Sdk/File/Path.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace Bench
{
namespace
{
const char* const kCharacter = "Hero";
constexpr unsigned int kCratesPerGroup = 10;

// Texture drawing --------------------------------------------------------------

struct CColour
{
    float r, g, b;
};

CColour Mix(const CColour& a, const CColour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

CColour Scale(const CColour& a, float f)
{
    return {a.r * f, a.g * f, a.b * f};
}

// Turns a lattice point and a seed into a repeatable value from 0 to 1, both ends included, by
// dividing 16 mixed bits by 65535. The arithmetic is unsigned because its products overflow and
// must wrap.
float Hash(int x, int y, uint32_t uiSeed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + uiSeed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Smooth value noise over a lattice of the given cell size, wrapping at the period.
float Noise(float fX, float fY, float fCell, int iPeriod, uint32_t uiSeed)
{
    const float fU = fX / fCell, fV = fY / fCell;
    const int x0 = static_cast<int>(std::floor(fU)), y0 = static_cast<int>(std::floor(fV));
    const float tx = fU - static_cast<float>(x0), ty = fV - static_cast<float>(y0);
    // Smoothstep weights have no slope at 0 and 1, so neighbouring cells meet without a crease;
    // 0.25 becomes 0.15625.
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
    // The period is added before the second remainder because % keeps the sign of a negative
    // operand: with period 32, x = -1 gives -1, then 31.
    auto at = [&](int x, int y)
    { return Hash(((x % iPeriod) + iPeriod) % iPeriod, ((y % iPeriod) + iPeriod) % iPeriod, uiSeed); };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Three octaves of noise in [0, 1] over a square texture of the given side.
float Grain(float fX, float fY, unsigned int uiSide, float fCell, uint32_t uiSeed)
{
    float fSum = 0.0f, fWeight = 0.5f;
    for (int i = 0; i < 3; ++i)
    {
        // The period doubles as the cell halves: side 256 with cell 8 gives 32, 64 and 128. It is
        // kept at 1 or more because Noise takes remainders by it.
        const int iPeriod = std::max(1, static_cast<int>(static_cast<float>(uiSide) / fCell));
        fSum += fWeight * Noise(fX, fY, fCell, iPeriod, uiSeed + static_cast<uint32_t>(i));
        fCell *= 0.5f;
        fWeight *= 0.5f;
    }
    // The weights 0.5, 0.25 and 0.125 add up to 0.875, so this brings the sum back to the range 0
    // to 1.
    return fSum / 0.875f;
}

// The character's clothes and skin, in the bands MakeDetailedCharacter maps:
// u goes once around each part (a quarter turn faces +y, the front), v runs
// from the top of each band down.
CColour CharacterTexel(float fU, float fV, float fX, float fY, unsigned int uiSide)
{
    const CColour kSkin{0.88f, 0.7f, 0.58f};
    const CColour kTunic{0.55f, 0.1f, 0.09f};
    const CColour kLeather{0.33f, 0.2f, 0.1f};
    const CColour kGold{0.85f, 0.66f, 0.2f};
    const float fCloth = 0.85f + 0.3f * Grain(fX, fY, uiSide, 8.0f, 1);
    // Distance around the part from its front; being absolute, one test on it covers left and
    // right alike.
    const float fFront = std::fabs(fU - 0.25f);
    if (fV < 0.5f)
    {
        // Height on the body, from 1.95 at the top of this band to 0.95 at its foot. The tests
        // below run downwards and rely on the earlier returns: v = 0.2 gives 1.55, which is past
        // the head and neck and lands in the gold collar.
        const float fZ = 0.95f + (0.5f - fV) * 2.0f;
        if (fZ > 1.66f)
        {
            const bool bBack = std::fabs(fU - 0.75f) < 0.3f;
            // Hair covers the crown, reaches down to 1.74 at the back and stops at 1.8 on the
            // sides, which leaves the face open.
            if (fZ > 1.86f || (bBack && fZ > 1.74f) || (fZ > 1.8f && fFront > 0.12f))
                return Scale({0.25f, 0.15f, 0.07f}, 0.8f + 0.4f * Grain(fX, fY, uiSide, 2.0f, 2)); // hair
            // Offsets in units of the ellipse's half-axes, so the squares sum to less than 1
            // inside it. The eyes lie at u = 0.205 and 0.295, at height 1.79.
            const float fEyeU = std::fabs(fFront - 0.045f) / 0.02f, fEyeZ = (fZ - 1.79f) / 0.012f;
            if (fEyeU * fEyeU + fEyeZ * fEyeZ < 1.0f)
                return {0.1f, 0.15f, 0.3f};
            if (fFront < 0.035f && std::fabs(fZ - 1.72f) < 0.006f)
                return {0.55f, 0.25f, 0.25f};
            return Scale(kSkin, 0.95f + 0.1f * Grain(fX, fY, uiSide, 4.0f, 3));
        }
        if (fZ > 1.58f)
            return Scale(kSkin, 0.9f);
        if (fZ > 1.52f)
            return Scale(kGold, fCloth);
        if (fZ > 1.0f && fZ < 1.06f)
            return fFront < 0.03f ? kGold : Scale(kLeather, fCloth);
        if (fFront < 0.006f && fZ > 1.2f && std::fmod(fZ * 40.0f, 1.0f) < 0.5f)
            return kGold; // lacing
        // The cosine shades about eight soft folds around the body, 50 radians being nearly eight
        // full turns.
        return Scale(kTunic, fCloth * (0.9f + 0.1f * std::cos(fU * 50.0f)));
    }
    if (fV < 0.75f)
    {
        // Legs: height falls from 1.02 at v = 0.5 to 0 at v = 0.75. The boots end at 0.3 and have
        // a lighter band between 0.27 and 0.29.
        const float fZ = (0.75f - fV) * 4.0f * 1.02f;
        if (fZ < 0.3f)
            return Scale(kLeather, 0.7f * fCloth + (std::fabs(fZ - 0.28f) < 0.01f ? 0.3f : 0.0f));
        return Scale({0.28f, 0.3f, 0.38f}, fCloth);
    }
    // Arms: height falls from 1.58 at v = 0.75 to 0.95 at v = 1, so the hand comes lowest, then
    // the cuff, then the sleeve.
    const float fZ = 0.95f + (1.0f - fV) * 4.0f * 0.63f;
    if (fZ < 1.02f)
        return kSkin;
    if (fZ < 1.12f)
        return Scale(kLeather, fCloth);
    return Scale(kTunic, fCloth);
}

// Flagstones: 16 by 16 over the texture, each its own shade, with mortar.
CColour GroundTexel(float fU, float fV, float fX, float fY, unsigned int uiSide)
{
    const float fTiles = 16.0f;
    const float fTU = fU * fTiles, fTV = fV * fTiles;
    const int iTU = static_cast<int>(fTU), iTV = static_cast<int>(fTV);
    // Distance to the nearest side of the tile, in tile widths, from 0 to 0.5. On a 1024 texture a
    // tile is 64 texels, so the 0.04 limit puts about 2.5 texels of mortar on each side of a
    // joint.
    const float fEdge = std::min(std::min(fTU - static_cast<float>(iTU), 1.0f - (fTU - static_cast<float>(iTU))),
                                 std::min(fTV - static_cast<float>(iTV), 1.0f - (fTV - static_cast<float>(iTV))));
    const float fGrain = Grain(fX, fY, uiSide, 16.0f, 7);
    if (fEdge < 0.04f)
        return Scale({0.25f, 0.24f, 0.22f}, 0.8f + 0.4f * fGrain);
    // Hashing the tile's indices instead of the texel's position gives a whole stone one shade and
    // one tint; different seeds keep the two from following each other.
    const float fShade = 0.75f + 0.35f * Hash(iTU, iTV, 11);
    const CColour kStone = Mix({0.52f, 0.48f, 0.42f}, {0.45f, 0.47f, 0.5f}, Hash(iTU, iTV, 12));
    return Scale(kStone, fShade * (0.75f + 0.4f * fGrain) * (fEdge < 0.08f ? 0.85f : 1.0f));
}

// Crate planks with a darker frame.
CColour CrateTexel(float fU, float fV, float fX, float fY, unsigned int uiSide)
{
    const float fFrame = std::min(std::min(fU, 1.0f - fU), std::min(fV, 1.0f - fV));
    // Scaling the coordinates stretches the grain along u: the first octave's cell of 4 spans 16
    // texels across but only 1 down.
    const float fGrain = Grain(fX * 0.25f, fY * 4.0f, uiSide, 4.0f, 21);
    const CColour kWood = Scale({0.6f, 0.42f, 0.22f}, 0.7f + 0.5f * fGrain);
    if (fFrame < 0.1f)
        return Scale(kWood, 0.65f);
    // Five planks, each with a dark gap over the first twentieth of its height.
    return std::fmod(fV * 5.0f, 1.0f) < 0.05f ? Scale(kWood, 0.4f) : kWood;
}

// Polished steel, brighter along the edges.
CColour SteelTexel(float fU, float, float fX, float fY, unsigned int uiSide)
{
    const float fEdge = std::fabs(fU - 0.5f) * 2.0f;
    return Scale({0.7f, 0.72f, 0.76f}, 0.7f + 0.3f * fEdge + 0.1f * Grain(fX, fY, uiSide, 4.0f, 31));
}

using CTexel = std::function<CColour(float, float, float, float, unsigned int)>;

// Writes a square image whose first row is the texture's top (v = 0).
bool WriteTexture(const std::filesystem::path& path, unsigned int uiSide, const CTexel& kTexel, std::string& strError)
{
    std::vector<uint8_t> vucPixels(static_cast<size_t>(uiSide) * uiSide * 4);
    for (unsigned int y = 0; y < uiSide; ++y)
    {
        // Images made in memory are kept bottom row first.
        uint8_t* pucRow = &vucPixels[static_cast<size_t>(uiSide - 1 - y) * uiSide * 4];
        for (unsigned int x = 0; x < uiSide; ++x)
        {
            // Sampling at texel centres keeps u and v strictly between 0 and 1, so the tile index
            // in GroundTexel never reaches 16.
            const float fX = static_cast<float>(x) + 0.5f, fY = static_cast<float>(y) + 0.5f;
            const CColour k = kTexel(fX / static_cast<float>(uiSide), fY / static_cast<float>(uiSide), fX, fY, uiSide);
            const float afChannels[3] = {k.r, k.g, k.b};
            // Clamped before scaling, since a channel outside 0 to 1 would not fit a byte; 0.5
            // becomes 128.
            for (unsigned int c = 0; c < 3; ++c)
                pucRow[x * 4 + c] =
                    static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, afChannels[c])) * 255.0f));
            pucRow[x * 4 + 3] = 255;
        }
    }
    Sdk::CImage kImage;
    if (!kImage.Create(uiSide, uiSide, Sdk::CImage::FORMAT_RGBA) ||
        !kImage.SetPixels(vucPixels.data(), Sdk::CImage::FORMAT_RGBA) || !kImage.Save(Sdk::CPath(path.string())))
    {
        strError = "cannot write " + path.string() + ": " + Sdk::CImage::GetLastError();
        return false;
    }
    return true;
}

// Names the shader on every mesh at or below the object. Child slots of a node can be empty, hence
// the null test.
void SetShader(NiAVObject* pkObject, const char* pcShader)
{
    if (auto* pkGeometry = NiDynamicCast<NiGeometry>(pkObject))
        pkGeometry->SetShaderName(pcShader);
    if (auto* pkNode = NiDynamicCast<NiNode>(pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            if (NiAVObject* pkChild = pkNode->GetAt(i))
                SetShader(pkChild, pcShader);
}

} // namespace

// Walks the tree depth first and adds up the world x of each object, so the result depends on
// every object visited. The positions are those of the last scene update; pkObject must not be
// null.
float TraverseTree(NiAVObject* pkObject)
{
    float fSum = pkObject->GetWorldTranslate().x;
    if (auto* pkNode = NiDynamicCast<NiNode>(pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            if (NiAVObject* pkChild = pkNode->GetAt(i))
                fSum += TraverseTree(pkChild);
    return fSum;
}

// Counts the object itself and everything below it, so nodes, meshes and the sun all count, while
// empty child slots add nothing.
unsigned int CountObjects(NiAVObject* pkObject)
{
    unsigned int uiCount = 1;
    if (auto* pkNode = NiDynamicCast<NiNode>(pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            if (NiAVObject* pkChild = pkNode->GetAt(i))
                uiCount += CountObjects(pkChild);
    return uiCount;
}

CGameScene::CGameScene() = default;

// Releases the actors first, then the parts, then the scene root, whatever order the members are
// declared in.
CGameScene::~CGameScene()
{
    m_vspActors.clear();
    m_vspParts.clear();
    m_spScene = nullptr;
}

bool CGameScene::WriteFiles(std::string& strError)
{
    const std::string strFolder = m_kFolder.Path().string() + "/";
    const std::filesystem::path& kPath = m_kFolder.Path();
    m_strCharacterFile = strFolder + kCharacter + ".kfm";
    // AddCharacters later finds the sword inside a loaded character by this exact path with a
    // suffix, so both must be built from the same string.
    m_strSwordFile = strFolder + "Sword.nif";
    // The chain stops at the first step that fails, which leaves that step's message in strError.
    return WriteTexture(kPath / (std::string(kCharacter) + ".png"), 256, CharacterTexel, strError) &&
           WriteTexture(kPath / "ground.tga", 1024, GroundTexel, strError) &&
           WriteTexture(kPath / "box.tga", 128, CrateTexel, strError) &&
           WriteTexture(kPath / "sword.tga", 64, SteelTexel, strError) &&
           ModelGen::WriteNif(m_strSwordFile, {ModelGen::MakeWeapon("Sword").Get()}, &strError) &&
           ModelGen::WriteNif(strFolder + "Crate.nif", {ModelGen::MakeBox("Crate", 0.5f, "box.tga").Get()},
                              &strError) &&
           ModelGen::WriteCharacterModel(strFolder, kCharacter,
                                         ModelGen::MakeDetailedCharacter(kCharacter, m_strSwordFile), &strError);
}

bool CGameScene::Init(const CLayout& kLayout, std::string& strError)
{
    if (!m_kFiles.Init())
    {
        strError = "no file system";
        return false;
    }
    m_kFiles.GetConfig()->SetCurrentDirectory(m_kFolder.Path().string());
    m_pPixels = std::make_unique<Gfx::CTexturePixelLoader>(m_kFiles);
    if (!WriteFiles(strError))
        return false;

    m_spScene = new NiNode;
    m_spScene->SetName("Scene");
    NiNodePtr spLevel = ModelGen::MakeFloor("Level", kLayout.m_fLevelSize, 60, "");
    const std::string strLevel = m_kFolder.Path().string() + "/Level.nif";
    // The floor built in memory is replaced by the copy read back from disk, so the level goes
    // through the loader as the characters and crates do.
    if (!ModelGen::WriteNif(strLevel, {spLevel.Get()}, &strError) || !(spLevel = m_kLoader.LoadNif(strLevel)))
    {
        strError = "cannot load " + strLevel;
        return false;
    }
    SetShader(spLevel, "GroundMaterial");
    // The sun: from high up, behind the camera's left.
    NiDirectionalLightPtr spSun = new NiDirectionalLight;
    spSun->SetName("MainLight");
    NiPoint3 kDirection(0.5f, 0.35f, -0.8f);
    kDirection.Unitize();
    // The light shines along its local x axis, so the direction becomes the first column. The
    // cross product with z needs a direction that is not vertical; the three columns then form a
    // right-handed set of axes.
    const NiPoint3 kSide = kDirection.Cross(NiPoint3::UNIT_Z).UnitVector();
    spSun->SetRotate(NiMatrix3(kDirection, kSide.Cross(kDirection), kSide));
    spSun->SetDiffuseColor(NiColor(1.0f, 0.95f, 0.85f));
    spLevel->AttachChild(spSun);
    m_spScene->AttachChild(spLevel);
    m_vspParts.push_back(spLevel);

    if (!AddCharacters(kLayout, strError) || !AddCrates(kLayout, strError))
        return false;
    // Done once everything is attached, so that a single pass reaches the whole tree.
    m_spScene->Update(0.0f);
    m_spScene->UpdateProperties();
    m_spScene->UpdateEffects();

    // Above and behind the level, looking along +x and 40 degrees down.
    m_spCamera = new NiCamera;
    // 40 degrees in radians. The rotation's columns are view, up and right, and view cross up
    // gives -y. From height 14 the centre ray meets the ground 14 / tan 40 = 16.7 further on, near
    // x = 10.7.
    const float fDown = 0.6981317f;
    const NiPoint3 kView(std::cos(fDown), 0.0f, -std::sin(fDown));
    const NiPoint3 kUp(std::sin(fDown), 0.0f, std::cos(fDown));
    m_spCamera->SetRotate(NiMatrix3(kView, kUp, NiPoint3(0.0f, -1.0f, 0.0f)));
    m_spCamera->SetTranslate(-6.0f, kLayout.m_fLevelSize * 0.5f, 14.0f);
    // 1.6 wide by 0.9 high, a 16:9 picture, with depth from 1 to 300.
    m_spCamera->SetViewFrustum(NiFrustum(-0.8f, 0.8f, 0.45f, -0.45f, 1.0f, 300.0f));
    // The camera is not attached to the scene, so the scene's update does not reach it.
    m_spCamera->Update(0.0f);
    return true;
}

bool CGameScene::AddCharacters(const CLayout& kLayout, std::string& strError)
{
    // Side of the smallest square grid that holds all characters: 10 need 4 per row. The minimum
    // of 1 keeps the spacing below from dividing by zero when there are none.
    const unsigned int uiSide = std::max(1u, static_cast<unsigned int>(std::ceil(std::sqrt(kLayout.m_uiCharacters))));
    const float fSpacing = (kLayout.m_fLevelSize - 6.0f) / static_cast<float>(uiSide);
    for (unsigned int i = 0; i < kLayout.m_uiCharacters; ++i)
    {
        Gfx::CObjectKFMToolPtr spTool = Gfx::LoadKFMTool(Sdk::CPath(m_strCharacterFile));
        NiActorManagerPtr spActor = spTool ? m_kLoader.LoadActor(m_strCharacterFile, spTool, false, true) : nullptr;
        NiNode* pkRoot = spActor ? NiDynamicCast<NiNode>(spActor->GetNIFRoot()) : nullptr;
        if (pkRoot == nullptr)
        {
            strError = "cannot load " + m_strCharacterFile;
            return false;
        }
        // The whole tree gets the character shader first, then the sword below is given its own;
        // the other way round the sword's would be overwritten.
        SetShader(pkRoot, "Mk_Character");
        if (NiAVObject* pkSword = pkRoot->GetObjectByName(m_strSwordFile + "_ROOT"))
            SetShader(pkSword, "MkMMaterial");
        // Most walk; every fourth stands idle.
        spActor->SetTargetAnimation(i % 4 == 3 ? ModelGen::SEQUENCE_IDLE : ModelGen::SEQUENCE_WALK);
        // Odd rows are shifted by half a spacing. With 10 characters on a level of 46 the spacing
        // is 10, so i = 5, column 1 of row 1, stands at x = 18, y = 13.
        pkRoot->SetTranslate(3.0f + fSpacing *
                                        (static_cast<float>(i % uiSide) + 0.5f * static_cast<float>((i / uiSide) % 2)),
                             3.0f + fSpacing * static_cast<float>(i / uiSide), 0.0f);
        NiMatrix3 kTurn;
        // Steps of 2.4 radians, about 137.5 degrees, make neighbours face different ways.
        kTurn.MakeZRotation(static_cast<float>(i) * 2.4f);
        pkRoot->SetRotate(kTurn);
        m_spScene->AttachChild(pkRoot);
        m_vspParts.emplace_back(pkRoot);
        m_vspActors.push_back(spActor);
    }
    return true;
}

bool CGameScene::AddCrates(const CLayout& kLayout, std::string& strError)
{
    const std::string strCrate = m_kFolder.Path().string() + "/Crate.nif";
    unsigned int uiGroup = 0;
    auto crate = [&](NiNode* pkGroup, unsigned int uiIndex)
    {
        NiNodePtr spCrate = m_kLoader.LoadNif(strCrate);
        if (!spCrate)
            return false;
        SetShader(spCrate, "MkMMaterial");
        // Crates stack in layers of 3 by 3, 1.05 apart; the tenth, index 9, starts the second
        // layer at height 1.5.
        spCrate->SetTranslate(static_cast<float>(uiIndex % 3) * 1.05f, static_cast<float>(uiIndex / 3 % 3) * 1.05f,
                              0.5f + static_cast<float>(uiIndex / 9) * 1.0f);
        pkGroup->AttachChild(spCrate);
        return true;
    };
    // Groups of crates about the level, between the characters.
    for (unsigned int uiCount = CountObjects(); uiCount < kLayout.m_uiObjects; uiCount = CountObjects(), ++uiGroup)
    {
        NiNodePtr spGroup = new NiNode;
        spGroup->SetName("Crates" + std::to_string(uiGroup));
        // Turning by the golden angle while the radius grows with a square root spreads the groups
        // evenly over a disc, within 0.45 of the level's side from its centre.
        const float fAt = static_cast<float>(uiGroup) * 2.3999632f;
        const float fRadius = kLayout.m_fLevelSize * 0.45f * std::sqrt(static_cast<float>(uiGroup % 97) / 97.0f);
        spGroup->SetTranslate(kLayout.m_fLevelSize * 0.5f + fRadius * std::cos(fAt),
                              kLayout.m_fLevelSize * 0.5f + fRadius * std::sin(fAt), 0.0f);
        m_spScene->AttachChild(spGroup);
        m_vspParts.push_back(spGroup);
        // A crate is two objects, its node and its mesh.
        const unsigned int uiLeft = kLayout.m_uiObjects - uiCount - 1;
        // The 1 taken off above is the group node, and the loop condition keeps that subtraction
        // from going below zero. With 1000 wanted and 996 present, 3 are left: one crate and one
        // marker, which makes exactly 1000.
        const unsigned int uiCrates = std::min(kCratesPerGroup, uiLeft / 2);
        for (unsigned int i = 0; i < uiCrates; ++i)
            if (!crate(spGroup, i))
            {
                strError = "cannot load " + strCrate;
                return false;
            }
        // An odd object left over is the group's marker.
        if (uiCrates < kCratesPerGroup && uiLeft % 2 != 0)
            spGroup->AttachChild(new NiNode);
    }
    return true;
}

unsigned int CGameScene::CountObjects() const
{
    // The qualifier is needed because the member's name hides the free function.
    return Bench::CountObjects(m_spScene);
}

// Advances the actors only; refreshing the scene graph is left to Update.
void CGameScene::Animate(float fTime)
{
    for (const NiActorManagerPtr& spActor : m_vspActors)
        spActor->Update(fTime);
}

void CGameScene::Update(float fTime)
{
    // Actors go first so that the scene update carries their new poses into the world transforms
    // of the same frame.
    Animate(fTime);
    m_spScene->Update(fTime);
}
} // namespace Bench
