/*
 * Ends the process: the local Win32 system is reached only when no instance is registered, since
 * Exit never returns.
 */
#include "Sdk/Common/System.h"

#include "Sdk/Common/Win32/Win32System.h"

namespace Sdk
{
void ExitThroughSystem()
{
    if (CSystem* pSystem = CSystem::GetInstance())
        pSystem->Exit();
    Win32::CSystem system;
    system.Exit();
}
} // namespace Sdk
