/*
 * Each call turns the two stored paths and a counter into one candidate, built as a string and
 * then copied out. The counter moves on even when the copy fails, so one long name does not end
 * the search. Setting new paths does not rewind it; Reset does.
 */
#include "Platform/Gamebryo/NiSearchPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

bool NiSearchPath::GetNextSearchPath(char* pcPath, size_t uiPathSize)
{
    switch (m_uiNextPath++)
    {
    case 0:
        CopyPath(m_strFilePath, pcPath, uiPathSize);
        return true;
    case 1:
        CopyPath(GetFolder(m_strReferencePath) + m_strFilePath, pcPath, uiPathSize);
        return true;
    default:
        return false;
    }
}

bool NiSearchPath::CopyPath(const std::string& strPath, char* pcPath, size_t uiPathSize)
{
    if (!pcPath || uiPathSize == 0)
        return false;
    // Equality is refused too, to keep room for the terminator: a 260-byte buffer takes at most
    // 259 characters.
    if (strPath.size() >= std::min(uiPathSize, MAX_PATH_LENGTH))
    {
        std::fprintf(stderr, "Warning: the path \"%.60s...\" is longer than %zu characters\n", strPath.c_str(),
                     MAX_PATH_LENGTH - 1);
        pcPath[0] = '\0';
        return false;
    }
    std::memcpy(pcPath, strPath.data(), strPath.size());
    pcPath[strPath.size()] = '\0';
    return true;
}

std::string NiSearchPath::GetFolder(const std::string& strPath)
{
    const size_t uiSlash = strPath.find_last_of("/\\");
    // "a/b.nif" gives "a/", ready for a name to be appended; "b.nif" gives nothing, making both
    // candidates equal.
    return uiSlash == std::string::npos ? std::string() : strPath.substr(0, uiSlash + 1);
}
