#include "Thalk/Game/Actors/Match/HeroCustomInfo.h"

#include "Gfx/ColorHelpers.h"
#include "Gfx/Object.h"
#include "Gfx/SceneHelpers.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <set>

namespace Thalk
{
namespace
{
constexpr std::array<const char*, 4> HERO_CLASS_NAMES = {"Wizard", "Thief", "Executioner", "Unknown"};
constexpr const char* SHADOW_FILE = "Data/Cursors/Shadow.nif";
constexpr const char* COMMON_TEXTURES = "Data/3d/CommonTextures/";

NiColorA ToNi(const GuiCustom::CCustomColour& kColour)
{
    return NiColorA(kColour.m_fRed, kColour.m_fGreen, kColour.m_fBlue, kColour.m_fAlpha);
}

// A value of the element: a child or an attribute of that name.
const Sdk::CDataTree* Value(const Sdk::CDataTree& kElement, const char* szName)
{
    return kElement.FindChild(szName);
}

std::string Text(const Sdk::CDataTree& kElement, const char* szName)
{
    const Sdk::CDataTree* pValue = Value(kElement, szName);
    return pValue ? pValue->GetString() : std::string();
}

// A decimal integer in the range, else nothing.
bool ReadInt(const std::string& strText, int32_t iMin, int32_t iMax, int32_t& iOut)
{
    if (strText.empty() || strText.size() > 11)
        return false;
    char* pEnd = nullptr;
    const long lValue = std::strtol(strText.c_str(), &pEnd, 10);
    if (!pEnd || *pEnd != '\0' || lValue < iMin || lValue > iMax)
        return false;
    iOut = static_cast<int32_t>(lValue);
    return true;
}

std::string FolderOf(const std::string& strPath)
{
    const std::size_t uiSlash = strPath.find_last_of('/');
    return uiSlash == std::string::npos ? std::string() : strPath.substr(0, uiSlash + 1);
}
} // namespace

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
    if (strName.empty() || strName.size() > MAX_PART_NAME)
        return false;
    for (const char c : strName)
    {
        const bool bPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!bPlain)
            return false;
    }
    return true;
}

bool CHeroCustomInfo::ParseCustomText(const std::string& strText)
{
    if (strText.size() > MAX_TEXT_BYTES)
    {
        SDK_WARNING("A hero look of %zu bytes is refused (at most %zu)", strText.size(), MAX_TEXT_BYTES);
        return false;
    }
    const std::unique_ptr<Sdk::CDataTree> spText(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strText, false, false));
    if (!spText)
        return false;
    m_kColourG = GuiCustom::ColourFromText(Text(*spText, "color_g"));
    if (Value(*spText, "weapon"))
    {
        int32_t iWeapon = 0;
        if (ReadInt(Text(*spText, "weapon"), 0, MAX_WEAPON, iWeapon))
            m_iWeapon = iWeapon;
        else
            SDK_WARNING("A hero look names the weapon \"%s\": refused", Text(*spText, "weapon").c_str());
    }
    for (int i = 0; i < spText->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pPart = spText->GetChildAt(i);
        if (!pPart || !Sdk::DataTreeNamesEqual(pPart->m_strName, "part"))
            continue;
        const std::string strName = Text(*pPart, "name");
        if (!IsPartName(strName))
        {
            SDK_WARNING("A hero look names the part \"%.40s\": left out", strName.c_str());
            continue;
        }
        if (m_mapParts.count(strName) == 0 && m_mapParts.size() >= MAX_PARTS)
        {
            SDK_WARNING("A hero look has more than %zu parts: \"%s\" left out", MAX_PARTS, strName.c_str());
            continue;
        }
        CPartEntry kEntry;
        if (!ReadInt(Text(*pPart, "index"), 0, INT32_MAX, kEntry.m_iIndex))
            kEntry.m_iIndex = 0;
        kEntry.m_kColourR = GuiCustom::ColourFromText(Text(*pPart, "color_r"));
        kEntry.m_kColourB = GuiCustom::ColourFromText(Text(*pPart, "color_b"));
        m_mapParts[strName] = kEntry;
    }
    return true;
}

bool CHeroCustomInfo::AssembleSkin(Gfx::CObjectInit& kInit, Gfx::CObject& kObject,
                                   std::vector<std::string>* pvMerged) const
{
    if (m_iClassIndex < 0 || m_iClassIndex >= CLASS_UNKNOWN || !kObject.GetRoot())
        return false;
    const std::string& strClass = m_strClassName;
    std::map<std::string, int32_t> mapChosen;
    for (const auto& kPart : m_mapParts)
        mapChosen[kPart.first] = kPart.second.m_iIndex;
    std::set<std::string> setHidden;
    GuiCustom::HiddenParts(strClass, mapChosen, setHidden);

    Gfx::CNodeNameMap mapNames;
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
        const std::vector<Sdk::CPath> vFolders = kInit.m_vTextureFolders;
        const std::string strFolder = GuiCustom::GetHeroDataPath() + strClass;
        char szSet[32];
        std::snprintf(szSet, sizeof(szSet), "/Textures/Set%i", kPart.second.m_iIndex);
        kInit.AddTextureFolder(Sdk::CPath(strFolder + szSet));
        std::snprintf(szSet, sizeof(szSet), "/Textures/Set%02i", kPart.second.m_iIndex);
        kInit.AddTextureFolder(Sdk::CPath(strFolder + szSet));
        kInit.AddTextureFolder(Sdk::CPath(COMMON_TEXTURES));
        if (Gfx::CObject::MergeNif(&kObject, kInit, Sdk::CPath(strModel), mapNames, avpSlots[uiThis]) && pvMerged)
            pvMerged->push_back(kPart.first);
        kInit.m_vTextureFolders = vFolders;
    }

    AttachWeapon(kObject, kInit, m_iWeapon);
    kInit.AddTextureFolder(Sdk::CPath(FolderOf(SHADOW_FILE) + "Textures"));
    kObject.AttachNif(kInit, Sdk::CPath(SHADOW_FILE), kObject.GetRoot());
    kObject.Refresh();
    Gfx::ApplyCustomizerTextures(kObject.GetRoot(), GuiCustom::GetHeroDataPath() + strClass + "/");

    GuiCustom::CPalette vBase;
    GuiCustom::LoadPalette(GuiCustom::HeroBaseFilePath(strClass, "base_colors.tga"), vBase);
    const NiColorA kG = ToNi(GuiCustom::SnapToPalette(m_kColourG, vBase));
    Gfx::SetCustomColors(kObject.GetRoot(), kG, kG, kG);

    uiSlot = 0;
    for (const auto& kPart : m_mapParts)
    {
        const std::size_t uiThis = uiSlot++;
        if (uiThis >= MAX_PARTS)
            break;
        GuiCustom::CPalette vA;
        GuiCustom::CPalette vB;
        const int32_t iIndex = kPart.second.m_iIndex;
        const bool bA = GuiCustom::LoadPalette(GuiCustom::HeroPartPath(strClass, kPart.first, iIndex, "_a.tga"), vA);
        const bool bB = GuiCustom::LoadPalette(GuiCustom::HeroPartPath(strClass, kPart.first, iIndex, "_b.tga"), vB);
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
    NiNode* pWeaponNode = NiDynamicCast<NiNode>(kObject.GetRoot()->GetObjectByName("Weapon"));
    if (!pWeaponNode)
        return false;
    return kObject.AttachNif(kInit, Sdk::CPath(strWeapon), pWeaponNode);
}
} // namespace Thalk
