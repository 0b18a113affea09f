#pragma once

#include "Thalk/Game/Actors/Character/ThrowableActor.h"

#include <string>

namespace Thalk
{
class MecaSpawnZone;

// The init record of a crate: a character's record with the crate's name,
// the name of its definition in the crate list.
class CCaseActorInit : public CCharacterInit
{
    SDK_CLASS_DESC(CCaseActorInit, CCharacterInit)

public:
    CCaseActorInit(Sdk::CActor* pParent, const NiPoint3& kPosition, const Sdk::CPath& modelDirectory,
                   const Sdk::CPath& modelPath, std::string strCaseName)
        : CCharacterInit(pParent, kPosition, modelDirectory, modelPath), m_strCaseName(std::move(strCaseName))
    {
    }

    std::string m_strCaseName;
};

// A crate: carried and thrown like any throwable; a breakable one leaves
// the match where it lands. Either kind launches its definition's OnThrow
// FX there, with its thrower as launcher.
class CaseActor : public ThrowableActor
{
    SDK_CLASS_DESC(CaseActor, ThrowableActor)

public:
    CaseActor();

    bool Init(const Sdk::CActorInit* pInit) override;
    // Only a crate of the same name is reused.
    bool Reset(const Sdk::CActorInit* pInit) override;
    bool IsCase() const override { return true; }
    const std::string& GetCaseName() const { return m_strCaseName; }
    // The content text of the creation: the index, in the mechanism
    // manager's list, of the spawn zone that made the crate.
    void SetContent(const std::string& strContent);
    MecaSpawnZone* GetSpawnZone() const { return m_pSpawnZone; }

    void OnRoundEnd() override;

protected:
    void OnLanded() override;

private:
    std::string m_strCaseName;
    MecaSpawnZone* m_pSpawnZone = nullptr;
};
} // namespace Thalk
