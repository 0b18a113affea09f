#pragma once

#include "Sdk/Common/Assert.h"

#include <cstdint>
#include <string>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
// A level-file fault of a mechanism: always one line in the game's log, and
// an assertion report (once per place) while assertions are on.
void LogMecaFault(const std::string& strText);
#define MECA_ASSERT(expressionText, text)                                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        const std::string strMecaFaultText(text);                                                                      \
        ::Thalk::LogMecaFault(strMecaFaultText);                                                                       \
        SDK_ASSERT_TEXT(false, expressionText, strMecaFaultText);                                                      \
    } while (false)

// "Missing <name> markup in data level".
void ReportMissingMarkup(const char* szName);
// The element's real value; one that is not finite keeps the default, with a warning.
float ReadFiniteReal(const Sdk::CDataTree& kElement, const std::string& strMecanism, float fDefault);
// Seconds: a finite number of 0 or more, else the default with a warning.
float ReadSeconds(const Sdk::CDataTree& kElement, const std::string& strMecanism, float fDefault);
// The step's milliseconds as every mechanism timer takes them, in seconds.
float StepSeconds(int32_t iStepMs);
} // namespace Thalk
