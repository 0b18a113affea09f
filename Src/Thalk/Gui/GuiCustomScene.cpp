/*
 * Builds and keeps the 3D previews of heroes: a model whose part files are merged in slot by slot,
 * a weapon, colours, and a background scene that supplies the camera. GetScene and GetSceneForHero
 * find or create a scene in a cache shared by all callers, then put a look on it from a text, a
 * hero, the game center's working copy or the defaults. Those looks pass through SelectPart, which
 * loads the palettes before it sets colours, and finish in FinishLook, which puts the colours on
 * the model. Update then moves the animation and the camera each step.
 */
#include "Thalk/Gui/GuiCustomScene.h"

#include "DelvornHeroData.pb.h"
#include "Gfx/ColorHelpers.h"
#include "Gfx/Renderer.h"
#include "Gfx/SceneHelpers.h"
#include "Platform/Gamebryo/NiActorManager.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Sdk/Math/Random.h"
#include "Thalk/Gui/GuiCustomHost.h"
#include "Thalk/Gui/GuiCustomViewer.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiToolTip.h"

#include <CEGUI/String.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace Thalk
{
namespace
{
constexpr const char* COMMON_TEXTURES = "Data/3d/CommonTextures/";
constexpr const char* COMMON_PART = "common";
constexpr float SPINE_OFFSET = 0.3f;
constexpr float PAN_SCALE = 3.5f;

// The preview's own generator: its looks are no part of a match.
Sdk::CRandomMT& PreviewRandom()
{
    static Sdk::CRandomMT s_kRandom;
    // The initialiser of this static runs once, so the generator is seeded on first use and not
    // again.
    static const bool s_bSeeded = (s_kRandom.Randomize(), true);
    (void)s_bSeeded;
    return s_kRandom;
}

// Each channel is drawn from 0.6 to 1, which keeps the colours light; alpha stays 1.
GuiCustom::CCustomColour RandomColor()
{
    GuiCustom::CCustomColour kColour;
    kColour.m_fRed = PreviewRandom().RandomFloat(0.6f, 1.0f);
    kColour.m_fGreen = PreviewRandom().RandomFloat(0.6f, 1.0f);
    kColour.m_fBlue = PreviewRandom().RandomFloat(0.6f, 1.0f);
    return kColour;
}

GuiCustom::CCustomColour RandomPaletteColor(const GuiCustom::CPalette& vPalette)
{
    return GuiCustom::SnapToPalette(RandomColor(), vPalette);
}

NiColorA ToNi(const GuiCustom::CCustomColour& kColour)
{
    return NiColorA(kColour.m_fRed, kColour.m_fGreen, kColour.m_fBlue, kColour.m_fAlpha);
}

// The slash is kept: "a/b.nif" gives "a/", and a name without a slash gives an empty text.
std::string FolderOf(const std::string& strPath)
{
    const std::size_t uiSlash = strPath.find_last_of('/');
    return uiSlash == std::string::npos ? std::string() : strPath.substr(0, uiSlash + 1);
}

// The first camera of the tree in its stored child order.
NiCamera* FindCamera(NiAVObject* pObject)
{
    if (NiCamera* pCamera = NiDynamicCast<NiCamera>(pObject))
        return pCamera;
    NiNode* pNode = NiDynamicCast<NiNode>(pObject);
    if (pNode == nullptr)
        return nullptr;
    for (unsigned int i = 0; i < pNode->GetChildCount(); ++i)
        if (NiCamera* pFound = FindCamera(pNode->GetAt(i)))
            return pFound;
    return nullptr;
}

// Culled geometry stays in the model and is only left undrawn, so a part can be shown again
// without reading its file.
void SetGeometriesCulled(const std::vector<NiGeometry*>& vpGeometries, bool bCulled)
{
    for (NiGeometry* pGeometry : vpGeometries)
        pGeometry->SetAppCulled(bCulled);
}

// A number of a game-center name ("07"), within the bounds; -1 otherwise.
int32_t NumberOfName(const std::string& strName, int32_t iMax)
{
    // Four digits at most keep the value below 10000, so the sum cannot overflow. With a limit of
    // 127, "07" gives 7, while "128", "-1" and "7a" give -1.
    if (strName.empty() || strName.size() > 4)
        return -1;
    int32_t iValue = 0;
    for (const char c : strName)
    {
        if (c < '0' || c > '9')
            return -1;
        iValue = iValue * 10 + (c - '0');
    }
    return iValue <= iMax ? iValue : -1;
}

// The pointer is borrowed: whoever sets the host must set null before the host goes away. Null
// means that the preview works offline.
CGuiCustomHost*& CustomHost()
{
    static CGuiCustomHost* s_pHost = nullptr;
    return s_pHost;
}

// Slots come from the catalogue only while the game center is connected.
CGuiCustomHost* ConnectedHost()
{
    CGuiCustomHost* pHost = CustomHost();
    return pHost != nullptr && pHost->IsConnected() ? pHost : nullptr;
}

bool InStartMenus()
{
    const CGuiCustomHost* pHost = CustomHost();
    return pHost != nullptr && pHost->IsInStartMenus();
}

// Letter case is ignored. A model that matches no class gives 0, which lies outside the valid
// class numbers.
uint32_t ClassOfModel(const std::string& strModel)
{
    for (int32_t i = GuiCustom::MIN_HERO_CLASS; i <= GuiCustom::MAX_HERO_CLASS; ++i)
        if (Sdk::StrEqualNoCase(strModel, GuiCustom::GetClassNameOfNumber(i)))
            return static_cast<uint32_t>(i);
    return 0;
}

std::string TwoDigits(int32_t iNumber)
{
    char szNumber[16];
    std::snprintf(szNumber, sizeof(szNumber), "%02i", iNumber);
    return szNumber;
}

// Owns every scene; the pointers handed out by GetScene and GetSceneForHero are borrowed and end
// with the entry. The references those two take into the map stay valid while other entries are
// added, as std::map guarantees.
std::map<std::string, std::unique_ptr<CGuiCustomScene>>& SceneCache()
{
    static std::map<std::string, std::unique_ptr<CGuiCustomScene>> s_mapScenes;
    return s_mapScenes;
}
} // namespace

CGuiCustomHost* GetGuiCustomHost()
{
    return CustomHost();
}

void SetGuiCustomHost(CGuiCustomHost* pHost)
{
    CustomHost() = pHost;
}

CGuiCustomScene::CGuiCustomScene(float fFrustumShift)
    : m_fFrustumShift(fFrustumShift), m_kInit(Sdk::CPath(), NiPoint3::ZERO, nullptr, 0)
{
}

// Leaves its camera angles and distance for the next scene to be loaded. The model's root hangs
// under the environment's root, so it is detached before either object is released.
CGuiCustomScene::~CGuiCustomScene()
{
    CRememberedCamera& kCamera = RememberedCamera();
    kCamera.m_fYaw = m_fYaw;
    kCamera.m_fPitch = m_fPitch;
    kCamera.m_fDistance = m_fDistance;
    kCamera.m_bValid = true;
    if (m_spRoot && m_pModel && m_pModel->GetRoot())
        m_spRoot->DetachChild(m_pModel->GetRoot());
    if (m_pModel)
        m_pModel->Release();
    if (m_pEnvironment)
        m_pEnvironment->Release();
    m_spCamera = nullptr;
    m_spRoot = nullptr;
}

// One record for all scenes. It outlives them, so a preview opened after another one is closed
// keeps the same view.
CGuiCustomScene::CRememberedCamera& CGuiCustomScene::RememberedCamera()
{
    static CRememberedCamera s_kCamera;
    return s_kCamera;
}

// The order matters: the slots and the model must exist before parts are merged, and the
// environment comes last because it takes the finished model under its root. A model that fails to
// load leaves m_pModel null, which the methods that work on the model test for.
bool CGuiCustomScene::Load(Gfx::CRenderer* pRenderer, const std::string& strModel, const std::string& strSceneFile,
                           bool bRandomLook)
{
    m_strModelName = strModel;
    m_iWeaponItem = 0;
    if (pRenderer == nullptr || !GuiCustom::IsPathName(strModel))
    {
        SDK_WARNING("No hero preview of the model \"%.40s\"", strModel.c_str());
        return false;
    }
    ReadSlots();
    GuiCustom::LoadPalette(GuiCustom::HeroBaseFilePath(strModel, "base_colors.tga"), m_vBasePalette);
    // The first palette entry is the skin colour until a look sets another; without a palette it
    // is white.
    m_kSkinColor = m_vBasePalette.empty() ? GuiCustom::CCustomColour() : m_vBasePalette.front();

    const std::string strFolder = GuiCustom::GetHeroDataPath() + strModel + "/";
    // Kept as a member because later part and weapon loads reuse its renderer and its texture
    // folder.
    m_kInit = Gfx::CObjectInit(Sdk::CPath(strFolder + strModel + ".kfm"), NiPoint3::ZERO, pRenderer, 0);
    m_kInit.AddTextureFolder(Sdk::CPath(strFolder));
    m_pModel = std::make_unique<Gfx::CObject>();
    if (!m_pModel->Init(m_kInit) || m_pModel->GetRoot() == nullptr)
    {
        m_pModel->Release();
        m_pModel.reset();
        return false;
    }
    // The node names are collected before the first merge, since MergePart passes this map on for
    // every part.
    Gfx::CObject::CollectNodes(m_pModel.get(), m_mapNodeNames);
    std::vector<NiGeometry*> vpCommon;
    // The result is not needed: a hero without a common part is still complete. These geometries
    // belong to no slot, so the slots' showing and hiding does not touch them.
    MergePart(COMMON_PART, 0, vpCommon);
    if (bRandomLook)
    {
        m_kSkinColor = RandomPaletteColor(m_vBasePalette);
        for (int32_t i = 0; i < m_iSlotCount; ++i)
        {
            CGuiCustomSlot& kSlot = m_aSlots[static_cast<std::size_t>(i)];
            if (kSlot.m_vItems.empty())
                continue;
            // Comes before the colours because it loads the palettes that the random colours are
            // snapped to. The colours are applied once, after all slots are done.
            SelectItem(i, 0, false);
            kSlot.m_kColorB = RandomPaletteColor(kSlot.m_vPaletteB);
            kSlot.m_kColorA = RandomPaletteColor(kSlot.m_vPaletteA);
        }
        ReloadWeapon();
    }
    Gfx::ApplyCustomizerTextures(m_pModel->GetRoot(), strFolder);
    UpdatePartVisibility();
    ApplyColors();
    if (!LoadEnvironment(strSceneFile))
        return false;
    UpdateCamera(false);
    m_iAnimGroup = 0;
    const uint32_t uiSequence = ChooseAnimation(0, m_fAnimTimer);
    // The sequence is set only when it differs from the current target.
    if (NiActorManager* pActor = m_pModel->GetActorManager())
        if (pActor->GetTargetAnimation() != uiSequence)
            pActor->SetTargetAnimation(uiSequence);
    // Takes the target height at once; Update only eases towards it, so without this the view
    // would drift at the start.
    m_fLookHeight = GetLookTarget().z;
    UpdateCamera(false);
    return true;
}

const std::array<CGuiCustomScene::CAnimGroup, CGuiCustomScene::ANIM_GROUPS>& CGuiCustomScene::GetAnimGroups()
{
    // Group 0 is the preview's own; the others are the character states'.
    static const std::array<CAnimGroup, ANIM_GROUPS> s_akGroups = {{
        {{21}, 1666}, {{0}, 1666},  {{7}, 3083}, {{3, 4}, 1000}, {{20}, 4000}, {{15}, 1666}, {{16}, 833},
        {{14}, 1000}, {{18}, 2500}, {{5}, 1000}, {{12}, 1666},   {{13}, 500},  {{10}, 500},  {{11}, 1000},
        {{1}, 833},   {{2}, 833},   {{9}, 500},  {{6}, 1500},    {{8}, 166},   {{17}, 500},  {{19}, 2500},
    }};
    return s_akGroups;
}

// A group below 0 wraps to the last and one past the end to the first, so a caller can step by one
// without knowing the count. The timer is set in seconds: 1666 ms become 1.666.
uint32_t CGuiCustomScene::ChooseAnimation(int32_t iGroup, float& fTimer)
{
    const int32_t iCount = static_cast<int32_t>(ANIM_GROUPS);
    m_iAnimGroup = iGroup < 0 ? iCount - 1 : (iGroup >= iCount ? 0 : iGroup);
    const CAnimGroup& kGroup = GetAnimGroups()[static_cast<std::size_t>(m_iAnimGroup)];
    fTimer = static_cast<float>(kGroup.m_iDurationMs) * 0.001f;
    uint32_t uiDraw = 0;
    PreviewRandom().NextUInt(uiDraw);
    // The remainder picks one of the group's sequences: for the group {3, 4} a draw of 7 gives 7 %
    // 2 = 1, hence sequence 4. A group must hold at least one sequence.
    return kGroup.m_vuiSequences[uiDraw % kGroup.m_vuiSequences.size()];
}

// Clears all slots before reading, so nothing of an earlier model remains. Items from a parts file
// carry only their number; their empty key is what ApplyDefaultLook later uses to tell them from
// catalogue items.
void CGuiCustomScene::ReadSlots()
{
    m_iSlotCount = 0;
    for (CGuiCustomSlot& kSlot : m_aSlots)
        kSlot = CGuiCustomSlot();
    if (ConnectedHost() != nullptr)
    {
        LoadPartsFromCache(ClassOfModel(m_strModelName));
        return;
    }
    const std::unique_ptr<Sdk::CDataTree> spParts(
        Sdk::OpenEmbeddedFile(GuiCustom::GetHeroDataPath() + m_strModelName + "/parts.xml"));
    if (!spParts)
        return;
    GuiCustom::CPartsSlots kRead;
    GuiCustom::ReadPartsSlots(*spParts, kRead);
    m_iSlotCount = kRead.m_iSlotCount;
    for (std::size_t i = 0; i < GuiCustom::MAX_SLOTS; ++i)
    {
        m_aSlots[i].m_strName = kRead.m_akSlots[i].m_strName;
        for (const int32_t iNumber : kRead.m_akSlots[i].m_viNumbers)
        {
            CGuiCustomItem kItem;
            kItem.m_iNumber = iNumber;
            m_aSlots[i].m_vItems.push_back(kItem);
        }
    }
}

void CGuiCustomScene::LoadPartsFromCache(uint32_t uiClass)
{
    m_iSlotCount = 0;
    for (CGuiCustomSlot& kSlot : m_aSlots)
        kSlot = CGuiCustomSlot();
    const CGuiCustomHost* pHost = CustomHost();
    if (pHost == nullptr)
        return;
    bool bBody = false;
    for (const CGuiCustomHost::CCategory& kCategory : pHost->GetCustoCategories(uiClass))
    {
        const std::string& strName = kCategory.first;
        if (!GuiCustom::IsPathName(strName))
        {
            SDK_WARNING("A customisation category \"%.40s\" is ignored: its name cannot name files", strName.c_str());
            continue;
        }
        const bool bIsBody = strName == "Body";
        // "Body" always takes slot 0 and the others follow from slot 1. "Hero" is placed but not
        // counted, so the next category overwrites it. For Hero, Body, Head, Legs: Hero goes to 1,
        // Body to 0, Head replaces Hero at 1, Legs goes to 2, and the count ends at 2 + 1 = 3.
        const int32_t iPosition = bIsBody ? 0 : m_iSlotCount + 1;
        if (bIsBody)
            bBody = true;
        else if (strName != "Hero")
            ++m_iSlotCount;
        if (iPosition >= static_cast<int32_t>(GuiCustom::MAX_SLOTS))
        {
            SDK_WARNING("More than %zu customisation slots: \"%.40s\" ignored", GuiCustom::MAX_SLOTS, strName.c_str());
            continue;
        }
        CGuiCustomSlot& kSlot = m_aSlots[static_cast<std::size_t>(iPosition)];
        // Clears the slot again because an uncounted "Hero" may already have filled it.
        kSlot = CGuiCustomSlot();
        kSlot.m_strName = strName;
        // Ownership is asked of the host only for these two categories; items of the others count
        // as owned.
        const bool bOwnable = bIsBody || strName == "CustoSpe";
        for (const GC::Hero::Equipable& kEquipable : kCategory.second)
        {
            const int32_t iNumber = NumberOfName(kEquipable.name(), GuiCustom::MAX_ITEM_NUMBER);
            if (iNumber < 0)
            {
                SDK_WARNING("The customisation item \"%.40s\" of \"%.40s\" is no item number: ignored",
                            kEquipable.name().c_str(), strName.c_str());
                continue;
            }
            if (kSlot.m_vItems.size() >= GuiCustom::MAX_SLOT_ITEMS)
            {
                SDK_WARNING("The customisation slot \"%.40s\" has more than %zu items: ignored", strName.c_str(),
                            GuiCustom::MAX_SLOT_ITEMS);
                break;
            }
            CGuiCustomItem kItem;
            kItem.m_iNumber = iNumber;
            kItem.m_fRealCost = kEquipable.realcost();
            kItem.m_uiVirtualCost = kEquipable.virtualcost();
            kItem.m_bOffered = kEquipable.offeredquantity() != 0;
            // Lower case applies to the category alone: "Body", model "Abc" and item "07" give
            // "body_Abc_07".
            kItem.m_strKey = Sdk::ToLowerCopy(strName) + "_" + m_strModelName + "_" + kEquipable.name();
            kItem.m_strName = kEquipable.name();
            kItem.m_bOwned = !bOwnable || pHost->IsCustomItemOwned(kEquipable.id());
            kItem.m_uiEquipableId = kEquipable.id();
            kSlot.m_vItems.push_back(kItem);
        }
    }
    if (bBody)
        ++m_iSlotCount;
    // The count also rose for categories that found no room, so it is cut back to the size of the
    // array that the loops index.
    m_iSlotCount = std::min(m_iSlotCount, static_cast<int32_t>(GuiCustom::MAX_SLOTS));
}

// Needs the loaded model, which it hangs under the scene's root. It fails when the scene does not
// load or holds no camera, and in the second case the root is dropped again.
bool CGuiCustomScene::LoadEnvironment(const std::string& strSceneFile)
{
    m_pEnvironment = std::make_unique<Gfx::CObject>();
    // Screen mode keys every preview on the same plain scene.
    const std::string strFile = Gui::GuiCustomViewer::IsScreenMode() ? THUMBNAIL_SCENE : strSceneFile;
    const Gfx::CObjectInit kScene(Sdk::CPath(strFile), NiPoint3::ZERO, m_kInit.m_pRenderer, 0);
    if (!m_pEnvironment->Init(kScene) || m_pEnvironment->GetRoot() == nullptr)
    {
        m_pEnvironment->Release();
        m_pEnvironment.reset();
        return false;
    }
    m_spRoot = m_pEnvironment->GetRoot();
    m_spCamera = FindCamera(m_spRoot);
    if (!m_spCamera)
    {
        SDK_WARNING("The scene %s has no camera", strFile.c_str());
        m_spRoot = nullptr;
        return false;
    }
    NiFrustum kFrustum = m_spCamera->GetViewFrustum();
    kFrustum.m_fNear = NEAR_PLANE;
    kFrustum.m_fFar = FAR_PLANE;
    m_spCamera->SetViewFrustum(kFrustum);
    // UpdateCamera sets the camera's position and rotation, which are relative to its parent.
    // Directly under the root, no transform of a node in between can shift them.
    if (m_spCamera->GetParent() != m_spRoot)
    {
        NiAVObjectPtr spKeep = m_spCamera.Get();
        if (m_spCamera->GetParent())
            m_spCamera->GetParent()->DetachChild(m_spCamera);
        m_spRoot->AttachChild(m_spCamera);
    }
    m_spRoot->AttachChild(m_pModel->GetRoot());
    m_spCamera->SetTranslate(NiPoint3::ZERO);
    // The model and the camera have just changed place in the graph, so properties, effects and
    // transforms are all brought up to date before the first drawing.
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
    m_spRoot->Update(m_fTime);
    const CRememberedCamera& kCamera = RememberedCamera();
    // Holds once some scene has been destroyed; until then the camera starts from the members' own
    // values.
    if (kCamera.m_bValid)
    {
        m_fYaw = kCamera.m_fYaw;
        m_fPitch = kCamera.m_fPitch;
        m_fDistance = kCamera.m_fDistance;
        UpdateCamera(false);
    }
    return true;
}

// Reads the part's file into the model and adds its geometries to vpAdded. False when there is no
// model, no file or the merge fails.
bool CGuiCustomScene::MergePart(const std::string& strSlot, int32_t iNumber, std::vector<NiGeometry*>& vpAdded)
{
    if (!m_pModel)
        return false;
    const std::string strPath = GuiCustom::HeroPartPath(m_strModelName, strSlot, iNumber, ".nif");
    if (strPath.empty())
        return false;
    // The folders added below serve this part alone. The list is put back after the merge, or the
    // texture sets of earlier parts would remain in it for later ones.
    const std::vector<Sdk::CPath> vFolders = m_kInit.m_vTextureFolders;
    const std::string strFolder = GuiCustom::GetHeroDataPath() + m_strModelName;
    char szSet[48];
    // Item 7 adds Set7 and then Set07; from 10 on both names are the same. The hero's general
    // texture folder and the common one follow.
    std::snprintf(szSet, sizeof(szSet), "/Textures/Set%i", iNumber);
    m_kInit.AddTextureFolder(Sdk::CPath(strFolder + szSet));
    std::snprintf(szSet, sizeof(szSet), "/Textures/Set%02i", iNumber);
    m_kInit.AddTextureFolder(Sdk::CPath(strFolder + szSet));
    m_kInit.AddTextureFolder(Sdk::CPath(strFolder + "/Textures/"));
    m_kInit.AddTextureFolder(Sdk::CPath(COMMON_TEXTURES));
    const bool bMerged = Gfx::CObject::MergeNif(m_pModel.get(), m_kInit, Sdk::CPath(strPath), m_mapNodeNames, vpAdded);
    m_kInit.m_vTextureFolders = vFolders;
    return bMerged;
}

void CGuiCustomScene::LoadSlotPalettes(CGuiCustomSlot& kSlot, int32_t iNumber)
{
    GuiCustom::LoadPalette(GuiCustom::HeroPartPath(m_strModelName, kSlot.m_strName, iNumber, "_a.tga"),
                           kSlot.m_vPaletteA);
    GuiCustom::LoadPalette(GuiCustom::HeroPartPath(m_strModelName, kSlot.m_strName, iNumber, "_b.tga"),
                           kSlot.m_vPaletteB);
    // The slot's present colours move to the nearest entries of the new palettes, so a change of
    // item keeps them as close as it can. An item without a palette leaves its colour untouched.
    kSlot.m_kColorA = GuiCustom::SnapToPalette(kSlot.m_kColorA, kSlot.m_vPaletteA);
    kSlot.m_kColorB = GuiCustom::SnapToPalette(kSlot.m_kColorB, kSlot.m_vPaletteB);
}

// The bound is the array's size, not the number of slots in use, so an unused slot comes back as
// an empty one. Callers that need a slot in use compare with m_iSlotCount themselves.
const CGuiCustomSlot* CGuiCustomScene::GetSlot(int32_t iSlot) const
{
    if (iSlot < 0 || iSlot >= static_cast<int32_t>(GuiCustom::MAX_SLOTS))
        return nullptr;
    return &m_aSlots[static_cast<std::size_t>(iSlot)];
}

// Hides the slot's other items, loads the palettes of the new one and merges its file if that has
// not been done. False for a slot or item out of range, with nothing changed.
bool CGuiCustomScene::SelectItem(int32_t iSlot, int32_t iItem, bool bApplyColors)
{
    if (iSlot < 0 || iSlot >= m_iSlotCount || !m_pModel)
        return false;
    CGuiCustomSlot& kSlot = m_aSlots[static_cast<std::size_t>(iSlot)];
    if (iItem < 0 || iItem >= static_cast<int32_t>(kSlot.m_vItems.size()))
        return false;
    for (std::size_t i = 0; i < kSlot.m_vItems.size(); ++i)
        if (static_cast<int32_t>(i) != iItem)
            SetGeometriesCulled(kSlot.m_vItems[i].m_vpGeometries, true);
    CGuiCustomItem& kItem = kSlot.m_vItems[static_cast<std::size_t>(iItem)];
    LoadSlotPalettes(kSlot, kItem.m_iNumber);
    if (!kItem.m_bMerged)
    {
        // A part file is read once; its nodes are shown or hidden after.
        kItem.m_bMerged = MergePart(kSlot.m_strName, kItem.m_iNumber, kItem.m_vpGeometries);
        Gfx::ApplyCustomizerTextures(m_pModel->GetRoot(), GuiCustom::GetHeroDataPath() + m_strModelName + "/");
        m_pModel->Refresh();
    }
    kSlot.m_iSelected = iItem;
    // Runs after m_iSelected is set, since it reads the selection of every slot. It also shows the
    // new item, whose geometries an earlier selection may have culled.
    UpdatePartVisibility();
    if (bApplyColors)
        ApplyColors();
    return true;
}

bool CGuiCustomScene::StepItem(int32_t iSlot, int32_t iDirection, bool bApplyColors)
{
    if (iSlot < 0 || iSlot >= m_iSlotCount)
        return false;
    const CGuiCustomSlot& kSlot = m_aSlots[static_cast<std::size_t>(iSlot)];
    const int32_t iCount = static_cast<int32_t>(kSlot.m_vItems.size());
    if (iCount == 0)
        return false;
    // The remainder of a negative number stays negative in C++: from item 0 of 3, a step back
    // gives -1 % 3 = -1, which the next test turns into 2. A step on from item 2 gives 3 % 3 = 0.
    // A direction of 0 counts as forward.
    int32_t iNext = (iDirection < 0 ? kSlot.m_iSelected - 1 : kSlot.m_iSelected + 1) % iCount;
    if (iNext < 0)
        iNext = iCount - 1;
    return SelectItem(iSlot, iNext, bApplyColors);
}

// Finds the item by slot name and item number, not by position; a slot or number that is not there
// changes nothing in the look.
void CGuiCustomScene::SelectPart(const std::string& strSlot, int32_t iNumber, const GuiCustom::CCustomColour& kColorA,
                                 const GuiCustom::CCustomColour& kColorB, bool bApplyColors)
{
    for (int32_t i = 0; i < m_iSlotCount; ++i)
    {
        CGuiCustomSlot& kSlot = m_aSlots[static_cast<std::size_t>(i)];
        if (kSlot.m_strName != strSlot)
            continue;
        for (std::size_t j = 0; j < kSlot.m_vItems.size(); ++j)
        {
            if (kSlot.m_vItems[j].m_iNumber != iNumber)
                continue;
            // An item that is already selected and merged is not selected again, so only its
            // colours change.
            if (static_cast<int32_t>(j) != kSlot.m_iSelected || !kSlot.m_vItems[j].m_bMerged)
                SelectItem(i, static_cast<int32_t>(j), bApplyColors);
            // Set after SelectItem, because that call loads the palettes to snap to. They are only
            // stored here; the look methods apply them through FinishLook.
            kSlot.m_kColorA = GuiCustom::SnapToPalette(kColorA, kSlot.m_vPaletteA);
            kSlot.m_kColorB = GuiCustom::SnapToPalette(kColorB, kSlot.m_vPaletteB);
        }
    }
    UpdateModel();
}

// Works in two passes, because a part can be hidden by a slot that comes after it. If item 3 of
// "Head" lists "Hair" under "hidden_3", the selected item of the slot "Hair" is culled. Without a
// parts file nothing is hidden.
void CGuiCustomScene::UpdatePartVisibility()
{
    std::map<std::string, int32_t> mapChosen;
    for (int32_t i = 0; i < m_iSlotCount; ++i)
    {
        const CGuiCustomSlot& kSlot = m_aSlots[static_cast<std::size_t>(i)];
        // Guards empty slots too: their selection of 0 is not below their size of 0.
        if (kSlot.m_iSelected < static_cast<int32_t>(kSlot.m_vItems.size()))
            mapChosen.emplace(kSlot.m_strName, kSlot.m_vItems[static_cast<std::size_t>(kSlot.m_iSelected)].m_iNumber);
    }
    std::set<std::string> setHidden;
    GuiCustom::HiddenParts(m_strModelName, mapChosen, setHidden);
    for (int32_t i = 0; i < m_iSlotCount; ++i)
    {
        const CGuiCustomSlot& kSlot = m_aSlots[static_cast<std::size_t>(i)];
        if (kSlot.m_iSelected < static_cast<int32_t>(kSlot.m_vItems.size()))
            SetGeometriesCulled(kSlot.m_vItems[static_cast<std::size_t>(kSlot.m_iSelected)].m_vpGeometries,
                                setHidden.count(kSlot.m_strName) != 0);
    }
}

// Colours the whole model first, then the selected item of each slot over it. The other way round
// the first call would wipe out the slots' colours. The skin colour goes to both.
void CGuiCustomScene::ApplyColors()
{
    if (!m_pModel || !m_pModel->GetRoot())
        return;
    const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    Gfx::SetCustomColors(m_pModel->GetRoot(), kWhite, ToNi(m_kSkinColor), kWhite);
    for (int32_t i = 0; i < m_iSlotCount; ++i)
    {
        const CGuiCustomSlot& kSlot = m_aSlots[static_cast<std::size_t>(i)];
        if (kSlot.m_iSelected < static_cast<int32_t>(kSlot.m_vItems.size()))
            Gfx::SetCustomColorsOnList(kSlot.m_vItems[static_cast<std::size_t>(kSlot.m_iSelected)].m_vpGeometries,
                                       ToNi(kSlot.m_kColorA), ToNi(m_kSkinColor), ToNi(kSlot.m_kColorB));
    }
}

// Takes the colour as it is; callers that want a palette entry snap it first, unlike SetSlotColor.
void CGuiCustomScene::SetSkinColor(const GuiCustom::CCustomColour& kColor, bool bApply)
{
    m_kSkinColor = kColor;
    if (bApply)
        ApplyColors();
}

void CGuiCustomScene::SetSlotColorA(int32_t iSlot, const GuiCustom::CCustomColour& kColor, bool bApply)
{
    SetSlotColor(iSlot, kColor, true, bApply);
}

void CGuiCustomScene::SetSlotColorB(int32_t iSlot, const GuiCustom::CCustomColour& kColor, bool bApply)
{
    SetSlotColor(iSlot, kColor, false, bApply);
}

void CGuiCustomScene::SetSlotColor(int32_t iSlot, const GuiCustom::CCustomColour& kColor, bool bColorA, bool bApply)
{
    if (iSlot < 0 || iSlot >= m_iSlotCount)
        return;
    CGuiCustomSlot& kSlot = m_aSlots[static_cast<std::size_t>(iSlot)];
    (bColorA ? kSlot.m_kColorA : kSlot.m_kColorB) =
        GuiCustom::SnapToPalette(kColor, bColorA ? kSlot.m_vPaletteA : kSlot.m_vPaletteB);
    if (bApply)
        ApplyColors();
}

int CGuiCustomScene::GetSlotColorIndexA(int32_t iSlot) const
{
    const CGuiCustomSlot* pSlot = GetSlot(iSlot);
    return pSlot ? GuiCustom::FindNearestColor(pSlot->m_kColorA, pSlot->m_vPaletteA) : -1;
}

int CGuiCustomScene::GetSlotColorIndexB(int32_t iSlot) const
{
    const CGuiCustomSlot* pSlot = GetSlot(iSlot);
    return pSlot ? GuiCustom::FindNearestColor(pSlot->m_kColorB, pSlot->m_vPaletteB) : -1;
}

// A number without a file is kept as the current weapon, but the model then holds nothing, because
// ReloadWeapon detaches the old weapon before it looks for the new one.
void CGuiCustomScene::SetWeaponItem(int32_t iWeapon)
{
    m_iWeaponItem = iWeapon;
    ReloadWeapon();
}

// Swaps what hangs under the model's node "Weapon"; a model without that node has no weapon to
// change.
void CGuiCustomScene::ReloadWeapon()
{
    if (!m_pModel || !m_pModel->GetRoot())
        return;
    NiNode* pWeaponNode = NiDynamicCast<NiNode>(m_pModel->GetRoot()->GetObjectByName("Weapon"));
    if (pWeaponNode == nullptr)
        return;
    // The object leaves the renderer before its graph changes and is brought back up to date by
    // Refresh below.
    if (m_kInit.m_pRenderer)
        m_kInit.m_pRenderer->RemoveObject(m_pModel.get());
    // Walks the array's slots. This relies on a detached child leaving its slot empty; if later
    // children moved up, every second one would be skipped.
    for (unsigned int i = 0; i < pWeaponNode->GetArrayCount(); ++i)
        pWeaponNode->DetachChildAt(i);
    const std::string strWeapon = GuiCustom::WeaponPath(m_strModelName, m_iWeaponItem);
    const std::vector<Sdk::CPath> vFolders = m_kInit.m_vTextureFolders;
    if (!strWeapon.empty())
    {
        m_kInit.AddTextureFolder(Sdk::CPath(FolderOf(strWeapon) + "Textures"));
        m_pModel->AttachNif(m_kInit, Sdk::CPath(strWeapon), pWeaponNode);
        // The weapon's own effect nodes are the match's, not the preview's.
        while (NiAVObject* pFx = pWeaponNode->GetObjectByName("FX_Weapon"))
        {
            // An object without a parent cannot be detached, so the search would find it again and
            // never end.
            if (pFx->GetParent() == nullptr)
                break;
            pFx->GetParent()->DetachChild(pFx);
        }
    }
    m_kInit.m_vTextureFolders = vFolders;
    m_pModel->Refresh();
    UpdateModel();
}

// Called after changes to the graph, so that properties and world transforms match the new parts
// at the scene's present time.
void CGuiCustomScene::UpdateModel()
{
    if (!m_pModel || !m_pModel->GetRoot())
        return;
    m_pModel->GetRoot()->UpdateProperties();
    m_pModel->GetRoot()->Update(m_fTime);
}

// Yaw turns freely, while pitch is held within its limits. Like Zoom this only stores the values;
// the camera moves at the next Update.
void CGuiCustomScene::Rotate(float fDx, float fDy)
{
    m_fYaw -= fDx * ROTATE_PER_PIXEL;
    m_fPitch = std::clamp(m_fPitch + fDy * ROTATE_PER_PIXEL, MIN_PITCH, MAX_PITCH);
}

void CGuiCustomScene::Zoom(float fDelta)
{
    m_fDistance = std::clamp(m_fDistance + fDelta * ZOOM_PER_STEP, MIN_DISTANCE, MAX_DISTANCE);
}

void CGuiCustomScene::SetPan(float fX, float fY)
{
    m_fPanX = fX;
    m_fPanY = fY;
    UpdateCamera(false);
}

void CGuiCustomScene::SetAspectRatio(float fAspect)
{
    // Written as a negated test so that a NaN ratio is refused as well as zero and negative ones.
    if (!m_spCamera || !(fAspect > 0.0f))
        return;
    NiFrustum kFrustum = m_spCamera->GetViewFrustum();
    const float fShift = m_fFrustumShift;
    // The shorter side of the view spans one unit and the longer one grows. With a shift of 0.5, a
    // ratio of 2 gives -1 to 1 across and -0.5 to 0.5 in height; a ratio of 0.5 gives -0.5 to 0.5
    // across and -1 to 1 in height. Another shift moves the hero sideways without turning the
    // camera.
    if (fAspect > 1.0f)
    {
        kFrustum.m_fLeft = -fAspect * fShift;
        kFrustum.m_fRight = fAspect * (1.0f - fShift);
        kFrustum.m_fTop = 0.5f;
        kFrustum.m_fBottom = -0.5f;
    }
    else
    {
        kFrustum.m_fLeft = -fShift;
        kFrustum.m_fRight = 1.0f - fShift;
        kFrustum.m_fTop = 0.5f / fAspect;
        kFrustum.m_fBottom = -0.5f / fAspect;
    }
    m_spCamera->SetViewFrustum(kFrustum);
    m_spCamera->Update(m_fTime);
}

// Places the camera on a sphere around the look height. With yaw and pitch 0 and a distance of 5
// it stands at (0, -5, height) and looks along +y. The height is read anew from the model only on
// request; otherwise the eased value serves.
void CGuiCustomScene::UpdateCamera(bool bRefreshHeight)
{
    const float fCosYaw = std::cos(m_fYaw);
    const float fSinYaw = std::sin(m_fYaw);
    const float fCosPitch = std::cos(m_fPitch);
    const float fSinPitch = std::sin(m_fPitch);
    const float fDistance = m_fDistance;
    if (bRefreshHeight)
        m_fLookHeight = GetLookTarget().z;
    const float fHeight = m_fLookHeight;
    const NiPoint3 kPosition(fDistance * fSinYaw * fCosPitch, -fDistance * fCosYaw * fCosPitch,
                             fHeight + fDistance * fSinPitch);
    // The shift of the look point grows with the square of the pan and with the distance: a pan of
    // (1, 0) at distance 3.5 moves it by 1, a pan of (0.5, 0) by 0.25. It is turned by the yaw, so
    // it follows the view.
    const float fPan = fDistance * (m_fPanX * m_fPanX + m_fPanY * m_fPanY) / PAN_SCALE;
    const float fPanLength = std::sqrt(m_fPanX * m_fPanX + m_fPanY * m_fPanY);
    const float fUx = fPanLength > 1e-6f ? m_fPanX / fPanLength : 0.0f;
    const float fUy = fPanLength > 1e-6f ? m_fPanY / fPanLength : 0.0f;
    const NiPoint3 kLook(fCosYaw * fUx * fPan - fSinYaw * fUy * fPan, fSinYaw * fUx * fPan + fCosYaw * fUy * fPan,
                         fHeight);
    if (!m_spCamera)
        return;
    m_spCamera->SetTranslate(kPosition);
    m_spCamera->Update(m_fTime);
    // The engine's camera looks along its x axis with y up and z right.
    NiPoint3 kDirection = kLook - kPosition;
    // With the camera on its look point there is no direction to normalise, so the last rotation
    // stays.
    if (kDirection.Length() < 1e-6f)
        return;
    kDirection.Unitize();
    // Removes from the vertical its share along the view, which leaves an up vector at right
    // angles to it. For a view straight up or down nothing is left, and the y axis stands in.
    NiPoint3 kUp = NiPoint3::UNIT_Z - kDirection * NiPoint3::UNIT_Z.Dot(kDirection);
    if (kUp.Length() < 1e-6f)
        kUp = NiPoint3::UNIT_Y;
    kUp.Unitize();
    m_spCamera->SetRotate(NiMatrix3(kDirection, kUp, kDirection.Cross(kUp)));
    m_spCamera->Update(m_fTime);
}

// Prefers the upper spine bone, then the lower one raised by an offset, then the model's bounding
// sphere. The positions are those of the last graph update, and the callers use only the height.
NiPoint3 CGuiCustomScene::GetLookTarget() const
{
    if (!m_pModel || !m_pModel->GetRoot())
        return NiPoint3::ZERO;
    NiAVObject* pRoot = m_pModel->GetRoot();
    if (NiAVObject* pSpine1 = pRoot->GetObjectByName("Bip01 Spine1"))
        return pSpine1->GetWorldTranslate();
    if (NiAVObject* pSpine = pRoot->GetObjectByName("Bip01 Spine"))
        return pSpine->GetWorldTranslate() + NiPoint3(0.0f, 0.0f, SPINE_OFFSET);
    const NiBound& kBound = pRoot->GetWorldBound();
    return kBound.GetCenter() + NiPoint3(0.0f, 0.0f, kBound.GetRadius() * m_fLookHeightFactor);
}

void CGuiCustomScene::Update(const int32_t& iStepMs)
{
    const float fStep = static_cast<float>(iStepMs) * 0.001f;
    m_fTime += fStep;
    const float fTarget = GetLookTarget().z;
    // An easing that cannot overshoot, whatever the step: the height becomes a weighted mean of
    // itself and the target. From 1 towards 2, a step of 1 s gives (1 + 2) / 2 = 1.5, and a step
    // of 16 ms covers about 1.6 percent of the way.
    m_fLookHeight = (m_fLookHeight + fStep * fTarget) / (1.0f + fStep);
    UpdateCamera(false);
    m_fAnimTimer -= fStep;
    if (m_pModel && m_pModel->GetActorManager())
    {
        // A sequence the model's animations lack leaves the current one on.
        if (m_fAnimTimer < 0.0f)
            m_pModel->GetActorManager()->SetTargetAnimation(ChooseAnimation(m_iAnimGroup, m_fAnimTimer));
        m_pModel->GetActorManager()->Update(m_fTime);
    }
    // Updates the environment's root, which also carries the model and the camera.
    if (m_spRoot)
        m_spRoot->Update(m_fTime);
}

std::string CGuiCustomScene::WriteCustomXml() const
{
    GuiCustom::CCustomLook kLook;
    kLook.m_iWeapon = m_iWeaponItem;
    kLook.m_kColourG = m_kSkinColor;
    for (int32_t i = 0; i < m_iSlotCount; ++i)
    {
        const CGuiCustomSlot& kSlot = m_aSlots[static_cast<std::size_t>(i)];
        // Slots without items are left out of the text.
        if (kSlot.m_iSelected >= static_cast<int32_t>(kSlot.m_vItems.size()))
            continue;
        GuiCustom::CCustomPart kPart;
        kPart.m_strName = kSlot.m_strName;
        // Writes the item's number, not its place in the list, so the text holds for a list in
        // another order. A colour is marked as present only when its palette is there to choose
        // from.
        kPart.m_iIndex = kSlot.m_vItems[static_cast<std::size_t>(kSlot.m_iSelected)].m_iNumber;
        kPart.m_kColourR = kSlot.m_kColorA;
        kPart.m_bHasColourR = !kSlot.m_vPaletteA.empty();
        kPart.m_kColourB = kSlot.m_kColorB;
        kPart.m_bHasColourB = !kSlot.m_vPaletteB.empty();
        kLook.m_vParts.push_back(kPart);
    }
    return GuiCustom::WriteCustomText(kLook);
}

bool CGuiCustomScene::ApplyCustomXml(const std::string& strText)
{
    GuiCustom::CCustomLook kLook;
    // Parsed into a local look first, so a text that does not read changes nothing.
    if (!GuiCustom::ParseCustomText(strText, kLook))
        return false;
    m_iWeaponItem = kLook.m_iWeapon;
    ReloadWeapon();
    const GuiCustom::CCustomColour kSkin = GuiCustom::SnapToPalette(kLook.m_kColourG, m_vBasePalette);
    for (std::size_t i = 0; i < kLook.m_vParts.size(); ++i)
    {
        const GuiCustom::CCustomPart& kPart = kLook.m_vParts[i];
        const CGuiCustomSlot& kAt = m_aSlots[i];
        SelectPart(kPart.m_strName, kPart.m_iIndex, GuiCustom::SnapToPalette(kPart.m_kColourR, kAt.m_vPaletteA),
                   GuiCustom::SnapToPalette(kPart.m_kColourB, kAt.m_vPaletteB), false);
    }
    m_kSkinColor = kSkin;
    FinishLook();
    return true;
}

void CGuiCustomScene::ApplyDefaultLook()
{
    // The class's first weapon offered for free; offline there is none.
    GC::Hero::Equipable kWeapon;
    const CGuiCustomHost* pHost = CustomHost();
    m_iWeaponIndex = pHost ? pHost->GetOfferedWeapon(ClassOfModel(m_strModelName), kWeapon) : -1;
    SDK_ASSERT_TEXT(m_iWeaponIndex != -1 || kWeapon.id(), "iWeaponClassIndex !=-1 || l_oWeapon.id()",
                    "Weapon not found !!");
    // Without an offered weapon the name is empty, NumberOfName gives -1 and the weapon becomes
    // number 0.
    m_iWeaponItem = std::max(0, NumberOfName(kWeapon.name(), GuiCustom::MAX_WEAPON_NUMBER));
    ReloadWeapon();
    for (int32_t i = 0; i < m_iSlotCount; ++i)
    {
        const CGuiCustomSlot& kSlot = m_aSlots[static_cast<std::size_t>(i)];
        if (kSlot.m_vItems.empty())
            continue;
        // A parts file offers nothing: its slots show their first item.
        const bool bCatalogue = std::any_of(kSlot.m_vItems.begin(), kSlot.m_vItems.end(),
                                            [](const CGuiCustomItem& kItem) { return !kItem.m_strKey.empty(); });
        // Catalogue slots take their first offered item. A slot that offers none gives -1 and
        // keeps the item it had.
        const int32_t iItem = bCatalogue ? GetFirstOfferedItem(i) : 0;
        if (iItem < 0)
            continue;
        // Drawn in separate statements so that colour A always takes the first draws; C++ does not
        // fix the order in which arguments are evaluated.
        const GuiCustom::CCustomColour kA = RandomColor();
        const GuiCustom::CCustomColour kB = RandomColor();
        SelectPart(kSlot.m_strName, kSlot.m_vItems[static_cast<std::size_t>(iItem)].m_iNumber, kA, kB, false);
    }
    m_kSkinColor = RandomPaletteColor(m_vBasePalette);
    FinishLook();
}

int32_t CGuiCustomScene::GetFirstOfferedItem(int32_t iSlot) const
{
    const CGuiCustomSlot* pSlot = GetSlot(iSlot);
    if (pSlot != nullptr)
        for (std::size_t i = 0; i < pSlot->m_vItems.size(); ++i)
            if (pSlot->m_vItems[i].m_bOffered)
                return static_cast<int32_t>(i);
    SDK_ASSERT_TEXT(false, "NULL", "GuiCustom FUCKED !!");
    return -1;
}

// Takes the parts and the skin colour from the host's working copy. The weapon does not come from
// there: the number already held is loaded again.
void CGuiCustomScene::ApplyEditedCustoms()
{
    const CGuiCustomHost* pHost = CustomHost();
    if (pHost == nullptr)
        return;
    ReloadWeapon();
    for (const GC::Hero::HeroCustom& kCustom : pHost->GetEditedCustoms())
    {
        const int32_t iNumber = NumberOfName(kCustom.equipable().name(), GuiCustom::MAX_ITEM_NUMBER);
        if (iNumber >= 0)
            SelectPart(kCustom.equipable().category(), iNumber, GuiCustom::ColorFromRgb(kCustom.color1()),
                       GuiCustom::ColorFromRgb(kCustom.color2()), false);
    }
    m_kSkinColor = GuiCustom::SnapToPalette(GuiCustom::ColorFromRgb(pHost->GetEditedSkinColor()), m_vBasePalette);
    FinishLook();
}

// Hands the present look to the host as its new working copy. The slots left out below make the
// stored list shorter than the slot list, and without a weapon nothing is stored at all.
void CGuiCustomScene::StoreEditedCustoms(uint32_t uiClass, std::string strWeaponName)
{
    CGuiCustomHost* pHost = CustomHost();
    if (pHost == nullptr)
        return;
    if (strWeaponName.empty())
        strWeaponName = TwoDigits(m_iWeaponItem);
    GC::Hero::Equipable kWeapon;
    if (!pHost->FindWeaponByName(uiClass, strWeaponName, kWeapon) || !kWeapon.id())
    {
        SDK_ASSERT_TEXT(false, "l_oWeapon.id()", "No weapon taking default one");
        kWeapon.Clear();
        const int iIndex = pHost->GetOfferedWeapon(uiClass, kWeapon);
        SDK_ASSERT_TEXT(iIndex != -1 || kWeapon.id(), "iIndex!=-1 || l_oWeapon.id()",
                        "No weapon found at all GoogleProtobuf will end programe.");
        // A weapon lacking its required fields would never serialise.
        if (iIndex == -1 || !kWeapon.IsInitialized())
        {
            SDK_WARNING("No weapon of class %u to store with the look: nothing stored", uiClass);
            return;
        }
    }
    std::vector<GC::Hero::HeroCustom> vCustoms;
    // A local copy that must last through the loop, because pFound points into it.
    std::vector<CGuiCustomHost::CCategory> vCategories = pHost->GetCustoCategories(uiClass);
    for (int32_t i = 0; i < m_iSlotCount; ++i)
    {
        const CGuiCustomSlot& kSlot = m_aSlots[static_cast<std::size_t>(i)];
        if (kSlot.m_iSelected >= static_cast<int32_t>(kSlot.m_vItems.size()))
            continue;
        const int32_t iNumber = kSlot.m_vItems[static_cast<std::size_t>(kSlot.m_iSelected)].m_iNumber;
        const GC::Hero::Equipable* pFound = nullptr;
        for (const CGuiCustomHost::CCategory& kCategory : vCategories)
            if (kCategory.first == kSlot.m_strName)
                for (const GC::Hero::Equipable& kEquipable : kCategory.second)
                    if (NumberOfName(kEquipable.name(), GuiCustom::MAX_ITEM_NUMBER) == iNumber)
                        pFound = &kEquipable;
        // Only the catalogue's own items, whole, go to the game center.
        if (pFound == nullptr || !pFound->IsInitialized())
        {
            SDK_WARNING("The slot \"%.40s\" holds item %d, not in the catalogue: not stored", kSlot.m_strName.c_str(),
                        iNumber);
            continue;
        }
        GC::Hero::HeroCustom kCustom;
        kCustom.mutable_equipable()->CopyFrom(*pFound);
        // A colour without a palette was never a choice, so its field stays unset.
        if (!kSlot.m_vPaletteA.empty())
            kCustom.set_color1(GuiCustom::PackColor(kSlot.m_kColorA));
        if (!kSlot.m_vPaletteB.empty())
            kCustom.set_color2(GuiCustom::PackColor(kSlot.m_kColorB));
        vCustoms.push_back(kCustom);
    }
    pHost->SetEditedLook(kWeapon, GuiCustom::PackColor(m_kSkinColor), vCustoms);
}

std::string CGuiCustomScene::GetSelectedItemKey(int32_t iSlot) const
{
    const CGuiCustomSlot* pSlot = GetSlot(iSlot);
    // The test against m_iSlotCount is needed because GetSlot also returns unused slots. Outside
    // the start menus the key is empty.
    if (!InStartMenus() || pSlot == nullptr || iSlot >= m_iSlotCount ||
        pSlot->m_iSelected >= static_cast<int32_t>(pSlot->m_vItems.size()))
        return std::string();
    const CGuiCustomItem& kItem = pSlot->m_vItems[static_cast<std::size_t>(pSlot->m_iSelected)];
    return kItem.m_strKey.empty() ? GuiCustom::MakeItemKey(pSlot->m_strName, m_strModelName, kItem.m_iNumber)
                                  : kItem.m_strKey;
}

CEGUI::String CGuiCustomScene::GetItemTitle(int32_t iSlot) const
{
    const CGuiCustomSlot* pSlot = GetSlot(iSlot);
    return pSlot ? GetItemTitleAt(iSlot, pSlot->m_iSelected) : CEGUI::String();
}

CEGUI::String CGuiCustomScene::GetItemTitleAt(int32_t iSlot, int32_t iItem) const
{
    const CGuiCustomSlot* pSlot = GetSlot(iSlot);
    if (!InStartMenus() || pSlot == nullptr || iSlot >= m_iSlotCount || iItem < 0 ||
        iItem >= static_cast<int32_t>(pSlot->m_vItems.size()))
        return CEGUI::String();
    const CGuiCustomItem& kItem = pSlot->m_vItems[static_cast<std::size_t>(iItem)];
    const std::string strKey = kItem.m_strKey.empty()
                                   ? GuiCustom::MakeItemKey(pSlot->m_strName, m_strModelName, kItem.m_iNumber)
                                   : kItem.m_strKey;
    const std::string strLabel = GuiCustom::MakeItemTitleLabel(strKey);
    // An item the texts do not know shows its own name: the catalogue's, or
    // the number a parts file gives it.
    const std::string strTitle = GuiData::TextOrFallback(
        CGuiToolTip::GetLocalizedText(strLabel), strLabel,
        kItem.m_strName.empty() ? Sdk::Format("%02d", static_cast<int>(kItem.m_iNumber)) : kItem.m_strName);
    // The cast picks the constructor that decodes UTF-8; the plain char one would take every byte
    // as a character of its own.
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(strTitle.c_str()));
}

