#pragma once

#include "Sdk/Common/Singleton.h"

namespace Sdk
{
// The system object: the one place that ends the process.
class CSystem : public CSingleton<CSystem>
{
public:
    ~CSystem() override = default;
    // Ends the process at once with exit code -1; no exit handlers or static
    // destructors run. Never returns.
    [[noreturn]] virtual void Exit() = 0;
};

// Ends the process through the system object; when none exists, a temporary
// one is made for the purpose.
[[noreturn]] void ExitThroughSystem();
} // namespace Sdk
