/*
 * Builds line reading and writing on the virtual Read and Write, so that disk and memory files
 * share it. The string reads go through the character version, while a string is written with its
 * line end in one Write.
 */
#include "Sdk/File/FileBase.h"

#include <vector>

namespace Sdk
{
bool CFileBase::ReadLine(char* szBuffer, std::uint32_t uiMaxLength)
{
    if (uiMaxLength == 0)
        return false;
    bool bConsumed = false;
    std::uint32_t uiStored = 0;
    // A full buffer stops the loop before the line end is read: with a maximum of 4, a line "abcd"
    // fills it, and the next call gives an empty line and true.
    while (uiStored < uiMaxLength)
    {
        std::uint8_t ucByte = 0;
        std::uint8_t* pByte = &ucByte;
        if (Read(pByte, 1) != 1)
            break;
        bConsumed = true;
        if (ucByte == '\r')
            continue;
        if (ucByte == '\n')
            break;
        szBuffer[uiStored++] = static_cast<char>(ucByte);
    }
    szBuffer[uiStored] = '\0';
    return bConsumed;
}

bool CFileBase::ReadLine(std::string& strLine, std::uint32_t uiMaxLength)
{
    // The extra byte holds the closing 0; a maximum of 0 gives an empty line.
    std::vector<char> buffer(static_cast<std::size_t>(uiMaxLength) + 1, '\0');
    const bool bResult = ReadLine(buffer.data(), uiMaxLength);
    strLine.assign(buffer.data());
    return bResult;
}

bool CFileBase::ReadLine(std::string& strLine)
{
    return ReadLine(strLine, DEFAULT_LINE_LENGTH);
}

bool CFileBase::WriteLine(const char* szText)
{
    bool bWritten = false;
    for (const char* p = szText; p && *p; ++p)
    {
        if (Write(reinterpret_cast<const std::uint8_t*>(p), 1) != 1)
            break;
        bWritten = true;
    }
    static const std::uint8_t s_ucLineEnd = '\n';
    return Write(&s_ucLineEnd, 1) == 1 || bWritten;
}

bool CFileBase::WriteLine(const std::string& strText)
{
    const std::string strLine = strText + "\n";
    return Write(reinterpret_cast<const std::uint8_t*>(strLine.data()), static_cast<std::uint32_t>(strLine.size())) !=
           0;
}
} // namespace Sdk
