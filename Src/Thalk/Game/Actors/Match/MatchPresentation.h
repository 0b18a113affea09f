#pragma once

#include "Platform/Gamebryo/NiLight.h"
#include "Platform/Gamebryo/NiMath.h"
#include "Platform/Gamebryo/NiNode.h"

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
// The outline colours of the match's configuration node, shared by every
// outline effect of the process: crates, treasures, bombs and hovered
// mechanisms; monsters; heroes and traps of team 1; of team 2.
struct CMatchOutlineColors
{
    NiColor m_kThrowable;
    NiColor m_kMonster;
    NiColor m_kLeaver;
    NiColor m_kLoser;

    // "OutlineThrowable", "OutlineMonster", "OutlineLeaver" and "OutlineLoser",
    // three floats each; a missing key (or node) gives the zero colour.
    void Read(const Sdk::CDataTree* pNode);
};
CMatchOutlineColors& GetMatchOutlineColors();
// The outline the shaders draw around a model: "g_vOutlineColor" = (colour,
// 1.0) on every node of the tree (the geometries read it).
void SetOutlineOnTree(NiAVObject* pRoot, const NiColor& kColor);
void RemoveOutlineFromTree(NiAVObject* pRoot);

// The shader values the match gives every frame. The fog is centred on the
// viewed character and spans the local hero's fog radii; with the fog off it
// is pushed out of reach.
struct CMatchFog
{
    NiPoint3 m_kCenter;
    float m_fMin;
    float m_fMax;
};
constexpr float FOG_OFF_DISTANCE = 100000.0f;
void PublishMatchFog(const CMatchFog& kFog);
// The main light's colours, and the fixed direction the shaders light with.
void PublishMatchLight(const NiDirectionalLight& kLight);
} // namespace Thalk
