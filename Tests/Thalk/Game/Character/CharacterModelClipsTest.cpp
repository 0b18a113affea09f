// The game's own hero and monster models (Data/3d) against the clips their
// states play: every clip a kind's states ask for is a sequence of every
// model of that kind, and the clips move the model as the states mean it.
#include "Platform/Gamebryo/NiActorManager.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiStream.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/MonsterList/MonsterPatrol.h"
#include "Thalk/Gfx/InterpolatedObject.h"
#include "Thalk/Gui/GuiCustomScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct CModel
{
    std::string m_strFile;
    std::int32_t m_iKind;
};

template <class T> std::int32_t KindOf()
{
    return T().GetKind();
}

// Each model with its kind: a hero's, or the kind of the class the game
// builds for the monster.
std::vector<CModel> GameModels()
{
    const std::string strData = std::string(SKARVEL_PROJECT_DIR) + "/Data/3d/";
    std::vector<CModel> vkModels;
    for (const char* szHero : {"Wizard", "Thief", "Executioner"})
        vkModels.push_back({strData + "Heroes/" + szHero + "/" + szHero + ".kfm", Thalk::KIND_HERO});
    const std::pair<const char*, std::int32_t> akMonsters[] = {
        {"Gunter_Melee", KindOf<Thalk::CMonster>()},       {"Gunter_Wizard", KindOf<Thalk::CMonster>()},
        {"BigDaddy", KindOf<Thalk::CMonsterPatrolTank>()}, {"GrandMa", KindOf<Thalk::CMonsterPatrolHealer>()},
        {"Dracula", KindOf<Thalk::CMonsterBoss>()},        {"Franky", KindOf<Thalk::Franky>()},
    };
    for (const auto& [szMonster, iKind] : akMonsters)
        vkModels.push_back({strData + "Monsters/" + szMonster + "/" + szMonster + ".kfm", iKind});
    return vkModels;
}

// The clips the states of a kind can play: a monster never carries, throws,
// works a mechanism, waits or ends a round in victory or defeat.
std::vector<Thalk::EStateClip> ClipsOf(std::int32_t iKind)
{
    std::vector<Thalk::EStateClip> veClips;
    for (std::int32_t i = 0; i < Thalk::CLIP_COUNT; ++i)
    {
        const auto eClip = static_cast<Thalk::EStateClip>(i);
        const bool bHeroOnly = eClip == Thalk::CLIP_MECANISM || eClip == Thalk::CLIP_THROW ||
                               eClip == Thalk::CLIP_CARRY || eClip == Thalk::CLIP_BREATHING_CARRY ||
                               eClip == Thalk::CLIP_VICTORY || eClip == Thalk::CLIP_DEFEAT || eClip == Thalk::CLIP_WAIT;
        if (iKind == Thalk::KIND_HERO || !bHeroOnly)
            veClips.push_back(eClip);
    }
    return veClips;
}

NiActorManagerPtr Load(const std::string& strFile)
{
    NiStream kStream;
    return NiActorManager::Create(strFile.c_str(), false, true, kStream);
}

// The model after playing the sequence for fSeconds from its start.
struct CPose
{
    float m_fHeadHeight = 0.0f;
    // The up of the weapon hand (its z axis) in the world: the weapon's line.
    NiPoint3 m_kWeaponLine;
};

// The model is placed as the game places a character going along the
// direction (dx, dy).
CPose PoseAt(const std::string& strFile, std::int32_t iSequence, float fSeconds, float fDx = 0.0f, float fDy = -1.0f)
{
    CPose kPose;
    NiActorManagerPtr spActor = Load(strFile);
    if (!spActor || !spActor->SetTargetAnimation(static_cast<NiActorManager::SequenceID>(iSequence)))
        return kPose;
    NiAVObject* pRoot = spActor->GetNIFRoot();
    Thalk::CInterpolatedObject kPlace;
    if (!kPlace.Init(pRoot))
        return kPose;
    kPlace.Teleport(0.0f, 0.0f, fDx, fDy);
    int32_t iFrame = 16;
    kPlace.Update(iFrame);
    spActor->Update(0.0f);
    spActor->Update(fSeconds);
    pRoot->Update(0.0f);
    kPose.m_fHeadHeight = pRoot->GetObjectByName("Bip01 Head")->GetWorldTranslate().z;
    kPose.m_kWeaponLine = pRoot->GetObjectByName("Bip01 R Hand")->GetWorldRotate() * NiPoint3::UNIT_Z;
    return kPose;
}
} // namespace

