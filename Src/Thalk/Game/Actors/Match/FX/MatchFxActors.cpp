/*
 * Builds the actors that show and carry out a match's effects, keeps them listed while they live,
 * and takes them down when they finish. Bind fills a registry that maps FX names to actor classes
 * and makes this object the FX manager's creator. Launches on an area, a character or the launcher
 * meet in LaunchFx, which builds the actor, applies its target and only then lists it. StepObjects
 * later pulls finished actors off the list and retires them, which plays their follow-up effects
 * as new listed dummies. State visuals, after-effects and brief marks have lists of their own,
 * each with its own rule for ending.
 */
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"

#include "Gfx/Object.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/TrapActor.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXInstant.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/FX/FXProjectile.h"
#include "Thalk/Game/Actors/Match/FX/FXSmall.h"
#include "Thalk/Game/Actors/Match/FX/FXZone.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace Thalk
{
namespace
{
constexpr const char* RESERVOIR_FOLDER = "Data/FX/Reservoir_FX";
constexpr float ANCHOR_HEIGHT = 0.5f;

bool IsStepping()
{
    const Sdk::CGame* pGame = Sdk::GetGame();
    return pGame && pGame->IsStepping();
}

// Null while the actor has no graphical object, so callers test the result before touching the
// scene graph.
NiNode* RootOf(const CSceneActor& kActor)
{
    return kActor.GetObject() ? kActor.GetObject()->GetRoot() : nullptr;
}

// A model file of the reservoir names one file of its folder.
bool IsReservoirFileName(const std::string& strName)
{
    // Keeps the path built by CreateReservoirFX inside its folder: "smoke.nif" passes, while "",
    // "../a.nif", "sub/a.nif" and "C:a.nif" are refused.
    return !strName.empty() && strName[0] != '.' && strName.find_first_of("/\\:") == std::string::npos;
}

// The FX manager's launches and the match's traps; no crate to make.
class CManagerNeighbours : public CMatchFxActors::IFxNeighbours
{
public:
    explicit CManagerNeighbours(CActorMatch& kMatch) : m_kMatch(kMatch) {}
    bool LaunchOnCharacter(CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                           CCharacter* pTarget) override
    {
        return FXManager::GetInstance().LaunchOnCharacter(FXManager::PHASE_CONCENTRATION, pLauncher, pFx, kPosition,
                                                          pTarget);
    }
    bool LaunchOnAreaByName(CCharacter* pLauncher, const std::string& strFx, const NiPoint3& kPosition,
                            const NiPoint3& kTarget) override
    {
        return FXManager::GetInstance().LaunchOnAreaByName(pLauncher, strFx, kPosition, kTarget, nullptr);
    }
    // The mine keeps its own count of the owner's traps: the match only lays this one.
    CCharacter* CreateTrap(const std::string& /*strFile*/, const NiPoint3& kPosition, CCharacter* pOwner,
                           const FX* pFx) override
    {
        return pFx ? m_kMatch.CreateTrap(kPosition, pOwner, *pFx) : nullptr;
    }
    // A character that is not a CTrapActor is no error: it has no owner here, and the next two
    // queries answer with an empty name and 0.
    CCharacter* GetTrapOwner(const CCharacter& kTrap) const override
    {
        const auto* pTrap = Sdk::DynamicCast<const CTrapActor>(&kTrap);
        return pTrap ? pTrap->GetOwner() : nullptr;
    }
    std::string GetTrapCompetence(const CCharacter& kTrap) const override
    {
        const auto* pTrap = Sdk::DynamicCast<const CTrapActor>(&kTrap);
        return pTrap ? pTrap->GetFxName() : std::string();
    }
    std::int32_t GetTrapMaxNumber(const CCharacter& kTrap) const override
    {
        const auto* pTrap = Sdk::DynamicCast<const CTrapActor>(&kTrap);
        return pTrap ? pTrap->GetMaxNumber() : 0;
    }
    CCharacter* CreateCase(const std::string& strName, const NiPoint3&, const std::string&, const std::string&) override
    {
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "No case maker for the summon '%s'", strName.c_str());
        return nullptr;
    }

private:
    CActorMatch& m_kMatch;
};

// Turns each actor class into a plain function of one signature, so that the classes can sit in a
// table and be picked by number at run time.
template <class T> bool RegisterClass(CMatchFxActors::CRegistry& kRegistry, const std::string& strKey)
{
    return kRegistry.Register<T>(strKey);
}

using FnRegister = bool (*)(CMatchFxActors::CRegistry&, const std::string&);

// By EFxActorClass value.
constexpr FnRegister FX_ACTOR_CLASSES[] = {
    &RegisterClass<FXTargetProjectil>,
    &RegisterClass<FXForwardProjectil>,
    &RegisterClass<FXInstantZone>,
    &RegisterClass<FXProba>,
    &RegisterClass<FXInstantResult>,
    &RegisterClass<FXMine>,
    &RegisterClass<FXContinueZone>,
    &RegisterClass<FXSummon>,
    &RegisterClass<FXLink>,
    &RegisterClass<FXTaMereElleadelaBarbe>,
    &RegisterClass<FXPassive>,
    &RegisterClass<FXSteal>,
    &RegisterClass<FXJsuisplusla_Jsuisla>,
    &RegisterClass<FXCrossZone>,
    &RegisterClass<FXSautdansletas>,
    &RegisterClass<Teleport>,
};
// Checks the number of entries, not their order: a new class must also stand at the position of
// its enum value, or effects will be built as the wrong class.
static_assert(std::size(FX_ACTOR_CLASSES) == static_cast<std::size_t>(EFxActorClass::Count));
} // namespace

