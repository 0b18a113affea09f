/*
 * Checks how the renderer makes its global fog property and hands it to scene nodes, with no
 * device created. One test feeds small XML settings through InitFog and compares colour and depth.
 * The other makes the fog with SetFog, then applies it, changes the background and removes it
 * again, on a node without fog and on one with its own.
 */
#include "Gfx/Renderer.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::unique_ptr<Sdk::CDataTree> Settings(const std::string& strXml)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, Sdk::FORMAT_XML, false, false));
}
} // namespace

TEST(GlobalFog, ComesFromTheSettingsWithNegativeDepthsAtZero)
{
    struct CCase
    {
        const char* m_pcXml;
        NiColor m_kColor;
        float m_fDepth;
    };
    // Settings without a Fog element give black at depth 1, so the default depth is not 0. A depth
    // of -3 ends at 0, the same as a written 0.
    const CCase aCases[] = {
        {"<Renderer/>", NiColor(0, 0, 0), 1.0f},
        {"<Renderer><Fog><Color>(0.5,0.25,1)</Color><Depth>3</Depth></Fog></Renderer>", NiColor(0.5f, 0.25f, 1.0f),
         3.0f},
        {"<Renderer><Fog><Depth>-3</Depth></Fog></Renderer>", NiColor(0, 0, 0), 0.0f},
        {"<Renderer><Fog><Depth>0</Depth></Fog></Renderer>", NiColor(0, 0, 0), 0.0f},
    };
    for (const CCase& k : aCases)
    {
        std::unique_ptr<Sdk::CDataTree> pSettings = Settings(k.m_pcXml);
        ASSERT_NE(pSettings, nullptr);
        Gfx::CRenderer kRenderer;
        ASSERT_TRUE(kRenderer.InitFog(pSettings.get()));
        ASSERT_NE(kRenderer.GetGlobalFog(), nullptr);
        EXPECT_EQ(kRenderer.GetGlobalFog()->GetNameString(), "GlobalFog");
        EXPECT_EQ(kRenderer.GetGlobalFog()->GetFogColor(), k.m_kColor) << k.m_pcXml;
        EXPECT_EQ(kRenderer.GetGlobalFog()->GetDepth(), k.m_fDepth) << k.m_pcXml;
        // Reading a colour and a depth does not switch the fog on, not even at depth 3.
        EXPECT_FALSE(kRenderer.GetGlobalFog()->GetFog());
    }
}

TEST(GlobalFog, NodesOfTheirOwnFogKeepItAndTheColourFollowsTheBackground)
{
    Gfx::CRenderer kRenderer;
    kRenderer.SetBackgroundColor(NiColorA(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(kRenderer.GetGlobalFog(), nullptr);
    ASSERT_TRUE(kRenderer.SetFog(nullptr));

    NiNodePtr spPlain = new NiNode;
    NiNodePtr spOwn = new NiNode;
    NiFogPropertyPtr spOwnFog = new NiFogProperty;
    spOwn->AttachProperty(spOwnFog);
    kRenderer.ApplyFog(spPlain);
    kRenderer.ApplyFog(spOwn);
    EXPECT_EQ(spPlain->GetProperty(NiProperty::FOG), kRenderer.GetGlobalFog());
    EXPECT_EQ(spOwn->GetProperty(NiProperty::FOG), spOwnFog);

    kRenderer.SetBackgroundColor(NiColorA(0.4f, 0.5f, 0.6f, 1.0f));
    EXPECT_EQ(kRenderer.GetGlobalFog()->GetFogColor(), NiColor(0.4f, 0.5f, 0.6f));

    // Removal takes off the global property alone: a node's own fog stays attached, and a null
    // node is accepted.
    kRenderer.RemoveFog(spOwn);
    kRenderer.RemoveFog(spPlain);
    kRenderer.RemoveFog(nullptr);
    EXPECT_EQ(spOwn->GetProperty(NiProperty::FOG), spOwnFog);
    EXPECT_EQ(spPlain->GetProperty(NiProperty::FOG), nullptr);
}
