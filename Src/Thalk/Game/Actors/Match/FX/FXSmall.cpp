#include "Thalk/Game/Actors/Match/FX/FXSmall.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiTimeController.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

namespace Thalk
{
namespace
{
constexpr float FRAMES_PER_SECOND = 30.0f;

struct CModelDuration
{
    const char* m_szFile;
    int m_iFrames;
};

// In name order, so a lookup is a binary search. The shared reservoir's
// effects and the models of our FX data.
constexpr CModelDuration MODEL_DURATIONS[] = {
    {"aimant.nif", 50},     {"bigpince.nif", 5},          {"breakcasefx.nif", 30}, {"butterfly.nif", 239},
    {"death_pouf.nif", 45}, {"fire_timingarea.nif", 150}, {"fxempty.nif", 5},      {"levelup.nif", 60},
    {"lucioles.nif", 239},  {"pikes_area.nif", 21},       {"rest.nif", 60},
};

std::string LowerFileName(const std::string& strPath)
{
    const std::size_t uiSlash = strPath.find_last_of("/\\");
    std::string strName = uiSlash == std::string::npos ? strPath : strPath.substr(uiSlash + 1);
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
    static_assert(std::size(MODEL_DURATIONS) > 0);
    const std::string strKey = LowerFileName(strModelPath);
    const auto* itEnd = std::end(MODEL_DURATIONS);
    const auto* it = std::lower_bound(std::begin(MODEL_DURATIONS), itEnd, strKey,
                                      [](const CModelDuration& k, const std::string& s)
                                      { return std::strcmp(k.m_szFile, s.c_str()) < 0; });
    if (it == itEnd || strKey != it->m_szFile)
        return fDefault;
    return static_cast<float>(it->m_iFrames) / FRAMES_PER_SECOND;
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
