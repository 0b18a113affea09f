#pragma once

#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Gfx
{
class CObject;
}

namespace Thalk
{
class CCharacter;

// A ring from "Data/Cursors/" that marks a character or a mechanism: a
// selection, hover or attack ring, or a team or ownership marker. It waits
// hidden under the match's dynamic root and hangs under what it marks while
// shown; it draws over the ground without hiding anything. A ring whose model
// file is absent (or without renderer) marks without drawing.
class CActorSelection
{
public:
    // Less-or-equal, the comparison of the rings' depth test.
    static constexpr std::uint32_t DEPTH_LESS_EQUAL = 3;
    static constexpr float MIN_SCALE = 0.5f;
    static constexpr float MAX_SCALE = 2.0f;
    static constexpr float BOSS_SCALE = 1.25f;

    explicit CActorSelection(const std::string& strModelFile);
    ~CActorSelection();
    CActorSelection(const CActorSelection&) = delete;
    CActorSelection& operator=(const CActorSelection&) = delete;

    // Hidden under that node (the dynamic root), out of the scene.
    void InsertUnder(NiNode* pRoot);
    // Shown under a mechanism's node, with no target and scale 1.
    void ShowUnderNode(NiAVObject* pNode);
    // When it marks the character: off its model, hidden, out of the scene,
    // with no target; otherwise nothing.
    void Detach(const CCharacter* pCharacter);

    // The target and the scale: 1, or with compensation the inverse of the
    // target's model scale; a boss's ring 1.25 times that; within 0.5 to 2.
    void SetSelected(CCharacter* pCharacter, bool bCompensate);
    // Hangs the ring under the character's model, shown, in the scene and
    // active, then selects the character with compensation.
    void ShowOn(CCharacter& kCharacter);
    // Hidden and out of the scene; it stays where it hangs.
    void Hide();

    CCharacter* GetTarget() const { return m_kTarget.Get(); }
    bool IsInScene() const { return m_bInScene; }
    bool IsActive() const { return m_bActive; }
    float GetScale() const { return m_fScale; }
    const std::string& GetModelFile() const { return m_strModelFile; }
    NiNode* GetModelRoot() const;

protected:
    void HangUnder(NiNode* pParent);

private:
    std::string m_strModelFile;
    std::shared_ptr<Gfx::CObject> m_spModel;
    CharacterPtr<CCharacter> m_kTarget;
    bool m_bInScene = false;
    bool m_bActive = false;
    float m_fScale = 1.0f;
};

// Where a move order of the local hero goes: shown at the position, hidden
// again after its display time.
class CActorClicFX : public CActorSelection
{
public:
    static constexpr std::int32_t DISPLAY_MS = 500;

    using CActorSelection::CActorSelection;
    void Start(const NiPoint3& kPosition);
    // The display time runs (milliseconds of the frame).
    void Update(std::int32_t iDtMs);
    // Hidden before its time is up.
    void Stop();
    bool IsShowing() const { return m_iLeftMs > 0; }

private:
    std::int32_t m_iLeftMs = 0;
};

// The ring of a zone's reach that the match's update moves about.
class CActorZoneFX : public CActorSelection
{
public:
    using CActorSelection::CActorSelection;
    void ShowAt(const NiPoint3& kPosition);
};
} // namespace Thalk
