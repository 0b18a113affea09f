#pragma once

#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"

#include <string>
#include <vector>

namespace Gfx
{
// Sets or clears the selective-update flags (0x2 update, 0x4 transforms,
// 0x8 property controllers, 0x10 rigid) on the node and its subtree.
void SetSelectiveUpdateFlags(NiAVObject* pNode, bool bUpdate, bool bTransforms, bool bPropertyControllers, bool bRigid);
// Starts the first controller of every child (application-initialised, at
// the time) below a node that has none of its own; false for a null node.
bool StartTimeControllers(NiAVObject* pTop, NiAVObject* pNode, float fTime);
// Every geometry of the tree, node first, children in slot order.
void CollectGeometries(NiAVObject* pNode, std::vector<NiGeometry*>& vpGeometries);

struct CGeometryStats
{
    unsigned int m_uiObjects = 0;
    unsigned int m_uiVertices = 0;
    unsigned int m_uiTriangles = 0;
};
CGeometryStats CountGeometry(NiAVObject* pNode);

// Splits a level into its static and moving worlds and makes the level's
// first directional and ambient lights light all three trees.
void PrepareLevelScene(void* pLevelObject, NiNode* pLevelRoot, NiNode* pStaticRoot, NiNode* pMovingRoot);

// Gives every textured geometry whose base texture has a "_customizer"
// variant in the folder that variant as shader map 3, once.
void ApplyCustomizerTextures(NiAVObject* pNode, const std::string& strFolder);

// Names compared without regard to case.
bool EqualsNoCase(const std::string& strA, const std::string& strB);
} // namespace Gfx
