/*
 * Prepares and inspects loaded scene graphs: it sets update flags, starts animations, gathers and
 * counts geometry, adds texture maps and sorts a level into static and moving trees under common
 * lights. Several functions hand a visitor to WalkReverse, which holds references to the objects
 * still to be visited, so a visitor may move objects to another parent during the walk.
 * PrepareLevelScene depends on that, and it reads world transforms, which must be up to date
 * before the call. Nothing is kept between calls.
 */
#include "Gfx/SceneHelpers.h"

#include "Gfx/SceneLookup.h"
#include "Platform/Gamebryo/NiLight.h"
#include "Platform/Gamebryo/NiTimeController.h"
#include "Sdk/Common/Log.h"

#include <cctype>
#include <cmath>
#include <filesystem>

namespace Gfx
{
namespace
{
// Node first, then children from the last slot to the first.
template <class F> void WalkReverse(NiAVObject* pObject, F visit)
{
    // The stack holds smart pointers, so an object the visitor detaches stays alive until its own
    // children have been pushed.
    std::vector<NiAVObjectPtr> vspStack;
    vspStack.emplace_back(pObject);
    while (!vspStack.empty())
    {
        NiAVObjectPtr sp = vspStack.back();
        vspStack.pop_back();
        if (!sp || !visit(sp.Get()))
            continue;
        if (NiNode* pNode = NiDynamicCast<NiNode>(sp.Get()))
        {
            // Read after the visit, so changes the visitor made to the children count. Slots 0, 1,
            // 2 are pushed in that order and popped as 2, 1, 0, each subtree finishing before the
            // next slot; empty slots are dropped at the pop.
            for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
                vspStack.emplace_back(pNode->GetAt(i));
        }
    }
}
} // namespace

bool EqualsNoCase(const std::string& strA, const std::string& strB)
{
    if (strA.size() != strB.size())
        return false;
    for (size_t i = 0; i < strA.size(); ++i)
    {
        // The cast matters because std::tolower is undefined for negative char values other than
        // EOF, which bytes above 127 can be.
        if (std::tolower(static_cast<unsigned char>(strA[i])) != std::tolower(static_cast<unsigned char>(strB[i])))
            return false;
    }
    return true;
}

void SetSelectiveUpdateFlags(NiAVObject* pNode, bool bUpdate, bool bTransforms, bool bPropertyControllers, bool bRigid)
{
    WalkReverse(pNode,
                [&](NiAVObject* p)
                {
                    p->SetSelectiveUpdate(bUpdate);
                    p->SetSelectiveUpdateTransforms(bTransforms);
                    p->SetSelectiveUpdatePropertyControllers(bPropertyControllers);
                    p->SetSelectiveUpdateRigid(bRigid);
                    return true;
                });
}

// Descends only until it meets a controller: a node that has one answers true at once and nothing
// below it is looked at. The results of the recursive calls are ignored, so false only ever
// reports a null pNode.
bool StartTimeControllers(NiAVObject* pTop, NiAVObject* pNode, float fTime)
{
    if (!pNode)
        return false;
    if (pNode->GetControllers())
        return true;
    NiNode* pAsNode = NiDynamicCast<NiNode>(pNode);
    if (!pAsNode)
        return true;
    for (unsigned int i = 0; i < pAsNode->GetArrayCount(); ++i)
    {
        NiAVObject* pChild = pAsNode->GetAt(i);
        if (!pChild)
            continue;
        if (NiTimeController* pController = pChild->GetControllers())
        {
            // Set before the start call, which covers the tree of pTop rather than this child
            // alone, and so runs again for each animated child found.
            pController->SetAnimType(NiTimeController::APP_INIT);
            NiTimeController::StartAnimations(pTop, fTime);
        }
        if (NiIsKindOf<NiNode>(pChild))
            StartTimeControllers(pTop, pChild, fTime);
    }
    return true;
}

// Appends without clearing the vector, so several trees can be gathered into one list. The
// pointers own nothing and are valid only while the tree keeps its geometries.
void CollectGeometries(NiAVObject* pNode, std::vector<NiGeometry*>& vpGeometries)
{
    if (!pNode)
        return;
    if (NiGeometry* pGeometry = NiDynamicCast<NiGeometry>(pNode))
        vpGeometries.push_back(pGeometry);
    if (NiNode* pAsNode = NiDynamicCast<NiNode>(pNode))
    {
        for (unsigned int i = 0; i < pAsNode->GetArrayCount(); ++i)
            CollectGeometries(pAsNode->GetAt(i), vpGeometries);
    }
}

CGeometryStats CountGeometry(NiAVObject* pNode)
{
    CGeometryStats kStats;
    WalkReverse(pNode,
                [&](NiAVObject* p)
                {
                    NiGeometry* pGeometry = NiDynamicCast<NiGeometry>(p);
                    // Geometry without model data is not counted at all. Data shared by two
                    // geometries counts twice: 100 shared vertices give 2 objects and 200
                    // vertices.
                    if (pGeometry && pGeometry->GetModelData())
                    {
                        ++kStats.m_uiObjects;
                        kStats.m_uiVertices += pGeometry->GetModelData()->GetVertexCount();
                        // Geometry that is not triangle based still adds to the objects and
                        // vertices, but not to the triangles.
                        if (auto* pTri = NiDynamicCast<NiTriBasedGeomData>(pGeometry->GetModelData()))
                            kStats.m_uiTriangles += pTri->GetTriangleCount();
                    }
                    return true;
                });
    return kStats;
}

void ApplyCustomizerTextures(NiAVObject* pNode, const std::string& strFolder)
{
    constexpr unsigned int CUSTOMIZER_SLOT = 3;
    WalkReverse(pNode,
                [&](NiAVObject* p)
                {
                    auto* pTexturing = static_cast<NiTexturingProperty*>(p->GetProperty(NiProperty::TEXTURING));
                    // A culled object is passed over, yet its children are still visited. The slot
                    // test keeps an earlier map in place, also when several objects share one
                    // texturing property.
                    if (p->GetAppCulled() || !pTexturing || pTexturing->GetShaderMap(CUSTOMIZER_SLOT))
                        return true;
                    auto* pBase = NiDynamicCast<NiSourceTexture>(pTexturing->GetBaseTexture());
                    if (!pBase || pBase->GetFilename().size() < 4)
                        return true;
                    std::string strName = pBase->GetFilename();
                    // Inserted before the last four characters, taken as a dot and a three-letter
                    // extension: "rock.dds" becomes "rock_customizer.dds". The folder is put in
                    // front without a separator, so it has to end with one.
                    strName.insert(strName.size() - 4, "_customizer");
                    const std::string strCandidate = strFolder + strName;
                    std::error_code kError;
                    // The error_code overload reports a missing or unreadable path as false
                    // instead of throwing, so the object simply keeps its textures.
                    if (!std::filesystem::is_regular_file(strCandidate, kError))
                        return true;
                    pTexturing->SetShaderMap(CUSTOMIZER_SLOT,
                                             new NiTexturingProperty::ShaderMap(NiSourceTexture::Create(strCandidate),
                                                                                3, NiTexturingProperty::WRAP_S_WRAP_T,
                                                                                NiTexturingProperty::FILTER_BILERP, 0));
                    return true;
                });
    // Geometries draw with a cached property state, which has to be rebuilt before new shader maps
    // show.
    if (pNode)
        pNode->UpdateProperties();
}

void PrepareLevelScene(void*, NiNode* pLevelRoot, NiNode* pStaticRoot, NiNode* pMovingRoot)
{
    if (!pLevelRoot || !pStaticRoot)
        return;
    // Climbs the current parents, so objects under a "StaticRoot" moved earlier in the same walk
    // already count as static and are not moved a second time.
    auto isBelowStatic = [&](NiAVObject* p)
    {
        for (NiNode* pParent = p->GetParent(); pParent; pParent = pParent->GetParent())
        {
            if (pParent == pStaticRoot)
                return true;
        }
        return false;
    };
    WalkReverse(pLevelRoot,
                [&](NiAVObject* p)
                {
                    NiNode* pParent = p->GetParent();
                    // Tested before the static check, so such an object is taken out of the static
                    // tree as well. Without a moving root it is treated like any other object.
                    if (pParent && pMovingRoot && p->GetNameString() == "Lava_Move")
                    {
                        // The holder takes over the old parent's world position and rotation, so
                        // the object keeps its local transform, and any animation of it, under the
                        // new parent.
                        NiNodePtr spHolder = new NiNode;
                        spHolder->SetTranslate(pParent->GetWorldTranslate());
                        spHolder->SetRotate(pParent->GetWorldRotate());
                        pMovingRoot->AttachChild(spHolder);
                        spHolder->AttachChild(p);
                        return true;
                    }
                    if (p == pStaticRoot || isBelowStatic(p))
                        return true;
                    if (p->GetNameString() == "StaticRoot")
                    {
                        if (Sdk::CLog* pLog = Sdk::GetAppLogOrCurrent())
                            pLog->Printf("Deplacement de %s", p->GetName());
                        // The world transform becomes the local one before the parent changes;
                        // this keeps the object in place as long as the static root itself has an
                        // identity transform. A mirrored scale of -2 becomes 2.
                        p->SetTranslate(p->GetWorldTranslate());
                        p->SetRotate(p->GetWorldRotate());
                        p->SetScale(std::fabs(p->GetWorldScale()));
                        pStaticRoot->AttachChild(p);
                    }
                    return true;
                });

    NiDirectionalLightPtr spDirectional;
    NiAmbientLightPtr spAmbient;
    // The order decides which light wins: the static tree comes first, then the level, then the
    // moving tree, and within a tree the last child slot comes before the first. A null moving
    // root is skipped by the walk.
    for (NiNode* pRoot : {pStaticRoot, pLevelRoot, pMovingRoot})
    {
        WalkReverse(pRoot,
                    [&](NiAVObject* p)
                    {
                        NiLight* pLight = NiDynamicCast<NiLight>(p);
                        if (!pLight)
                            return true;
                        if (!NiIsKindOf<NiDirectionalLight>(pLight) && !NiIsKindOf<NiAmbientLight>(pLight))
                            return true;
                        // Done for each directional and ambient light, chosen or not, so those not
                        // chosen end up lighting nothing. Other kinds of light keep their nodes.
                        pLight->DetachAllAffectedNodes();
                        if (!spDirectional && NiIsKindOf<NiDirectionalLight>(pLight))
                            spDirectional = static_cast<NiDirectionalLight*>(pLight);
                        if (!spAmbient && NiIsKindOf<NiAmbientLight>(pLight))
                            spAmbient = static_cast<NiAmbientLight*>(pLight);
                        return true;
                    });
    }
    Sdk::CLog* pLog = Sdk::GetAppLogOrCurrent();
    auto light = [&](NiLight* pLight, const char* pcFound, const char* pcMissing)
    {
        if (pLog)
            pLog->Printf("%s", pLight ? pcFound : pcMissing);
        if (!pLight)
            return;
        for (NiNode* pRoot : {pLevelRoot, pStaticRoot, pMovingRoot})
        {
            if (pRoot)
                pLight->AttachAffectedNode(pRoot);
        }
    };
    light(spDirectional, "mpNiDirectionalLight found", "mpNiDirectionalLight not found");
    light(spAmbient, "mpNiAmbientLight found", "mpNiAmbientLight not found");
    for (NiNode* pRoot : {pLevelRoot, pStaticRoot, pMovingRoot})
    {
        if (!pRoot)
            continue;
        // Comes last because transforms, property states and light lists are all passed down the
        // tree, and the steps above changed parents and affected nodes.
        pRoot->Update(0.0f, true);
        pRoot->UpdateProperties();
        pRoot->UpdateEffects();
    }
}
} // namespace Gfx
