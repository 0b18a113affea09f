#pragma once

#include "Thalk/Gui/GuiCustom.h"
#include "Thalk/Gui/GuiCustomText.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NiGeometry;

namespace Gfx
{
class CObject;
class CObjectInit;
} // namespace Gfx

namespace Thalk
{
// A hero's look as its player chose it: parts in variants, three colours and
// a weapon, read from the customisation text that peers and replays carry,
// and the skin assembled from it on the hero's model.
class CHeroCustomInfo
{
public:
    // The text comes from peers and replays: it is read by the menus' own
    // reader, which bounds its size, its parts and their names and numbers.
    // The common part comes on top of the text's own.
    static constexpr std::size_t MAX_PARTS = GuiCustom::MAX_CUSTOM_PARTS + 1;
    static constexpr int32_t CLASS_UNKNOWN = 3;

    struct CPartEntry
    {
        int32_t m_iIndex = 0;
        GuiCustom::CCustomColour m_kColourR;
        GuiCustom::CCustomColour m_kColourB;
    };
    using CPartMap = std::map<std::string, CPartEntry>;

    CHeroCustomInfo(const std::string& strClass, int32_t iClassIndex);

    // False, the record unchanged, when GuiCustom::ParseCustomText refuses
    // the text; what that reader leaves out is left out here.
    bool ParseCustomText(const std::string& strText);
    // Merges the chosen parts into the hero's model, then its weapon, shadow,
    // masks and colours; the names of the parts merged go to pvMerged. False,
    // nothing done, for a class the record does not know.
    bool AssembleSkin(Gfx::CObjectInit& kInit, Gfx::CObject& kObject,
                      std::vector<std::string>* pvMerged = nullptr) const;
    bool AttachWeapon(Gfx::CObject& kObject, Gfx::CObjectInit& kInit, int32_t iWeapon) const;

    // "Wizard", "Thief", "Executioner", then "Unknown"; null outside 0 to 3.
    static const char* GetHeroClassName(int32_t iClassIndex);
    // Letters, digits and "_", up to 32 characters.
    static bool IsPartName(const std::string& strName);

    const std::string& GetClassName() const { return m_strClassName; }
    int32_t GetClassIndex() const { return m_iClassIndex; }
    int32_t GetWeapon() const { return m_iWeapon; }
    const GuiCustom::CCustomColour& GetColourG() const { return m_kColourG; }
    const CPartMap& GetParts() const { return m_mapParts; }

private:
    std::string m_strClassName;
    GuiCustom::CCustomColour m_kColourG{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t m_iWeapon = 0;
    int32_t m_iClassIndex;
    CPartMap m_mapParts;
};
} // namespace Thalk
