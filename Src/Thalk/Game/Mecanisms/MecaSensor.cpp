/*
 * Extends the common mechanism with a radius, which is read from the level settings, added to the
 * checksum and written to the log dump, in each case after the base class's own work.
 */
#include "Thalk/Game/Mecanisms/MecaSensor.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Mecanisms/MecaSettings.h"

namespace Thalk
{
bool MecaSensor::Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix)
{
    if (!CMecanism::Init(pSettings, strRoomPrefix))
        return false;
    // A missing or non-finite radius leaves the current value, 0 at first.
    if (const Sdk::CDataTree* pRadius = pSettings->GetChild("Radius"))
        m_fRadius = ReadFiniteReal(*pRadius, m_sName, m_fRadius);
    return true;
}

void MecaSensor::UpdateCrc()
{
    CMecanism::UpdateCrc();
    // The sum is rounded to a 32-bit float here, so the order of additions can change the result.
    m_fCrc = static_cast<float>(m_fCrc + m_fRadius);
}

void MecaSensor::DumpInfo(Sdk::CLog* pLog) const
{
    Sdk::CLog::Printf(pLog, "********** MecaSensor General Infos ***********");
    CMecanism::DumpInfo(pLog);
    Sdk::CLog::Printf(pLog, "MecaSensor infos ->m_fRadius=(%3.6f) ", static_cast<double>(m_fRadius));
    Sdk::CLog::Printf(pLog, "********** MecaSensor FIN Infos ***********");
}
} // namespace Thalk
