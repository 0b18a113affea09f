#include "Thalk/App/Output.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Common/System.h"
#include "Thalk/App/Game.h"

#include <cstdio>

namespace Thalk
{
namespace
{
struct CBoxPrefix
{
    int m_iLevel;
    const char* m_szPrefix;
};

// Gravest first: a level takes the first band it reaches.
constexpr CBoxPrefix BOX_PREFIXES[] = {
    {Sdk::OUTPUT_ERROR, "ERROR : "},
    {Sdk::OUTPUT_ASSERT, "ASSERTION : "},
    {Sdk::OUTPUT_WARNING, "WARNING : "},
    {Sdk::OUTPUT_MESSAGE, "MESSAGE : "},
};

bool IsError(int iLevel)
{
    return iLevel >= Sdk::OUTPUT_ERROR;
}
} // namespace

COutput::~COutput()
{
    CloseMessageBox();
}

// Without a log (before the logs start, after they close) the user still
// sees an error: it goes to the standard error stream.
void COutput::Output(const std::string& strLine)
{
    if (GetLog() != nullptr)
        Sdk::CAppOutput::Output(strLine);
    else if (IsError(GetLevel()))
        std::fprintf(stderr, "%s\n", strLine.c_str());
    if (IsError(GetLevel()) && m_bMessageBoxes)
    {
        CloseMessageBox();
        m_strMessageBox = MessageBoxText(strLine);
    }
}

void COutput::End()
{
    if (IsError(GetLevel()) && !m_bMessageBoxes)
        RequestExit();
}

std::string COutput::MessageBoxText(const std::string& strText)
{
    if (IsError(GetLevel()))
        return "ERROR : " + strText + "\nDo you want to exit ?";
    for (const CBoxPrefix& prefix : BOX_PREFIXES)
    {
        if (GetLevel() >= prefix.m_iLevel)
            return prefix.m_szPrefix + strText;
    }
    return strText;
}

bool COutput::OnMessageBoxYes()
{
    if (m_bMessageBoxes)
        RequestExit();
    return true;
}

bool COutput::OnMessageBoxNo()
{
    return true;
}

void COutput::RequestExit()
{
    if (CGame* pGame = GetGame())
        pGame->RequestExitOnError();
    else
        Sdk::ExitThroughSystem();
}
} // namespace Thalk
