#pragma once

#include "Sdk/Common/Error.h"
#include "Sdk/Common/System.h"

#include <cstdint>

namespace Sdk
{
namespace Win32
{
class CSystem : public Sdk::CSystem
{
public:
    [[noreturn]] void Exit() override;
};

// A system error record: its text is the platform's message for the code.
class CSystemError : public CError
{
public:
    CSystemError(std::string strMessage, int iType, int iCode) : CError(std::move(strMessage), iType, iCode) {}
    std::string GetText() const override;
};

// The error stack that picks up the platform's last-error value.
class CErrorStack : public Sdk::CErrorStack
{
public:
    // When the last-error value is not 0, records it as "System error"
    // (type 0) and resets it to 0.
    void Check() override;
};
} // namespace Win32
} // namespace Sdk
