#pragma once

// Debugger output and immediate process end.
namespace Platform
{
namespace Win32
{
// The debugger output of this platform is the standard error stream; the text
// is written as given (no newline is added) and flushed at once.
void OutputDebugStringA(const char* szText);
// Whether the debugger output goes where standard output goes (both streams
// on one terminal, pipe or file): a line written to both would show twice.
bool IsDebugOutputStandardOutput();

// Ends the process at once with the given code: no exit handlers, no static
// destructors, no stream flushing.
[[noreturn]] void ExitProcessNow(int iExitCode);
} // namespace Win32
} // namespace Platform
