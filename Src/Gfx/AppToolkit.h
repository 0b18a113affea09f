#pragma once

#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiLight.h"
#include "Platform/Gamebryo/NiNode.h"

// What the renderer tells the application about its scene; every operation
// of the base does nothing.
class CAppToolkit
{
public:
    virtual ~CAppToolkit() = default;
    virtual void SetScene(NiNode*) {}
    virtual void ForgetMainLight() {}
    virtual void AttachObject(NiAVObject*) {}
    virtual void DetachObject(NiAVObject*) {}
    virtual void UpdateShaderGlobals(NiCamera*) {}
    virtual void AttachObjectTo(NiNode*, NiAVObject*) {}
};

// The game's toolkit: finds the level's main light (a directional light
// named "MainLight", or whose parent is, ignoring case), lights every
// spherical-harmonics controller with it, and publishes the shader globals
// "LightDir", "LightColor", "EyePos" and "EyeDir".
class ThalkAppToolkit : public CAppToolkit
{
public:
    void SetScene(NiNode* pScene) override;
    void ForgetMainLight() override { m_pMainLight = nullptr; }
    void AttachObject(NiAVObject* pObject) override;
    void DetachObject(NiAVObject* pObject) override;
    void UpdateShaderGlobals(NiCamera* pCamera) override;
    void AttachObjectTo(NiNode* pParent, NiAVObject* pObject) override;

    NiDirectionalLight* GetMainLight() const { return m_pMainLight; }
    void ClearMainLight() { m_pMainLight = nullptr; }

    static NiDirectionalLight* FindMainLight(NiAVObject* pObject);

private:
    static void BindMainLight(NiAVObject* pObject, NiDirectionalLight* pLight);

    NiDirectionalLight* m_pMainLight = nullptr;
};
