#include "Thalk/Game/Actors/Match/ActorSelection.h"

#include "Gfx/Object.h"
#include "Sdk/File/FileOperations.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gfx/RendererGame.h"

#include <algorithm>
#include <cmath>

namespace Thalk
{
namespace
{
std::shared_ptr<Gfx::CObject> LoadRingModel(const std::string& strFile)
{
    CRendererGame* pRendererGame = GetRendererGame();
    Gfx::CRenderer* pRenderer = pRendererGame ? pRendererGame->GetRenderer() : nullptr;
    const Sdk::CPath path(strFile);
    const Sdk::CPath resolved = Sdk::ResolveNameCase(path);
    if (!pRenderer || !Sdk::Exists(resolved) || Sdk::IsDirectory(resolved))
        return nullptr;
    auto spModel = std::make_shared<Gfx::CObject>();
    Gfx::CObjectInit kInit(path, NiPoint3(), pRenderer, 0);
    if (!spModel->Init(kInit) || !spModel->GetRoot())
        return nullptr;
    spModel->GetRoot()->SetAppCulled(true);
    return spModel;
}
} // namespace

CActorSelection::CActorSelection(const std::string& strModelFile)
    : m_strModelFile(strModelFile), m_spModel(LoadRingModel(strModelFile))
{
}

CActorSelection::~CActorSelection()
{
    NiNode* pRoot = GetModelRoot();
    if (pRoot && pRoot->GetParent())
        pRoot->GetParent()->DetachChild(pRoot);
}

NiNode* CActorSelection::GetModelRoot() const
{
    return m_spModel ? m_spModel->GetRoot() : nullptr;
}

void CActorSelection::SetSelected(CCharacter* pCharacter, bool bCompensate)
{
    m_kTarget = pCharacter;
    float fScale = 1.0f;
    if (pCharacter)
    {
        const Gfx::CObject* pObject = pCharacter->GetObject();
        const NiNode* pRoot = pObject ? pObject->GetRoot() : nullptr;
        if (bCompensate && pRoot && pRoot->GetScale() != 0.0f)
            fScale = 1.0f / pRoot->GetScale();
        if (pCharacter->IsBoss())
            fScale *= BOSS_SCALE;
    }
    m_fScale = std::fabs(std::clamp(fScale, MIN_SCALE, MAX_SCALE));
    if (NiNode* pRing = GetModelRoot())
        pRing->SetScale(m_fScale);
}

void CActorSelection::ShowOn(CCharacter& kCharacter)
{
    NiNode* pRing = GetModelRoot();
    const Gfx::CObject* pObject = kCharacter.GetObject();
    NiNode* pRoot = pObject ? pObject->GetRoot() : nullptr;
    if (pRing && pRoot && pRing->GetParent() != pRoot)
    {
        if (pRing->GetParent())
            pRing->GetParent()->DetachChild(pRing);
        pRoot->AttachChild(pRing);
    }
    if (pRing)
        pRing->SetAppCulled(false);
    m_bInScene = true;
    m_bActive = true;
    SetSelected(&kCharacter, true);
}

void CActorSelection::Hide()
{
    if (NiNode* pRing = GetModelRoot())
        pRing->SetAppCulled(true);
    m_bInScene = false;
}
} // namespace Thalk