// The value is checked before it indexes the table. With 16 entries, 0 to 15 are accepted; Count
// itself fails, and so does a negative value, which becomes huge as a size_t. False means that
// nothing was registered.
bool RegisterFxActorClass(CMatchFxActors::CRegistry& kRegistry, const std::string& strKey, EFxActorClass eClass)
{
    const auto uiClass = static_cast<std::size_t>(eClass);
    return uiClass < std::size(FX_ACTOR_CLASSES) && FX_ACTOR_CLASSES[uiClass](kRegistry, strKey);
}

// Leaves the registry empty and the FX manager untouched until Bind is called. Members are
// initialised in the order of their declaration, so m_pDefaultNeighbours has to be declared before
// m_pNeighbours, which takes its pointer.
CMatchFxActors::CMatchFxActors(CActorMatch& kMatch)
    : m_kMatch(kMatch), m_pRegistry(std::make_unique<CRegistry>()),
      m_pDefaultNeighbours(std::make_unique<CManagerNeighbours>(kMatch)), m_pNeighbours(m_pDefaultNeighbours.get())
{
}

CMatchFxActors::~CMatchFxActors()
{
    // Without this the manager would keep a pointer to a destroyed creator.
    Unbind();
}

// Starts from a new registry, so binding again keeps no class from an earlier table. The classes
// are registered under the FX name, the same key LaunchFxEntity builds with, and the manager is
// given this creator only once the table is filled.
void CMatchFxActors::Bind()
{
    m_pRegistry = std::make_unique<CRegistry>();
    RegisterFxClassTable([this](EFxActorClass eClass, const std::string& strFx)
                         { return RegisterFxActorClass(*m_pRegistry, strFx, eClass); },
                         FXManager::GetInstance());
    FXManager::GetInstance().SetActorCreator(this);
}

void CMatchFxActors::Unbind()
{
    // The manager's instance is left as it is when it serves another match.
    if (FXManager::GetInstance().GetActorCreator() == this)
        FXManager::GetInstance().SetActorCreator(nullptr);
}

// The given neighbours are not owned and must outlive their use here; null goes back to the
// default ones.
void CMatchFxActors::SetNeighbours(IFxNeighbours* pNeighbours)
{
    m_pNeighbours = pNeighbours ? pNeighbours : m_pDefaultNeighbours.get();
}

NiNode* CMatchFxActors::GetWorldNode() const
{
    return m_kMatch.GetDynamicRoot();
}

// Leaves kPosition untouched when it returns false, which happens if the game renderer, its
// renderer or the camera is absent.
bool CMatchFxActors::GetCameraPosition(NiPoint3& kPosition)
{
    CRendererGame* pGame = GetRendererGame();
    const CRenderer* pRenderer = pGame ? pGame->GetRenderer() : nullptr;
    const NiCamera* pCamera = pRenderer ? pRenderer->GetCamera() : nullptr;
    if (!pCamera)
        return false;
    kPosition = pCamera->GetWorldTranslate();
    return true;
}

