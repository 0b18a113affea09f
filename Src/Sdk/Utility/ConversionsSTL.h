#pragma once

#include "Sdk/Common/Format.h"

#include <cstddef>
#include <string>
#include <vector>

// Lists as text, in the form (a,b,c), and pairs in the form (x,y). Elements are
// taken as they stand between the separators: spaces are kept and there is no
// quoting; an empty element ends the list.
namespace Sdk
{
// "(" + the elements joined by "," + ")"; an empty list gives "()".
void ListToString(const std::vector<std::string>& vList, std::string& strOut);

// The next "," in [uiFrom, uiTo) outside a parenthesised group (groups do not
// nest), or npos.
std::size_t FindListSeparator(const std::string& strText, std::size_t uiFrom, std::size_t uiTo);

// Reads two floats between the opening, separator and closing characters,
// without any syntax check: "(1.5,-2)" and "1.5,-2" both give 1.5 and -2.
void StringToPair(const std::string& strText, char cOpening, char cSeparator, char cClosing, float& fFirst,
                  float& fSecond);

namespace ConversionsDetail
{
void WarnSyntax();

template <class T> void ConvertElement(const std::string& strText, T& value)
{
    FromString(strText, value);
}

template <class T> void ConvertElement(const std::string& strText, std::vector<T>& vValue);
} // namespace ConversionsDetail

// Parses one list, searching from uiPosition, into vList, and moves uiPosition
// one past the list's closing parenthesis. A text without both parentheses
// gives the warning "Container conversion syntax error" and changes nothing;
// "()" changes nothing either. A list that begins with "((" is a list of
// lists: each sub-list becomes one element, written back in list form.
template <class T> void StringToList(const std::string& strText, std::size_t& uiPosition, std::vector<T>& vList)
{
    const std::size_t uiOpen = strText.find('(', uiPosition);
    const std::size_t uiClose = strText.find(')', uiPosition);
    if (uiOpen == std::string::npos || uiClose == std::string::npos || uiClose < uiOpen)
    {
        ConversionsDetail::WarnSyntax();
        return;
    }
    if (uiClose == uiOpen + 1)
    {
        return;
    }
    auto ClampToClose = [uiClose](std::size_t uiSeparator)
    { return uiSeparator == std::string::npos || uiSeparator > uiClose ? uiClose : uiSeparator; };
    std::size_t uiSeparator = ClampToClose(FindListSeparator(strText, uiOpen + 1, uiClose));
    vList.clear();

    if (strText[uiOpen + 1] == '(')
    {
        std::size_t uiAt = uiOpen + 1;
        while (uiAt < strText.size())
        {
            if (strText[uiAt] == '(')
            {
                std::vector<std::string> vSubList;
                StringToList(strText, uiAt, vSubList);
                std::string strSubList;
                ListToString(vSubList, strSubList);
                vList.emplace_back();
                ConversionsDetail::ConvertElement(strSubList, vList.back());
            }
            if (uiAt >= strText.size())
            {
                break;
            }
            if (strText[uiAt] == ')')
            {
                ++uiAt;
                break;
            }
            ++uiAt;
        }
        uiPosition = uiAt;
        return;
    }

    std::size_t uiAt = uiOpen + 1;
    while (uiAt < uiSeparator)
    {
        vList.emplace_back();
        ConversionsDetail::ConvertElement(strText.substr(uiAt, uiSeparator - uiAt), vList.back());
        uiAt = uiSeparator + 1;
        uiSeparator = ClampToClose(FindListSeparator(strText, uiSeparator + 1, uiClose));
    }
    uiPosition = uiClose + 1;
}

// Parses the first list of the text.
template <class T> void StringToList(const std::string& strText, std::vector<T>& vList)
{
    std::size_t uiPosition = 0;
    StringToList(strText, uiPosition, vList);
}

namespace ConversionsDetail
{
template <class T> void ConvertElement(const std::string& strText, std::vector<T>& vValue)
{
    StringToList(strText, vValue);
}
} // namespace ConversionsDetail
} // namespace Sdk
