/*
 * Dresses a hero model from a player's custom text: merges the chosen body parts into a base
 * object, hangs the weapon and the shadow on it, then colours the result. ParseCustomText fills
 * the part entries, the G colour and the weapon number, which AssembleSkin later reads without
 * changing them. AssembleSkin walks the part entries twice, once for the geometry and once for the
 * colours, and the two passes meet through slot numbers counted in the same map order. Paths,
 * hidden parts and palettes come from the GuiCustom helpers.
 */
#include "Thalk/Game/Actors/Match/HeroCustomInfo.h"

#include "Gfx/ColorHelpers.h"
#include "Gfx/Object.h"
#include "Gfx/SceneHelpers.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Output.h"
#include "Thalk/Gui/GuiCustomText.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <set>

namespace Thalk
{
namespace
{
// Indexed by class number, so the order is part of the data: 1 is "Thief".
constexpr std::array<const char*, 4> HERO_CLASS_NAMES = {"Wizard", "Thief", "Executioner", "Unknown"};
constexpr const char* SHADOW_FILE = "Data/Cursors/Shadow.nif";
constexpr const char* COMMON_TEXTURES = "Data/3d/CommonTextures/";

NiColorA ToNi(const GuiCustom::CCustomColour& kColour)
{
    return NiColorA(kColour.m_fRed, kColour.m_fGreen, kColour.m_fBlue, kColour.m_fAlpha);
}

// Keeps the final slash, so a name can be appended directly: "Data/Cursors/Shadow.nif" gives
// "Data/Cursors/". A path without a slash gives an empty folder.
std::string FolderOf(const std::string& strPath)
{
    const std::size_t uiSlash = strPath.find_last_of('/');
    return uiSlash == std::string::npos ? std::string() : strPath.substr(0, uiSlash + 1);
}
} // namespace

// The name and the index must describe the same class: AssembleSkin builds the part paths from the
// name, while AttachWeapon picks the weapon by the index.
CHeroCustomInfo::CHeroCustomInfo(const std::string& strClass, int32_t iClassIndex)
    : m_strClassName(strClass), m_iClassIndex(iClassIndex)
{
    // The common part is always there; without colours of its own it is white.
    m_mapParts["common"] = CPartEntry();
}

const char* CHeroCustomInfo::GetHeroClassName(int32_t iClassIndex)
{
    if (iClassIndex < 0 || iClassIndex >= static_cast<int32_t>(HERO_CLASS_NAMES.size()))
        return nullptr;
    return HERO_CLASS_NAMES[static_cast<std::size_t>(iClassIndex)];
}

bool CHeroCustomInfo::IsPartName(const std::string& strName)
{
    return GuiCustom::IsPathName(strName);
}

bool CHeroCustomInfo::ParseCustomText(const std::string& strText)
{
    // Parsed into a local look first, so a refused text leaves the current look untouched.
    GuiCustom::CCustomLook kLook;
    if (!GuiCustom::ParseCustomText(strText, kLook))
        return false;
    m_kColourG = kLook.m_kColourG;
    m_iWeapon = kLook.m_iWeapon;
    for (const GuiCustom::CCustomPart& kPart : kLook.m_vParts)
    {
        // Adds the part or overwrites its entry: a name listed twice keeps its last values, and
        // parts the text does not mention stay as they were.
        CPartEntry& kEntry = m_mapParts[kPart.m_strName];
        kEntry.m_iIndex = kPart.m_iIndex;
        kEntry.m_kColourR = kPart.m_kColourR;
        kEntry.m_kColourB = kPart.m_kColourB;
    }
    return true;
}

bool CHeroCustomInfo::AssembleSkin(Gfx::CObjectInit& kInit, Gfx::CObject& kObject,
                                   std::vector<std::string>* pvMerged) const
{
    // Refused before anything is merged, so the object is unchanged when this returns false.
    if (m_iClassIndex < 0 || m_iClassIndex >= CLASS_UNKNOWN || !kObject.GetRoot())
        return false;
    const std::string& strClass = m_strClassName;
    std::map<std::string, int32_t> mapChosen;
    for (const auto& kPart : m_mapParts)
        mapChosen[kPart.first] = kPart.second.m_iIndex;
    std::set<std::string> setHidden;
    // Which parts are hidden depends on the class and on the whole set of chosen indices, so the
    // set is gathered before the first merge.
    GuiCustom::HiddenParts(strClass, mapChosen, setHidden);

    Gfx::CNodeNameMap mapNames;
    // Collected once from the base object and handed to each part's merge.
    Gfx::CObject::CollectNodes(&kObject, mapNames);
    std::array<std::vector<NiGeometry*>, MAX_PARTS> avpSlots;
    std::size_t uiSlot = 0;
    for (const auto& kPart : m_mapParts)
    {
        // Every part has its slot, hidden or not, so colours find theirs.
        const std::size_t uiThis = uiSlot++;
        if (uiThis >= MAX_PARTS || setHidden.count(kPart.first) != 0)
            continue;
        const std::string strModel = GuiCustom::HeroPartPath(strClass, kPart.first, kPart.second.m_iIndex, ".nif");
        if (strModel.empty())
            continue;
        // Copied so that the folders added for this part can be taken off again below; otherwise
        // one part's texture sets would still be searched for the next part.
        const std::vector<Sdk::CPath> vFolders = kInit.m_vTextureFolders;
        const std::string strFolder = GuiCustom::GetHeroDataPath() + strClass;
        char szSet[32];
        // Both spellings of the set folder are added: index 3 gives "Set3" and "Set03", while
        // index 12 gives "Set12" twice.
        std::snprintf(szSet, sizeof(szSet), "/Textures/Set%i", kPart.second.m_iIndex);
        kInit.AddTextureFolder(Sdk::CPath(strFolder + szSet));
        std::snprintf(szSet, sizeof(szSet), "/Textures/Set%02i", kPart.second.m_iIndex);
        kInit.AddTextureFolder(Sdk::CPath(strFolder + szSet));
        kInit.AddTextureFolder(Sdk::CPath(COMMON_TEXTURES));
        // The geometry merged for the part is collected in its slot for the colour pass. The name
        // is reported just for a merge that succeeded, when the caller passed a list.
        if (Gfx::CObject::MergeNif(&kObject, kInit, Sdk::CPath(strModel), mapNames, avpSlots[uiThis]) && pvMerged)
            pvMerged->push_back(kPart.first);
        kInit.m_vTextureFolders = vFolders;
    }

    // The result is not needed: a hero whose weapon cannot be attached still gets its shadow and
    // colours.
    AttachWeapon(kObject, kInit, m_iWeapon);
    kInit.AddTextureFolder(Sdk::CPath(FolderOf(SHADOW_FILE) + "Textures"));
    kObject.AttachNif(kInit, Sdk::CPath(SHADOW_FILE), kObject.GetRoot());
    kObject.Refresh();
    Gfx::ApplyCustomizerTextures(kObject.GetRoot(), GuiCustom::GetHeroDataPath() + strClass + "/");

    GuiCustom::CPalette vBase;
    GuiCustom::LoadPalette(GuiCustom::HeroBaseFilePath(strClass, "base_colors.tga"), vBase);
    const NiColorA kG = ToNi(GuiCustom::SnapToPalette(m_kColourG, vBase));
    // The base colour goes on the whole model first, in all three channels, so that the part
    // colours set below are the ones that stay.
    Gfx::SetCustomColors(kObject.GetRoot(), kG, kG, kG);

    uiSlot = 0;
    for (const auto& kPart : m_mapParts)
    {
        // Counted exactly as in the merge loop, hidden parts included, so each part finds its own
        // geometry. A hidden part has an empty slot.
        const std::size_t uiThis = uiSlot++;
        if (uiThis >= MAX_PARTS)
            break;
        GuiCustom::CPalette vA;
        GuiCustom::CPalette vB;
        const int32_t iIndex = kPart.second.m_iIndex;
        const bool bA = GuiCustom::LoadPalette(GuiCustom::HeroPartPath(strClass, kPart.first, iIndex, "_a.tga"), vA);
        const bool bB = GuiCustom::LoadPalette(GuiCustom::HeroPartPath(strClass, kPart.first, iIndex, "_b.tga"), vB);
        // A part with neither palette keeps the base colour set above; one of the two is enough to
        // go on.
        if (!bA && !bB)
            continue;
        Gfx::SetCustomColorsOnList(avpSlots[uiThis], ToNi(GuiCustom::SnapToPalette(kPart.second.m_kColourR, vA)), kG,
                                   ToNi(GuiCustom::SnapToPalette(kPart.second.m_kColourB, vB)));
    }
    return true;
}

bool CHeroCustomInfo::AttachWeapon(Gfx::CObject& kObject, Gfx::CObjectInit& kInit, int32_t iWeapon) const
{
    const char* szClass = GetHeroClassName(m_iClassIndex);
    if (!szClass || !kObject.GetRoot())
        return false;
    const std::string strWeapon = GuiCustom::WeaponPath(szClass, iWeapon);
    if (strWeapon.empty())
        return false;
    kInit.AddTextureFolder(Sdk::CPath(FolderOf(strWeapon) + "Textures"));
    // The weapon hangs under the model's node named "Weapon"; without such a node nothing is
    // attached, though the texture folder has already been added to kInit.
    NiNode* pWeaponNode = NiDynamicCast<NiNode>(kObject.GetRoot()->GetObjectByName("Weapon"));
    if (!pWeaponNode)
        return false;
    return kObject.AttachNif(kInit, Sdk::CPath(strWeapon), pWeaponNode);
}
} // namespace Thalk