// Makes a finished build visible, audible and part of the stepped list. The actor must not be
// null, but it may lack a scene root: it is then listed and run without being attached.
void CMatchFxActors::AddToFxList(FXActor* pActor, NiNode* pParent)
{
    if (NiNode* pRoot = RootOf(*pActor))
    {
        // A root that already hangs somewhere keeps its place. The update straight after attaching
        // brings its world transform in line with the new parent.
        if (pParent && !pRoot->GetParent())
        {
            pParent->AttachChild(pRoot);
            pRoot->Update(m_kMatch.GetDisplayTime());
        }
    }
    pActor->SetShown(true);
    m_lpFx.push_back(pActor);
    const FX* pFx = pActor->GetFx();
    Sdk::CLog::Printf(GetFxLog(), "FX actor %s of %s shows %s", pActor->GetClassDesc()->GetName().c_str(),
                      pFx ? pFx->GetName().c_str() : "the reservoir", pActor->GetModelFile().c_str());
    pActor->PlaySound();
}

// Shared by FX dummies and reservoir effects, the latter with a null pFx. With bAdd false the
// dummy is neither attached nor listed, so the caller has to pass it to AddToFxList, as LaunchFx
// does.
FXDummy* CMatchFxActors::MakeDummy(bool bAdd, const FX* pFx, NiNode* pParent, bool bRotation, const NiPoint3& kPosition,
                                   const Sdk::CPath& folder, const Sdk::CPath& model)
{
    const CFxActorInit kInit(&m_kMatch, kPosition, folder, model, pFx, nullptr);
    Sdk::CGame* pGame = Sdk::GetGame();
    FXDummy* pDummy = pGame ? pGame->CreateActor<FXDummy>(&kInit, &m_kMatch) : nullptr;
    if (!pDummy)
    {
        SDK_ASSERT_TEXT(false, "false", "Can't initialise FX");
        return nullptr;
    }
    pDummy->SetOrientationGiven(bRotation);
    if (bAdd)
        AddToFxList(pDummy, pParent);
    return pDummy;
}

FXDummy* CMatchFxActors::CreateFXDummy(bool bAdd, const FX* pFx, NiNode* pParent, bool bRotation,
                                       const NiPoint3& kPosition, const std::string& strModelFile)
{
    if (!pFx)
        return nullptr;
    const Sdk::CPath model(strModelFile);
    return MakeDummy(bAdd, pFx, pParent, bRotation, kPosition, model.GetParent(), model);
}

FXDummy* CMatchFxActors::CreateReservoirFX(bool bAdd, NiNode* pParent, bool bRotation, const NiPoint3& kPosition,
                                           const std::string& strEffect)
{
    if (!IsReservoirFileName(strEffect))
        return nullptr;
    // Having no FX, such a dummy plays no follow-ups when it ends, since PlaySubFx stops at once
    // without one.
    return MakeDummy(bAdd, nullptr, pParent, bRotation, kPosition, Sdk::CPath(RESERVOIR_FOLDER),
                     Sdk::CPath(std::string(RESERVOIR_FOLDER) + "/" + strEffect));
}

// Shows a state's model for as long as pTarget carries the state. Without a parent node the model
// is attached to the launcher's root. A launcher is required even when a parent is given, and a
// state with no FX file returns false.
bool CMatchFxActors::CreateStateFXActor(const StateFX& kStateFx, CCharacter* pTarget, CCharacter* pLauncher,
                                        NiNode* pParent)
{
    if (!pTarget || !pLauncher || !kStateFx.m_bHasFXFile)
        return false;
    const Sdk::CPath model(kStateFx.GetFXFile());
    const CSceneActorInit kInit(&m_kMatch, NiPoint3(0.0f, 0.0f, 0.0f), model.GetParent(), model);
    Sdk::CGame* pGame = Sdk::GetGame();
    StateFXActor* pActor = pGame ? pGame->CreateActor<StateFXActor>(&kInit, &m_kMatch) : nullptr;
    if (!pActor)
    {
        SDK_ASSERT_TEXT(false, "false", "Can't initialise StateFX");
        return false;
    }
    pActor->SetCharacter(pTarget);
    // The target and this name are the actor's key: StepObjects looks the name up in the target's
    // states, and DeleteStateFX uses both to find the visuals to end.
    pActor->SetStateName(kStateFx.GetName());
    if (!pParent)
        pParent = RootOf(*pLauncher);
    if (NiNode* pRoot = RootOf(*pActor); pRoot && pParent)
    {
        pParent->AttachChild(pRoot);
        pRoot->Update(m_kMatch.GetDisplayTime());
    }
    pActor->SetShown(true);
    m_lpStateFx.push_back(pActor);
    Sdk::CLog::Printf(GetFxLog(), "State FX %s on %s (%d) shows %s", kStateFx.GetName().c_str(),
                      pTarget->GetName().c_str(), pTarget->GetCharacterId(), kStateFx.GetFXFile().c_str());
    return true;
}