TEST(CharacterModelClips, EveryClipOfAKindsStatesIsASequenceOfEachOfItsModels)
{
    for (const CModel& kModel : GameModels())
    {
        NiActorManagerPtr spActor = Load(kModel.m_strFile);
        ASSERT_NE(spActor, nullptr) << kModel.m_strFile;
        for (const Thalk::EStateClip eClip : ClipsOf(kModel.m_iKind))
        {
            const Thalk::AnimationClip* pClip = Thalk::GetStateClip(eClip, kModel.m_iKind);
            ASSERT_NE(pClip, nullptr) << kModel.m_strFile << " clip " << eClip;
            for (const std::int32_t iSequence : pClip->m_viSequences)
                EXPECT_NE(spActor->GetSequence(static_cast<NiActorManager::SequenceID>(iSequence)), nullptr)
                    << kModel.m_strFile << " clip " << eClip << " has no sequence " << iSequence;
        }
    }
}

TEST(CharacterModelClips, EveryAnimationOfTheHeroPreviewIsASequenceOfEachHeroModel)
{
    for (const CModel& kModel : GameModels())
    {
        if (kModel.m_iKind != Thalk::KIND_HERO)
            continue;
        NiActorManagerPtr spActor = Load(kModel.m_strFile);
        ASSERT_NE(spActor, nullptr) << kModel.m_strFile;
        for (const auto& kGroup : Thalk::CGuiCustomScene::GetAnimGroups())
            for (const std::uint32_t uiSequence : kGroup.m_vuiSequences)
                EXPECT_NE(spActor->GetSequence(uiSequence), nullptr)
                    << kModel.m_strFile << " has no sequence " << uiSequence;
    }
}

TEST(CharacterModelClips, ABlowSwingsTheWeaponDownAheadAndADeathLaysTheBodyDownToStay)
{
    for (const CModel& kModel : GameModels())
    {
        const std::int32_t iIdle = Thalk::GetStateClip(Thalk::CLIP_IDLE, kModel.m_iKind)->m_viSequences.front();
        const Thalk::AnimationClip& kHit = *Thalk::GetStateClip(Thalk::CLIP_HIT, kModel.m_iKind);
        const Thalk::AnimationClip& kDeath = *Thalk::GetStateClip(Thalk::CLIP_DEATH, kModel.m_iKind);
        const CPose kIdle = PoseAt(kModel.m_strFile, iIdle, 0.8f);
        EXPECT_GT(kIdle.m_fHeadHeight, 1.5f) << kModel.m_strFile;
        EXPECT_GT(kIdle.m_kWeaponLine.z, 0.9f) << kModel.m_strFile;
        // At the blow's middle (where it lands) the weapon points ahead, not
        // up: along where the character goes, whichever way the game turns it
        // (at rest (0, -1), where the previews' camera sits).
        for (const std::int32_t iBlow : kHit.m_viSequences)
        {
            for (const auto& [fDx, fDy] : {std::pair{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-0.6f, -0.8f}})
            {
                const CPose kStrike =
                    PoseAt(kModel.m_strFile, iBlow, static_cast<float>(kHit.m_iDuration) * 0.0005f, fDx, fDy);
                const std::string strCase = kModel.m_strFile + " blow " + std::to_string(iBlow) + " going " +
                                            std::to_string(fDx) + ", " + std::to_string(fDy);
                EXPECT_LT(kStrike.m_kWeaponLine.z, 0.3f) << strCase;
                EXPECT_GT(kStrike.m_kWeaponLine.x * fDx + kStrike.m_kWeaponLine.y * fDy, 0.9f) << strCase;
                EXPECT_GT(kStrike.m_fHeadHeight, 1.5f) << strCase;
            }
        }
        // At the end of its death, and a second after it, the body lies on the ground.
        const float fDeath = static_cast<float>(kDeath.m_iDuration) * 0.001f;
        for (const float fAt : {fDeath, fDeath + 1.0f})
            EXPECT_LT(PoseAt(kModel.m_strFile, kDeath.m_viSequences.front(), fAt).m_fHeadHeight, 0.6f)
                << kModel.m_strFile << " at " << fAt;
    }
}
