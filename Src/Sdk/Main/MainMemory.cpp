#include "Sdk/Main/MainMemory.h"

namespace Sdk
{
// The kit's memory facade (its default manager and the kernel heap) is not
// part of this build yet; allocation goes to the C++ runtime meanwhile.
void InitMainMemory() {}

void ReleaseMainMemory() {}
} // namespace Sdk
