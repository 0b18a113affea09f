#pragma once

#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiDX9Renderer.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Support/GlMissing.h"
#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace Test
{
// The side of the square frame buffer the drawing tests read back.
constexpr unsigned int kDrawSize = 32;

inline NiDX9Renderer* CreateDrawRenderer()
{
    return NiDX9Renderer::Create(kDrawSize, kDrawSize, 0, nullptr, nullptr, 0, 0, NiDX9Renderer::FBFMT_A8R8G8B8,
                                 NiDX9Renderer::DSFMT_D24X8);
}

// At the origin, looking down +x, the frustum's sides at slopes of 0.5.
inline NiCamera* CreateForwardCamera()
{
    auto* pkCamera = new NiCamera;
    pkCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
    pkCamera->Update(0.0f);
    return pkCamera;
}

// A flat red square five units ahead of the forward camera, a fifth of the
// frame wide, under a node of its own.
inline NiNode* MakeFlatRedModel()
{
    auto* pkData = new NiTriShapeData;
    pkData->SetData({{5, -1, -1}, {5, -1, 1}, {5, 1, 1}, {5, 1, -1}}, {}, {}, {});
    pkData->SetTriangles({{0, 1, 2}, {0, 2, 3}});
    pkData->ComputeBound();
    auto* pkShape = new NiTriShape(pkData);
    pkShape->SetShaderName("FlatRed");
    auto* pkRoot = new NiNode;
    pkRoot->AttachChild(pkShape);
    return pkRoot;
}

// A drawing fixture (with Open and m_spRenderer) on the GL device, skipped
// where no GL 3.3 context can be made.
template <class TFixture> class COnGL : public TFixture
{
protected:
    void SetUp() override
    {
        this->Open();
        if (this->m_spRenderer == nullptr)
            GL_MISSING() << "no OpenGL 3.3 context here: " << NiDX9Renderer::GetLastErrorString();
        ASSERT_FALSE(this->m_spRenderer->IsNullDevice());
    }
    CScopedEnv m_kDriver{"SDL_VIDEODRIVER", "offscreen"};
    CScopedEnv m_kDevice{"SKARVEL_DEVICE", "gl"};
};

// The same fixture on the null device.
template <class TFixture> class COnNull : public TFixture
{
protected:
    void SetUp() override
    {
        this->Open();
        ASSERT_NE(this->m_spRenderer, nullptr);
        ASSERT_TRUE(this->m_spRenderer->IsNullDevice());
    }
    CScopedEnv m_kDevice{"SKARVEL_DEVICE", "null"};
};
} // namespace Test
