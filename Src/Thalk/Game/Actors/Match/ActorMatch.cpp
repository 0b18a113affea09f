#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include "Thalk/Game/Actors/Character/CharacterPtr.h"

namespace Thalk
{
CActorMatch::CActorMatch() = default;

CActorMatch::~CActorMatch() = default;

void CActorMatch::ResetCharacterRefs()
{
    const std::size_t uiLeft = CharacterPtrBase::ResetRegistry();
    SDK_ASSERT_TEXT(uiLeft == 0, "CharacterPtrBase::GetRegistrySize() == 0",
                    "character references left between matches");
}

bool CActorMatch::Init(const Sdk::CActorInit* pInit)
{
    ResetCharacterRefs();
    return CActor::Init(pInit);
}

void CActorMatch::Release()
{
    // The characters are released with the children, before the check.
    CActor::Release();
    m_pLocalHero = nullptr;
    m_pPathFind.reset();
    ResetCharacterRefs();
}
} // namespace Thalk
