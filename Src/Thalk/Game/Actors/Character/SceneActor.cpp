/*
 * Gives an actor its model in the scene, moves it in fixed steps with drawing in between, and
 * fades character-shaded nodes. Init either takes over a loaded object or loads one and builds the
 * interpolated object on its root. From then on StepSelf advances the pose, UpdateSelf draws it,
 * and GetPosition and PlaceAt read and set it. Release takes these apart again, the interpolated
 * object before the model it was built on.
 */
#include "Thalk/Game/Actors/Character/SceneActor.h"

#include "Gfx/ColorHelpers.h"
#include "Gfx/SceneLookup.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Assert.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXControllers.h"
#include "Thalk/Gfx/InterpolatedObject.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"

namespace Thalk
{
namespace
{
bool IsFadingNode(NiAVObject* pNode)
{
    const auto* pGeometry = NiDynamicCast<NiGeometry>(pNode);
    return pGeometry &&
           (pGeometry->GetShaderName() == "Mk_Character" || pGeometry->GetShaderName() == "Mk_CharacterReflection");
}
} // namespace

void SetFadeOnNodes(const CFadeNodeList& kNodes, float fAlpha)
{
    static const char* const MODULATE_COLOR = "g_vModulateColor";
    for (NiAVObject* pNode : kNodes)
    {
        if (!IsFadingNode(pNode))
            continue;
        if (fAlpha >= 1.0f)
        {
            // A fully opaque node carries no colour entry at all, whereas an alpha of 0.4 stores
            // (1, 1, 1, 0.4).
            pNode->RemoveExtraData(MODULATE_COLOR);
            continue;
        }
        // A value of another type under the name gives way to the colour.
        const NiColorA kColor(1.0f, 1.0f, 1.0f, fAlpha);
        if (!Gfx::SetColorExtraData(pNode, MODULATE_COLOR, kColor, true))
        {
            pNode->RemoveExtraData(MODULATE_COLOR);
            Gfx::SetColorExtraData(pNode, MODULATE_COLOR, kColor, true);
        }
    }
}

void CollectFadeNodes(NiAVObject* pRoot, CFadeNodeList& kNodes)
{
    // The list holds raw node pointers, so it starts empty on each call and has to be collected
    // again when the model changes.
    kNodes.clear();
    auto fnCollect = [&kNodes](NiAVObject* pNode)
    {
        if (IsFadingNode(pNode))
            kNodes.push_back(pNode);
        return true;
    };
    Gfx::VisitNodes(pRoot, fnCollect);
}

namespace
{
Gfx::CRenderer* GetGameRenderer()
{
    CRendererGame* pGame = GetRendererGame();
    return pGame ? pGame->GetRenderer() : nullptr;
}
} // namespace

CSceneActorInit::CSceneActorInit(std::shared_ptr<Gfx::CObject> spExistingObject)
    : m_kInit3DCharacter(Sdk::CPath(), NiPoint3(), GetGameRenderer(), 0),
      m_spExistingObject(std::move(spExistingObject))
{
}

CSceneActorInit::CSceneActorInit(Sdk::CActor* pParent, const NiPoint3& kPosition, const Sdk::CPath& modelDirectory,
                                 const Sdk::CPath& modelPath)
    : m_pParent(pParent), m_kInit3DCharacter(modelPath, kPosition, GetGameRenderer(), 0), m_kPosition(kPosition),
      m_pathModel(modelPath)
{
    m_kInit3DCharacter.AddTextureFolder(modelDirectory / Sdk::CPath("Textures"));
}

CSceneActor::CSceneActor() = default;

// Defined here, where CInterpolatedObject is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CSceneActor::~CSceneActor() = default;

// Shared by Init and Reset so that a reused actor starts with no removal pending. The shown flag
// and the fade list are not touched.
void CSceneActor::ResetSceneFlags()
{
    m_bRemovalScheduled = false;
    m_iRemovalDelay = 0;
    m_bVisibilityManaged = true;
}

bool CSceneActor::Init(const Sdk::CActorInit* pInit)
{
    if (!CActor::Init(pInit))
        return false;
    ResetSceneFlags();
    const auto* pSceneInit = Sdk::DynamicCast<const CSceneActorInit>(pInit);
    // An init of another type is accepted and gives an actor without a model.
    if (!pSceneInit)
        return true;
    if (pSceneInit->m_spExistingObject)
    {
        // A taken-over object gets neither trails nor an interpolated object: GetPosition then
        // returns the origin and PlaceAt does nothing.
        m_spObject = pSceneInit->m_spExistingObject;
        return true;
    }
    SDK_ASSERT_TEXT(!pSceneInit->m_kInit3DCharacter.m_file.ToString().empty(),
                    "!pInit->m_kInit3DCharacter.m_pathMesh.string().empty()", "creating an empty actor!!");
    auto spObject = std::make_shared<Gfx::CObject>();
    if (!spObject->Init(pSceneInit->m_kInit3DCharacter))
        return false;
    // Stored only after loading succeeded, so a failed load leaves the actor's object as it was.
    m_spObject = std::move(spObject);
    // Weapon and projectile trails, with the game's "Trail" option.
    const CGameActorsHost* pHost = GetGameActorsHost();
    AttachTrails(m_spObject->GetRoot(), pHost && pHost->GetScriptBool("Trail", false));
    m_pInterpolated = std::make_unique<CInterpolatedObject>();
    if (!m_pInterpolated->Init(m_spObject->GetRoot()))
        return false;
    // Has to come after the interpolated object is created, since PlaceAt does nothing without
    // one. Only x and y of the position are used.
    PlaceAt(pSceneInit->m_kPosition.x, pSceneInit->m_kPosition.y);
    return true;
}

bool CSceneActor::StepSelf(const unsigned& uiDt)
{
    const CActorMatch* pMatch = GetActorMatch();
    if (m_pInterpolated && pMatch && pMatch->IsStarted())
        m_pInterpolated->PhysicStep(static_cast<float>(uiDt) * 0.001f);
    return CActor::StepSelf(uiDt);
}

bool CSceneActor::UpdateSelf(const unsigned& uiDt)
{
    // A model that hangs under another one (a carried object, a piece on a
    // hand) is placed by its parent, not by its own steps.
    const CActorMatch* pMatch = GetActorMatch();
    // The parent is tested for null before the comparison, so a detached model never matches a
    // match whose dynamic root is null.
    const NiNode* pRoot = m_spObject ? m_spObject->GetRoot() : nullptr;
    if (m_pInterpolated && pMatch && pMatch->IsStarted() && pRoot && pRoot->GetParent() &&
        pRoot->GetParent() == pMatch->GetDynamicRoot())
        m_pInterpolated->Update(static_cast<int32_t>(uiDt));
    return CActor::UpdateSelf(uiDt);
}

bool CSceneActor::Reset(const Sdk::CActorInit*)
{
    // Keeps the model and its position and ignores the init; an actor that needs a new place or
    // model has to set it itself.
    ResetSceneFlags();
    return true;
}

NiPoint3 CSceneActor::GetPosition() const
{
    if (!m_pInterpolated)
        return NiPoint3();
    const CInterpolatedObject::CPose& kPose = m_pInterpolated->GetCurrentPose();
    return NiPoint3(kPose.m_afPosition[0], kPose.m_afPosition[1], 0.0f);
}

void CSceneActor::PlaceAt(float fX, float fY)
{
    // The direction (0, -1) is the angle 0: the identity orientation.
    if (m_pInterpolated)
        m_pInterpolated->Teleport(fX, fY, 0.0f, -1.0f);
}

void CSceneActor::ReleaseSceneObjects()
{
    if (m_pInterpolated)
        m_pInterpolated->Release();
    m_pInterpolated.reset();
    // The object may be gone already, as TakeObject moves it out to another owner.
    if (m_spObject)
        m_spObject->Release();
    m_spObject.reset();
}

void CSceneActor::Release()
{
    // Done first, while the actor still has its model and its base part is not yet released.
    CharacterPtrBase::ReleaseCharacterRefs(this);
    ReleaseSceneObjects();
    CActor::Release();
}
} // namespace Thalk
