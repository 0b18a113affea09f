#pragma once

namespace Sdk
{
// The program entry's memory managers: made before the application object
// exists and released after it is gone.
void InitMainMemory();
void ReleaseMainMemory();
} // namespace Sdk