void CGuiCustomScene::ApplyHero(const GC::Hero::Hero& kHero)
{
    // An absent weapon name reads as weapon 0.
    const std::string& strWeapon = kHero.info().weapon().name();
    m_iWeaponItem = strWeapon.empty() ? 0 : std::max(0, NumberOfName(strWeapon, GuiCustom::MAX_WEAPON_NUMBER));
    ReloadWeapon();
    for (const GC::Hero::HeroCustom& kCustom : kHero.listcustom())
    {
        // An item whose name is no number from 0 to the limit is passed over, and its slot keeps
        // what it shows.
        const int32_t iNumber = NumberOfName(kCustom.equipable().name(), GuiCustom::MAX_ITEM_NUMBER);
        if (iNumber < 0)
            continue;
        SelectPart(kCustom.equipable().category(), iNumber, GuiCustom::ColorFromRgb(kCustom.color1()),
                   GuiCustom::ColorFromRgb(kCustom.color2()), false);
    }
    m_kSkinColor = GuiCustom::SnapToPalette(GuiCustom::ColorFromRgb(kHero.info().skincolor()), m_vBasePalette);
    FinishLook();
}

// Every look ends here: the parts and the weapon are in place by now, so the stored colours can go
// onto all of them in one pass. The scene's clock starts again from 0.
void CGuiCustomScene::FinishLook()
{
    if (m_pModel)
    {
        m_pModel->Refresh();
        UpdateModel();
    }
    ApplyColors();
    m_fTime = 0.0f;
}

