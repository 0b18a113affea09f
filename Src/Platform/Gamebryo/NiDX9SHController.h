#pragma once

#include "Platform/Gamebryo/NiLight.h"
#include "Platform/Gamebryo/NiTimeController.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

NiSmartPointer(NiDX9SHController);

// Spherical-harmonics lighting of one geometry from the scene's main light;
// the light is not counted (the scene holds it).
class NiDX9SHController : public NiTimeController
{
    NiDeclareRTTI;

public:
    void SetMainLight(NiDirectionalLight* pkLight) { m_pkMainLight = pkLight; }
    NiDirectionalLight* GetMainLight() const { return m_pkMainLight; }
    void Update(float) override {}

private:
    NiDirectionalLight* m_pkMainLight = nullptr;
};

// Values every effect shader reads by name ("LightDir", "EyePos"...).
class NiShaderConstants
{
public:
    static bool UpdateGlobalShaderConstant(const std::string& strName, unsigned int uiSize, const void* pvData);
    // The bytes last set under the name; empty when none.
    static std::vector<uint8_t> GetGlobalShaderConstant(const std::string& strName);
    static void RemoveAll();
};
