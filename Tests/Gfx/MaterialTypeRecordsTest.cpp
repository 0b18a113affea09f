#include "Gfx/Effect/Materials.h"
#include "Platform/Gamebryo/NiD3DXEffectShader.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The engine's type records of the renderer's shader classes, as saved models
// and the shader factory name them: each class with the base it derives from.
TEST(MaterialTypeRecords, EachClassNamesItselfAndItsBase)
{
    struct SRow
    {
        const NiRTTI* pkRTTI;
        const char* pcName;
        const char* pcBase;
    };
    const SRow aRows[] = {
        {NiGetRTTI(NiD3DXEffectShader), "NiD3DXEffectShader", "NiD3DShader"},
        {NiGetRTTI(ThalkMaterial), "ThalkMaterial", "NiD3DXEffectShader"},
        {NiGetRTTI(MkMMaterial), "MkMMaterial", "ThalkMaterial"},
        {NiGetRTTI(GroundMaterial), "GroundMaterial", "SHMaterial"},
        {NiGetRTTI(NDFShader), "NDFShader", "SHMaterial"},
        {NiGetRTTI(PostProcess), "PostProcess", "ThalkMaterial"},
        {NiGetRTTI(ShadowedMaterial), "ShadowedMaterial", "ThalkMaterial"},
        {NiGetRTTI(SHMaterial), "SHMaterial", "ShadowedMaterial"},
        {NiGetRTTI(Mk_Character), "Mk_Character", "NiD3DXEffectShader"},
    };
    for (const SRow& kRow : aRows)
    {
        SCOPED_TRACE(kRow.pcName);
        EXPECT_EQ(std::string(kRow.pkRTTI->GetName()), kRow.pcName);
        ASSERT_NE(kRow.pkRTTI->GetBaseRTTI(), nullptr);
        EXPECT_EQ(std::string(kRow.pkRTTI->GetBaseRTTI()->GetName()), kRow.pcBase);
        EXPECT_TRUE(kRow.pkRTTI->IsKindOf(NiGetRTTI(NiD3DXEffectShader)));
    }
}
} // namespace