// The thumbnail scene adds nothing to the name, any other scene adds "Env": model "Abc" with extra
// key "2" gives "AbcEnv2". Two other scene files give the same key, so callers must tell them
// apart through strExtraKey.
std::string CGuiCustomScene::MakeCacheKey(const std::string& strModel, const std::string& strSceneFile,
                                          const std::string& strExtraKey)
{
    return strModel + (strSceneFile == THUMBNAIL_SCENE ? "" : "Env") + strExtraKey;
}

// An empty text asks for the default look. On a cached scene the renderer, scene file and frustum
// shift given here have no effect, because they were fixed when it was created.
CGuiCustomScene* CGuiCustomScene::GetScene(Gfx::CRenderer* pRenderer, const std::string& strModel,
                                           const std::string& strCustomText, const std::string& strSceneFile,
                                           const std::string& strExtraKey, float fFrustumShift)
{
    const std::string strKey = MakeCacheKey(strModel, strSceneFile, strExtraKey);
    // Creates an empty entry when the key is new; the reference lets the code below fill it in
    // place.
    std::unique_ptr<CGuiCustomScene>& pCached = SceneCache()[strKey];
    if (pCached)
    {
        // A text that does not read leaves the cached scene as it was.
        if (strCustomText.empty())
            pCached->ApplyDefaultLook();
        else
            pCached->ApplyCustomXml(strCustomText);
        return pCached.get();
    }
    pCached = std::make_unique<CGuiCustomScene>(fFrustumShift);
    pCached->Load(pRenderer, strModel, strSceneFile, strCustomText.empty());
    // While the game center is connected, a new scene takes its working copy in place of the text,
    // which then only says that the look is not the default. A text that does not read falls back
    // to the default look.
    if (!strCustomText.empty() && ConnectedHost() != nullptr)
        pCached->ApplyEditedCustoms();
    else if (strCustomText.empty() || !pCached->ApplyCustomXml(strCustomText))
        pCached->ApplyDefaultLook();
    return pCached.get();
}

