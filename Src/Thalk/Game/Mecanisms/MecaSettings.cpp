/*
 * Reads the mechanisms' level-file numbers and reports faults in them. ReadFiniteReal and
 * ReadSeconds share one checked read and differ only in whether negative values are accepted; a
 * refused value is logged and the caller's default returned.
 */
#include "Thalk/Game/Mecanisms/MecaSettings.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"

#include <cmath>
#include <cstdint>

namespace Thalk
{
namespace
{
float ReadChecked(const Sdk::CDataTree& kElement, const std::string& strMecanism, float fDefault, bool bSeconds)
{
    const float fValue = kElement.m_Value.ToFloat();
    // With bSeconds, -0.5 is refused and 0 accepted; without it both pass. NaN and infinity are
    // refused either way, as they would spread through any sum they enter.
    if (std::isfinite(fValue) && (!bSeconds || fValue >= 0.0f))
        return fValue;
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Meca %s: %s \"%s\" is not a finite number%s, %g kept",
                      strMecanism.c_str(), kElement.m_strName.c_str(), kElement.GetString().c_str(),
                      bSeconds ? " of 0 or more" : "", static_cast<double>(fDefault));
    return fDefault;
}
} // namespace

void LogMecaFault(const std::string& strText)
{
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "%s", strText.c_str());
}

void ReportMissingMarkup(const char* szName)
{
    MECA_ASSERT("false", std::string("Missing ") + szName + " markup in data level");
}

float ReadFiniteReal(const Sdk::CDataTree& kElement, const std::string& strMecanism, float fDefault)
{
    return ReadChecked(kElement, strMecanism, fDefault, false);
}

float ReadSeconds(const Sdk::CDataTree& kElement, const std::string& strMecanism, float fDefault)
{
    return ReadChecked(kElement, strMecanism, fDefault, true);
}

float StepSeconds(int32_t iStepMs)
{
    // Multiplied in double and rounded to float once, at the end: 16 ms gives 0.016f.
    return static_cast<float>(static_cast<double>(iStepMs) * 0.001);
}
} // namespace Thalk
