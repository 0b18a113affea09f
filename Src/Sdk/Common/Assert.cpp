/*
 * Turns a failed check into one log line: ReportAssert creates a report object holding the
 * expression and message, then has it write to the current log. That path calls neither Ask nor
 * HandleChoice. The process-wide switch kept here is tested by the check sites before they call
 * in.
 */
#include "Sdk/Common/Assert.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Common/System.h"

namespace Sdk
{
namespace
{
bool s_bAssertsEnabled = false;

// The kit has no dialog for assertions: the answer matches no choice.
class CAssertFinal final : public CAssert
{
public:
    // EChoice runs from 0 to 3, so HandleChoice answers false for 4.
    int Ask() override { return 4; }
};
} // namespace

bool AssertsEnabled()
{
    return s_bAssertsEnabled;
}

void SetAssertsEnabled(bool bEnabled)
{
    s_bAssertsEnabled = bEnabled;
}

std::unique_ptr<CAssert> CAssert::Create(const char* szExpression, const std::string& strMessage)
{
    std::unique_ptr<CAssert> pAssert = std::make_unique<CAssertFinal>();
    pAssert->Set(szExpression, strMessage);
    return pAssert;
}

bool CAssert::HandleChoice(int iChoice, bool* pbSiteFlag)
{
    switch (iChoice)
    {
    case CHOICE_EXIT:
        ExitThroughSystem();
    case CHOICE_CONTINUE:
        return true;
    case CHOICE_IGNORE_SITE:
        // Given a check site's own static flag, this silences that site alone for the rest of the
        // run.
        if (pbSiteFlag)
            *pbSiteFlag = true;
        return true;
    case CHOICE_IGNORE_ALL:
        SetAssertsEnabled(false);
        return true;
    default:
        return false;
    }
}

bool CAssert::Report(const char* szFile, int iLine, bool*)
{
    // Without a current log the report is dropped, yet the answer is still true.
    CLog* pLog = CLog::GetCurrent();
    if (!pLog)
        return true;
    pLog->At(szFile, iLine);
    pLog->Printf("ASSERT | expression: \"%s\". message: \"%s\"", m_strExpression.c_str(), m_strMessage.c_str());
    return true;
}

void CAssert::Set(const char* szExpression, const std::string& strMessage)
{
    // A std::string must not be built from a null pointer, so null becomes empty text.
    m_strExpression = szExpression ? szExpression : "";
    m_strMessage = strMessage;
}

namespace Detail
{
void ReportAssert(const char* szExpression, const std::string& strMessage, const char* szFile, int iLine,
                  bool* pbSiteFlag)
{
    std::unique_ptr<CAssert> pAssert = CAssert::Create(szExpression, strMessage);
    pAssert->Report(szFile, iLine, pbSiteFlag);
}
} // namespace Detail
} // namespace Sdk
