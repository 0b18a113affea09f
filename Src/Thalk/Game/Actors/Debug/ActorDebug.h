#pragma once

#include "Thalk/Game/Actors/ActorSwitchClassMembers.h"

#include <memory>

namespace Sdk
{
class CInputCommandContext;
class CInputKey;
} // namespace Sdk

namespace Thalk
{
class CActorGui;
class CDebugInfos;

class CActorDebugInit : public CActorSettingsInit
{
    SDK_CLASS_DESC(CActorDebugInit, CActorSettingsInit)

public:
    using CActorSettingsInit::CActorSettingsInit;
};

// The game's debugging aids: script functions for network and profiling
// tests, the keys of the "Debug" input context (game speed, scene dump,
// debug lines, the debug pages) and the debug pages shown in the console.
class CActorDebug : public CActor
{
    SDK_CLASS_DESC(CActorDebug, CActor)

public:
    static constexpr const char* SCENE_DUMP_FILE = "Scene.nif";
    static constexpr float MAX_SPEED = 16.0f;
    static constexpr float MIN_SPEED = 0.001f;

    CActorDebug();
    ~CActorDebug() override;

    bool Init(const Sdk::CActorInit* pInit) override;
    void Release() override;
    bool Update(const unsigned& uiDt) override;

    // Writes the renderer's scene to "Scene.nif" in the user folder; false
    // without a scene, when the file cannot be written or when the dump
    // changed the scene's reference count.
    bool DumpSceneGraph();

    CDebugInfos* GetDebugInfos() const { return m_pDebugInfos.get(); }
    Sdk::CInputCommandContext* GetKeyActions() const { return m_pKeyActions.get(); }

    // The key actions, by their command names.
    void OnIncSpeed(Sdk::CInputKey* pKey);
    void OnDecSpeed(Sdk::CInputKey* pKey);
    void OnCameraFree(Sdk::CInputKey* pKey);
    void OnDumpSceneGraph(Sdk::CInputKey* pKey);
    void OnNextDebugInfos(Sdk::CInputKey* pKey);
    void OnPrevDebugInfos(Sdk::CInputKey* pKey);
    void OnToggleDebugLines(Sdk::CInputKey* pKey);

private:
    bool RegisterKeyActions();
    void RegisterScriptFunctions();

    std::unique_ptr<Sdk::CInputCommandContext> m_pKeyActions;
    std::unique_ptr<CDebugInfos> m_pDebugInfos;
};
} // namespace Thalk