// Takes ownership of the state but does not destroy it here: it waits in m_vpDeletedStateFx until
// StepObjects clears that list, so code further up the same step can still be using it. The
// matching visuals are only marked finished and are released by that same StepObjects.
void CMatchFxActors::DeleteStateFX(std::unique_ptr<StateFX> pStateFx, CCharacter* pCharacter)
{
    SDK_ASSERT_TEXT(IsStepping(), "GetGame()->IsStepping()", "Delete state FX not in a step!");
    if (!pStateFx)
        return;
    if (pCharacter)
    {
        pCharacter->AddStateFXCooldown(*pStateFx);
        if (pStateFx->m_bHasFXFile)
        {
            for (StateFXActor* pActor : m_lpStateFx)
            {
                if (pActor->GetCharacter() == pCharacter && pActor->GetStateName() == pStateFx->GetName())
                    pActor->SetFinished();
            }
        }
    }
    m_vpDeletedStateFx.push_back(std::move(pStateFx));
}

// Builds one actor without listing it. A main entity gets the class registered for its FX name;
// another entity becomes an FXDummy whose lifetime is raised to cover fDuration. pAnchor is set
// for the main entity only, so the caller must give it a value beforehand.
FXActor* CMatchFxActors::LaunchFxEntity(const CFxLaunchInfo& kEntity, CCharacter* pLauncher, const FX* pFx,
                                        NiNode*& pAnchor, const NiPoint3& kPosition, CCharacter* pAnchorCharacter,
                                        float fDuration)
{
    if (!pFx)
        return nullptr;
    FXActor* pActor = nullptr;
    if (kEntity.m_bMain)
    {
        pAnchor = GetWorldNode();
        NiPoint3 kPlace = kPosition;
        if (pAnchorCharacter)
        {
            const NiPoint3 kGround = pAnchorCharacter->GetPosition();
            // The anchor character supplies the ground position and the height is fixed: one
            // standing at (4, 7, 2) gives (4, 7, 0.5).
            kPlace = NiPoint3(kGround.x, kGround.y, ANCHOR_HEIGHT);
        }
        const Sdk::CPath model(kEntity.m_strFile);
        const CFxActorInit kInit(&m_kMatch, kPlace, model.GetParent(), model, pFx, pLauncher);
        pActor = m_pRegistry->Build(pFx->GetName(), &m_kMatch, kInit);
        if (pActor)
            pActor->SetOrientationGiven(kEntity.m_bRotation);
    }
    else if (FXDummy* pDummy = CreateFXDummy(false, pFx, nullptr, kEntity.m_bRotation, kPosition, kEntity.m_strFile))
    {
        pDummy->RaiseLifetime(fDuration);
        pActor = pDummy;
    }
    if (!pActor)
    {
        SDK_ASSERT_TEXT(false, "false", "Can't initialise FX");
        return nullptr;
    }
    pActor->SetModelFile(kEntity.m_strFile);
    // These names wait on the actor until FinishFx plays them. The launcher is set for both kinds,
    // as a dummy is created without one.
    pActor->GetNextSubFx() = kEntity.m_kNext;
    pActor->SetLauncher(pLauncher);
    return pActor;
}

