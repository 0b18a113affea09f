/*
 * Writes a scene graph as indented text, in which equal scenes give equal lines. Dump starts
 * Object at the root, and Object calls itself for the children of a node, one level deeper each
 * time. Transform and NET add to the line Object has begun, and NET ends it, so their order
 * matters. References to other objects are written as names and never as addresses, which would
 * differ between two loads of the same scene.
 */
#pragma once

#include "Platform/Gamebryo/NiAnimation.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiLight.h"
#include "Platform/Gamebryo/NiNode.h"

#include <sstream>
#include <string>

// A text of everything a scene holds that a save and load must keep, for
// comparing two scenes line by line.
namespace SceneDump
{
// Adds to the current line without ending it. The stream's default of six significant digits
// applies, so 0.1234567 is written as 0.123457 and smaller differences do not show.
inline void Transform(std::ostringstream& os, const NiTransform& k)
{
    os << " t(" << k.m_Translate.x << "," << k.m_Translate.y << "," << k.m_Translate.z << ") r(";
    for (unsigned int r = 0; r < 3; ++r)
    {
        for (unsigned int c = 0; c < 3; ++c)
            os << k.m_Rotate.GetEntry(r, c) << ",";
    }
    os << ") s" << k.m_fScale;
}

// Declared early because NET and Object call each other: Object needs NET for names and
// controllers, and NET needs Object for a manager's sequences.
inline void Object(std::ostringstream& os, NiObject* pkObject, int iDepth);

// Expects a line already begun by the caller and ends it after the name. Extra data and
// controllers then get lines of their own, two spaces further in.
inline void NET(std::ostringstream& os, NiObjectNET* pk, int iDepth)
{
    os << " name=" << pk->GetNameString() << "\n";
    for (unsigned int i = 0; i < pk->GetExtraDataSize(); ++i)
    {
        NiExtraData* pkExtra = pk->GetExtraDataAt(i);
        os << std::string(iDepth * 2 + 2, ' ') << "extra " << pkExtra->GetRTTI()->GetName() << " "
           << pkExtra->GetNameString();
        // Each cast picks out one kind of extra data and adds its value. A kind matched by none of
        // them still shows its type and name.
        if (auto* pkString = NiDynamicCast<NiStringExtraData>(pkExtra))
            os << " '" << pkString->GetValue() << "'";
        if (auto* pkFloats = NiDynamicCast<NiFloatsExtraData>(pkExtra))
        {
            for (float f : pkFloats->GetArray())
                os << " " << f;
        }
        if (auto* pkColor = NiDynamicCast<NiColorExtraData>(pkExtra))
            os << " " << pkColor->GetValue().r << "," << pkColor->GetValue().g << "," << pkColor->GetValue().b << ","
               << pkColor->GetValue().a;
        if (auto* pkInt = NiDynamicCast<NiIntegerExtraData>(pkExtra))
            os << " " << pkInt->GetValue();
        os << "\n";
    }
    // Controllers form a linked list, followed until the next pointer is null, so their order is
    // part of the text.
    for (NiTimeController* pkController = pk->GetControllers(); pkController; pkController = pkController->GetNext())
    {
        os << std::string(iDepth * 2 + 2, ' ') << "controller " << pkController->GetRTTI()->GetName() << " flags "
           << pkController->GetFlags() << " target "
           << (pkController->GetTarget() ? pkController->GetTarget()->GetNameString() : "-") << "\n";
        if (auto* pkManager = NiDynamicCast<NiControllerManager>(pkController))
        {
            // Sequences hang on the manager and not in the child array. A depth of two more sets
            // them below the controller line: at depth 1 the controller is indented by 4 and its
            // sequences by 6.
            for (unsigned int s = 0; s < pkManager->GetSequenceCount(); ++s)
                Object(os, pkManager->GetSequenceAt(s), iDepth + 2);
        }
    }
}

inline void Object(std::ostringstream& os, NiObject* pkObject, int iDepth)
{
    // A null object still gets a line, so an empty child slot is visible in the comparison.
    os << std::string(iDepth * 2, ' ') << (pkObject ? pkObject->GetRTTI()->GetName() : "null");
    if (!pkObject)
    {
        os << "\n";
        return;
    }
    // Sequences take their own path and return early, since they have no flags, transform or
    // children to write.
    if (auto* pkSequence = NiDynamicCast<NiControllerSequence>(pkObject))
    {
        os << " " << pkSequence->GetName() << " cycle " << pkSequence->GetCycleType() << " keys "
           << pkSequence->GetBeginKeyTime() << ".." << pkSequence->GetEndKeyTime() << "\n";
        for (const auto& kBlock : pkSequence->GetControlledBlocks())
        {
            os << std::string(iDepth * 2 + 2, ' ') << "block " << kBlock.m_strNodeName << " "
               << kBlock.m_strControllerType;
            // Transform interpolators add their key counts and end time, not the keys themselves.
            // Other kinds leave just the node name and controller type.
            if (auto* pkInterp = NiDynamicCast<NiTransformInterpolator>(kBlock.m_spInterpolator.Get()))
            {
                const NiTransformData* pkData = pkInterp->GetData();
                if (pkData)
                    os << " pos " << pkData->GetPosKeys().m_vKeys.size() << " rot "
                       << pkData->GetRotKeys().m_vKeys.size() << " end " << pkData->GetEndKeyTime();
            }
            os << "\n";
        }
        return;
    }
    auto* pkAV = NiDynamicCast<NiAVObject>(pkObject);
    if (!pkAV)
    {
        os << "\n";
        return;
    }
    os << " flags " << pkAV->GetFlags();
    // Must come before NET, which ends the line.
    Transform(os, pkAV->GetLocalTransform());
    NET(os, pkAV, iDepth);
    for (const NiPropertyPtr& spProperty : pkAV->GetProperties())
    {
        os << std::string(iDepth * 2 + 2, ' ') << "property " << spProperty->GetRTTI()->GetName();
        if (auto* pkTexturing = NiDynamicCast<NiTexturingProperty>(spProperty.Get()))
        {
            if (auto* pkTexture = NiDynamicCast<NiSourceTexture>(pkTexturing->GetBaseTexture()))
                os << " base " << pkTexture->GetFilename();
            os << " shadermaps " << pkTexturing->GetShaderArrayCount();
        }
        os << "\n";
    }
    if (auto* pkGeometry = NiDynamicCast<NiGeometry>(pkAV))
    {
        NiGeometryData* pkData = pkGeometry->GetModelData();
        os << std::string(iDepth * 2 + 2, ' ') << "data " << (pkData ? pkData->GetRTTI()->GetName() : "-");
        if (pkData)
        {
            // One number stands for all positions. The weights 1, 2 and 3 make swapped axes show:
            // (1,0,0) adds 1 but (0,1,0) adds 2. Different vertices can still share a sum, as
            // (2,0,0) and (0,1,0) do.
            float fSum = 0.0f;
            for (const NiPoint3& k : pkData->GetVertices())
                fSum += k.x + 2.0f * k.y + 3.0f * k.z;
            os << " vertices " << pkData->GetVertexCount() << " sum " << fSum << " normals "
               << pkData->GetNormals().size() << " uvsets " << pkData->GetTextureSets() << " bound "
               << pkData->GetBound().GetRadius();
            if (auto* pkTri = NiDynamicCast<NiTriShapeData>(pkData))
                os << " triangles " << pkTri->GetTriangleCount();
        }
        os << " shader '" << pkGeometry->GetShaderName() << "'\n";
        if (NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance())
        {
            os << std::string(iDepth * 2 + 2, ' ') << "skin root "
               << (pkSkin->GetRootParent() ? pkSkin->GetRootParent()->GetNameString() : "-") << " bones";
            // Bones are written in order, with a dash for a null one, so that the later bones keep
            // their places.
            for (NiNode* pkBone : pkSkin->GetBones())
                os << " [" << (pkBone ? pkBone->GetNameString() : "-") << "]";
            if (pkSkin->GetSkinData())
                os << " data bones " << pkSkin->GetSkinData()->GetBoneCount();
            if (pkSkin->GetSkinPartition())
                os << " partitions " << pkSkin->GetSkinPartition()->GetPartitions().size();
            os << "\n";
        }
    }
    if (auto* pkCamera = NiDynamicCast<NiCamera>(pkAV))
    {
        const NiFrustum& f = pkCamera->GetViewFrustum();
        os << std::string(iDepth * 2 + 2, ' ') << "frustum " << f.m_fLeft << " " << f.m_fRight << " " << f.m_fTop << " "
           << f.m_fBottom << " " << f.m_fNear << " " << f.m_fFar << "\n";
    }
    if (auto* pkLight = NiDynamicCast<NiLight>(pkAV))
    {
        os << std::string(iDepth * 2 + 2, ' ') << "light dimmer " << pkLight->GetDimmer() << " affects";
        // Affected nodes are named and not descended into. A light may affect its own ancestor,
        // and following that link would never end.
        for (NiNode* pkNode : pkLight->GetAffectedNodeList())
            os << " [" << pkNode->GetNameString() << "]";
        os << "\n";
    }
    if (auto* pkNode = NiDynamicCast<NiNode>(pkAV))
    {
        // Walks the slots of the child array in order, including empty ones, which Object writes
        // as null.
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            Object(os, pkNode->GetAt(i), iDepth + 1);
    }
}

// A null root gives the single line "null".
inline std::string Dump(NiObject* pkRoot)
{
    std::ostringstream os;
    Object(os, pkRoot, 0);
    return os.str();
}
} // namespace SceneDump
