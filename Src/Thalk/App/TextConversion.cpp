/*
 * Converts between byte and wide strings one character at a time, and gives variants and tree
 * nodes a wide text by widening their byte text.
 */
#include "Thalk/App/TextConversion.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Utility/Any.h"

namespace Thalk
{
namespace
{
constexpr wchar_t LAST_BYTE = 0xFF;
} // namespace

std::wstring Widen(const std::string& strText)
{
    std::wstring wstrText;
    wstrText.reserve(strText.size());
    // Going through unsigned char stops sign extension: where char is signed, byte 0xE9 would
    // otherwise not become 0x00E9.
    for (const char cByte : strText)
        wstrText.push_back(static_cast<wchar_t>(static_cast<unsigned char>(cByte)));
    return wstrText;
}

std::string Narrow(const std::wstring& wstrText)
{
    std::string strText;
    strText.reserve(wstrText.size());
    // The lower bound matters where wchar_t is signed: a negative value becomes '?' as well.
    for (const wchar_t wcCharacter : wstrText)
        strText.push_back(wcCharacter >= 0 && wcCharacter <= LAST_BYTE ? static_cast<char>(wcCharacter) : '?');
    return strText;
}

std::wstring ToWideString(const Sdk::CAny& value)
{
    return Widen(value.ToString());
}

std::wstring ToWideString(const Sdk::CDataTree& node)
{
    return ToWideString(node.m_Value);
}
} // namespace Thalk