// Common end of the launch paths. When the build fails, fnApply is not called and nothing is
// listed.
FXActor* CMatchFxActors::LaunchFx(const CFxLaunchInfo& kEntity, CCharacter* pLauncher, const FX* pFx,
                                  const NiPoint3& kPosition, CCharacter* pAnchorCharacter, float fDuration,
                                  const std::function<void(FXActor&)>& fnApply)
{
    NiNode* pAnchor = GetWorldNode();
    FXActor* pActor = LaunchFxEntity(kEntity, pLauncher, pFx, pAnchor, kPosition, pAnchorCharacter, fDuration);
    if (!pActor)
        return nullptr;
    // Has to come before AddToFxList, so that the actor already has its target when it is shown,
    // heard and stepped.
    if (fnApply)
        fnApply(*pActor);
    AddToFxList(pActor, pAnchor);
    return pActor;
}

FXActor* CMatchFxActors::LaunchFxOnArea(const CFxLaunchInfo& kInfo, CCharacter* pLauncher, const FX& kFx,
                                        const FxParams::CFxParameter_Area& kParameter)
{
    // Linking a trap's launch to its trap comes with the trap actors.
    FXActor* pActor = LaunchFxOnMeca(kInfo, pLauncher, kFx, kParameter);
    // A lasting zone follows its destination from its first step. Set down
    // there at once, it is never drawn sliding in from its caster, nor does
    // it take in whoever stands by the caster for that step.
    if (auto* pZone = Sdk::DynamicCast<FXBaseZone>(pActor); pZone && kFx.m_iSpawnFXZoneOn != FX::SPAWN_ON_LAUNCHER)
        pZone->StartOnDestination();
    return pActor;
}

FXActor* CMatchFxActors::LaunchFxOnCharacter(const CFxLaunchInfo& kInfo, CCharacter* pLauncher, const FX& kFx,
                                             const FxParams::CFxParameter_Character& kParameter)
{
    return LaunchFxOnMeca(kInfo, pLauncher, kFx, kParameter);
}

// An invalid parameter launches nothing. The lambda may capture by reference because LaunchFx
// calls it before returning and does not keep it.
FXActor* CMatchFxActors::LaunchFxOnMeca(const CFxLaunchInfo& kInfo, CCharacter* pLauncher, const FX& kFx,
                                        const FxParams::IFXParameter& kParameter)
{
    if (!kParameter.IsValid())
        return nullptr;
    return LaunchFx(kInfo, pLauncher, &kFx, kParameter.m_kPosition, nullptr, kParameter.m_fPhaseTime,
                    [&](FXActor& kActor) { kParameter.ApplyTo(kActor, &kFx); });
}

FXActor* CMatchFxActors::LaunchFxOnSelf(const CFxLaunchInfo& kInfo, CCharacter* pLauncher, const FX& kFx,
                                        const FxParams::CFxParameter_Self& kParameter)
{
    if (!kParameter.IsValid())
        return nullptr;
    const NiPoint3 kHere = pLauncher ? pLauncher->GetPosition() : NiPoint3(0.0f, 0.0f, 0.0f);
    // The launcher is passed as anchor too, which lifts a main entity to ANCHOR_HEIGHT above the
    // ground point. With no launcher the effect starts at the origin, without an anchor.
    return LaunchFx(kInfo, pLauncher, &kFx, kHere, pLauncher, kParameter.m_fPhaseTime,
                    [&](FXActor& kActor) { kParameter.ApplyTo(kActor, &kFx); });
}

