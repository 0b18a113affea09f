// Linked into a program (never into a library): the quit signals are taken
// over when the program is loaded, before the initialisers of its libraries
// and its own static objects run, so that a quit signal at any moment after
// the loader has mapped the program reaches the message queue.
#include "Platform/Win32/MessagePump.h"

namespace
{
void InstallQuitSignalsAtLoad(int, char**, char**)
{
    Platform::Win32::InstallQuitSignals();
}

// The program's pre-initialisers run before those of every shared library.
__attribute__((section(".preinit_array"),
               used)) void (*const s_pfnInstallQuitSignals)(int, char**, char**) = &InstallQuitSignalsAtLoad;
} // namespace
