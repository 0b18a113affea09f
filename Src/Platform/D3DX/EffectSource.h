#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The project's effect dialect: the ".fx" shape (typed parameters with
// annotations and defaults, techniques of passes with render states) around
// GLSL 3.30 shader bodies, with a preprocessor of its own.
namespace D3DXEffect
{

using CMacros = std::vector<std::pair<std::string, std::string>>;

// An error with the file and line it comes from, written "file(line): text".
struct CError
{
    std::string m_strFile;
    unsigned int m_uiLine = 0;
    std::string m_strText;
    std::string Format() const;
};

// A "#define" or "#undef" taken out of the text, kept for the shader bodies.
struct CDefinition
{
    unsigned int m_uiLine = 0;
    std::string m_strName;
    bool m_bDefined = true;
    std::string m_strText;
};

struct CPreprocessed
{
    // The file with every directive line and every line a condition takes
    // out left empty, so later line numbers still match the file.
    std::string m_strText;
    std::vector<CDefinition> m_kDefinitions; // in file order
    unsigned int m_uiBudget = 0;             // terms the shader bodies may still read
};

// Runs the preprocessor over a whole file. Object-like "#define"s and the
// given macros are tested by "#if", "#ifdef" and "#elif"; "#error" fails
// the run with its text. One directive, and the directives of a file
// together, read a bounded number of terms through their macros ("macro
// expansion too large"), and a macro whose text leads back to itself fails
// the directive.
bool Preprocess(const std::string& strFile, const std::string& strText, const CMacros& kMacros, CPreprocessed& kOut,
                CError& kError);

enum class EType
{
    Bool,
    Int,
    Float,
    Float2,
    Float3,
    Float4,
    Float3x3,
    Float4x4,
    String,
    Texture,
    Texture2D,
    Texture3D,
};

// Number of values a default of the type holds (0 for textures and strings).
unsigned int ValueCount(EType eType);

struct CAnnotation
{
    EType m_eType = EType::String;
    std::string m_strName;
    std::string m_strString;
    float m_fValue = 0.0f;
};

struct CParameter
{
    EType m_eType = EType::Float;
    std::string m_strName;
    std::string m_strSemantic;
    std::vector<CAnnotation> m_kAnnotations;
    std::vector<float> m_kDefault;
    unsigned int m_uiLine = 0;
};

struct CVertexInput
{
    std::string m_strType;
    std::string m_strName;
    std::string m_strSemantic;
};

struct CShader
{
    bool m_bVertex = true;
    std::string m_strName;
    std::vector<CVertexInput> m_kInputs;
    std::string m_strBody;
    unsigned int m_uiLine = 0;
};

struct CPass
{
    std::string m_strName;
    std::vector<CAnnotation> m_kAnnotations;
    std::string m_strVertexShader;
    std::string m_strPixelShader;
    // Render states in file order, values as the engine's numbers.
    std::vector<std::pair<std::string, uint32_t>> m_kStates;
};

struct CTechnique
{
    std::string m_strName;
    std::vector<CAnnotation> m_kAnnotations;
    std::vector<CPass> m_kPasses;
    unsigned int m_uiLine = 0;
};

struct CSource
{
    std::string m_strFile;
    std::vector<CParameter> m_kParameters;
    std::vector<CTechnique> m_kTechniques;
    std::vector<CShader> m_kShaders;
    // The macros the file was compiled with.
    CMacros m_kMacros;

    const CShader* FindShader(const std::string& strName) const;
};

// Parses and checks preprocessed text: every name is declared once, passes
// name shaders of the right kind, defaults fit their types, render states
// and their values are known.
bool Parse(const std::string& strFile, const std::string& strText, CSource& kSource, CError& kError);

// Replaces the macros in the shader bodies by their texts, as the
// definitions stand at each line (the given macros first, an empty one
// reading as 1), from the budget the directives left: the GLSL compiler gets
// no directive of the file, so it expands nothing without bound. A name
// inside its own expansion stays as it is; a '#' left in a body fails.
bool ExpandShaders(const CPreprocessed& kText, const CMacros& kMacros, CSource& kSource, CError& kError);

// Refuses a shader the GLSL compiler or the pixels would spend without bound
// on: a body above 64 KB, a loop that is not a "for" of at most 1024
// constant rounds, a function that calls itself, or code that with every
// call inlined (and each loop's rounds counted) passes 131,072 tokens.
bool BoundShaders(const CSource& kSource, CError& kError);

// The GLSL 3.30 sources of a pass: every parameter as a uniform, the vertex inputs in order (attribute i is the i-th
// name), then the body with its lines numbered as in the file.
void BuildPassSources(const CSource& kSource, const CPass& kPass, std::string& strVertex, std::string& strPixel,
                      std::vector<std::string>& kAttributes);

// Preprocess and Parse over a file read from disk.
bool CompileFile(const std::string& strPath, const CMacros& kMacros, CSource& kSource, CError& kError);

} // namespace D3DXEffect
