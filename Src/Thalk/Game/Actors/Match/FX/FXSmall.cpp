/*
 * Runs two actors that only show a model, and the table of animation lengths one of them relies
 * on. FXDummy looks up its lifetime at Init and its steps count up to it; StateFXActor keeps no
 * clock here and leaves the match's FX actors when released. Both start their model's animations
 * at the match's display time.
 */
#include "Thalk/Game/Actors/Match/FX/FXSmall.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiTimeController.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace Thalk
{
namespace
{
constexpr float FRAMES_PER_SECOND = 30.0f;

// The model durations the data generator writes, by lower-case file name
// with its extension, in frames.
constexpr const char* MODEL_DURATIONS_FILE = "Data/FX/ModelDurations.xml";
// Frames beyond this would be minutes of animation: a hostile or broken row.
constexpr int MAX_FRAMES = 30 * 600;

// A file that cannot be opened gives an empty table, so each lookup then returns its default. For
// two rows with the same name, emplace keeps the first.
std::map<std::string, int> LoadModelDurations()
{
    std::map<std::string, int> kTable;
    const std::unique_ptr<Sdk::CDataTree> pRoot(Sdk::OpenEmbeddedFile(MODEL_DURATIONS_FILE));
    for (int i = 0; pRoot && i < pRoot->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pModel = pRoot->GetChildAt(i);
        const Sdk::CDataTree* pFile = pModel->GetChild("File");
        const Sdk::CDataTree* pFrames = pModel->GetChild("Frames");
        const int iFrames = pFrames ? pFrames->m_Value.ToInt() : 0;
        if (pFile && iFrames > 0 && iFrames <= MAX_FRAMES)
            kTable.emplace(pFile->m_Value.ToString(), iFrames);
    }
    return kTable;
}

std::string LowerFileName(const std::string& strPath)
{
    const std::size_t uiSlash = strPath.find_last_of("/\\");
    std::string strName = uiSlash == std::string::npos ? strPath : strPath.substr(uiSlash + 1);
    // The table's keys are lower case, so "Data/FX/Fire.NIF" must become "fire.nif". The unsigned
    // char keeps tolower from getting a negative value, which is undefined.
    std::transform(strName.begin(), strName.end(), strName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strName;
}

void StartModelControllers(const CSceneActor& kActor)
{
    const CActorMatch* pMatch = GetActorMatch();
    if (kActor.GetObject() && kActor.GetObject()->GetRoot())
        NiTimeController::StartAnimations(kActor.GetObject()->GetRoot(), pMatch ? pMatch->GetDisplayTime() : 0.0f);
}
} // namespace

float GetModelDuration(const std::string& strModelPath, float fDefault)
{
    // Built on first use and kept for the run.
    static const std::map<std::string, int> s_kDurations = LoadModelDurations();
    const auto it = s_kDurations.find(LowerFileName(strModelPath));
    // Frames become seconds: 45 frames give 1.5 s.
    return it == s_kDurations.end() ? fDefault : static_cast<float>(it->second) / FRAMES_PER_SECOND;
}

bool FXDummy::Init(const Sdk::CActorInit* pInit)
{
    if (!FXActor::Init(pInit))
        return false;
    if (const auto* pSceneInit = Sdk::DynamicCast<const CSceneActorInit>(pInit))
        m_fLifetime = GetModelDuration(pSceneInit->m_pathModel.ToString(), m_fLifetime);
    StartModelControllers(*this);
    SetResidueTime(1.0f);
    return true;
}

bool FXDummy::StepFX(const unsigned& uiDt)
{
    if (!FXActor::StepFX(uiDt))
        return false;
    m_fElapsed += static_cast<float>(uiDt) * 0.001f;
    if (m_fLifetime <= m_fElapsed)
        SetFinished();
    return true;
}

void StateFXActor::Release()
{
    // The match's FX actors must forget this one before the base class releases it, or they could
    // be left with a pointer to a dead actor.
    if (CActorMatch* pMatch = GetActorMatch())
        pMatch->GetFxActors().Forget(this);
    CSceneActor::Release();
}

bool StateFXActor::Init(const Sdk::CActorInit* pInit)
{
    if (!CSceneActor::Init(pInit))
        return false;
    StartModelControllers(*this);
    return true;
}
} // namespace Thalk
