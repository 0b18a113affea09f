#include "Sdk/GUI/GuiGuard.h"

#include "Sdk/Common/Output.h"

#include <CEGUI/Exceptions.h>

namespace Sdk
{
void ReportGuiException(const char* szWhat, const std::exception* pException)
{
    // CEGUI's own message is the useful part; what() adds file and line of its sources.
    if (const auto* pCegui = dynamic_cast<const CEGUI::Exception*>(pException))
    {
        SDK_WARNING("GUI: %s failed: %s", szWhat, pCegui->getMessage().c_str());
    }
    else if (pException)
    {
        SDK_WARNING("GUI: %s failed: %s", szWhat, pException->what());
    }
    else
    {
        SDK_WARNING("GUI: %s failed with an unknown exception", szWhat);
    }
}
} // namespace Sdk
