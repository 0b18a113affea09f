#pragma once

#include "Platform/Gamebryo/NiObject.h"

#include <map>
#include <string>

// Every block type the engine reads and writes, by its file name.
std::map<std::string, NiFactoryRegistry::CreateFunction> NiGetEngineBlockTypes();
