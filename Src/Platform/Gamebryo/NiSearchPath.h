#pragma once

#include <cstddef>
#include <string>

// Proposes file names for a texture named in a model, one candidate at a
// time; the stream takes the first candidate that exists. The game derives
// its own order from it.
class NiSearchPath
{
public:
    static constexpr size_t MAX_PATH_LENGTH = 260;

    virtual ~NiSearchPath() = default;

    // The name as stored in the model, and the model file being read.
    void SetFilePath(const char* pcFilePath) { m_strFilePath = pcFilePath ? pcFilePath : ""; }
    void SetReferencePath(const char* pcReferencePath) { m_strReferencePath = pcReferencePath ? pcReferencePath : ""; }
    const std::string& GetFilePath() const { return m_strFilePath; }
    const std::string& GetReferencePath() const { return m_strReferencePath; }

    virtual void Reset() { m_uiNextPath = 0; }
    // Writes the next candidate (empty when it is longer than
    // MAX_PATH_LENGTH - 1 characters) and answers true, or false when none
    // is left. The base proposes the name
    // itself, then the name beside the model file.
    virtual bool GetNextSearchPath(char* pcPath, size_t uiPathSize);

    // Writes the text into the buffer; a text that does not fit whole leaves
    // the buffer empty (a cut name could name another file) and answers false.
    static bool CopyPath(const std::string& strPath, char* pcPath, size_t uiPathSize);
    // The folder part of a path with its last separator, or empty.
    static std::string GetFolder(const std::string& strPath);

protected:
    std::string m_strFilePath;
    std::string m_strReferencePath;
    unsigned int m_uiNextPath = 0;
};
