#pragma once

#include "Gfx/Object.h"
#include "Platform/Gamebryo/NiMath.h"
#include "Sdk/File/Path.h"
#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NiAVObject;

namespace Thalk
{
class CInterpolatedObject;

// The nodes of a model that fade (a hero's, a monster's or a trap's own list).
using CFadeNodeList = std::vector<NiAVObject*>;

// The opacity of the character-shaded nodes of the list ("Mk_Character",
// "Mk_CharacterReflection"; others are skipped): below 1.0 their
// "g_vModulateColor" becomes (1, 1, 1, alpha); 1.0 or more removes it.
void SetFadeOnNodes(const CFadeNodeList& kNodes, float fAlpha);
// The list becomes the character-shaded nodes of the tree, in walk order.
void CollectFadeNodes(NiAVObject* pRoot, CFadeNodeList& kNodes);

// How a scene actor gets its model: loaded from a file at a position, or an
// object already loaded that the actor takes over.
class CSceneActorInit : public Sdk::CActorInit
{
    SDK_CLASS_DESC(CSceneActorInit, Sdk::CActorInit)

public:
    // Takes over an existing object: no paths, position (0, 0, 0).
    explicit CSceneActorInit(std::shared_ptr<Gfx::CObject> spExistingObject);
    // Loads the model with the game's renderer; the folder "<directory>/Textures"
    // joins the texture folders.
    CSceneActorInit(Sdk::CActor* pParent, const NiPoint3& kPosition, const Sdk::CPath& modelDirectory,
                    const Sdk::CPath& modelPath);
    CSceneActorInit(const CSceneActorInit& other) = default;

    Sdk::CActor* m_pParent = nullptr;
    Gfx::CObjectInit m_kInit3DCharacter;
    NiPoint3 m_kPosition;
    Sdk::CPath m_pathModel;
    std::shared_ptr<Gfx::CObject> m_spExistingObject;
};

// An actor with a model in the match's scene, whose position and orientation
// are set in fixed steps through its interpolated object and drawn between them.
class CSceneActor : public CActor
{
    SDK_CLASS_DESC(CSceneActor, CActor)

public:
    CSceneActor();
    ~CSceneActor() override;

    bool Init(const Sdk::CActorInit* pInit) override;
    // While the match runs, the interpolated object takes the pose the last
    // step set, then the kit's step runs.
    bool StepSelf(const unsigned& uiDt) override;
    // Each frame while the match runs, a model in the match's dynamic scene
    // is drawn between the last two steps' poses, then the kit's update runs.
    bool UpdateSelf(const unsigned& uiDt) override;
    // A reused actor for a new spawn; false when it cannot be reused.
    virtual bool Reset(const Sdk::CActorInit* pInit);
    virtual void UpdateHeight() {}
    virtual void RemoveExpiredStateFX() {}
    void Release() override;

    Gfx::CObject* GetObject() const { return m_spObject.get(); }
    CInterpolatedObject* GetInterpolatedObject() const { return m_pInterpolated.get(); }
    // The current position of the interpolated object, at height 0; the
    // origin without one.
    NiPoint3 GetPosition() const;
    // Sets the interpolated object's three poses to the point, identity orientation.
    void PlaceAt(float fX, float fY);

    CFadeNodeList* GetFadeProperty() const { return m_pFadeProperty; }
    void SetFadeProperty(CFadeNodeList* pList) { m_pFadeProperty = pList; }
    bool IsRemovalScheduled() const { return m_bRemovalScheduled; }
    void ScheduleRemoval(std::int32_t iDelayMs)
    {
        m_bRemovalScheduled = true;
        m_iRemovalDelay = iDelayMs;
    }
    void ClearRemovalSchedule() { m_bRemovalScheduled = false; }
    std::int32_t GetRemovalDelay() const { return m_iRemovalDelay; }
    // Whether the match shows the actor in its scene.
    bool IsShown() const { return m_bShown; }
    void SetShown(bool b) { m_bShown = b; }
    bool IsVisibilityManaged() const { return m_bVisibilityManaged; }
    void SetVisibilityManaged(bool b) { m_bVisibilityManaged = b; }

protected:
    // Hands the model over (to an after-effect); the actor keeps none.
    std::shared_ptr<Gfx::CObject> TakeObject() { return std::move(m_spObject); }
    void ResetSceneFlags();
    void ReleaseSceneObjects();

private:
    CFadeNodeList* m_pFadeProperty = nullptr;
    std::unique_ptr<CInterpolatedObject> m_pInterpolated;
    std::shared_ptr<Gfx::CObject> m_spObject;
    bool m_bRemovalScheduled = false;
    std::int32_t m_iRemovalDelay = 0;
    bool m_bVisibilityManaged = true;
    bool m_bShown = false;
};
} // namespace Thalk