// Uses the same cache and keys as GetScene, so both can return the same scene, and the look
// applied last is the one it shows. A class number above the highest gives null.
CGuiCustomScene* CGuiCustomScene::GetSceneForHero(Gfx::CRenderer* pRenderer, float fFrustumShift,
                                                  const GC::Hero::Hero& kHero, bool bApplyHero,
                                                  const std::string& strSceneFile, const std::string& strExtraKey)
{
    const uint32_t uiClass = kHero.info().idclass();
    if (uiClass > static_cast<uint32_t>(GuiCustom::MAX_HERO_CLASS))
        return nullptr;
    const std::string strModel = GuiCustom::GetClassNameOfNumber(static_cast<int32_t>(uiClass));
    std::unique_ptr<CGuiCustomScene>& pCached = SceneCache()[MakeCacheKey(strModel, strSceneFile, strExtraKey)];
    if (!pCached)
    {
        pCached = std::make_unique<CGuiCustomScene>(fFrustumShift);
        pCached->Load(pRenderer, strModel, strSceneFile, true);
    }
    if (bApplyHero)
        pCached->ApplyHero(kHero);
    else
        pCached->ApplyDefaultLook();
    return pCached.get();
}

// Destroys the scene and clears the caller's pointer. A scene that is not in the cache is left
// alone, pointer included.
void CGuiCustomScene::DestroyScene(CGuiCustomScene*& pScene)
{
    for (auto it = SceneCache().begin(); it != SceneCache().end(); ++it)
    {
        if (it->second.get() != pScene)
            continue;
        SceneCache().erase(it);
        pScene = nullptr;
        // Returns at once, because the erase has made the loop's iterator invalid.
        return;
    }
}

void CGuiCustomScene::DestroyAllScenes()
{
    std::map<std::string, std::unique_ptr<CGuiCustomScene>> mapScenes;
    // The cache is already empty while the scenes are destroyed, so code reached from their
    // destructors finds no half-destroyed entry. Pointers still held to these scenes are no longer
    // valid afterwards.
    mapScenes.swap(SceneCache());
    mapScenes.clear();
}

std::size_t CGuiCustomScene::GetCachedSceneCount()
{
    return SceneCache().size();
}
} // namespace Thalk
