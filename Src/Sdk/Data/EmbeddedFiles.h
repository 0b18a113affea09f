#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace Sdk
{
class CDataTree;

// Fills the string with one file's text; false when the stored form does not
// inflate to the length it was stored with.
using FEmbeddedFileBuilder = bool (*)(std::string& strOut);

// The data files compiled into the program, by data path: lower case with "/"
// (data/fx/teleport.xml). The build generates the registrations from the
// project's data folder; more entries can be registered at run time.
using CEmbeddedFileTable = std::map<std::string, FEmbeddedFileBuilder>;

// The table, filled with the compiled-in files on first use.
CEmbeddedFileTable& GetEmbeddedFileTable();
// A key already present keeps its first builder.
void RegisterEmbeddedFile(CEmbeddedFileTable& table, const std::string& strKey, FEmbeddedFileBuilder pfBuilder);
void RegisterEmbeddedFile(const std::string& strKey, FEmbeddedFileBuilder pfBuilder);

// The data path as a key: lower case, every "\\" turned into "/".
std::string NormaliseEmbeddedPath(const std::string& strPath);
// strKey must be normalised already. False when absent or when it does not build.
bool BuildEmbeddedFile(const std::string& strKey, std::string& strOut);
bool HasEmbeddedFile(const std::string& strPath);
// A new tree owned by the caller (the xml document read with entities decoded
// and links followed), or null when the path is not in the table.
CDataTree* OpenEmbeddedFile(const std::string& strPath);

// The stored form: one zlib stream that must inflate to exactly uiRawLength
// bytes. Used by the generated builders.
bool InflateEmbeddedFile(std::string& strOut, const unsigned char* pCompressed, size_t uiCompressedSize,
                         size_t uiRawLength);

// Generated at build time from the project's data folder.
void RegisterCompiledInDataFiles(CEmbeddedFileTable& table);
} // namespace Sdk
