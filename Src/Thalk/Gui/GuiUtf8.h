#pragma once

#include <string>

namespace Thalk
{
// The UTF-8 text with each byte that starts no well-formed sequence (a stray
// continuation, a cut or overlong sequence, a surrogate, a code point above
// U+10FFFF) shown as U+FFFD.
std::string ValidUtf8(const std::string& strText);
} // namespace Thalk
