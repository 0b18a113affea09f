#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace D3DXEffect
{

// What an effect needs of a device to compile and apply its passes.
class CProgramDevice
{
public:
    virtual ~CProgramDevice() = default;
    // Vertex attribute i is bound to the i-th name; 0 with the log on failure.
    virtual uint32_t CreateProgram(const std::string& strVertex, const std::string& strPixel,
                                   const std::vector<std::string>& kAttributes, std::string& strLog) = 0;
    virtual void DestroyProgram(uint32_t uiProgram) = 0;
    virtual bool UseProgram(uint32_t uiProgram) = 0;
    virtual int GetUniform(uint32_t uiProgram, const std::string& strName) = 0;
    virtual void SetUniform(int iLocation, unsigned int uiCount, const float* pfValues) = 0;
    virtual void SetSampler(int iLocation, unsigned int uiUnit, uint32_t uiTexture) = 0;
};

} // namespace D3DXEffect
