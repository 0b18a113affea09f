#pragma once

#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"

#include <memory>
#include <string>

namespace Gfx
{
class CObject;
}

namespace Thalk
{
class CCharacter;

// A ring from "Data/Cursors/" that marks a character: the selection of a
// team's hero, or a hero's team marker. Its model hangs under the marked
// character's model; a ring whose model file is absent marks without drawing.
class CActorSelection
{
public:
    static constexpr float MIN_SCALE = 0.5f;
    static constexpr float MAX_SCALE = 2.0f;
    static constexpr float BOSS_SCALE = 1.25f;

    explicit CActorSelection(const std::string& strModelFile);
    ~CActorSelection();
    CActorSelection(const CActorSelection&) = delete;
    CActorSelection& operator=(const CActorSelection&) = delete;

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

private:
    std::string m_strModelFile;
    std::shared_ptr<Gfx::CObject> m_spModel;
    CharacterPtr<CCharacter> m_kTarget;
    bool m_bInScene = false;
    bool m_bActive = false;
    float m_fScale = 1.0f;
};
} // namespace Thalk
