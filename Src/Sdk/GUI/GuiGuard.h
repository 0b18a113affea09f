#pragma once

#include <exception>

namespace Sdk
{
// Reports a failed call into CEGUI as a warning naming what was being done.
void ReportGuiException(const char* szWhat, const std::exception* pException);

// Runs a call into CEGUI and keeps every exception it throws inside the kit:
// the failure is reported as a warning and the result is false.
template <class TCall> bool GuiGuard(const char* szWhat, TCall&& call) noexcept
{
    try
    {
        call();
        return true;
    }
    catch (const std::exception& exception)
    {
        ReportGuiException(szWhat, &exception);
    }
    catch (...)
    {
        ReportGuiException(szWhat, nullptr);
    }
    return false;
}
} // namespace Sdk
