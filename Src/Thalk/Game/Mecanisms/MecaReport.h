#pragma once

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"

#include <string>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
class CPathFind;

// The match's path grid through the mechanism manager; null while there is
// no manager, no match or no built grid.
CPathFind* GetMecaPathFind();
// The game's log, else the current one: where the mechanisms report.
Sdk::CLog* GetMecaLog();

// A finite number read from the child's text (the whole text, spaces around
// it allowed); false for a missing child, another text or a non-finite value.
bool ReadFiniteChild(const Sdk::CDataTree& kParent, const std::string& strChild, float& fValue);
} // namespace Thalk

// A report of the level load: always in the game log, and an assertion report
// (once per place) while assertions are on.
#define MECA_REPORT(text)                                                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        const std::string strReportText(text);                                                                         \
        ::Sdk::CLog::Printf(::Thalk::GetMecaLog(), "%s", strReportText.c_str());                                       \
        SDK_ASSERT_TEXT(false, "false", strReportText);                                                                \
    } while (false)
