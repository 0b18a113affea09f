#pragma once

#include "Platform/Gamebryo/NiMath.h"
#include "Thalk/Game/Actors/Match/AbstractBuilder.h"
#include "Thalk/Game/Actors/Match/FX/FXActor.h"
#include "Thalk/Game/Actors/Match/FX/FXClassTable.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

class NiNode;

namespace Gfx
{
class CObject;
}

namespace Thalk
{
class CActorMatch;
class FXDummy;
class StateFX;
class StateFXActor;

// The FX actors of one match: the FX list and the state-FX list, their
// creation, the retirement of finished actors at the object step, the
// after-effects they leave and the state-FX records removed from
// characters, freed at the next object step. Owned by the match; the
// actors themselves are the match's children in the kit's actor store.
class CMatchFxActors : public IFxActorCreator
{
public:
    using CRegistry = CAbstractBuilder<FXActor, Sdk::CActor, CFxActorInit>;

    // What the FX actors need of neighbours that keep their own rules: the
    // launches by the FX manager, the traps and the crates.
    class IFxNeighbours
    {
    public:
        virtual ~IFxNeighbours() = default;
        virtual bool LaunchOnCharacter(CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                                       CCharacter* pTarget) = 0;
        virtual bool LaunchOnAreaByName(CCharacter* pLauncher, const std::string& strFx, const NiPoint3& kPosition,
                                        const NiPoint3& kTarget) = 0;
        virtual CCharacter* CreateTrap(const std::string& strFile, const NiPoint3& kPosition, CCharacter* pOwner,
                                       const FX* pFx) = 0;
        virtual CCharacter* GetTrapOwner(const CCharacter& kTrap) const = 0;
        virtual std::string GetTrapCompetence(const CCharacter& kTrap) const = 0;
        virtual std::int32_t GetTrapMaxNumber(const CCharacter& kTrap) const = 0;
        virtual CCharacter* CreateCase(const std::string& strName, const NiPoint3& kPosition,
                                       const std::string& strFirst, const std::string& strSecond) = 0;
    };

    explicit CMatchFxActors(CActorMatch& kMatch);
    ~CMatchFxActors() override;
    CMatchFxActors(const CMatchFxActors&) = delete;
    CMatchFxActors& operator=(const CMatchFxActors&) = delete;

    // The class builders by FX name, registered by the FX class table, and
    // the FX manager's launches made through this match; Unbind undoes both.
    void Bind();
    void Unbind();
    CRegistry& GetRegistry() { return *m_pRegistry; }
    IFxNeighbours& GetNeighbours() { return *m_pNeighbours; }
    // Null restores the FX manager's launches and no traps nor crates.
    void SetNeighbours(IFxNeighbours* pNeighbours);

    // Creations (inside a step). A dummy without definition is refused.
    FXDummy* CreateFXDummy(bool bAdd, const FX* pFx, NiNode* pParent, bool bRotation, const NiPoint3& kPosition,
                           const std::string& strModelFile);
    FXDummy* CreateReservoirFX(bool bAdd, NiNode* pParent, bool bRotation, const NiPoint3& kPosition,
                               const std::string& strEffect);
    // The visual of a state FX, under pParent (a node of a model), or under
    // the launcher's model root without one.
    bool CreateStateFXActor(const StateFX& kStateFx, CCharacter* pTarget, CCharacter* pLauncher,
                            NiNode* pParent = nullptr);
    // Takes a record a character removed; it is freed at the next object step.
    void DeleteStateFX(std::unique_ptr<StateFX> pStateFx, CCharacter* pCharacter);
    // The actor of one entity: the main one of the definition's class by its
    // name through the registry, the others as dummies. An anchor character
    // places it at its ground position raised to 0.5.
    FXActor* LaunchFxEntity(const CFxLaunchInfo& kEntity, CCharacter* pLauncher, const FX* pFx, NiNode*& pAnchor,
                            const NiPoint3& kPosition, CCharacter* pAnchorCharacter, float fDuration);
    // LaunchFxEntity, then the launch parameter applies itself to the actor,
    // which joins the FX list under the anchor.
    FXActor* LaunchFx(const CFxLaunchInfo& kEntity, CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                      CCharacter* pAnchorCharacter, float fDuration, const std::function<void(FXActor&)>& fnApply);
    // The FX manager's four launches: null unless the parameter is valid.
    FXActor* LaunchFxOnArea(const CFxLaunchInfo& kInfo, CCharacter* pLauncher, const FX& kFx,
                            const FxParams::CFxParameter_Area& kParameter) override;
    FXActor* LaunchFxOnCharacter(const CFxLaunchInfo& kInfo, CCharacter* pLauncher, const FX& kFx,
                                 const FxParams::CFxParameter_Character& kParameter) override;
    FXActor* LaunchFxOnMeca(const CFxLaunchInfo& kInfo, CCharacter* pLauncher, const FX& kFx,
                            const FxParams::IFXParameter& kParameter) override;
    FXActor* LaunchFxOnSelf(const CFxLaunchInfo& kInfo, CCharacter* pLauncher, const FX& kFx,
                            const FxParams::CFxParameter_Self& kParameter) override;
    // The sub-effects that follow an actor, by name, as added dummies.
    void PlaySubFx(FXActor& kActor, const std::set<std::string>& setNames);
    void FinishFx(FXActor* pActor, bool bSpawn);
    // A broken concentration: every FX actor of the launcher from that
    // definition is finished (FinishFx) and marked to leave.
    void EndConcentrationFx(const CCharacter* pLauncher, const FX* pFx, bool bSpawn);
    // Ends the launcher's FX actors whose definition's category bit is in the mask.
    void StopLauncherFX(const CCharacter* pLauncher, std::uint32_t uiCategoryMask);
    // Every zone FX takes in or out a character moved at once.
    void NotifyZones(CCharacter* pCharacter);
    // Every FX actor forgets an actor that leaves the match.
    void OnActorRemoved(const CSceneActor* pActor);
    // The model of an ended FX, shown for that long as a plain scene actor.
    void CreateAfterEffect(std::shared_ptr<Gfx::CObject> spObject, std::int32_t iLifetimeMs);

