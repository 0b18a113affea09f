#pragma once

#include "Sdk/Common/Utf8.h"

#include <cstddef>
#include <string>

namespace CEGUI
{
class String;
} // namespace CEGUI

namespace Sdk
{
// The text with every byte that is no part of a well-formed UTF-8 sequence
// (a stray continuation, a cut or overlong sequence, a surrogate, a code
// point past U+10FFFF) replaced by U+FFFD, one per maximal bad part; a NUL
// byte is a bad part of its own. Every text that reaches CEGUI goes this way.
std::string GuiValidUtf8(const std::string& strText);

// A UTF-8 text as CEGUI's, bad bytes (and NULs) shown as U+FFFD.
CEGUI::String GuiUtf8ToCegui(const std::string& strText);

// The game's wide texts carry UTF-8 bytes, one per character up to 255; a
// character past 255 is a code point of its own (never cut to its low byte),
// one that is no Unicode scalar value shows as U+FFFD, and so do bad bytes.
CEGUI::String GuiWideToCegui(const std::wstring& wstrText);
} // namespace Sdk
