/*
 * Builds the root actor with its fixed set of children and gives the rest of the game access to it
 * through one global pointer. Init publishes that pointer before it creates the children, so they
 * can already find the root while they start. Release works backwards: states are popped first,
 * then the children are released, and the global pointer is cleared last.
 */
#include "Thalk/Game/Actors/Game/ActorGame.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Debug/ActorDebug.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Renderer/ActorRenderer.h"
#include "Thalk/Game/Actors/SoundManager/ActorSoundManager.h"

namespace Thalk
{
namespace
{
// Set by Init and cleared by Release or the destructor, each time only if it still points to the
// actor concerned, so an old root going away cannot wipe out a newer one.
CActorGame* s_pActorGame = nullptr;

// A child's settings: the child of that name, else the first descendant.
const Sdk::CDataTree* FindChildSettings(const Sdk::CDataTree* pSettings, const char* szName)
{
    if (!pSettings)
        return nullptr;
    if (const Sdk::CDataTree* pChild = pSettings->GetChild(szName))
        return pChild;
    return pSettings->FindChild(szName);
}

// A missing settings section hands null to the child's init record, and a child that could not be
// made is logged and returned as null. A child that already has a log keeps it; otherwise it gets
// the game's.
template <class TActor, class TInit>
TActor* CreateChild(CActorGame* pRoot, const Sdk::CDataTree* pSettings, const char* szName)
{
    Sdk::CGame* pGame = Sdk::GetGame();
    if (!pGame)
        return nullptr;
    TInit init(FindChildSettings(pSettings, szName));
    TActor* pActor = pGame->CreateActor<TActor>(&init, pRoot);
    if (pActor && !pActor->GetLog())
        pActor->SetLog(pGame->GetLog());
    Sdk::CLog::Printf(pGame->GetLog(), pActor ? "Child actor %s created" : "Child actor %s not created", szName);
    return pActor;
}

// Checks all direct children before descending, so a camera directly below the actor wins over one
// nested under an earlier sibling. Below that the search goes branch by branch, and the first
// branch that holds a camera ends it.
CActorCamera* FindCameraUnder(const Sdk::CActor& actor)
{
    Sdk::CGame* pGame = Sdk::GetGame();
    if (!pGame)
        return nullptr;
    for (const Sdk::CID& kId : actor.GetChildren())
    {
        if (auto* pCamera = Sdk::DynamicCast<CActorCamera>(pGame->FindActor(kId)))
            return pCamera;
    }
    for (const Sdk::CID& kId : actor.GetChildren())
    {
        const Sdk::CActor* pChild = pGame->FindActor(kId);
        if (CActorCamera* pCamera = pChild ? FindCameraUnder(*pChild) : nullptr)
            return pCamera;
    }
    return nullptr;
}
} // namespace

CActorGame::~CActorGame()
{
    if (s_pActorGame == this)
        s_pActorGame = nullptr;
}

bool CActorGame::Init(const Sdk::CActorInit* pInit)
{
    if (!CActor::Init(pInit))
        return false;
    const auto* pRecord = Sdk::DynamicCast<const CActorGameInit>(pInit);
    if (!pRecord || !pRecord->m_pSettings)
        return false;
    const Sdk::CDataTree* pSettings = pRecord->m_pSettings;
    // Borrowed: the settings tree has to outlive this actor, because GetSettings hands the same
    // pointer on.
    m_pSettings = pSettings;
    s_pActorGame = this;
    // A child that fails leaves its member null and does not stop Init, so users of the getters
    // must be ready for null. Order matters too: while the debug actor starts, the members below
    // are still null.
    m_pDebug = CreateChild<CActorDebug, CActorDebugInit>(this, pSettings, "Debug");
    m_pSoundManager = CreateChild<CActorSoundManager, CActorSoundManagerInit>(this, pSettings, "SoundManager");
    m_pGui = CreateChild<CActorGui, CActorGuiInit>(this, pSettings, "Gui");
    m_pGameCenter = CreateChild<CActorGameCenter, CActorGameCenterInit>(this, pSettings, "GameCenter");
    m_pRenderer = CreateChild<CActorRenderer, CActorRendererInit>(this, pSettings, "Renderer");
    m_pCamera = CreateChild<CActorCamera, CActorCameraInit>(this, pSettings, "Camera");
    return true;
}

void CActorGame::Release()
{
    // Queued commands are dropped before the states are popped, so none is left waiting for a
    // machine that has been emptied.
    ClearCommands();
    while (GetState())
        PopState();
    // A run that ends outside the quit state leaves states on the children:
    // they leave now, while every actor still exists.
    if (Sdk::CGame* pGame = Sdk::GetGame())
    {
        for (const Sdk::CID& kId : GetChildren())
        {
            if (Sdk::CActor* pChild = pGame->FindActor(kId))
            {
                pChild->ClearCommands();
                pChild->PopAllStates();
            }
        }
    }
    ReleaseChildren(false);
    // These pointers own nothing, so they are cleared once the children are released; the getters
    // then return null instead of dangling pointers.
    m_pMatch = nullptr;
    m_pDebug = nullptr;
    m_pGui = nullptr;
    m_pSoundManager = nullptr;
    m_pGameCenter = nullptr;
    m_pRenderer = nullptr;
    m_pCamera = nullptr;
    CActor::Release();
    if (s_pActorGame == this)
        s_pActorGame = nullptr;
}

CActorCamera* CActorGame::FindCameraActor() const
{
    return FindCameraUnder(*this);
}

CActorGame* GetActorGame()
{
    return s_pActorGame;
}

CActorMatch* GetActorMatch()
{
    return s_pActorGame ? s_pActorGame->GetMatch() : nullptr;
}
} // namespace Thalk
