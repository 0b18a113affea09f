/*
 * Builds a small scene graph, hands it to a toolkit and checks which light ends up on the
 * harmonics controller and what is written to the global shader constants. Those constants are
 * shared state read back by name as raw bytes, so the test empties them at its end. The steps
 * build on one another: no scene, then scene and camera, then detaching and attaching again.
 */
#include "Gfx/AppToolkit.h"

#include "ModelBuilder.h"
#include "Platform/Gamebryo/NiDX9SHController.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
NiPoint3 Constant(const char* pcName)
{
    const std::vector<uint8_t> vuc = NiShaderConstants::GetGlobalShaderConstant(pcName);
    NiPoint3 k(-99.0f, -99.0f, -99.0f);
    // An absent constant, or one that is not three floats long, leaves -99 in place, so it cannot
    // pass for a zero vector.
    if (vuc.size() == 12)
        std::memcpy(&k, vuc.data(), 12);
    return k;
}
} // namespace

TEST(ThalkAppToolkit, FindsTheMainLightAndLightsTheHarmonicsControllers)
{
    NiNodePtr spScene = new NiNode;
    NiNodePtr spLamp = new NiNode;
    spLamp->SetName("mainlight");
    NiDirectionalLightPtr spLight = new NiDirectionalLight;
    spLight->SetDiffuseColor({1.0f, 0.5f, 0.0f});
    spLight->SetDimmer(0.5f);
    spLamp->AttachChild(spLight);
    NiDirectionalLightPtr spOther = new NiDirectionalLight;
    spOther->SetName("Fill");
    // Attached ahead of the lamp, so that taking simply the first light in the tree would give the
    // wrong one.
    spScene->AttachChild(spOther);
    spScene->AttachChild(spLamp);
    NiNodePtr spBox = ModelGen::MakeBox("Box", 1.0f);
    NiAVObject* pkShape = spBox->GetAt(0);
    NiDX9SHControllerPtr spController = new NiDX9SHController;
    spController->SetTarget(pkShape);
    spScene->AttachChild(spBox);
    spScene->Update(0.0f);

    ThalkAppToolkit kToolkit;
    kToolkit.UpdateShaderGlobals(nullptr);
    EXPECT_EQ(Constant("LightDir"), NiPoint3::ZERO);
    EXPECT_EQ(Constant("EyePos"), NiPoint3::ZERO);
    kToolkit.SetScene(spScene);
    EXPECT_EQ(kToolkit.GetMainLight(), spLight.Get());
    EXPECT_EQ(spController->GetMainLight(), spLight.Get());

    NiCameraPtr spCamera = new NiCamera;
    spCamera->SetTranslate(1.0f, 2.0f, 3.0f);
    spCamera->Update(0.0f);
    kToolkit.UpdateShaderGlobals(spCamera);
    // Diffuse colour times dimmer: (1, 0.5, 0) * 0.5.
    EXPECT_EQ(Constant("LightColor"), NiPoint3(0.5f, 0.25f, 0.0f));
    EXPECT_EQ(Constant("LightDir"), NiPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Constant("EyePos"), NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Constant("EyeDir"), NiPoint3(1.0f, 0.0f, 0.0f));

    kToolkit.DetachObject(spLamp);
    EXPECT_EQ(kToolkit.GetMainLight(), nullptr);
    // Without a main light nothing is bound: the box keeps what it had.
    kToolkit.AttachObject(spBox);
    EXPECT_EQ(spController->GetMainLight(), spLight.Get());
    kToolkit.AttachObjectTo(spScene, spScene);
    EXPECT_EQ(spController->GetMainLight(), spLight.Get());
    kToolkit.DetachObject(spBox);
    EXPECT_EQ(spController->GetMainLight(), nullptr);
    NiShaderConstants::RemoveAll();
}
