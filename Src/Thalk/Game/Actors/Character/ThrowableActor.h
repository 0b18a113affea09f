#pragma once

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Utility/Identifiable.h"

namespace Thalk
{
// What a hero carries and throws: a treasure, a crate or a bomb. This holds
// the carry link of both sides; how an object leaves its carrier (put down,
// thrown to a point, thrown at a character) is each object's own. One
// instance-id space holds every throwable: the take order names it by it.
class ThrowableActor : public CCharacter, public Identifiable<ThrowableActor>
{
    SDK_CLASS_DESC(ThrowableActor, CCharacter)

public:
    bool IsCarriable() const override { return true; }
    // A breakable object (a crate that breaks on landing) may be thrown onto
    // a taken cell; the others need a free one.
    virtual bool IsBreakable() const { return false; }

    // Makes the character the carrier, or lets the object go with null: a
    // previous carrier forgets it, a new one carries it and its command ends.
    void SetCarrier(CCharacter* pCarrier);
    CCharacter* GetCarrier() const { return m_kCarrier.Get(); }
    // A take command that reached the object: false when it is carried, or
    // the taker is none, has its hands full or holds a bomb; otherwise the
    // object is shown and the taker carries it.
    bool TakeBy(CCharacter* pTaker);
    std::int32_t GetInstanceId() const { return Identifiable<ThrowableActor>::GetId(); }
    CCharacter* GetThrower() const { return m_kThrower.Get(); }

    // Puts the object down at (x, y, z); with keep it stays carried and the
    // carrier becomes its thrower (a throw follows), answering the carrier.
    // With mark the grid cell where it lies is marked.
    virtual CCharacter* Drop(float fX, float fY, float fZ, bool bKeep, bool bMark) = 0;
    // Starts a flight from the origin to the landing point; only on a carried object.
    virtual void Throw(float fLandingX, float fLandingY, float fOriginX, float fOriginY) = 0;
    // Throws at the character's current planar position and follows it.
    virtual void ThrowAt(CCharacter* pTarget, float fOriginX, float fOriginY) = 0;

protected:
    void SetThrower(CCharacter* pThrower) { m_kThrower = pThrower; }

private:
    CharacterPtr<CCharacter> m_kCarrier;
    CharacterPtr<CCharacter> m_kThrower;
};
} // namespace Thalk
