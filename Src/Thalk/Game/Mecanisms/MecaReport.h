#pragma once

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"

#include <string>

namespace Sdk
{
class CLog;
}

namespace Thalk
{
// The game's log, else the current one: where the mechanisms write.
Sdk::CLog* GetMecaLog();
} // namespace Thalk

// A report of the mechanisms: always in the game log, and an assertion
// report (once per place) while assertions are on.
#define MECA_REPORT(text)                                                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        const std::string strReportText(text);                                                                         \
        ::Sdk::CLog::Printf(::Thalk::GetMecaLog(), "%s", strReportText.c_str());                                       \
        SDK_ASSERT_TEXT(false, "false", strReportText);                                                                \
    } while (false)
