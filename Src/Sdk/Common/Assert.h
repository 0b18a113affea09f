#pragma once

#include "Sdk/Common/Format.h"

#include <memory>
#include <string>

// Invariant checks. A failed check writes one line into the current log while
// the process-wide switch is on and the site's own flag is clear; execution
// always goes on after it. The switch is off when the program starts.
namespace Sdk
{
bool AssertsEnabled();
void SetAssertsEnabled(bool bEnabled);

// The report object of one failed check, made and destroyed around the report.
class CAssert
{
public:
    enum EChoice
    {
        CHOICE_EXIT = 0,
        CHOICE_CONTINUE = 1,
        CHOICE_IGNORE_SITE = 2,
        CHOICE_IGNORE_ALL = 3,
    };

    static std::unique_ptr<CAssert> Create(const char* szExpression, const std::string& strMessage);

    virtual ~CAssert() = default;
    // Applies a user decision; any choice outside EChoice answers false.
    virtual bool HandleChoice(int iChoice, bool* pbSiteFlag);
    virtual bool Report(const char* szFile, int iLine, bool* pbSiteFlag);
    virtual void Set(const char* szExpression, const std::string& strMessage);
    virtual int Ask() = 0;

    const std::string& GetExpression() const { return m_strExpression; }
    const std::string& GetMessage() const { return m_strMessage; }

protected:
    CAssert() = default;

private:
    std::string m_strMessage;
    std::string m_strExpression;
};

namespace Detail
{
// Steps 3 to 5 of a check site: called only once the condition failed, the
// site flag is clear and the switch is on.
void ReportAssert(const char* szExpression, const std::string& strMessage, const char* szFile, int iLine,
                  bool* pbSiteFlag);
} // namespace Detail
} // namespace Sdk

// A check site whose reported expression text is given apart from the
// condition (for conditions that read differently in the report).
#define SDK_ASSERT_TEXT(condition, expressionText, message)                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        static bool s_bSdkAssertSiteFlag = false;                                                                      \
        if (!(condition) && !s_bSdkAssertSiteFlag && ::Sdk::AssertsEnabled())                                          \
            ::Sdk::Detail::ReportAssert(expressionText, message, __FILE__, __LINE__, &s_bSdkAssertSiteFlag);           \
    } while (0)

#define SDK_ASSERT(expr, message) SDK_ASSERT_TEXT(expr, #expr, message)

// The message is printf-style; it is only formatted when the site reports.
#define SDK_ASSERTF(expr, ...)                                                                                         \
    do                                                                                                                 \
    {                                                                                                                  \
        static bool s_bSdkAssertSiteFlag = false;                                                                      \
        if (!(expr) && !s_bSdkAssertSiteFlag && ::Sdk::AssertsEnabled())                                               \
            ::Sdk::Detail::ReportAssert(#expr, ::Sdk::Format(__VA_ARGS__), __FILE__, __LINE__, &s_bSdkAssertSiteFlag); \
    } while (0)
