// Feeds arbitrary bytes, as a server or a peer could send them, to the hero
// look's readers: as a customisation text and as a parts file. A text that
// reads must write a text that reads to the same look, and every name it
// keeps must be one that may enter a path.
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Thalk/Gui/GuiCustomText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t uiSize)
{
    namespace GC = Thalk::GuiCustom;
    const std::string strText(reinterpret_cast<const char*>(pData), uiSize);
    GC::CCustomLook kLook;
    if (GC::ParseCustomText(strText, kLook))
    {
        if (kLook.m_vParts.size() > GC::MAX_CUSTOM_PARTS || kLook.m_iWeapon < 0 ||
            kLook.m_iWeapon > GC::MAX_WEAPON_NUMBER)
            std::abort();
        for (const GC::CCustomPart& kPart : kLook.m_vParts)
            if (!GC::IsPathName(kPart.m_strName) || kPart.m_iIndex < 0 || kPart.m_iIndex > GC::MAX_ITEM_NUMBER)
                std::abort();
        GC::CCustomLook kAgain;
        if (!GC::ParseCustomText(GC::WriteCustomText(kLook), kAgain) ||
            GC::WriteCustomText(kAgain) != GC::WriteCustomText(kLook))
            std::abort();
    }
    if (uiSize <= GC::MAX_CUSTOM_TEXT_BYTES * 4)
    {
        const std::unique_ptr<Sdk::CDataTree> spTree(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strText, false, false));
        if (spTree)
        {
            GC::CPartsSlots kSlots;
            GC::ReadPartsSlots(*spTree, kSlots);
            if (kSlots.m_iSlotCount < 0 || kSlots.m_iSlotCount > static_cast<int32_t>(GC::MAX_SLOTS))
                std::abort();
            for (const GC::CPartsSlot& kSlot : kSlots.m_akSlots)
                if (kSlot.m_viNumbers.size() > GC::MAX_SLOT_ITEMS)
                    std::abort();
        }
    }
    return 0;
}
