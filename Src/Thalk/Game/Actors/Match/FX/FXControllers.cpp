/*
 * Walks the scene tree of an FX model to hang trail and beam controllers on its triangle shapes,
 * or to strip its controllers again. Both attaching walks read optional settings from text
 * attached to the nodes, parsed by one shared helper, and fall back to defaults. Trail settings
 * flow down from a node to its subtree, whereas beam settings count only for the shape that
 * carries them. A beam also needs its texture prepared first, because the texture's aspect ratio
 * is handed to the controller when it is attached.
 */
#include "Thalk/Game/Actors/Match/FX/FXControllers.h"

#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiProperty.h"
#include "Platform/Gamebryo/NiSourceTexture.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"

#include <memory>
#include <vector>

namespace Thalk
{
namespace
{
constexpr float LINK_SPEED = 1.0f;
constexpr float LINK_RATIO = 1.0f;
constexpr float LINK_WIDTH = 0.3f;

// A missing text and an empty one both give null, so callers simply keep the values they already
// have. The caller owns the parsed tree.
std::unique_ptr<Sdk::CDataTree> ParseText(const NiAVObject& kNode, const char* szName)
{
    const auto* pText = NiDynamicCast<NiStringExtraData>(kNode.GetExtraData(szName));
    if (!pText || pText->GetValue().empty())
        return nullptr;
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, pText->GetValue(), false, false));
}

// One pending node with the settings it got from its parent. These are copied for each child, so a
// text found in one branch cannot reach its siblings.
struct CTrailWalk
{
    NiAVObject* m_pNode;
    bool m_bMarked;
    int m_iSteps;
    float m_fDelta;
};

// Every node of the tree, depth first, the children of a node from the last
// to the first; an explicit stack, so a deep model cannot overflow the C stack.
template <class F> void ForEachNodeLastChildFirst(NiAVObject* pRoot, F&& fnVisit)
{
    std::vector<NiAVObject*> vpStack;
    if (pRoot)
        vpStack.push_back(pRoot);
    while (!vpStack.empty())
    {
        NiAVObject* pObject = vpStack.back();
        vpStack.pop_back();
        fnVisit(*pObject);
        if (const auto* pNode = NiDynamicCast<NiNode>(pObject))
        {
            for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            {
                // Pushing first to last makes the last child the next one popped, which gives the
                // promised order.
                if (NiAVObject* pChild = pNode->GetAt(i))
                    vpStack.push_back(pChild);
            }
        }
    }
}

// Width over height, so 256 by 64 pixels gives 4. Without a source texture, pixels or height the
// answer is 1, which also avoids a division by zero.
float TextureAspect(const NiTexturingProperty::Map& kMap)
{
    const auto* pTexture = NiDynamicCast<NiSourceTexture>(kMap.GetTexture());
    const NiSourceTexture::CPixels* pPixels = pTexture ? pTexture->GetPixels() : nullptr;
    if (!pPixels || pPixels->m_uiHeight == 0)
        return 1.0f;
    return static_cast<float>(pPixels->m_uiWidth) / static_cast<float>(pPixels->m_uiHeight);
}

// Beams repeat their texture along u only; a shape without base map gets one.
float PrepareBeamTexture(NiTriShape& kShape)
{
    // A shape without a texturing property is left as it is and counts as square. Only a missing
    // base map is filled in.
    auto* pTexturing = NiDynamicCast<NiTexturingProperty>(kShape.GetProperty(NiProperty::TEXTURING));
    if (!pTexturing)
        return 1.0f;
    NiTexturingProperty::Map* pMap = pTexturing->GetBaseMap();
    if (!pMap)
    {
        pTexturing->SetBaseMap(new NiTexturingProperty::Map());
        pMap = pTexturing->GetBaseMap();
    }
    pMap->m_eClampMode = NiTexturingProperty::WRAP_S_CLAMP_T;
    return TextureAspect(*pMap);
}
} // namespace

