/*
 * Starts animation clips on a character and tracks how long they have run. Both play methods
 * restart the elapsed time and let StartClip pick a sequence, then StepAnimationTimer compares the
 * elapsed time with the clip's duration. The pick draws from the host's shared random generator,
 * so the number and order of calls matter to whatever draws next. The weapon node's visibility and
 * the red light penalty are handled here too.
 */
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Math/Random.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Gfx/AnimManager.h"
#include "Thalk/Gfx/RendererGame.h"

#include <cmath>

namespace Thalk
{
namespace
{
// One synchronised pick among the clip's sequences, logged as the animation
// manager logs its picks; the model plays the picked one.
std::int32_t StartClip(Gfx::CObject* pObject, const AnimationClip& kClip, float fSpeed)
{
    Sdk::CGame* pGame = Sdk::GetGame();
    SDK_ASSERT_TEXT(pGame && pGame->IsStepping(), "GetGame()->IsStepping()", "anims should be changed in step");
    // An empty clip returns before the generator is touched, so it uses up no draw and writes no
    // log line.
    if (kClip.m_viSequences.empty())
        return -1;
    CGameActorsHost* pHost = GetGameActorsHost();
    Sdk::CRandomMT* pRandom = pHost ? pHost->GetSyncRandom() : nullptr;
    std::uint32_t uiValue = 0;
    if (pRandom)
        pRandom->NextUInt(uiValue);
    // The modulo maps the draw onto the list: a value of 7 with 3 sequences gives index 1. Without
    // a generator the value stays 0 and the first sequence is taken.
    const auto uiCount = static_cast<std::uint32_t>(kClip.m_viSequences.size());
    const std::uint32_t uiIndex = uiValue % uiCount;
    AppendTurnLogF("GetRandSync (CAnimManager::Play) - Min : %d Max : %d - Value :%d", 0, static_cast<int>(uiCount - 1),
                   static_cast<int>(uiIndex));
    const std::int32_t iSequence = kClip.m_viSequences[uiIndex];
    CAnimManager* pAnim = GetGameAnimManager();
    // The draw is already made and logged here, so a missing model skips the playback but changes
    // neither the random stream nor the returned sequence.
    if (pAnim && pObject && pObject->GetActorManager())
    {
        Anim::CPlayRequest kRequest;
        kRequest.m_pActorManager = pObject->GetActorManager();
        kRequest.m_pRoot = pObject->GetRoot();
        kRequest.m_iSequence = iSequence;
        kRequest.m_fFrequency = fSpeed;
        pAnim->Anim::CManager::Play({kRequest});
    }
    return iSequence;
}
} // namespace

std::int32_t CCharacter::PlayAnimation(const AnimationClip& kClip, float fSpeed)
{
    // A speed of 0 counts as normal speed, which also keeps the division below valid.
    if (fSpeed == 0.0f)
        fSpeed = 1.0f;
    m_fAnimationElapsed = 0.0f;
    m_fAnimationLength = static_cast<float>(kClip.m_iDuration);
    m_bAnimationEnded = false;
    m_iLastSequence = StartClip(GetObject(), kClip, fSpeed);
    // Rounded up to whole units: a duration of 1000 at speed 3 gives 334.
    return static_cast<std::int32_t>(std::ceil(static_cast<float>(kClip.m_iDuration) / fSpeed));
}

// Unlike PlayAnimation, this leaves m_bAnimationEnded as it was. If the flag was set, the next
// timer step adds no time and clears it, provided the clip is longer than 0.
void CCharacter::PlayAnimationOnce(const AnimationClip& kClip, float fSpeed)
{
    m_fAnimationElapsed = 0.0f;
    m_fAnimationLength = static_cast<float>(kClip.m_iDuration);
    m_iLastSequence = StartClip(GetObject(), kClip, fSpeed);
}

void CCharacter::StepAnimationTimer(float fDtMs)
{
    if (!m_bAnimationEnded)
        m_fAnimationElapsed += fDtMs;
    m_bAnimationEnded = m_fAnimationElapsed >= m_fAnimationLength;
}

void CCharacter::SetWeaponShown(bool bShown)
{
    if (m_pWeaponNode)
        m_pWeaponNode->SetAppCulled(!bShown);
}

} // namespace Thalk

namespace Thalk
{
void CCharacter::StepRedLightPenalty()
{
    SetLife(GetLife() * 0.5f);
    SetMana(GetMana() * 0.5f);
    // HasNoLife is false for treasures and cases whatever their life, so those kinds do not die
    // here.
    if (HasNoLife())
        Die(nullptr);
}
} // namespace Thalk