// Starts the named follow-ups of an actor's FX as dummies. Each dummy takes the follow-up names of
// its own entity, so chains unroll one link at a time: if the actor names A and A names B, A
// starts when the actor finishes and B when A does. Names the FX does not know and entities
// without a model file are skipped.
void CMatchFxActors::PlaySubFx(FXActor& kActor, const std::set<std::string>& setNames)
{
    const FX* pFx = kActor.GetFx();
    if (!pFx)
        return;
    CCharacter* pLauncher = kActor.GetLauncher();
    const std::int32_t iKind = kActor.GetTargetKind();
    // Effects cast on oneself are followed up where the launcher stands now; the others where the
    // actor is.
    const bool bFromLauncher = pLauncher && (iKind == FX_TARGET_SELF_ACTIVABLE || iKind == FX_TARGET_SELF_PASSIVE ||
                                             iKind == FX_TARGET_SELF_ON_OFF);
    for (const std::string& strName : setNames)
    {
        const auto itEntity = pFx->GetSubFxInfos().find(strName);
        if (itEntity == pFx->GetSubFxInfos().end())
            continue;
        Sdk::CLog::Printf(GetFxLog(), "FX %s follows with %s", pFx->GetName().c_str(), strName.c_str());
        const CFxLaunchInfo* pEntity = &itEntity->second;
        if (pEntity->m_bMain)
        {
            SDK_ASSERT_TEXT(false, "false", "main FX can only be launched at Concentration PlayFX!!!!");
            continue;
        }
        if (pEntity->m_strFile.empty())
            continue;
        const NiPoint3 kGround = bFromLauncher ? pLauncher->GetPosition() : kActor.GetPosition();
        // The follow-up is set on the ground, whatever the height of its source.
        FXDummy* pDummy = CreateFXDummy(true, pFx, GetWorldNode(), pEntity->m_bRotation,
                                        NiPoint3(kGround.x, kGround.y, 0.0f), pEntity->m_strFile);
        if (!pDummy)
            continue;
        pDummy->SetLauncher(pLauncher);
        pDummy->GetTarget() = kActor.GetTarget();
        pDummy->SetModelFile(pEntity->m_strFile);
        pDummy->GetNextSubFx() = pEntity->m_kNext;
    }
}

void CMatchFxActors::FinishFx(FXActor* pActor, bool bSpawn)
{
    if (!pActor)
        return;
    // The names are copied and cleared before they are played, so a second call plays none. That
    // matters after EndConcentrationFx: it finishes the actor here, and Retire calls this again at
    // the next StepObjects.
    const std::set<std::string> setNext = pActor->GetNextSubFx();
    pActor->GetNextSubFx().clear();
    PlaySubFx(*pActor, setNext);
    if (bSpawn)
        pActor->SpawnAfterEffect();
    else
        pActor->SetResidueTime(0.0f);
}

void CMatchFxActors::EndConcentrationFx(const CCharacter* pLauncher, const FX* pFx, bool bSpawn)
{
    if (!pLauncher || !pFx)
        return;
    // FinishFx may add follow-ups to the list: walk a copy.
    const std::list<FXActor*> lpActors = m_lpFx;
    // The follow-ups carry the same FX and launcher, so a walk over the live list would reach them
    // at its end and finish them as well.
    for (FXActor* pActor : lpActors)
    {
        if (pActor->GetFx() != pFx || pActor->GetLauncher() != pLauncher)
            continue;
        FinishFx(pActor, bSpawn);
        pActor->SetFinished();
    }
}

// Detaches the model from the scene, then has the match release the actor. It does not touch the
// lists here, so callers must take the pointer out of them first.
void CMatchFxActors::ReleaseActor(CSceneActor* pActor)
{
    if (NiNode* pRoot = RootOf(*pActor); pRoot && pRoot->GetParent())
        pRoot->GetParent()->DetachChild(pRoot);
    m_kMatch.ReleaseChild(pActor, true);
}

// Expects an actor already taken off m_lpFx. Follow-ups come first, while its position, target and
// launcher can still be read; OnEnd then lets a zone deal with its occupants, and the release
// comes last because the pointer is dead after it.
void CMatchFxActors::Retire(FXActor* pActor)
{
    const FX* pFx = pActor->GetFx();
    Sdk::CLog::Printf(GetFxLog(), "FX actor %s of %s ends", pActor->GetClassDesc()->GetName().c_str(),
                      pFx ? pFx->GetName().c_str() : "the reservoir");
    FinishFx(pActor, true);
    pActor->OnEnd();
    ReleaseActor(pActor);
}

// Cuts effects short: stopped actors go straight to ReleaseActor, with no follow-ups, after-effect
// or OnEnd.
void CMatchFxActors::StopLauncherFX(const CCharacter* pLauncher, std::uint32_t uiCategoryMask)
{
    std::vector<FXActor*> vpStopped;
    for (auto it = m_lpFx.begin(); it != m_lpFx.end();)
    {
        FXActor* pActor = *it;
        const FX* pFx = pActor->GetFx();
        // Category 3 gives bit 8, so a mask containing 8 stops it. The modulo keeps the shift
        // below 32, where it would be undefined, and makes category 35 share the bit of 3. An
        // actor without an FX gets 0 and matches no mask.
        const std::uint32_t uiBit = pFx ? 1u << (static_cast<std::uint32_t>(pFx->m_iCategory) % 32u) : 0u;
        if (pLauncher && pActor->GetLauncher() == pLauncher && (uiBit & uiCategoryMask) != 0)
            pActor->SetFinished();
        if (!pActor->IsFinished())
        {
            ++it;
            continue;
        }
        vpStopped.push_back(pActor);
        it = m_lpFx.erase(it);
    }
    for (FXActor* pActor : vpStopped)
        ReleaseActor(pActor);
}

