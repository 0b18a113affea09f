#pragma once

#include "Thalk/Game/Actors/Character/ThrowableActor.h"

#include <string>
#include <vector>

namespace CharacterTest
{
// A carriable object that records how its carrier lets it go; a treasure or
// a bomb by its flags. Put down without keep it is no longer carried; thrown
// it leaves its carrier.
class CThrowableDouble : public Thalk::ThrowableActor
{
    SDK_CLASS_DESC(CThrowableDouble, Thalk::ThrowableActor)

public:
    struct CCall
    {
        std::string m_strWhat;
        float m_afValues[4];
        bool m_bKeep;
        bool m_bMark;
        Thalk::CCharacter* m_pTarget;
    };

    bool IsTreasure() const override { return m_bTreasure; }
    bool IsBomb() const override { return m_bBombObject; }

    Thalk::CCharacter* Drop(float fX, float fY, float fZ, bool bKeep, bool bMark) override
    {
        m_vkCalls.push_back({"Drop", {fX, fY, fZ, 0.0f}, bKeep, bMark, nullptr});
        if (bKeep)
        {
            SetThrower(GetCarrier());
            return GetCarrier();
        }
        SetCarrier(nullptr);
        return nullptr;
    }
    void Throw(float fLandingX, float fLandingY, float fOriginX, float fOriginY) override
    {
        m_vkCalls.push_back({"Throw", {fLandingX, fLandingY, fOriginX, fOriginY}, false, false, nullptr});
        SetCarrier(nullptr);
    }
    void ThrowAt(Thalk::CCharacter* pTarget, float fOriginX, float fOriginY) override
    {
        m_vkCalls.push_back({"ThrowAt", {fOriginX, fOriginY, 0.0f, 0.0f}, false, false, pTarget});
        SetCarrier(nullptr);
    }

    bool m_bTreasure = false;
    bool m_bBombObject = false;
    std::vector<CCall> m_vkCalls;
};
} // namespace CharacterTest
