#pragma once

// Text conversion between the OEM code page of archive and console names and
// the Windows code page of the program's texts.
namespace Platform
{
namespace Win32
{
// Converts a zero-terminated text from the OEM code page (850) to the Windows
// code page (1252); characters with no counterpart become "?". The source and
// the destination may be the same buffer. Answers true.
bool OemToCharA(const char* szSource, char* szDestination);
} // namespace Win32
} // namespace Platform
