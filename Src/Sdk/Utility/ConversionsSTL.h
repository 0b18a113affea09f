#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// Lists as text in the form (a,b,c) and pairs in the form (x,y). Elements are
// taken as they stand (spaces included, no quoting); groups do not nest: a
// group ends at its first ")".
namespace Sdk
{
// The next "," in [uiFrom, uiTo) outside a parenthesised group, or npos.
std::size_t FindListSeparator(const std::string& strText, std::size_t uiFrom, std::size_t uiTo);

// "(" + the elements joined by "," + ")"; an empty list gives "()".
void ListToString(const std::vector<std::string>& lList, std::string& strOut);

// Two floats between the given opening, separator and closing texts; no
// syntax check is made ("5" gives 5 and 5, "(5)" gives 5 and 0).
void StringToPair(const std::string& strText, const char* szOpening, const char* szSeparator, const char* szClosing,
                  float& fFirst, float& fSecond);

namespace ConversionsDetail
{
// The warning for a list text without its parentheses, when an output exists.
void ReportListSyntaxError();

inline void ElementFromText(const std::string& strText, std::string& strElement)
{
    strElement = strText;
}
inline void ElementFromText(const std::string& strText, int& iElement)
{
    iElement = std::atoi(strText.c_str());
}
inline void ElementFromText(const std::string& strText, float& fElement)
{
    fElement = static_cast<float>(std::atof(strText.c_str()));
}
template <typename TElement> void ElementFromText(const std::string& strText, std::vector<TElement>& lElement);

template <typename TElement> void SubListFromText(const std::string& strText, std::size_t& uiPos, TElement& element);
template <typename TElement>
void SubListFromText(const std::string& strText, std::size_t& uiPos, std::vector<TElement>& lElement);
} // namespace ConversionsDetail

// Parses one list whose search starts at uiPos; on success uiPos ends one past
// its closing ")". A text without "(" or ")" is reported as a warning and
// changes nothing; "()" changes nothing either. An empty element ends the
// list. A list starting "((" is a list of lists; its sub-lists may not hold
// further lists.
template <typename TElement>
void StringToList(const std::string& strText, std::size_t& uiPos, std::vector<TElement>& lList)
{
    const std::size_t uiOpen = strText.find('(', uiPos);
    const std::size_t uiClose = strText.find(')', uiPos);
    if (uiOpen == std::string::npos || uiClose == std::string::npos || uiClose < uiOpen)
    {
        ConversionsDetail::ReportListSyntaxError();
        return;
    }
    if (uiClose == uiOpen + 1)
        return;

    const auto nextSeparator = [&](std::size_t uiFrom)
    {
        const std::size_t uiSeparator = FindListSeparator(strText, uiFrom, uiClose);
        return uiSeparator == std::string::npos || uiSeparator > uiClose ? uiClose : uiSeparator;
    };
    std::size_t uiSeparator = nextSeparator(uiOpen + 1);
    lList.clear();

    if (strText[uiOpen + 1] == '(')
    {
        // Sub-lists, until the outer ")" or the end of the text.
        std::size_t uiAt = uiOpen + 1;
        while (uiAt < strText.size())
        {
            if (strText[uiAt] == '(')
            {
                lList.emplace_back();
                ConversionsDetail::SubListFromText(strText, uiAt, lList.back());
            }
            if (uiAt < strText.size() && strText[uiAt] == ')')
            {
                ++uiAt;
                break;
            }
            ++uiAt;
        }
        uiPos = std::min(uiAt, strText.size());
        return;
    }

    std::size_t uiAt = uiOpen + 1;
    while (uiAt < uiSeparator)
    {
        lList.emplace_back();
        ConversionsDetail::ElementFromText(strText.substr(uiAt, uiSeparator - uiAt), lList.back());
        uiAt = uiSeparator + 1;
        uiSeparator = nextSeparator(uiSeparator + 1);
    }
    uiPos = uiClose + 1;
}

namespace ConversionsDetail
{
template <typename TElement> void ElementFromText(const std::string& strText, std::vector<TElement>& lElement)
{
    std::size_t uiPos = 0;
    StringToList(strText, uiPos, lElement);
}

// A sub-list of a list of plain elements is kept as its text, written back.
template <typename TElement> void SubListFromText(const std::string& strText, std::size_t& uiPos, TElement& element)
{
    std::vector<std::string> lSubList;
    StringToList(strText, uiPos, lSubList);
    std::string strSubList;
    ListToString(lSubList, strSubList);
    ElementFromText(strSubList, element);
}

template <typename TElement>
void SubListFromText(const std::string& strText, std::size_t& uiPos, std::vector<TElement>& lElement)
{
    StringToList(strText, uiPos, lElement);
}
} // namespace ConversionsDetail

template <typename TElement> void FromString(const std::string& strText, std::vector<TElement>& lList)
{
    std::size_t uiPos = 0;
    StringToList(strText, uiPos, lList);
}

inline void FromString(const std::string& strText, std::pair<float, float>& pair)
{
    StringToPair(strText, "(", ",", ")", pair.first, pair.second);
}
} // namespace Sdk
