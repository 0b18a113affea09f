#pragma once

#include <memory>
#include <string>

namespace Sdk
{
// The path value of the kit: every file name that crosses an interface is one.
// The text always uses "/" (a "\\" given in a text is turned into "/"). Names
// follow the Windows grammar whatever the host: an optional root name (a drive
// "C:" or a network name "//server"), an optional root directory "/", then the
// names between separators.
//
// A path whose construction, assignment or append failed is invalid: it can be
// destroyed or copied, nothing else. Errors never escape as exceptions; they are
// recorded on the error stack under "path construction", "path affectation" or
// "path appending".
class CPath
{
public:
    // The rules that the checking constructor applies to every name of the path.
    enum ENameCheck : int
    {
        NAME_CHECK_PORTABLE_POSIX,
        NAME_CHECK_WINDOWS,
        NAME_CHECK_PORTABLE,
        NAME_CHECK_PORTABLE_DIRECTORY,
        NAME_CHECK_PORTABLE_FILE,
        NAME_CHECK_NONE,
        NAME_CHECK_NATIVE,
    };

    CPath();
    CPath(const char* szText);
    CPath(const std::string& strText);
    CPath(const std::string& strText, ENameCheck eCheck);
    CPath(const CPath& path);
    ~CPath();

    CPath& operator=(const CPath& path);
    CPath& operator/=(const CPath& path);
    friend CPath operator/(const CPath& left, const CPath& right);
    // Element by element, each element as bytes; a prefix is smaller.
    bool operator<(const CPath& path) const;

    bool IsValid() const { return m_pBoostPath != nullptr; }
    bool IsEmpty() const;

    const std::string& ToString() const;
    // The text with the host's own separator, for handing to the system.
    std::string ToNativeString() const;

    std::string GetLeaf() const;
    CPath GetParent() const;
    bool HasParent() const;
    CPath GetRoot() const;
    CPath GetRelative() const;
    bool IsComplete() const;
    // The root path when there is one, otherwise the first name.
    std::string GetFirst() const;
    CPath GetWithoutFirst() const;

    // The way from base to target: common leading elements (compared without
    // regard to case) are dropped and one ".." stands for each element of the
    // base that remains. Equal paths give ".".
    static CPath MakeRelative(const CPath& base, const CPath& target);

    // Extension handling records its errors under "File operation".
    std::string GetExtension() const;
    std::string GetStem() const;
    CPath ChangeExtension(const std::string& strExtension) const;

    // Kept for the application's start sequence; it only checks its argument.
    static bool SetDefaultNameCheck(ENameCheck eCheck);

private:
    // The "/" text of the path; null marks an invalid path.
    std::unique_ptr<std::string> m_pBoostPath;
};
} // namespace Sdk
