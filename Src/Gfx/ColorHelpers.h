#pragma once

#include "Platform/Gamebryo/NiD3DXEffectShader.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"

#include <string>
#include <vector>

namespace Gfx
{
// The customisation palette on every geometry of the tree that carries a
// customiser texture (shader map 3); application-culled subtrees are skipped.
void SetCustomColors(NiAVObject* pNode, const NiColorA& kRed, const NiColorA& kGreen, const NiColorA& kBlue);
// The same on every geometry of the list, customiser texture or not.
void SetCustomColorsOnList(const std::vector<NiGeometry*>& vpGeometries, const NiColorA& kRed, const NiColorA& kGreen,
                           const NiColorA& kBlue);
// Sets the colour of the node's colour extra data of that name, or adds one
// when there is none and bCreate is set; false otherwise.
bool SetColorExtraData(NiObjectNET* pNode, const std::string& strName, const NiColorA& kColor, bool bCreate);
NiColorExtraData* NewColorExtraData(const NiColorA& kColor);
void RemoveExtraDataRecursive(NiAVObject* pNode, const std::string& strName);
// The material of that name from the shader factory, initialised for the
// current renderer (left uninitialised without one); null when there is no
// such shader or it is not an effect shader.
NiD3DXEffectShader* CreateMaterial(const char* pcName);
} // namespace Gfx