int AttachTrails(NiAVObject* pRoot, bool bTrailOption)
{
    if (!pRoot || !bTrailOption)
        return 0;
    int iAttached = 0;
    // An explicit stack: a deep model cannot overflow the C stack.
    std::vector<CTrailWalk> vkStack{{pRoot, false, TRAIL_STEPS, TRAIL_DELTA}};
    while (!vkStack.empty())
    {
        CTrailWalk kWalk = vkStack.back();
        vkStack.pop_back();
        if (const std::unique_ptr<Sdk::CDataTree> pText = ParseText(*kWalk.m_pNode, "trail"))
        {
            // A text may override one value and inherit the other: under a node with 8 steps, a
            // text holding only a delta of 0.05 gives 8 and 0.05. Since the mark is set before the
            // shape test below, a text on the shape itself works as well.
            kWalk.m_iSteps = pText->GetChildInt("steps", kWalk.m_iSteps);
            kWalk.m_fDelta = pText->GetChildFloat("delta", kWalk.m_fDelta);
            kWalk.m_bMarked = true;
        }
        auto* pShape = NiDynamicCast<NiTriShape>(kWalk.m_pNode);
        // A shape that already has a trail is skipped and not counted, so a repeated call does not
        // stack trails.
        if (kWalk.m_bMarked && pShape && !pShape->GetController<CTrailController>())
        {
            CTrailControllerPtr spTrail = new CTrailController(kWalk.m_iSteps, kWalk.m_fDelta);
            // The smart pointer holds the new controller during the attachment. After a failure
            // nothing is counted, but the walk goes on to the remaining nodes.
            if (spTrail->Attach(pShape))
                ++iAttached;
            else
                SDK_ASSERT_TEXT(false, "false", "trail initialisation failed");
        }
        if (const auto* pNode = NiDynamicCast<NiNode>(kWalk.m_pNode))
        {
            // Pushed last to first, so the children are walked in order.
            for (unsigned int i = pNode->GetArrayCount(); i-- > 0;)
            {
                if (NiAVObject* pChild = pNode->GetAt(i))
                    vkStack.push_back({pChild, kWalk.m_bMarked, kWalk.m_iSteps, kWalk.m_fDelta});
            }
        }
    }
    return iAttached;
}

// The result counts the shapes handed a controller, and a null root gives 0. Shapes without a link
// text get one too, with the default values, so the text tunes a beam but does not enable it.
int AttachLinkControllersToTree(NiAVObject* pRoot, CLinkController::FPoint fnLauncher, CLinkController::FPoint fnTarget,
                                CLinkController::FPoint fnCamera)
{
    int iAttached = 0;
    ForEachNodeLastChildFirst(pRoot,
                              [&](NiAVObject& kObject)
                              {
                                  auto* pShape = NiDynamicCast<NiTriShape>(&kObject);
                                  if (!pShape)
                                      return;
                                  // Runs before the link text is read and regardless of it,
                                  // because the clamp mode must be set on shapes without a text
                                  // too.
                                  const float fAspect = PrepareBeamTexture(*pShape);
                                  float fSpeed = LINK_SPEED;
                                  float fRatio = LINK_RATIO;
                                  float fWidth = LINK_WIDTH;
                                  bool bSquare = true;
                                  if (const std::unique_ptr<Sdk::CDataTree> pText = ParseText(*pShape, "link"))
                                  {
                                      fSpeed = pText->GetChildFloat("speed", fSpeed);
                                      fRatio = pText->GetChildFloat("ratio", fRatio);
                                      fWidth = pText->GetChildFloat("width", fWidth);
                                      bSquare = pText->GetChildBool("square", bSquare);
                                  }
                                  CLinkControllerPtr spLink = new CLinkController(fnLauncher, fnTarget, fSpeed, fRatio,
                                                                                  fWidth, bSquare, fnCamera);
                                  spLink->Attach(pShape, fAspect);
                                  ++iAttached;
                              });
    return iAttached;
}

void RemoveLinkControllersFromTree(NiAVObject* pRoot)
{
    ForEachNodeLastChildFirst(pRoot,
                              [](NiAVObject& kObject)
                              {
                                  // The head of the list is fetched again after each removal, so
                                  // no pointer to a removed controller is followed. The type is
                                  // not checked, so trail controllers and animations on the tree
                                  // go as well.
                                  while (NiTimeController* pController = kObject.GetControllers())
                                      kObject.RemoveController(pController);
                              });
}
} // namespace Thalk