    // A mark of what an FX did in one step, drawn on the ground at the place
    // for that long of the match's time: the display's alone, no actor, so
    // the simulation never meets it. It shrinks to two fifths as it goes.
    struct CBriefMark
    {
        std::shared_ptr<Gfx::CObject> m_spObject;
        float m_fStartTime;
        float m_fEndTime;
    };
    void ShowBriefMark(const std::string& strModelFile, const NiPoint3& kPosition, float fSeconds);
    // Each frame: the marks at the display's time, those over taken away.
    void UpdateBriefMarks(float fDisplayTime);
    const std::vector<CBriefMark>& GetBriefMarks() const { return m_vkBriefMarks; }

    // The object step: finished FX actors leave (their follow-ups played,
    // their after-effect left, OnEnd told), finished state-FX actors leave,
    // removed state-FX records are freed, after-effects run out.
    void StepObjects(std::int32_t iDtMs);
    // The match's end: the lists forget their actors (the match releases them).
    void Clear();
    // An actor being released leaves every list.
    void Forget(const CSceneActor* pActor);

    const std::list<FXActor*>& GetFxList() const { return m_lpFx; }
    const std::list<StateFXActor*>& GetStateFxList() const { return m_lpStateFx; }
    std::size_t GetDeletedStateFxCount() const { return m_vpDeletedStateFx.size(); }
    std::size_t GetAfterEffectCount() const { return m_vkAfterEffects.size(); }
    // The match camera's position, for the beams; false without camera.
    static bool GetCameraPosition(NiPoint3& kPosition);

private:
    struct CAfterEffect
    {
        CSceneActor* m_pActor;
        std::int32_t m_iRemainingMs;
    };

    void AddToFxList(FXActor* pActor, NiNode* pParent);
    FXDummy* MakeDummy(bool bAdd, const FX* pFx, NiNode* pParent, bool bRotation, const NiPoint3& kPosition,
                       const Sdk::CPath& folder, const Sdk::CPath& model);
    void Retire(FXActor* pActor);
    void ReleaseActor(CSceneActor* pActor);
    NiNode* GetWorldNode() const;

    CActorMatch& m_kMatch;
    std::unique_ptr<CRegistry> m_pRegistry;
    std::unique_ptr<IFxNeighbours> m_pDefaultNeighbours;
    IFxNeighbours* m_pNeighbours;
    std::list<FXActor*> m_lpFx;
    std::list<StateFXActor*> m_lpStateFx;
    std::vector<std::unique_ptr<StateFX>> m_vpDeletedStateFx;
    std::vector<CAfterEffect> m_vkAfterEffects;
    std::vector<CBriefMark> m_vkBriefMarks;
};

// Registers under the key the builder of the FX actor class; false for a
// taken key or a value outside the classes.
bool RegisterFxActorClass(CMatchFxActors::CRegistry& kRegistry, const std::string& strKey, EFxActorClass eClass);
} // namespace Thalk
