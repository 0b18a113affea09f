/*
 * Serves data files built into the program from one process-wide table that maps a normalised path
 * to a function rebuilding the text. BuildEmbeddedFile finds the builder and runs it, and
 * OpenEmbeddedFile parses the resulting string as XML. The rebuilt text is not kept in the table,
 * so each open builds it anew.
 */
#include "Sdk/Data/EmbeddedFiles.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTreeFile.h"

#include <zlib.h>

#include <cctype>

namespace Sdk
{
CEmbeddedFileTable& GetEmbeddedFileTable()
{
    static CEmbeddedFileTable s_table;
    if (s_table.empty())
        RegisterCompiledInDataFiles(s_table);
    return s_table;
}

void RegisterEmbeddedFile(CEmbeddedFileTable& table, const std::string& strKey, FEmbeddedFileBuilder pfBuilder)
{
    table.emplace(strKey, pfBuilder);
}

// Going through the getter puts the compiled-in files in first, so a run-time entry cannot replace
// one of them.
void RegisterEmbeddedFile(const std::string& strKey, FEmbeddedFileBuilder pfBuilder)
{
    RegisterEmbeddedFile(GetEmbeddedFileTable(), strKey, pfBuilder);
}

std::string NormaliseEmbeddedPath(const std::string& strPath)
{
    std::string strKey = strPath;
    for (char& c : strKey)
    {
        c = char(std::tolower(static_cast<unsigned char>(c)));
        if (c == '\\')
            c = '/';
    }
    return strKey;
}

bool BuildEmbeddedFile(const std::string& strKey, std::string& strOut)
{
    const CEmbeddedFileTable& table = GetEmbeddedFileTable();
    const auto it = table.find(strKey);
    if (it == table.end() || it->second == nullptr)
        return false;
    if (!it->second(strOut))
    {
        SDK_WARNING("Compiled-in data file %s is damaged", strKey.c_str());
        return false;
    }
    return true;
}

// Looks up the key without running its builder, so true does not promise that the file inflates.
bool HasEmbeddedFile(const std::string& strPath)
{
    const CEmbeddedFileTable& table = GetEmbeddedFileTable();
    return table.find(NormaliseEmbeddedPath(strPath)) != table.end();
}

CDataTree* OpenEmbeddedFile(const std::string& strPath)
{
    std::string strText;
    if (!BuildEmbeddedFile(NormaliseEmbeddedPath(strPath), strText))
        return nullptr;
    return CDataTreeFile::GetInstance().LoadFromString(nullptr, strText, FORMAT_XML, false, true);
}

bool InflateEmbeddedFile(std::string& strOut, const unsigned char* pCompressed, size_t uiCompressedSize,
                         size_t uiRawLength)
{
    strOut.assign(uiRawLength, '\0');
    // Goes in as the room available and comes back as the bytes written: a longer stream fails in
    // uncompress, a shorter one in the comparison below.
    uLongf uiLength = uLongf(uiRawLength);
    const int iResult =
        uncompress(reinterpret_cast<Bytef*>(strOut.data()), &uiLength, pCompressed, uLong(uiCompressedSize));
    if (iResult != Z_OK || uiLength != uiRawLength)
    {
        strOut.clear();
        return false;
    }
    return true;
}
} // namespace Sdk
