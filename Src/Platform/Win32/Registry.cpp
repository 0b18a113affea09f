/*
 * Serves Win32 registry calls from XML files, one for the current user and one for the local
 * machine. A call turns its handle into a root and a lower-case path, the root gives the file, and
 * LoadCached hands back the parsed keys, parsing again only when the file's stat data has changed.
 * Keys and values are looked up by lower-case name, while the file's own spelling is kept for
 * writing. The single path that writes is creating a missing key under HKEY_CURRENT_USER, which
 * rewrites the whole file. Open handles and parsed files live in function-local static maps shared
 * by all calls.
 */
#include "Platform/Win32/Registry.h"

#include "Platform/Win32/FileRead.h"
#include "Platform/Win32/FileReplace.h"
#include "Platform/Win32/System.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace Win32
{
// The predefined roots are the addresses of these objects, so that the
// constants are fixed before any code runs; open keys are numbered handles.
struct HKEY__
{
    int m_iRoot;
};

namespace
{
// Four separate elements, because a root is recognised by its address alone.
HKEY__ s_aRoots[] = {{0}, {1}, {2}, {3}};

// The result carries a number and points to no object: it may be compared and converted back,
// never dereferenced.
HKEY MakeHandle(std::uintptr_t uiValue)
{
    return reinterpret_cast<HKEY>(uiValue);
}
} // namespace

HKEY const HKEY_CLASSES_ROOT = &s_aRoots[0];
HKEY const HKEY_CURRENT_USER = &s_aRoots[1];
HKEY const HKEY_LOCAL_MACHINE = &s_aRoots[2];
HKEY const HKEY_USERS = &s_aRoots[3];

namespace
{
constexpr const char* kVendorFolder = "Varnholt";
constexpr const char* kRegistryFileName = "registry.xml";
constexpr const char* kRootElement = "registry";
constexpr const char* kKeyElement = "key";
constexpr const char* kValueElement = "value";
// Far above any settings file; a link to a device that never ends stops here.
constexpr std::size_t MAX_SETTINGS_FILE_BYTES = std::size_t{16} << 20;

// One table serves both directions: TypeFromName when reading and NameOfType when saving, so a
// type added here is spelled alike in both. A new type also needs its case in ParseValueData and
// ValueText.
struct CTypeName
{
    std::uint32_t m_uiType;
    const char* m_szName;
};

constexpr CTypeName kTypeNames[] = {
    {REG_SZ, "REG_SZ"},       {REG_EXPAND_SZ, "REG_EXPAND_SZ"}, {REG_BINARY, "REG_BINARY"},
    {REG_DWORD, "REG_DWORD"}, {REG_QWORD, "REG_QWORD"},         {REG_MULTI_SZ, "REG_MULTI_SZ"},
};
// A REG_MULTI_SZ value holds one of these elements per string.
constexpr const char* kStringElement = "string";

struct CValue
{
    std::string m_strName; // as the file spells it
    std::uint32_t m_uiType = REG_NONE;
    // The bytes exactly as a query returns them: strings with their closing 0, numbers in
    // little-endian order.
    std::vector<std::uint8_t> m_vData;
};

// The maps are ordered, which gives the saved file a steady order and lets KeyExists find children
// of a path by prefix.
struct CKey
{
    std::string m_strPath;                   // as the file spells it
    std::map<std::string, CValue> m_mValues; // by lower-case name
};

// Keys by their lower-case path.
using CKeyMap = std::map<std::string, CKey>;

// Missing and Malformed stay apart because a missing file may be created by a save, while a
// malformed one must not be written over.
enum class ELoad
{
    Missing,
    Loaded,
    Malformed,
};

// Holds a path and not a pointer into the parsed keys, so an open handle stays usable when the
// file is parsed again. If the key has gone from the file by then, queries on the handle find
// nothing.
struct COpenKey
{
    HKEY m_hRoot = nullptr;
    std::string m_strPath; // normalised, lower case
};

std::string Lower(std::string strText)
{
    // The cast keeps bytes above 127 from reaching tolower as negative numbers, for which its
    // behaviour is undefined.
    for (char& c : strText)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strText;
}

// "\\A\\B\\" and "a\\b" name the same key.
std::string NormalisePath(const std::string& strPath)
{
    const std::size_t uiFirst = strPath.find_first_not_of('\\');
    if (uiFirst == std::string::npos)
        return std::string();
    const std::size_t uiLast = strPath.find_last_not_of('\\');
    return Lower(strPath.substr(uiFirst, uiLast - uiFirst + 1));
}

// An empty side means the root or no subkey, so no separator is added; a joined path must not
// begin or end with one, or the map lookups would miss.
std::string JoinPath(const std::string& strParent, const std::string& strChild)
{
    if (strParent.empty())
        return strChild;
    if (strChild.empty())
        return strParent;
    return strParent + "\\" + strChild;
}

// A variable that is set but empty counts as unset, as the XDG rules ask for their variables.
std::string EnvOr(const char* szName, const std::string& strFallback)
{
    const char* szValue = std::getenv(szName);
    return szValue && *szValue ? std::string(szValue) : strFallback;
}

// $HOME, or the password database's home when it is unset or empty.
std::string HomeFolder()
{
    const std::string strHome = EnvOr("HOME", std::string());
    if (!strHome.empty())
        return strHome;
    // The strings of the password entry are stored in this buffer, so pw_dir is valid only while
    // it lives; returning a std::string copies it in time.
    std::vector<char> vBuffer(16384);
    passwd entry = {};
    passwd* pEntry = nullptr;
    // The call also returns 0 when the user has no entry, and then leaves pEntry null, hence the
    // second test.
    if (getpwuid_r(getuid(), &entry, vBuffer.data(), vBuffer.size(), &pEntry) == 0 && pEntry && pEntry->pw_dir)
        return pEntry->pw_dir;
    return std::string();
}

// Empty when neither XDG_CONFIG_HOME nor a home folder is known; GetRegistryFilePath then gives no
// path and opening a key fails with ERROR_FILE_NOT_FOUND.
std::string UserConfigFolder()
{
    const std::string strHome = HomeFolder();
    return EnvOr("XDG_CONFIG_HOME", strHome.empty() ? std::string() : strHome + "/.config");
}

// The first folder of the list that holds a registry file, else the first
// folder: the machine's keys are only read, never created.
std::string MachineConfigFolder()
{
    std::stringstream dirs(EnvOr("XDG_CONFIG_DIRS", "/etc/xdg"));
    std::string strFirst, strDir;
    while (std::getline(dirs, strDir, ':'))
    {
        // Two colons in a row give an empty element, which would otherwise turn into a path at the
        // file system's root.
        if (strDir.empty())
            continue;
        if (strFirst.empty())
            strFirst = strDir;
        // With an error code, a folder that cannot be examined counts as holding no file instead
        // of throwing.
        std::error_code ec;
        if (std::filesystem::exists(strDir + "/" + kVendorFolder + "/" + kRegistryFileName, ec))
            return strDir;
    }
    return strFirst;
}

// Decides where keys may be created: the current user's root and no other.
bool IsUserRoot(HKEY hRoot)
{
    return hRoot == HKEY_CURRENT_USER;
}

bool IsPredefinedRoot(HKEY hRoot)
{
    return hRoot == HKEY_CLASSES_ROOT || hRoot == HKEY_CURRENT_USER || hRoot == HKEY_LOCAL_MACHINE ||
           hRoot == HKEY_USERS;
}

// Open keys by handle value; predefined roots are never in the table.
std::map<std::uintptr_t, COpenKey>& OpenKeys()
{
    static std::map<std::uintptr_t, COpenKey> s_mOpenKeys;
    return s_mOpenKeys;
}

HKEY AddOpenKey(const COpenKey& key)
{
    // Starts at 1 so that no open key gets the null handle, and only counts up, so the number of a
    // closed key is not given to a later one and a stale handle stays unknown.
    static std::uintptr_t s_uiNextHandle = 1;
    const std::uintptr_t uiHandle = s_uiNextHandle++;
    OpenKeys()[uiHandle] = key;
    return MakeHandle(uiHandle);
}

// The root and path a handle stands for; false for an unknown handle.
bool ResolveHandle(HKEY hKey, COpenKey& key)
{
    // Roots are tested first because they are not in the table; their path is empty.
    if (IsPredefinedRoot(hKey))
    {
        key = COpenKey{hKey, std::string()};
        return true;
    }
    const auto it = OpenKeys().find(reinterpret_cast<std::uintptr_t>(hKey));
    if (it == OpenKeys().end())
        return false;
    key = it->second;
    return true;
}

// An attribute that is absent and one that is empty both give an empty string; bPresent tells them
// apart. This matters for value names, where an empty name is valid and is the one a null name
// asks for.
std::string NodeAttribute(xmlNode* pNode, const char* szName, bool& bPresent)
{
    xmlChar* pValue = xmlGetProp(pNode, reinterpret_cast<const xmlChar*>(szName));
    bPresent = pValue != nullptr;
    std::string strValue = pValue ? reinterpret_cast<const char*>(pValue) : "";
    // xmlGetProp returns a copy that the caller owns, so it is freed once the std::string has its
    // own.
    xmlFree(pValue);
    return strValue;
}

std::string NodeText(xmlNode* pNode)
{
    xmlChar* pText = xmlNodeGetContent(pNode);
    std::string strText = pText ? reinterpret_cast<const char*>(pText) : "";
    xmlFree(pText);
    return strText;
}

bool IsElement(xmlNode* pNode, const char* szName)
{
    return pNode->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(pNode->name), szName) == 0;
}

// The whole text must be one number, with blanks allowed around it; uiValue is left untouched on
// failure. A minus sign is refused here because strtoull would accept it and wrap the number
// round.
bool ParseUnsigned(const std::string& strText, std::uint64_t uiMax, std::uint64_t& uiValue)
{
    const std::size_t uiFirst = strText.find_first_not_of(" \t\r\n");
    if (uiFirst == std::string::npos || strText[uiFirst] == '-')
        return false;
    // Decimal, or hexadecimal after "0x": a leading 0 is no octal prefix.
    const char* szDigits = strText.c_str() + uiFirst;
    // So 010 is ten and 0x1F is 31; base 0 would have read the first as eight.
    int iBase = 10;
    if (szDigits[0] == '0' && (szDigits[1] == 'x' || szDigits[1] == 'X'))
    {
        szDigits += 2;
        iBase = 16;
    }
    // strtoull skips blanks and takes a sign of its own accord, so text such as +5 or 0x-1 has to
    // be stopped before it.
    if (!std::isxdigit(static_cast<unsigned char>(*szDigits)))
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // look like one of this call.
    errno = 0;
    char* pEnd = nullptr;
    const unsigned long long ullValue = std::strtoull(szDigits, &pEnd, iBase);
    // The middle test catches a letter in a decimal number, which passes the digit check above but
    // is not consumed. The last one keeps 4294967296 out of a REG_DWORD.
    if (errno != 0 || pEnd == szDigits || ullValue > uiMax)
        return false;
    while (*pEnd && std::isspace(static_cast<unsigned char>(*pEnd)))
        ++pEnd;
    if (*pEnd)
        return false;
    uiValue = ullValue;
    return true;
}

// Blanks may stand anywhere, even inside a pair: "0A f f" gives the bytes 0x0A and 0xFF. Empty
// text is valid and gives no bytes. The digits are all checked before std::stoul sees them, so it
// cannot throw.
bool ParseHexBytes(const std::string& strText, std::vector<std::uint8_t>& vData)
{
    std::string strDigits;
    for (char c : strText)
    {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        strDigits += c;
    }
    if (strDigits.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < strDigits.size(); i += 2)
        vData.push_back(static_cast<std::uint8_t>(std::stoul(strDigits.substr(i, 2), nullptr, 16)));
    return true;
}

// Lowest byte first, whatever the machine's own order: the 32-bit number 0x12345678 becomes 78 56
// 34 12.
template <typename TInt> void AppendLittleEndian(std::vector<std::uint8_t>& vData, TInt value)
{
    for (std::size_t i = 0; i < sizeof(TInt); ++i)
        vData.push_back(static_cast<std::uint8_t>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
}

// The value's data from its text, by type; false when the text does not fit.
bool ParseValueData(std::uint32_t uiType, const std::string& strText, CValue& value)
{
    value.m_uiType = uiType;
    std::uint64_t uiNumber = 0;
    switch (uiType)
    {
    case REG_SZ:
    case REG_EXPAND_SZ:
        // The text is taken as it stands, blanks and line breaks included. The 0 added after it
        // counts in the size a query reports, so "abc" has 4 bytes.
        value.m_vData.assign(strText.begin(), strText.end());
        value.m_vData.push_back(0);
        return true;
    case REG_BINARY:
        return ParseHexBytes(strText, value.m_vData);
    case REG_DWORD:
        if (!ParseUnsigned(strText, 0xFFFFFFFFull, uiNumber))
            return false;
        AppendLittleEndian(value.m_vData, static_cast<std::uint32_t>(uiNumber));
        return true;
    case REG_QWORD:
        if (!ParseUnsigned(strText, ~0ull, uiNumber))
            return false;
        AppendLittleEndian(value.m_vData, uiNumber);
        return true;
    // REG_MULTI_SZ does not come here: its strings are child elements, which ReadValueElement
    // passes to ReadMultiString.
    default:
        return false;
    }
}

bool TypeFromName(const std::string& strName, std::uint32_t& uiType)
{
    for (const CTypeName& typeName : kTypeNames)
    {
        if (strName == typeName.m_szName)
        {
            uiType = typeName.m_uiType;
            return true;
        }
    }
    return false;
}

const char* NameOfType(std::uint32_t uiType)
{
    for (const CTypeName& typeName : kTypeNames)
    {
        if (typeName.m_uiType == uiType)
            return typeName.m_szName;
    }
    return nullptr;
}

// Each string followed by its 0, and one 0 more after the last.
bool ReadMultiString(xmlNode* pNode, CValue& value, std::string& strError)
{
    // The strings "ab" and "c" become 61 62 00 63 00 00; a value without string elements becomes a
    // single 0.
    value.m_uiType = REG_MULTI_SZ;
    for (xmlNode* pChild = pNode->children; pChild; pChild = pChild->next)
    {
        if (pChild->type != XML_ELEMENT_NODE)
            continue;
        if (!IsElement(pChild, kStringElement))
        {
            strError = "unexpected element <" + std::string(reinterpret_cast<const char*>(pChild->name)) +
                       "> in a REG_MULTI_SZ value (line " + std::to_string(xmlGetLineNo(pChild)) + ")";
            return false;
        }
        const std::string strText = NodeText(pChild);
        value.m_vData.insert(value.m_vData.end(), strText.begin(), strText.end());
        value.m_vData.push_back(0);
    }
    value.m_vData.push_back(0);
    return true;
}

// The strings of a REG_MULTI_SZ value, for its elements.
std::vector<std::string> MultiStrings(const CValue& value)
{
    // Undoes ReadMultiString: 61 62 00 63 00 00 gives "ab" and "c", and the 0 found where a third
    // string would begin ends the list. Data that stops without a closing 0 still yields its last
    // string.
    std::vector<std::string> vStrings;
    auto it = value.m_vData.begin();
    while (it != value.m_vData.end() && *it != 0)
    {
        const auto itEnd = std::find(it, value.m_vData.end(), 0);
        vStrings.emplace_back(it, itEnd);
        it = itEnd == value.m_vData.end() ? itEnd : itEnd + 1;
    }
    return vStrings;
}

// One "value" element into the key; the error text says what is wrong.
bool ReadValueElement(xmlNode* pNode, CKey& key, std::string& strError)
{
    // The caller must pass strError empty, because its being empty is what counts as success here.
    bool bHasName = false, bHasType = false;
    const std::string strName = NodeAttribute(pNode, "name", bHasName);
    const std::string strTypeName = NodeAttribute(pNode, "type", bHasType);
    const std::string strWhere = " (line " + std::to_string(xmlGetLineNo(pNode)) + ")";
    std::uint32_t uiType = REG_NONE;
    if (!bHasName || !bHasType)
        strError = "a value without name or type" + strWhere;
    else if (!TypeFromName(strTypeName, uiType))
        strError = "unknown value type \"" + strTypeName + "\"" + strWhere;
    if (!strError.empty())
        return false;
    // Names that differ only in case share one entry, and the later element wins. The entry is
    // reset first, since the parsers append to m_vData and would otherwise add to the earlier
    // bytes.
    CValue& value = key.m_mValues[Lower(strName)];
    value = CValue();
    value.m_strName = strName;
    if (uiType == REG_MULTI_SZ)
        return ReadMultiString(pNode, value, strError);
    if (!ParseValueData(uiType, NodeText(pNode), value))
        strError = "value \"" + strName + "\" does not hold a " + strTypeName + strWhere;
    return strError.empty();
}

bool ReadKeyElement(xmlNode* pNode, CKeyMap& mKeys, std::string& strError)
{
    bool bHasPath = false;
    const std::string strPath = NodeAttribute(pNode, "path", bHasPath);
    if (!bHasPath)
    {
        strError = "a key without path (line " + std::to_string(xmlGetLineNo(pNode)) + ")";
        return false;
    }
    // Two key elements with the same path are merged: their values collect in one entry, and the
    // spelling of the later path is kept.
    CKey& key = mKeys[NormalisePath(strPath)];
    key.m_strPath = strPath;
    for (xmlNode* pChild = pNode->children; pChild; pChild = pChild->next)
    {
        if (pChild->type != XML_ELEMENT_NODE)
            continue;
        if (!IsElement(pChild, kValueElement))
        {
            strError = "unexpected element <" + std::string(reinterpret_cast<const char*>(pChild->name)) +
                       "> in a key (line " + std::to_string(xmlGetLineNo(pChild)) + ")";
            return false;
        }
        if (!ReadValueElement(pChild, key, strError))
            return false;
    }
    return true;
}

bool ReadDocument(xmlDoc* pDoc, CKeyMap& mKeys, std::string& strError)
{
    xmlNode* pRoot = xmlDocGetRootElement(pDoc);
    if (!pRoot || !IsElement(pRoot, kRootElement))
    {
        strError = "the document element is not <registry>";
        return false;
    }
    // Text and comments between the elements are passed over, but one unexpected element fails the
    // whole file. As a malformed file is not saved over, such an element is not lost through a
    // rewrite.
    for (xmlNode* pNode = pRoot->children; pNode; pNode = pNode->next)
    {
        if (pNode->type != XML_ELEMENT_NODE)
            continue;
        if (!IsElement(pNode, kKeyElement))
        {
            strError = "unexpected element <" + std::string(reinterpret_cast<const char*>(pNode->name)) + "> (line " +
                       std::to_string(xmlGetLineNo(pNode)) + ")";
            return false;
        }
        if (!ReadKeyElement(pNode, mKeys, strError))
            return false;
    }
    return true;
}

// Said once per version of a malformed file, so a game that reads many
// values does not repeat it for each.
void ReportMalformed(const std::string& strFile, const std::string& strError)
{
    static std::map<std::string, std::string> s_mReported;
    std::error_code ec;
    // On an error this yields a fixed time instead of throwing, so a file that cannot be examined
    // is still reported once for the same error text.
    const auto time = std::filesystem::last_write_time(strFile, ec).time_since_epoch().count();
    const std::string strVersion = std::to_string(time) + ":" + strError;
    std::string& strLast = s_mReported[strFile];
    if (strLast == strVersion)
        return;
    strLast = strVersion;
    const std::string strReport =
        "Registry file \"" + strFile + "\" is malformed: " + strError + "; its keys read as missing\n";
    OutputDebugStringA(strReport.c_str());
}

struct CDocDeleter
{
    void operator()(xmlDoc* pDoc) const { xmlFreeDoc(pDoc); }
};
using CDocPtr = std::unique_ptr<xmlDoc, CDocDeleter>;

// Fills mKeys only when the answer is Loaded; otherwise it is empty, even if part of the document
// had been read before the error.
ELoad ParseFile(const std::string& strFile, CKeyMap& mKeys)
{
    mKeys.clear();
    std::string strContent;
    switch (ReadFileContents(strFile, MAX_SETTINGS_FILE_BYTES, strContent))
    {
    case EFileRead::Read:
        break;
    case EFileRead::Missing:
        return ELoad::Missing;
    case EFileRead::TooLarge:
        // Too large or unreadable counts as malformed and not as missing, so that OpenOrCreate
        // refuses to replace a file that is there.
        ReportMalformed(strFile, "the file is larger than the size allowed");
        return ELoad::Malformed;
    case EFileRead::Failed:
        ReportMalformed(strFile, "the file cannot be read");
        return ELoad::Malformed;
    }

    // No network, no entity expansion, no error text from the parser itself.
    const int iOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // libxml2 keeps the last error of the thread, so an older one could otherwise be reported for
    // this file.
    xmlResetLastError();
    // The size limit given to the reader is 16777216 bytes, so the length fits an int.
    CDocPtr pDoc(
        xmlReadMemory(strContent.data(), static_cast<int>(strContent.size()), strFile.c_str(), nullptr, iOptions));
    std::string strError;
    if (!pDoc)
    {
        const xmlError* pError = xmlGetLastError();
        strError = pError && pError->message ? pError->message : "not an XML document";
        // libxml2 ends its messages with a line break, which would split the report.
        while (!strError.empty() && std::isspace(static_cast<unsigned char>(strError.back())))
            strError.pop_back();
        if (pError)
            strError = "line " + std::to_string(pError->line) + ": " + strError;
    }
    else if (ReadDocument(pDoc.get(), mKeys, strError))
    {
        return ELoad::Loaded;
    }
    mKeys.clear();
    ReportMalformed(strFile, strError);
    return ELoad::Malformed;
}

// A file's keys as last parsed, with what identified that version of it.
struct CCachedFile
{
    bool m_bExists = false;
    dev_t m_uiDevice = 0;
    ino_t m_uiInode = 0;
    off_t m_iSize = 0;
    timespec m_kModified = {};
    ELoad m_eLoad = ELoad::Missing;
    CKeyMap m_mKeys;
};

bool IsSameVersion(const CCachedFile& cached, bool bExists, const struct stat& info)
{
    if (cached.m_bExists != bExists)
        return false;
    // For a missing file there is nothing more to compare, as info was not filled. The nanoseconds
    // catch a second edit within the same second that leaves the size unchanged.
    return !bExists ||
           (cached.m_uiDevice == info.st_dev && cached.m_uiInode == info.st_ino && cached.m_iSize == info.st_size &&
            cached.m_kModified.tv_sec == info.st_mtim.tv_sec && cached.m_kModified.tv_nsec == info.st_mtim.tv_nsec);
}

// Every query reads the keys: the file is parsed again only when it changed
// (another inode after a replacing save, another size or time after an edit).
const CCachedFile& LoadCached(const std::string& strFile)
{
    // The reference handed out stays valid, but its contents are replaced when a later call finds
    // the same file changed, so do not keep it across calls.
    static std::map<std::string, CCachedFile> s_mFiles;
    struct stat info = {};
    // The stat comes before the parse on purpose: if the file changes in between, the older stamp
    // is stored with the newer keys, the next call sees a difference and parses again. The other
    // order could keep old keys under a new stamp.
    const bool bExists = ::stat(strFile.c_str(), &info) == 0;
    CCachedFile& cached = s_mFiles[strFile];
    // The last condition covers a file that stat did not find but the parse then did: it has no
    // stamp to compare, so it is parsed again.
    if (IsSameVersion(cached, bExists, info) && (bExists || cached.m_eLoad == ELoad::Missing))
        return cached;
    cached = CCachedFile();
    cached.m_eLoad = ParseFile(strFile, cached.m_mKeys);
    cached.m_bExists = bExists;
    if (bExists)
    {
        cached.m_uiDevice = info.st_dev;
        cached.m_uiInode = info.st_ino;
        cached.m_iSize = info.st_size;
        cached.m_kModified = info.st_mtim;
    }
    return cached;
}

// Gives a copy, which OpenOrCreate may change; if its save then fails, the cache still matches the
// file. A caller that only reads can use LoadCached and spare the copy.
ELoad LoadFile(const std::string& strFile, CKeyMap& mKeys)
{
    const CCachedFile& cached = LoadCached(strFile);
    mKeys = cached.m_mKeys;
    return cached.m_eLoad;
}

// The reverse of ParseValueData. Numbers come out in decimal even if the file had them in
// hexadecimal, so 0x10 is saved as 16.
std::string ValueText(const CValue& value)
{
    std::ostringstream text;
    switch (value.m_uiType)
    {
    case REG_SZ:
    case REG_EXPAND_SZ:
        return std::string(value.m_vData.begin(), std::find(value.m_vData.begin(), value.m_vData.end(), 0));
    case REG_DWORD:
    case REG_QWORD:
    {
        std::uint64_t uiNumber = 0;
        // Goes from the last byte to the first because the lowest is stored first: 10 00 00 00 in
        // hexadecimal gives 16.
        for (std::size_t i = value.m_vData.size(); i > 0; --i)
            uiNumber = (uiNumber << 8) | value.m_vData[i - 1];
        return std::to_string(uiNumber);
    }
    default:
    {
        static const char kDigits[] = "0123456789abcdef";
        std::string strHex;
        for (std::uint8_t uiByte : value.m_vData)
            strHex += {kDigits[uiByte >> 4], kDigits[uiByte & 0xF]};
        return strHex;
    }
    }
}

// The pointer lives no longer than the string. A temporary is fine as an argument, since it lasts
// until the libxml2 call has returned and the call copies the text.
const xmlChar* XmlText(const std::string& strText)
{
    return reinterpret_cast<const xmlChar*>(strText.c_str());
}

// Replaces the file whole, so a failed write never leaves half a registry
// behind; a failure is reported naming the file, and reaches the caller.
bool SaveFile(const std::string& strFile, const CKeyMap& mKeys)
{
    CDocPtr pDoc(xmlNewDoc(XmlText("1.0")));
    xmlNode* pRoot = xmlNewNode(nullptr, XmlText(kRootElement));
    // From here the document owns the root and the nodes added below it, so freeing pDoc frees
    // them all.
    xmlDocSetRootElement(pDoc.get(), pRoot);
    for (const auto& entry : mKeys)
    {
        xmlNode* pKey = xmlNewChild(pRoot, nullptr, XmlText(kKeyElement), nullptr);
        xmlNewProp(pKey, XmlText("path"), XmlText(entry.second.m_strPath));
        for (const auto& valueEntry : entry.second.m_mValues)
        {
            const char* szType = NameOfType(valueEntry.second.m_uiType);
            if (!szType)
                continue;
            const bool bMulti = valueEntry.second.m_uiType == REG_MULTI_SZ;
            // xmlNewTextChild escapes characters such as & and <, where xmlNewChild would take the
            // text as already escaped markup.
            xmlNode* pValue = xmlNewTextChild(pKey, nullptr, XmlText(kValueElement),
                                              bMulti ? nullptr : XmlText(ValueText(valueEntry.second)));
            if (bMulti)
            {
                for (const std::string& strString : MultiStrings(valueEntry.second))
                    xmlNewTextChild(pValue, nullptr, XmlText(kStringElement), XmlText(strString));
            }
            xmlNewProp(pValue, XmlText("name"), XmlText(valueEntry.second.m_strName));
            xmlNewProp(pValue, XmlText("type"), XmlText(szType));
        }
    }
    std::error_code ec;
    // The error is not looked at here: if the folder is not there, replacing the file fails and
    // that result is reported.
    std::filesystem::create_directories(std::filesystem::path(strFile).parent_path(), ec);
    xmlChar* pText = nullptr;
    int iSize = 0;
    xmlDocDumpFormatMemoryEnc(pDoc.get(), &pText, &iSize, "UTF-8", 1);
    // This text stands when the dump gives nothing, because the && below then skips the call that
    // could put a more exact reason in its place.
    std::string strError = "the document could not be rendered";
    const bool bSaved =
        pText && iSize >= 0 && ReplaceFileContents(strFile, pText, static_cast<std::size_t>(iSize), &strError);
    xmlFree(pText);
    if (!bSaved)
    {
        const std::string strReport = "Registry file \"" + strFile + "\" could not be written: " + strError + "\n";
        OutputDebugStringA(strReport.c_str());
    }
    return bSaved;
}

// A key exists when it is listed or is the parent of a listed key.
bool KeyExists(const CKeyMap& mKeys, const std::string& strPath)
{
    // The empty path is the root, which exists even without a file, so a predefined root can be
    // opened at any time its file path is known.
    if (strPath.empty() || mKeys.count(strPath))
        return true;
    const std::string strPrefix = strPath + "\\";
    const auto it = mKeys.lower_bound(strPrefix);
    return it != mKeys.end() && it->first.compare(0, strPrefix.size(), strPrefix) == 0;
}

// Opening and creating differ only when the key is missing. *phResult is null after each failure
// past the first test, and creating a key that exists writes nothing.
std::int32_t OpenOrCreate(HKEY hRoot, const char* szSubKey, bool bCreate, HKEY* phResult)
{
    if (!phResult)
        return ERROR_INVALID_PARAMETER;
    *phResult = nullptr;
    COpenKey parent;
    if (!ResolveHandle(hRoot, parent))
        return ERROR_INVALID_HANDLE;
    const std::string strFile = GetRegistryFilePath(parent.m_hRoot);
    // HKEY_CLASSES_ROOT and HKEY_USERS have no file, so their keys read as not found.
    if (strFile.empty())
        return ERROR_FILE_NOT_FOUND;

    const std::string strSubKey = szSubKey ? szSubKey : "";
    const std::string strPath = JoinPath(parent.m_strPath, NormalisePath(strSubKey));
    CKeyMap mKeys;
    const ELoad load = LoadFile(strFile, mKeys);
    if (!KeyExists(mKeys, strPath))
    {
        if (!bCreate)
            return load == ELoad::Malformed ? ERROR_BADDB : ERROR_FILE_NOT_FOUND;
        if (!IsUserRoot(parent.m_hRoot))
            return ERROR_ACCESS_DENIED;
        if (load == ELoad::Malformed) // never overwrite what the user may still repair
            return ERROR_BADDB;
        // The caller's spelling of the subkey is saved, but the parent's part is lower case, since
        // a handle keeps no other form. The path is normalised again when the file is read.
        mKeys[strPath].m_strPath = JoinPath(parent.m_strPath, strSubKey);
        if (!SaveFile(strFile, mKeys))
            return ERROR_CANTWRITE;
    }
    *phResult = AddOpenKey(COpenKey{parent.m_hRoot, strPath});
    return ERROR_SUCCESS;
}
} // namespace

std::string GetRegistryFilePath(HKEY hRoot)
{
    std::string strFolder;
    if (hRoot == HKEY_CURRENT_USER)
        strFolder = UserConfigFolder();
    else if (hRoot == HKEY_LOCAL_MACHINE)
        strFolder = MachineConfigFolder();
    if (strFolder.empty())
        return std::string();
    return strFolder + "/" + kVendorFolder + "/" + kRegistryFileName;
}

// The two unnamed parameters are ignored, so the access asked for does not limit what the handle
// can do.
std::int32_t RegOpenKeyExA(HKEY hRoot, const char* szSubKey, std::uint32_t, std::uint32_t, HKEY* phResult)
{
    return OpenOrCreate(hRoot, szSubKey, false, phResult);
}

std::int32_t RegCreateKeyExA(HKEY hRoot, const char* szSubKey, const char*, std::uint32_t, std::uint32_t,
                             HKEY* phResult)
{
    return OpenOrCreate(hRoot, szSubKey, true, phResult);
}

// With pData null this only reports type and size, so a caller can ask for the size, make a buffer
// and call again. With no output pointers it tests whether the value exists.
std::int32_t RegQueryValueExA(HKEY hKey, const char* szValueName, std::uint32_t* puiType, std::uint8_t* pData,
                              std::uint32_t* puiSize)
{
    COpenKey key;
    if (!ResolveHandle(hKey, key))
        return ERROR_INVALID_HANDLE;
    if (pData && !puiSize)
        return ERROR_INVALID_PARAMETER;
    const CCachedFile& file = LoadCached(GetRegistryFilePath(key.m_hRoot));
    if (file.m_eLoad == ELoad::Malformed)
        return ERROR_BADDB;
    const CKeyMap& mKeys = file.m_mKeys;
    const auto itKey = mKeys.find(key.m_strPath);
    // A key that exists only as the parent of listed keys can be opened but has no entry here, so
    // its values read as not found.
    if (itKey == mKeys.end())
        return ERROR_FILE_NOT_FOUND;
    const auto itValue = itKey->second.m_mValues.find(Lower(szValueName ? szValueName : ""));
    if (itValue == itKey->second.m_mValues.end())
        return ERROR_FILE_NOT_FOUND;

    const CValue& value = itValue->second;
    const std::uint32_t uiSize = static_cast<std::uint32_t>(value.m_vData.size());
    if (puiType)
        *puiType = value.m_uiType;
    if (pData)
    {
        // Nothing is copied in part: the caller gets the size needed, and the type has already
        // been set.
        if (*puiSize < uiSize)
        {
            *puiSize = uiSize;
            return ERROR_MORE_DATA;
        }
        std::copy(value.m_vData.begin(), value.m_vData.end(), pData);
    }
    if (puiSize)
        *puiSize = uiSize;
    return ERROR_SUCCESS;
}

std::int32_t RegCloseKey(HKEY hKey)
{
    // Closing a root does nothing and succeeds, and the root stays usable. Closing another handle
    // twice gives ERROR_INVALID_HANDLE the second time.
    if (IsPredefinedRoot(hKey))
        return ERROR_SUCCESS;
    return OpenKeys().erase(reinterpret_cast<std::uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
} // namespace Win32
} // namespace Platform
