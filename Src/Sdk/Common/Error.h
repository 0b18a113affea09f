#pragma once

#include "Sdk/Common/Singleton.h"

#include <deque>
#include <memory>
#include <string>

namespace Sdk
{
// One error record: what failed (message), a caller's type number and the
// system's error code (0 when the error is not a system error).
class CError
{
public:
    CError(std::string strMessage, int iType, int iCode)
        : m_strMessage(std::move(strMessage)), m_iType(iType), m_iCode(iCode)
    {
    }
    virtual ~CError() = default;

    virtual int GetType() const { return m_iType; }
    virtual int GetCode() const { return m_iCode; }
    virtual const std::string& GetMessage() const { return m_strMessage; }
    // What failed, as the caller that let the stack record the error knows it.
    void SetMessage(std::string strMessage) { m_strMessage = std::move(strMessage); }
    // The system's text for the record; empty when there is none.
    virtual std::string GetText() const = 0;

private:
    std::string m_strMessage;
    int m_iType = 0;
    int m_iCode = 0;
};

// The process-wide stack of error records, in insertion order; it owns them.
class CErrorStack : public CSingleton<CErrorStack>
{
public:
    CErrorStack() = default;
    ~CErrorStack() override = default;

    virtual bool Init() { return true; }
    virtual void Release();
    // Records the platform's pending system error, when there is one.
    virtual void Check() {}
    // The first record whose code is not 0, or null.
    virtual const CError* FindActive() const;
    CError* FindActive() { return const_cast<CError*>(static_cast<const CErrorStack*>(this)->FindActive()); }
    virtual const CError* Front() const;
    virtual bool PopFront();
    virtual void Push(std::unique_ptr<CError> pError);

    std::size_t GetCount() const { return m_lErrors.size(); }

private:
    std::deque<std::unique_ptr<CError>> m_lErrors;
};
} // namespace Sdk
