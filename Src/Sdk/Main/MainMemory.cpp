/*
 * Forwards the program entry's memory set-up and release to Mem.
 */
#include "Sdk/Main/MainMemory.h"

#include "Sdk/Common/Memory/MemFacade.h"

namespace Sdk
{
void InitMainMemory()
{
    Mem::InitMainMemory();
}

void ReleaseMainMemory()
{
    Mem::ReleaseMainMemory();
}
} // namespace Sdk
