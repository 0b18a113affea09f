/*
 * Formats the six inventory slots as one line of text for the log.
 */
#include "Thalk/Net/Command/NetPlayerInfo.h"

#include "Sdk/Common/Log.h"

#include <cstdio>

namespace Thalk
{
std::string NetInventoryInfo::ToDumpText() const
{
    std::string strLine;
    for (const Slot& kSlot : m_akSlots)
    {
        char acSlot[64];
        // Three numbers of at most 11 characters and 9 fixed ones make 42, so a slot fits the
        // buffer with its terminator.
        std::snprintf(acSlot, sizeof(acSlot), "%i*%i-Slot%i / ", int(kSlot.m_uiItemId), int(kSlot.m_uiQuantity),
                      int(kSlot.m_uiSlot));
        strLine += acSlot;
    }
    // The last slot ends with a space, not a separator.
    strLine.resize(strLine.size() - 2);
    return strLine;
}

void NetInventoryInfo::Dump(Sdk::CLog* pLog) const
{
    Sdk::CLog::Printf(pLog, "%s", ToDumpText().c_str());
}
} // namespace Thalk
