#pragma once

namespace Sdk
{
// The display's gamma ramp from a value clamped to 0..1: 0.5 is the
// identity, higher brightens and lower darkens; 0 restores the identity.
bool SetDisplayGamma(float fGamma);
} // namespace Sdk
