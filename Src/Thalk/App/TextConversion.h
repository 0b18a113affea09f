#pragma once

#include <string>

namespace Sdk
{
class CAny;
class CDataTree;
} // namespace Sdk

// Byte strings and wide strings carry the same characters one to one: the
// program never changes the runtime's locale, so each byte widens to the
// wide character of its value and each wide character up to 255 narrows
// back. UTF-8 texts therefore travel through wide strings as their bytes.
namespace Thalk
{
std::wstring Widen(const std::string& strText);
// A wide character above 255 has no byte: it becomes '?'.
std::string Narrow(const std::wstring& wstrText);
// The variant's text form (numbers in decimal, floats with 32 significant
// digits, a bool as "0" or "1"), widened.
std::wstring ToWideString(const Sdk::CAny& value);
std::wstring ToWideString(const Sdk::CDataTree& node);
} // namespace Thalk
