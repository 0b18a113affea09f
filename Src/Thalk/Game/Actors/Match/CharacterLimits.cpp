/*
 * Reads a minimum and a maximum for each attribute from a data tree file and clamps values to
 * them. Load walks a fixed table of key names, adds "Min" and "Max" to each and stores the numbers
 * in two arrays indexed by the enum, which Clamp then reads. Clamp uses the file's full bounds
 * only after a Load that answered true.
 */
#include "Thalk/Game/Actors/Match/CharacterLimits.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"

#include <cmath>
#include <memory>

namespace Thalk
{
namespace
{
// The file's keys in the order they are checked and read.
constexpr struct
{
    // The rows do not follow the enum's order (DgMin and DgMax come before Ar and Re here), so
    // each row carries its enum value instead of relying on its position.
    const char* m_szName;
    ECharacterAttribute m_eAttribute;
} FILE_ORDER[] = {
    {"RegenV", ECharacterAttribute::RegenV},
    {"RegenM", ECharacterAttribute::RegenM},
    {"VRegenV", ECharacterAttribute::VRegenV},
    {"VRegenM", ECharacterAttribute::VRegenM},
    {"VD", ECharacterAttribute::VD},
    {"VA", ECharacterAttribute::VA},
    {"DgMin", ECharacterAttribute::DgMin},
    {"DgMax", ECharacterAttribute::DgMax},
    {"Ar", ECharacterAttribute::Ar},
    {"Re", ECharacterAttribute::Re},
    {"Critique", ECharacterAttribute::Critique},
    {"Fumble", ECharacterAttribute::Fumble},
    {"LifeStealFromLife", ECharacterAttribute::LifeStealFromLife},
    {"ManaStealFromMana", ECharacterAttribute::ManaStealFromMana},
    {"ManaStealFromLife", ECharacterAttribute::ManaStealFromLife},
    {"LifeStealFromMana", ECharacterAttribute::LifeStealFromMana},
    {"ManaDamage", ECharacterAttribute::ManaDamage},
};
} // namespace

bool CCharacterLimits::Load(Sdk::CFileSystem* pFileSystem, const std::string& strPath)
{
    std::unique_ptr<Sdk::CDataTree> pRoot(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(pFileSystem, Sdk::CPath(strPath), false, false));
    if (!pRoot)
    {
        SDK_ASSERT_TEXT(false, "false", "Can't read " + strPath);
        return false;
    }
    for (const auto& kKey : FILE_ORDER)
    {
        for (const char* szBound : {"Min", "Max"})
        {
            const std::string strKey = std::string(kKey.m_szName) + szBound;
            const Sdk::CDataTree* pValue = pRoot->GetChild(strKey);
            if (!pValue)
            {
                SDK_ASSERT_TEXT(false, "false", "Missing " + strKey + " markup in " + strPath);
                return false;
            }
            // The second letter tells the bounds apart: "VDMin" goes to m_afMin and "VDMax" to
            // m_afMax, both at VD's index.
            auto& afBound = szBound[1] == 'i' ? m_afMin : m_afMax;
            afBound[Index(kKey.m_eAttribute)] = pValue->m_Value.ToFloat();
        }
    }
    return true;
}

float CCharacterLimits::Clamp(ECharacterAttribute eAttribute, float fValue) const
{
    const float fMax = GetMax(eAttribute);
    const float fMin = GetMin(eAttribute);
    // NaN fails both comparisons below and would come out unchanged, so it is caught first.
    if (std::isnan(fValue))
        return fMin;
    if (fValue > fMax)
        return fMax;
    if (fValue < fMin)
        return fMin;
    return fValue;
}
} // namespace Thalk
