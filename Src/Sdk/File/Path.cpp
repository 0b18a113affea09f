/*
 * Keeps each path as one text with "/" separators and works out its parts when asked: Analyse
 * finds the root, NameRanges cuts the rest into names, and two element lists built from these
 * serve ordering and relative paths. Construction from text, copying, assignment and appending run
 * through Guarded, which drops the text on failure; a null text marks the path invalid. ToString
 * reads such a path as empty. Nothing here looks at the disk, so "." and ".." stay plain names and
 * are not resolved.
 */
#include "Sdk/File/Path.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/File/FileError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace Sdk
{
namespace
{
const char* const CONTEXT_CONSTRUCTION = "path construction";
const char* const CONTEXT_AFFECTATION = "path affectation";
const char* const CONTEXT_APPENDING = "path appending";

const std::string& EmptyText()
{
    static const std::string s_strEmpty;
    return s_strEmpty;
}

// Where the parts of a "/" text lie.
struct SPathLayout
{
    std::size_t uiRootNameEnd = 0; // the root name is [0, uiRootNameEnd)
    bool bRootDirectory = false;   // a "/" follows the root name
    std::size_t uiRelativeStart = 0;
};

// The root name is settled first, because the root directory and the names are found from its end.
// "C:/Data" gives name end 2, a root directory and relative start 3; "C:Data" gives 2, no root
// directory and 2; "/Data" gives 0, a root directory and 1.
SPathLayout Analyse(const std::string& strText)
{
    SPathLayout layout;
    const std::size_t uiFirstSlash = strText.find('/');
    // Exactly two leading slashes with a further character make a network name: in
    // "//server/share" the root name ends at 8. Three slashes fail the test and count as a plain
    // root directory.
    if (strText.size() > 2 && strText[0] == '/' && strText[1] == '/' && strText[2] != '/')
    {
        layout.uiRootNameEnd = std::min(strText.find('/', 2), strText.size());
    }
    else
    {
        const std::size_t uiColon = strText.find(':');
        // A colon counts only before the first slash, so "a/b:c" has no root name. Without a slash
        // uiFirstSlash is npos and any colon qualifies.
        if (uiColon != std::string::npos && uiColon < uiFirstSlash)
            layout.uiRootNameEnd = uiColon + 1;
    }
    std::size_t uiPos = layout.uiRootNameEnd;
    layout.bRootDirectory = uiPos < strText.size() && strText[uiPos] == '/';
    while (uiPos < strText.size() && strText[uiPos] == '/')
        ++uiPos;
    layout.uiRelativeStart = uiPos;
    return layout;
}

// The names after the root, as [start, end) ranges of the text.
std::vector<std::pair<std::size_t, std::size_t>> NameRanges(const std::string& strText, const SPathLayout& layout)
{
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    std::size_t uiPos = layout.uiRelativeStart;
    while (uiPos < strText.size())
    {
        std::size_t uiEnd = std::min(strText.find('/', uiPos), strText.size());
        // Empty ranges from doubled slashes are dropped: "a//b/" yields [0, 1) and [3, 4).
        if (uiEnd > uiPos)
            ranges.emplace_back(uiPos, uiEnd);
        uiPos = uiEnd + 1;
    }
    return ranges;
}

std::string RootPath(const std::string& strText, const SPathLayout& layout)
{
    std::string strRoot = strText.substr(0, layout.uiRootNameEnd);
    if (layout.bRootDirectory)
        strRoot += '/';
    return strRoot;
}

// The elements as the order sees them: root name, root directory, names.
std::vector<std::string> CompareElements(const std::string& strText)
{
    // The pieces come from the ranges, not the raw text, so "a//b/" and "a/b" give equal lists and
    // rank as the same path in operator<.
    const SPathLayout layout = Analyse(strText);
    std::vector<std::string> elements;
    if (layout.uiRootNameEnd > 0)
        elements.push_back(strText.substr(0, layout.uiRootNameEnd));
    if (layout.bRootDirectory)
        elements.emplace_back("/");
    for (const auto& range : NameRanges(strText, layout))
        elements.push_back(strText.substr(range.first, range.second - range.first));
    return elements;
}

// The elements as relative paths see them: the root path is one element.
std::vector<std::string> WalkElements(const std::string& strText)
{
    // "C:/a" becomes "C:/" and "a" here, where CompareElements gives "C:", "/" and "a".
    const SPathLayout layout = Analyse(strText);
    std::vector<std::string> elements;
    const std::string strRoot = RootPath(strText, layout);
    if (!strRoot.empty())
        elements.push_back(strRoot);
    for (const auto& range : NameRanges(strText, layout))
        elements.push_back(strText.substr(range.first, range.second - range.first));
    return elements;
}

// Adds a separator only where the joint has none. After ":" none is added, since "C:" and "a" must
// not turn into the rooted "C:/a". A text with a leading slash is attached and does not replace
// the left side: "a" and "/b" give "a/b".
void AppendText(std::string& strPath, const std::string& strText)
{
    if (strText.empty())
        return;
    if (!strPath.empty() && strPath.back() != '/' && strPath.back() != ':' && strText.front() != '/')
        strPath += '/';
    strPath += strText;
}

std::string WithForwardSlashes(std::string strText)
{
    std::replace(strText.begin(), strText.end(), '\\', '/');
    return strText;
}

// Name rules of the checking constructor.
bool IsPortablePosixName(const std::string& strName)
{
    static const char s_szAllowed[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-";
    return !strName.empty() && strName.find_first_not_of(s_szAllowed) == std::string::npos;
}

bool IsWindowsName(const std::string& strName)
{
    static const char s_szInvalid[] = "<>:\"/\\|";
    if (strName.empty() || strName.front() == ' ' || strName.back() == ' ')
        return false;
    for (const char c : strName)
    {
        // The cast keeps bytes from 128 up, which can be negative as char, from being refused as
        // control characters.
        if (static_cast<unsigned char>(c) < 32 || std::strchr(s_szInvalid, c))
            return false;
    }
    return strName.back() != '.' || strName == "." || strName == "..";
}

bool IsDotName(const std::string& strName)
{
    return strName == "." || strName == "..";
}

bool IsPortableName(const std::string& strName)
{
    // The dot names are let through first, because the leading-dot test at the end would refuse
    // them.
    return IsDotName(strName) ||
           (IsWindowsName(strName) && IsPortablePosixName(strName) && strName.front() != '.' && strName.front() != '-');
}

bool IsPortableDirectoryName(const std::string& strName)
{
    return IsDotName(strName) || (IsPortableName(strName) && strName.find('.') == std::string::npos);
}

bool IsPortableFileName(const std::string& strName)
{
    if (!IsPortableName(strName))
        return false;
    const std::size_t uiDot = strName.find('.');
    // One dot at most, with up to three characters after it: "a.txt" has its dot at 1, and 1 + 5
    // exceeds its size of 5; "a.html" has size 6 and fails.
    return uiDot == std::string::npos ||
           (strName.find('.', uiDot + 1) == std::string::npos && uiDot + 5 > strName.size());
}

bool IsAnyName(const std::string&)
{
    return true;
}

using NameRule = bool (*)(const std::string&);

// One rule per check, in the order of CPath::ENameCheck; the native rule of
// the kit is the Windows one, whatever the host.
const NameRule NAME_RULES[] = {
    IsPortablePosixName, IsWindowsName, IsPortableName, IsPortableDirectoryName,
    IsPortableFileName,  IsAnyName,     IsWindowsName,
};

NameRule FindNameRule(CPath::ENameCheck eCheck)
{
    const auto uiIndex = static_cast<std::size_t>(eCheck);
    // Negative values fail this bound too, as the cast makes them huge. After the assert, a value
    // outside the table gets the rule that accepts everything.
    if (uiIndex < sizeof(NAME_RULES) / sizeof(NAME_RULES[0]))
        return NAME_RULES[uiIndex];
    SDK_ASSERT(0, "Missing boost path check mapping");
    return IsAnyName;
}

// Runs fnBuild; when it fails the path is left invalid and the error recorded.
template <typename F> void Guarded(std::unique_ptr<std::string>& pText, const char* szContext, F&& fnBuild)
{
    // A text that fnBuild refuses is reported as EINVAL. The reset then covers every kind of
    // failure, so a half-changed text is not kept.
    const int iError = GuardFileCall(szContext, [&] { return fnBuild() ? 0 : EINVAL; });
    if (iError != 0)
        pText.reset();
}
} // namespace

CPath::CPath() : m_pBoostPath(std::make_unique<std::string>()) {}

CPath::CPath(const char* szText) : CPath(std::string(szText ? szText : "")) {}

CPath::CPath(const std::string& strText)
{
    Guarded(m_pBoostPath, CONTEXT_CONSTRUCTION,
            [&]
            {
                m_pBoostPath = std::make_unique<std::string>(WithForwardSlashes(strText));
                return true;
            });
}

CPath::CPath(const std::string& strText, ENameCheck eCheck)
{
    Guarded(m_pBoostPath, CONTEXT_CONSTRUCTION,
            [&]
            {
                m_pBoostPath = std::make_unique<std::string>(WithForwardSlashes(strText));
                const NameRule fnRule = FindNameRule(eCheck);
                const std::string& strPath = *m_pBoostPath;
                // The root is not checked, so the ":" of "C:/Data" passes although IsWindowsName
                // refuses one inside a name. The first refused name makes the whole path invalid.
                for (const auto& range : NameRanges(strPath, Analyse(strPath)))
                {
                    if (!fnRule(strPath.substr(range.first, range.second - range.first)))
                        return false;
                }
                return true;
            });
}

CPath::CPath(const CPath& path)
{
    SDK_ASSERT(path.m_pBoostPath, "Invalid path");
    // The member is still null here, so the copy of an invalid path is invalid as well.
    if (!path.m_pBoostPath)
        return;
    Guarded(m_pBoostPath, CONTEXT_CONSTRUCTION,
            [&]
            {
                m_pBoostPath = std::make_unique<std::string>(*path.m_pBoostPath);
                return true;
            });
}

CPath::~CPath() = default;

CPath& CPath::operator=(const CPath& path)
{
    SDK_ASSERT(m_pBoostPath, "Invalid path");
    SDK_ASSERT(path.m_pBoostPath, "Invalid path");
    // An invalid path on either side leaves the target as it is: assignment neither revives an
    // invalid path nor passes the invalid state on. ChangeExtension depends on this.
    if (!m_pBoostPath || !path.m_pBoostPath || this == &path)
        return *this;
    Guarded(m_pBoostPath, CONTEXT_AFFECTATION,
            [&]
            {
                *m_pBoostPath = *path.m_pBoostPath;
                return true;
            });
    return *this;
}

CPath& CPath::operator/=(const CPath& path)
{
    SDK_ASSERT(path.m_pBoostPath, "Invalid path");
    if (!m_pBoostPath || !path.m_pBoostPath)
        return *this;
    const std::string strRight = *path.m_pBoostPath; // the right side may be this path
    Guarded(m_pBoostPath, CONTEXT_APPENDING,
            [&]
            {
                AppendText(*m_pBoostPath, strRight);
                return true;
            });
    return *this;
}

CPath operator/(const CPath& left, const CPath& right)
{
    CPath result(left);
    result /= right;
    return result;
}

// Comparing elements keeps a folder next to its contents: "a/b" sorts before "a.c", although "."
// is the smaller byte. Letter case counts, so map keys that should match without regard to it must
// be folded beforehand.
bool CPath::operator<(const CPath& path) const
{
    SDK_ASSERT(path.m_pBoostPath, "Invalid path");
    if (!path.m_pBoostPath)
        return false;
    const std::vector<std::string> left = CompareElements(ToString());
    const std::vector<std::string> right = CompareElements(path.ToString());
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

bool CPath::IsEmpty() const
{
    return ToString().empty();
}

const std::string& CPath::ToString() const
{
    return m_pBoostPath ? *m_pBoostPath : EmptyText();
}

std::string CPath::ToNativeString() const
{
    // "/" is the separator of this host.
    return ToString();
}

// The last name, else the root directory, else the root name: "C:/a/" gives "a", "C:/" gives "/"
// and "C:" gives "C:".
std::string CPath::GetLeaf() const
{
    const std::string& strText = ToString();
    const SPathLayout layout = Analyse(strText);
    const auto ranges = NameRanges(strText, layout);
    if (!ranges.empty())
        return strText.substr(ranges.back().first, ranges.back().second - ranges.back().first);
    if (layout.bRootDirectory)
        return "/";
    return strText.substr(0, layout.uiRootNameEnd);
}

CPath CPath::GetParent() const
{
    const std::string& strText = ToString();
    const SPathLayout layout = Analyse(strText);
    const auto ranges = NameRanges(strText, layout);
    if (ranges.empty())
    {
        // The leaf is the root directory (its parent is the root name) or the root name.
        return CPath(layout.bRootDirectory ? strText.substr(0, layout.uiRootNameEnd) : std::string());
    }
    const std::size_t uiRootLength = layout.uiRootNameEnd + (layout.bRootDirectory ? 1 : 0);
    std::size_t uiEnd = ranges.back().first;
    // Slashes before the leaf are cut, but not the root's own: "a//b" gives "a", while "C:/a"
    // stops at length 3 and gives "C:/".
    while (uiEnd > uiRootLength && strText[uiEnd - 1] == '/')
        --uiEnd;
    return CPath(strText.substr(0, uiEnd));
}

bool CPath::HasParent() const
{
    return !GetParent().IsEmpty();
}

CPath CPath::GetRoot() const
{
    return CPath(RootPath(ToString(), Analyse(ToString())));
}

CPath CPath::GetRelative() const
{
    return CPath(ToString().substr(Analyse(ToString()).uiRelativeStart));
}

bool CPath::IsComplete() const
{
    // Both root parts are needed: "C:a" lacks the root directory and "/a" the root name, so
    // neither is complete.
    const SPathLayout layout = Analyse(ToString());
    return layout.uiRootNameEnd > 0 && layout.bRootDirectory;
}

std::string CPath::GetFirst() const
{
    const std::vector<std::string> elements = WalkElements(ToString());
    return elements.empty() ? std::string() : elements.front();
}

CPath CPath::GetWithoutFirst() const
{
    const std::string& strText = ToString();
    const SPathLayout layout = Analyse(strText);
    if (layout.uiRootNameEnd > 0 || layout.bRootDirectory)
        return CPath(strText.substr(layout.uiRelativeStart));
    const auto ranges = NameRanges(strText, layout);
    // With a single name nothing is left, and ranges[1] below would not exist.
    if (ranges.size() < 2)
        return CPath();
    return CPath(strText.substr(ranges[1].first));
}

CPath CPath::MakeRelative(const CPath& base, const CPath& target)
{
    // Equality is taken from the order, so "a//b" and "a/b" also give ".".
    if (!(base < target) && !(target < base))
        return CPath(".");
    const std::vector<std::string> baseElements = WalkElements(base.ToString());
    const std::vector<std::string> targetElements = WalkElements(target.ToString());
    std::size_t uiCommon = 0;
    // From "a/b/c" to "A/d" one element is common; "b" and "c" each become "..", and the result is
    // "../../d".
    while (uiCommon < baseElements.size() && uiCommon < targetElements.size() &&
           StrEqualNoCase(baseElements[uiCommon], targetElements[uiCommon].c_str()))
    {
        ++uiCommon;
    }
    std::string strResult;
    for (std::size_t i = uiCommon; i < baseElements.size(); ++i)
        AppendText(strResult, "..");
    for (std::size_t i = uiCommon; i < targetElements.size(); ++i)
        AppendText(strResult, targetElements[i]);
    return CPath(strResult);
}

std::string CPath::GetExtension() const
{
    std::string strExtension;
    GuardFileCall(CONTEXT_FILE_OPERATION,
                  [&]
                  {
                      const std::string strLeaf = GetLeaf();
                      // Searching the leaf alone keeps dots in folder names out. The last dot
                      // decides and stays with the extension: "a.tar.gz" gives ".gz" here and
                      // "a.tar" in GetStem.
                      const std::size_t uiDot = strLeaf.rfind('.');
                      if (uiDot != std::string::npos)
                          strExtension = strLeaf.substr(uiDot);
                      return 0;
                  });
    return strExtension;
}

std::string CPath::GetStem() const
{
    std::string strStem;
    GuardFileCall(CONTEXT_FILE_OPERATION,
                  [&]
                  {
                      const std::string strLeaf = GetLeaf();
                      strStem = strLeaf.substr(0, strLeaf.rfind('.'));
                      return 0;
                  });
    return strStem;
}

CPath CPath::ChangeExtension(const std::string& strExtension) const
{
    CPath result;
    GuardFileCall(CONTEXT_FILE_OPERATION,
                  [&]
                  {
                      // strExtension brings its own dot: "a/b.txt" with ".bin" gives "a/b.bin",
                      // and an empty text drops the extension. When the joined path is invalid,
                      // the assignment is ignored and the answer stays the empty path.
                      result = GetParent() / CPath(GetStem() + strExtension);
                      return 0;
                  });
    return result;
}

bool CPath::SetDefaultNameCheck(ENameCheck eCheck)
{
    // The rule found is not stored; the call is made for the assert on a value outside the table,
    // and the answer is true either way.
    FindNameRule(eCheck);
    return true;
}
} // namespace Sdk
