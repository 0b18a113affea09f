/*
 * Loads a ring model and moves it about the scene graph to mark a character, a node or a point.
 * The ring starts culled, and showing or hiding it flips the cull flag on its root instead of
 * reloading the model. A ring on a character becomes a child of that character's root and so
 * inherits its movement and scale. The timed and zone effects set only a translation, so they need
 * a parent from InsertUnder or similar first. If loading fails, the root is null and the
 * scene-graph steps are skipped.
 */
#include "Thalk/Game/Actors/Match/ActorSelection.h"

#include "Gfx/Object.h"
#include "Platform/Gamebryo/NiProperty.h"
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
    // A model's textures lie in "Textures" beside it.
    kInit.AddTextureFolder(path.GetParent() / Sdk::CPath("Textures"));
    if (!spModel->Init(kInit) || !spModel->GetRoot())
        return nullptr;
    NiNode* pRoot = spModel->GetRoot();
    pRoot->SetAppCulled(true);
    NiZBufferPropertyPtr spDepth = new NiZBufferProperty;
    spDepth->SetZBufferTest(true);
    // Depth is tested but not written: nearer geometry covers the ring, while the ring never
    // blocks what is drawn after it.
    spDepth->SetZBufferWrite(false);
    spDepth->SetTestFunction(CActorSelection::DEPTH_LESS_EQUAL);
    pRoot->AttachProperty(spDepth);
    pRoot->UpdateProperties();
    return spModel;
}
} // namespace

CActorSelection::CActorSelection(const std::string& strModelFile)
    : m_strModelFile(strModelFile), m_spModel(LoadRingModel(strModelFile))
{
}

CActorSelection::~CActorSelection()
{
    // A parent node holds its own reference to the ring, so without this detach the ring would
    // stay in the scene after its owner is gone.
    NiNode* pRoot = GetModelRoot();
    if (pRoot && pRoot->GetParent())
        pRoot->GetParent()->DetachChild(pRoot);
    // The renderer's passes forget its meshes before they go.
    if (m_spModel)
        m_spModel->Release();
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
        // The ring inherits the root's scale, so the inverse cancels it: a root scaled by 2 gives
        // 0.5, and 2 * 0.5 leaves the ring at its modelled size, unless the limits below cut in.
        // The zero test guards the division.
        if (bCompensate && pRoot && pRoot->GetScale() != 0.0f)
            fScale = 1.0f / pRoot->GetScale();
        if (pCharacter->IsBoss())
            fScale *= BOSS_SCALE;
    }
    m_fScale = std::fabs(std::clamp(fScale, MIN_SCALE, MAX_SCALE));
    if (NiNode* pRing = GetModelRoot())
        pRing->SetScale(m_fScale);
}

void CActorSelection::HangUnder(NiNode* pParent)
{
    NiNode* pRing = GetModelRoot();
    // With a null parent the ring stays where it is.
    if (!pRing || !pParent || pRing->GetParent() == pParent)
        return;
    // Kept alive while it changes parents.
    NiNodePtr spKeep = pRing;
    if (pRing->GetParent())
        pRing->GetParent()->DetachChild(pRing);
    pParent->AttachChild(pRing);
}

void CActorSelection::InsertUnder(NiNode* pRoot)
{
    HangUnder(pRoot);
    if (NiNode* pRing = GetModelRoot())
        pRing->SetAppCulled(true);
    m_bInScene = false;
}

void CActorSelection::ShowOn(CCharacter& kCharacter)
{
    const Gfx::CObject* pObject = kCharacter.GetObject();
    HangUnder(pObject ? pObject->GetRoot() : nullptr);
    if (NiNode* pRing = GetModelRoot())
        pRing->SetAppCulled(false);
    m_bInScene = true;
    m_bActive = true;
    SetSelected(&kCharacter, true);
}

void CActorSelection::ShowUnderNode(NiAVObject* pNode)
{
    HangUnder(NiDynamicCast<NiNode>(pNode));
    if (NiNode* pRing = GetModelRoot())
        pRing->SetAppCulled(false);
    m_bInScene = true;
    m_bActive = true;
    // A null target restarts the scale from 1 and makes Detach ignore this ring, since it acts
    // only on a matching, non-null character.
    SetSelected(nullptr, true);
}

void CActorSelection::Detach(const CCharacter* pCharacter)
{
    // A character that is no longer the target must not take the ring away from its successor.
    if (!pCharacter || GetTarget() != pCharacter)
        return;
    if (NiNode* pRing = GetModelRoot())
    {
        if (pRing->GetParent())
            pRing->GetParent()->DetachChild(pRing);
        pRing->SetAppCulled(true);
    }
    m_bInScene = false;
    m_kTarget = nullptr;
}

void CActorSelection::Hide()
{
    // Parent and target are kept, unlike in Detach.
    if (NiNode* pRing = GetModelRoot())
        pRing->SetAppCulled(true);
    m_bInScene = false;
}

void CActorClicFX::Start(const NiPoint3& kPosition)
{
    if (NiNode* pRing = GetModelRoot())
    {
        pRing->SetTranslate(kPosition);
        pRing->SetAppCulled(false);
        // Refreshes the world transform at once, so the ring isn't drawn at its previous place.
        pRing->Update(0.0f);
    }
    // Starting again while the ring is visible restores the full display time.
    m_iLeftMs = DISPLAY_MS;
}

void CActorClicFX::Update(std::int32_t iDtMs)
{
    if (m_iLeftMs <= 0)
        return;
    m_iLeftMs -= iDtMs;
    // With 30 ms left and a 50 ms step the count falls to -20 and the ring is hidden; later calls
    // then stop at the first test.
    if (m_iLeftMs <= 0)
        Hide();
}

void CActorClicFX::Stop()
{
    m_iLeftMs = 0;
    Hide();
}

// No timer runs here: the ring stays visible until something hides it.
void CActorZoneFX::ShowAt(const NiPoint3& kPosition)
{
    if (NiNode* pRing = GetModelRoot())
    {
        pRing->SetTranslate(kPosition);
        pRing->SetAppCulled(false);
        pRing->Update(0.0f);
    }
}
} // namespace Thalk