// Tells the listed lasting zones at once that a character has moved, instead of leaving it to
// their next step. The copy keeps the walk valid if a zone's reaction adds effects to m_lpFx.
void CMatchFxActors::NotifyZones(CCharacter* pCharacter)
{
    const std::list<FXActor*> lpActors = m_lpFx;
    for (FXActor* pActor : lpActors)
    {
        if (auto* pZone = Sdk::DynamicCast<FXBaseZone>(pActor))
            pZone->UpdateCharacter(pCharacter);
    }
}

void CMatchFxActors::OnActorRemoved(const CSceneActor* pActor)
{
    const std::list<FXActor*> lpActors = m_lpFx;
    for (FXActor* pFxActor : lpActors)
        pFxActor->OnActorRemoved(pActor);
    // State visuals of the removed character are only marked here; StepObjects releases them.
    for (StateFXActor* pStateActor : m_lpStateFx)
    {
        if (pStateActor->GetCharacter() == pActor)
            pStateActor->SetFinished();
    }
}

// Wraps an already loaded object in a plain scene actor, which StepObjects counts down in
// milliseconds and releases. A lifetime of 0 or less ends at the next StepObjects.
void CMatchFxActors::CreateAfterEffect(std::shared_ptr<Gfx::CObject> spObject, std::int32_t iLifetimeMs)
{
    if (!spObject)
        return;
    const CSceneActorInit kInit(std::move(spObject));
    Sdk::CGame* pGame = Sdk::GetGame();
    CSceneActor* pActor = pGame ? pGame->CreateActor<CSceneActor>(&kInit, &m_kMatch) : nullptr;
    if (pActor)
    {
        m_vkAfterEffects.push_back({pActor, iLifetimeMs});
        Sdk::CLog::Printf(GetFxLog(), "FX after-effect for %d ms", static_cast<int>(iLifetimeMs));
    }
}

void CMatchFxActors::ShowBriefMark(const std::string& strModelFile, const NiPoint3& kPosition, float fSeconds)
{
    NiNode* pWorld = GetWorldNode();
    // Written as a negation so that NaN is refused along with zero and negative times.
    // UpdateBriefMarks divides by the span between start and end.
    if (!pWorld || strModelFile.empty() || !(fSeconds > 0.0f))
        return;
    const Sdk::CPath model(strModelFile);
    const NiPoint3 kGround(kPosition.x, kPosition.y, 0.0f);
    const CSceneActorInit kInit(&m_kMatch, kGround, model.GetParent(), model);
    if (!kInit.m_kInit3DCharacter.m_pRenderer)
        return;
    auto spObject = std::make_shared<Gfx::CObject>();
    // The mark is a bare graphical object, not an actor: the match does not know it, and
    // UpdateBriefMarks has to take it down.
    NiNode* pRoot = spObject->Init(kInit.m_kInit3DCharacter) ? spObject->GetRoot() : nullptr;
    if (!pRoot)
        return;
    pRoot->SetTranslate(kGround);
    pWorld->AttachChild(pRoot);
    pRoot->Update(m_kMatch.GetDisplayTime());
    const float fStart = m_kMatch.GetMatchTime();
    m_vkBriefMarks.push_back({std::move(spObject), fStart, fStart + fSeconds});
}

