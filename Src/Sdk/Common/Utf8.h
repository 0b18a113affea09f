#pragma once

#include <cstddef>
#include <string>

namespace Sdk
{
// The text's first bytes, at most uiMaxBytes, never ending inside a character.
std::string CutUtf8(const std::string& strText, std::size_t uiMaxBytes);
} // namespace Sdk
