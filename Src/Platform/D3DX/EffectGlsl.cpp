/*
 * Builds the GLSL text of a pass's vertex and pixel shader from a parsed effect. BuildPassSources
 * finds the two shaders by name, starts both texts with the same header of version and uniforms,
 * then adds the vertex inputs and the bodies.
 */
#include "Platform/D3DX/EffectSource.h"

namespace D3DXEffect
{

namespace
{

// Null for a type that has no uniform in GLSL; Header then leaves the parameter out.
const char* GlslType(EType eType)
{
    switch (eType)
    {
    // Values are set as floats; bool and int parameters read as float.
    case EType::Bool:
    case EType::Int:
    case EType::Float:
        return "float";
    case EType::Float2:
        return "vec2";
    case EType::Float3:
        return "vec3";
    case EType::Float4:
        return "vec4";
    case EType::Float3x3:
        return "mat3";
    case EType::Float4x4:
        return "mat4";
    case EType::Texture:
    case EType::Texture2D:
        return "sampler2D";
    case EType::Texture3D:
        return "sampler3D";
    case EType::String:
        break;
    }
    return nullptr;
}

// GLSL wants #version before any other statement, so whatever is added must go after it.
std::string Header(const CSource& kSource)
{
    std::string strHeader = "#version 330 core\n";
    for (const CParameter& kParameter : kSource.m_kParameters)
        if (const char* pcType = GlslType(kParameter.m_eType))
            strHeader += std::string("uniform ") + pcType + " " + kParameter.m_strName + ";\n";
    return strHeader;
}

} // namespace

void BuildPassSources(const CSource& kSource, const CPass& kPass, std::string& strVertex, std::string& strPixel,
                      std::vector<std::string>& kAttributes)
{
    const CShader* pkVertex = kSource.FindShader(kPass.m_strVertexShader);
    const CShader* pkPixel = kSource.FindShader(kPass.m_strPixelShader);
    std::string strHeader = Header(kSource);
    kAttributes.clear();
    strVertex = strHeader;
    strPixel = strHeader;
    if (pkVertex != nullptr)
    {
        // The order of the names counts: CreateProgram binds attribute i to the i-th of them.
        for (const CVertexInput& kInput : pkVertex->m_kInputs)
        {
            strVertex += "in " + kInput.m_strType + " " + kInput.m_strName + ";\n";
            kAttributes.push_back(kInput.m_strName);
        }
        // With #line the compiler's messages count from the shader's line in the effect file, not
        // from the header.
        strVertex += "#line " + std::to_string(pkVertex->m_uiLine) + "\n" + pkVertex->m_strBody + "\n";
    }
    if (pkPixel != nullptr)
        strPixel += "#line " + std::to_string(pkPixel->m_uiLine) + "\n" + pkPixel->m_strBody + "\n";
}

} // namespace D3DXEffect