// Shrinks each mark evenly from full size to LAST_SCALE, then removes it. A mark living from 10 to
// 12 has a share of 0.5 at time 11 and a scale of 1 - 0.6 * 0.5 = 0.7; at 12 it is gone.
void CMatchFxActors::UpdateBriefMarks(float fDisplayTime)
{
    constexpr float LAST_SCALE = 0.4f;
    for (auto it = m_vkBriefMarks.begin(); it != m_vkBriefMarks.end();)
    {
        NiNode* pRoot = it->m_spObject->GetRoot();
        if (fDisplayTime >= it->m_fEndTime)
        {
            if (pRoot && pRoot->GetParent())
                pRoot->GetParent()->DetachChild(pRoot);
            // The renderer's passes hold the mark's geometry until told.
            it->m_spObject->Release();
            it = m_vkBriefMarks.erase(it);
            continue;
        }
        // The clamp holds the scale at 1 while the display time is still behind the mark's start.
        const float fShare =
            std::clamp((fDisplayTime - it->m_fStartTime) / (it->m_fEndTime - it->m_fStartTime), 0.0f, 1.0f);
        if (pRoot)
        {
            pRoot->SetScale(1.0f - (1.0f - LAST_SCALE) * fShare);
            pRoot->Update(fDisplayTime);
        }
        ++it;
    }
}

void CMatchFxActors::StepObjects(std::int32_t iDtMs)
{
    // Retiring may launch follow-ups, which join the list: walk until no
    // finished actor is left of those present now.
    std::vector<FXActor*> vpFinished;
    for (auto it = m_lpFx.begin(); it != m_lpFx.end();)
    {
        if (!(*it)->IsFinished())
        {
            ++it;
            continue;
        }
        vpFinished.push_back(*it);
        it = m_lpFx.erase(it);
    }
    // Runs on a separate list because Retire can append to m_lpFx. Follow-ups added now stay until
    // a later step, even if they finish at once.
    for (FXActor* pActor : vpFinished)
        Retire(pActor);
    for (auto it = m_lpStateFx.begin(); it != m_lpStateFx.end();)
    {
        StateFXActor* pActor = *it;
        const CCharacter* pCharacter = pActor->GetCharacter();
        // Ties the visual to the state itself: once the character no longer has a state of that
        // name, the visual goes, even if nobody marked it finished.
        const bool bCarried =
            pCharacter && pCharacter->GetStateFxMap().find(pActor->GetStateName()) != pCharacter->GetStateFxMap().end();
        if (!pActor->IsFinished() && bCarried)
        {
            ++it;
            continue;
        }
        it = m_lpStateFx.erase(it);
        ReleaseActor(pActor);
    }
    m_vpDeletedStateFx.clear();
    // An entry goes once nothing is left: 100 ms with 40 ms steps leaves 60, 20, then -20, and the
    // third step releases it.
    for (CAfterEffect& kEntry : m_vkAfterEffects)
        kEntry.m_iRemainingMs -= iDtMs;
    const auto itEnded = std::stable_partition(m_vkAfterEffects.begin(), m_vkAfterEffects.end(),
                                               [](const CAfterEffect& k) { return k.m_iRemainingMs > 0; });
    // The ended entries are moved out before any release, so the loop below does not depend on
    // m_vkAfterEffects staying unchanged.
    std::vector<CAfterEffect> vkEnded(itEnded, m_vkAfterEffects.end());
    m_vkAfterEffects.erase(itEnded, m_vkAfterEffects.end());
    for (const CAfterEffect& kEntry : vkEnded)
        ReleaseActor(kEntry.m_pActor);
}

// Drops the pointers to an actor without releasing it. The actor is compared by address only, so
// nothing is read from it.
void CMatchFxActors::Forget(const CSceneActor* pActor)
{
    m_lpFx.remove_if([&](const FXActor* p) { return p == pActor; });
    m_lpStateFx.remove_if([&](const StateFXActor* p) { return p == pActor; });
    m_vkAfterEffects.erase(std::remove_if(m_vkAfterEffects.begin(), m_vkAfterEffects.end(),
                                          [&](const CAfterEffect& k) { return k.m_pActor == pActor; }),
                           m_vkAfterEffects.end());
}

// Empties the lists without releasing the actors they point to. Deleted states are owned here and
// are destroyed.
void CMatchFxActors::Clear()
{
    m_lpFx.clear();
    m_lpStateFx.clear();
    m_vpDeletedStateFx.clear();
    m_vkAfterEffects.clear();
    // Every end time lies below infinity, so this call detaches and releases all the brief marks,
    // which have no actor behind them.
    UpdateBriefMarks(std::numeric_limits<float>::infinity());
}
} // namespace Thalk
