#pragma once

#include <string>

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

// Converts a UTF-8 text (the names of newer archives) to the Windows code
// page (1252); characters with no counterpart, and bytes that are no UTF-8,
// become "?".
std::string Utf8ToCharA(const std::string& strUtf8);
} // namespace Win32
} // namespace Platform
