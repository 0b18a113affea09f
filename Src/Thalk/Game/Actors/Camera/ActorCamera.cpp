/*
 * Gives the game a camera actor that either adopts an existing scene camera or makes one under a
 * parent node, then wraps it in a 3D camera and a node controller. Init and SetupCamera both go
 * through TakeCamera and BuildCamera; SetupForMatch picks the nodes from the level and the
 * renderer, and DropForUnload undoes that. The owner flag and the attach node record whether the
 * actor made the camera, which decides if it is detached later. The free functions at the end work
 * on the root game actor's camera and give false or null when there is none.
 */
#include "Thalk/Game/Actors/Camera/ActorCamera.h"

#include "Gfx/Object.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/3d/Gb/3DCamera.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Camera/CameraInputs.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"

namespace Thalk
{
namespace
{
// Depth first; a later camera replaces an earlier one.
void FindLastCamera(NiAVObject* pObject, NiCamera*& pFound)
{
    // Child slots of a node can be empty, so null is an ordinary input here.
    if (!pObject)
        return;
    if (NiCamera* pCamera = NiDynamicCast<NiCamera>(pObject))
        pFound = pCamera;
    if (NiNode* pNode = NiDynamicCast<NiNode>(pObject))
    {
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            FindLastCamera(pNode->GetAt(i), pFound);
    }
}

// A child reached by GetChild wins over one reached by FindChild. Null settings give null, which
// is passed on to the 3D camera's init record.
const Sdk::CDataTree* CameraSettings(const Sdk::CDataTree* pSettings)
{
    if (!pSettings)
        return nullptr;
    const Sdk::CDataTree* pChild = pSettings->GetChild(CActorCamera::SETTINGS_3D);
    return pChild ? pChild : pSettings->FindChild(CActorCamera::SETTINGS_3D);
}

// Unlike FindLastCamera, this stops at the first hit: with sibling cameras A and B it yields A,
// where the other yields B. The caller must pass pFound as null, or nothing is searched.
void FindFirstCamera(NiAVObject* pObject, NiCamera*& pFound)
{
    if (!pObject || pFound)
        return;
    if ((pFound = NiDynamicCast<NiCamera>(pObject)) != nullptr)
        return;
    if (NiNode* pNode = NiDynamicCast<NiNode>(pObject))
    {
        for (unsigned int i = 0; i < pNode->GetArrayCount() && !pFound; ++i)
            FindFirstCamera(pNode->GetAt(i), pFound);
    }
}

CActorCamera* RootCamera()
{
    CActorGame* pRoot = GetActorGame();
    return pRoot ? pRoot->GetCamera() : nullptr;
}
} // namespace

CActorCamera::CActorCamera() = default;
CActorCamera::~CActorCamera() = default;

bool CActorCamera::Init(const Sdk::CActorInit* pInit)
{
    // The record must be a CActorCameraInit; any other type makes Init fail, though the base Init
    // has already run by then.
    const auto* pRecord = Sdk::DynamicCast<const CActorCameraInit>(pInit);
    if (!CActor::Init(pInit) || !pRecord)
        return false;
    m_bOwnsCamera = false;
    m_pAttachedTo = nullptr;
    m_pParentNode = pRecord->m_pParentNode;
    // With neither a camera nor a parent node the actor is still valid, just without a camera;
    // SetupCamera can supply one later.
    if (!pRecord->m_pCamera && !pRecord->m_pParentNode)
        return true;
    return BuildCamera(TakeCamera(pRecord->m_pParentNode, pRecord->m_pCamera), pRecord->m_pSettings);
}

bool CActorCamera::SetupCamera(NiNode* pParentNode, NiCamera* pCamera, const Sdk::CDataTree* pSettings)
{
    m_bOwnsCamera = false;
    m_pAttachedTo = nullptr;
    m_pParentNode = pParentNode;
    if (!pCamera && !pParentNode)
        return true;
    if (!BuildCamera(TakeCamera(pParentNode, pCamera), pSettings))
        return false;
    int iWidth = 0;
    int iHeight = 0;
    // The cast to float comes before the division: 1920 by 1080 gives about 1.78, where integer
    // division would give 1. The height check keeps a zero out of the divisor.
    const CGameActorsHost* pHost = GetGameActorsHost();
    if (pHost && pHost->GetVideoMode(iWidth, iHeight) && iHeight > 0)
        m_p3DCamera->SetAspectRatio(static_cast<float>(iWidth) / static_cast<float>(iHeight));
    return true;
}

NiCamera* CActorCamera::TakeCamera(NiNode* pParentNode, NiCamera* pCamera)
{
    // A camera that was passed in is used as it is and stays unowned, so DropForUnload will not
    // detach it.
    if (pCamera || !pParentNode)
        return pCamera;
    NiCameraPtr spCamera = new NiCamera();
    // The parent's reference keeps the new camera alive once spCamera goes out of scope, so the
    // attach must come before the return.
    pParentNode->AttachChild(spCamera);
    m_bOwnsCamera = true;
    m_pAttachedTo = pParentNode;
    return spCamera;
}

bool CActorCamera::BuildCamera(NiCamera* pCamera, const Sdk::CDataTree* pSettings)
{
    // A second setup releases the existing wrapper and initialises it again instead of allocating
    // another; the node controller below is treated the same way.
    if (m_p3DCamera)
        m_p3DCamera->Release();
    else
        m_p3DCamera = std::make_unique<Sdk::Gb::C3DCamera>();
    const Sdk::Gb::C3DCameraInit kCameraInit(CameraSettings(pSettings), pCamera);
    if (!m_p3DCamera->Init(&kCameraInit))
    {
        SDK_WARNING("Could not create 3D camera");
        return false;
    }
    if (m_pNodeController)
        m_pNodeController->Release();
    else
        m_pNodeController = std::make_unique<Sdk::Gb::C3DNodeController>();
    // The controller is built on the node that the 3D camera reports, so the camera must be
    // initialised first.
    const Sdk::Gb::C3DNodeControllerInit kControllerInit(m_p3DCamera->GetParent());
    if (!m_pNodeController->Init(&kControllerInit))
    {
        SDK_WARNING("Could not create node-controller");
        return false;
    }
    return true;
}

namespace
{
CRenderer* GetGameRenderer()
{
    CRendererGame* pRendererGame = GetRendererGame();
    return pRendererGame ? pRendererGame->GetRenderer() : nullptr;
}
} // namespace

bool CActorCamera::SetupForMatch(CActorMatch& kMatch, const Sdk::CDataTree* pSettings)
{
    Gfx::CObject* pLevel = kMatch.GetLevelObject();
    NiNode* pLevelRoot = pLevel ? pLevel->GetRoot() : nullptr;
    CRenderer* pRenderer = GetGameRenderer();
    // The renderer's scene root is preferred as parent; the level root serves when there is no
    // renderer or it has no scene root.
    NiNode* pScene = pRenderer && pRenderer->GetSceneRoot() ? pRenderer->GetSceneRoot() : pLevelRoot;
    NiCamera* pLevelCamera = nullptr;
    FindFirstCamera(pLevelRoot, pLevelCamera);
    if (!SetupCamera(pScene, pLevelCamera, pSettings))
        return false;
    // Must follow SetupCamera, because GetNiCamera searches below the controller's node.
    if (pRenderer)
        pRenderer->SetCamera(GetNiCamera());
    if (m_pNodeController && pLevelRoot)
    {
        // Starts the camera at the level's world position; Update(0) follows the move with no time
        // elapsed.
        const NiPoint3& kAt = pLevelRoot->GetWorldTranslate();
        m_pNodeController->SetPosition({kAt.x, kAt.y, kAt.z});
        m_pNodeController->Update(0);
    }
    return true;
}

void CActorCamera::DropForUnload()
{
    // The renderer lets go first, so that it does not keep pointing at a camera that is about to
    // be dropped.
    if (CRenderer* pRenderer = GetGameRenderer())
        pRenderer->SetCamera(nullptr);
    // Empties the state stack; a pop that fails also ends the loop, so it cannot spin forever.
    while (GetState() && PopState())
    {
    }
    // A camera the actor made stays in a scene that outlives the match (the
    // renderer's): it leaves with the match, or every match would add one.
    NiAVObjectPtr spMade = m_bOwnsCamera && m_p3DCamera ? m_p3DCamera->GetParent() : nullptr;
    // Copied, like spMade above, before DropCamera clears the members. The smart pointer keeps the
    // object alive until it has been detached.
    NiNode* pAttachedTo = m_pAttachedTo;
    DropCamera();
    if (spMade && pAttachedTo)
        pAttachedTo->DetachChild(spMade);
}

void CActorCamera::DropCamera()
{
    // Released in the reverse of the build order, since the controller works on a node taken from
    // the 3D camera. The null checks let Release call this again after DropForUnload.
    if (m_pNodeController)
    {
        m_pNodeController->Release();
        m_pNodeController.reset();
    }
    if (m_p3DCamera)
    {
        m_p3DCamera->Release();
        m_p3DCamera.reset();
    }
    m_bOwnsCamera = false;
    m_pAttachedTo = nullptr;
    m_pParentNode = nullptr;
}

void CActorCamera::Release()
{
    DropCamera();
    CActor::Release();
}

// Searched anew on each call rather than cached; null while there is no controller or no camera
// below its node.
NiCamera* CActorCamera::GetNiCamera() const
{
    NiCamera* pFound = nullptr;
    if (m_pNodeController)
        FindLastCamera(m_pNodeController->GetNode(), pFound);
    return pFound;
}

bool CActorCamera::EnsureFreeCamera()
{
    // Only the current state is checked. If it is already a free camera nothing is pushed, so
    // repeated calls do not stack up states.
    if (Sdk::DynamicCast<CStateCameraFree>(GetState()) != nullptr)
        return true;
    return PushState(new CStateCameraFree(), 0);
}

bool IsInCameraFrustum(const NiPoint3& kPoint, float fRadius)
{
    const CActorCamera* pActor = RootCamera();
    NiCamera* pCamera = pActor ? pActor->GetNiCamera() : nullptr;
    if (!pCamera)
        return false;
    NiPlane akPlanes[6];
    pCamera->GetWorldFrustumPlanes(akPlanes);
    for (const NiPlane& kPlane : akPlanes)
    {
        // A sphere is rejected once it lies wholly behind one plane: with radius 2, a distance of
        // -1.5 stays in and -2 is out. With radius 0, a point exactly on a plane counts as
        // outside. Near the corners a sphere can pass all six tests and still be just outside.
        if (kPlane.Distance(kPoint) <= -fRadius)
            return false;
    }
    return true;
}

bool GetCameraRay(long lX, long lY, int iWidth, int iHeight, CPickRay& kRay)
{
    const CActorCamera* pActor = RootCamera();
    const NiCamera* pCamera = pActor ? pActor->GetNiCamera() : nullptr;
    // Sizes are checked before the casts, as a negative value would turn into a huge unsigned one.
    // On this early return kRay is left untouched.
    if (!pCamera || iWidth <= 0 || iHeight <= 0)
        return false;
    return pCamera->WindowPointToRay(lX, lY, kRay.m_kOrigin, kRay.m_kDirection, static_cast<unsigned int>(iWidth),
                                     static_cast<unsigned int>(iHeight));
}

bool GetCameraWindowPoint(const NiPoint3& kPoint, int iWidth, int iHeight, float& fX, float& fY)
{
    const CActorCamera* pActor = RootCamera();
    const NiCamera* pCamera = pActor ? pActor->GetNiCamera() : nullptr;
    // The same guard as in GetCameraRay; fX and fY keep their old values when it fails.
    if (!pCamera || iWidth <= 0 || iHeight <= 0)
        return false;
    return pCamera->WorldPointToWindow(kPoint, fX, fY, static_cast<unsigned int>(iWidth),
                                       static_cast<unsigned int>(iHeight));
}

CStateCameraInputs* GetCurrentCameraInputs()
{
    const CActorCamera* pActor = RootCamera();
    // Inputs exist only while the current state is a CStateCamera; with another state, or none,
    // the result is null.
    const auto* pState = pActor ? Sdk::DynamicCast<const CStateCamera>(pActor->GetState()) : nullptr;
    return pState ? pState->GetInputs() : nullptr;
}
} // namespace Thalk
