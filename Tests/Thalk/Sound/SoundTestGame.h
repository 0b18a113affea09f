/*
 * Stands in for the game that the sound layer asks for its files, options, clock, camera and
 * actors. Creating the object registers it as the current game, and its answers come straight from
 * public members, so a test changes the world by assigning to them. The two helper functions build
 * the settings trees from which a manager loads its groups.
 */
#pragma once

#include "Sdk/Data/DataTree.h"
#include "Sdk/File/System.h"
#include "Sdk/Math/Random.h"
#include "Sdk/Sound/SoundSystem.h"
#include "Thalk/Sound/SoundGame.h"
#include "Thalk/Sound/SoundManager.h"

#include "Support/SoundFiles.h"
#include "Support/TempDir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Test
{
// The running game as the sound layer sees it: a data folder in a temporary
// folder, options, game variables, a clock speed, a camera and actors that
// the test sets.
class CSoundTestGame : public Thalk::CSoundGame
{
public:
    // The file system must be initialised before its directories are set. Registration comes last,
    // when the object is ready to answer.
    CSoundTestGame()
    {
        m_files.Init();
        m_files.GetConfig()->SetCurrentDirectory(m_dir.Path().string());
        m_files.GetConfig()->SetDataDirectory("Data");
        Thalk::SetSoundGame(this);
    }
    // Unregisters while the members still exist, so the sound layer is not left with a pointer to
    // a dead game. One such game may live at a time, as the registration is global.
    ~CSoundTestGame() override { Thalk::SetSoundGame(nullptr); }

    Thalk::CSoundManager* GetSoundManager() override { return m_pManager; }
    Sdk::CRandomMT* GetLocalRandom() override { return &m_random; }
    Sdk::CFileSystem* GetFileSystem() override { return &m_files; }
    // A variable that the test has not set gives the caller's default.
    bool GetScriptBool(const std::string& strName, bool bDefault) override
    {
        auto it = m_variables.find(strName);
        return it == m_variables.end() ? bDefault : it->second;
    }
    bool GetSoundHardware() override { return m_bHardware; }
    float GetMusicVolume() override { return m_fMusicVolume; }
    void SetMusicVolume(float fVolume) override { m_fMusicVolume = fVolume; }
    float GetFxVolume() override { return m_fFxVolume; }
    void SetFxVolume(float fVolume) override { m_fFxVolume = fVolume; }
    float GetClockScale() override { return m_fClockScale; }
    bool GetListenerCamera(Sdk::Math::CVector3& vPosition, Sdk::Math::CVector3& vDirection) override
    {
        // Without a camera the two outputs stay untouched, so the caller has to look at the result
        // before using them.
        if (!m_bCamera)
            return false;
        vPosition = m_vCamera;
        vDirection = m_vCameraDirection;
        return true;
    }
    bool HasActor(const Sdk::CID& kId) override { return m_actors.count(kId.GetRevision()) > 0; }
    // Finds actors by revision alone; two IDs that differ only in their other parts are the same
    // actor here.
    bool GetActorPosition(const Sdk::CID& kId, Sdk::Math::CVector3& vPosition) override
    {
        auto it = m_actors.find(kId.GetRevision());
        if (it == m_actors.end())
            return false;
        vPosition = it->second;
        return true;
    }
    // Only records the request, so a test can check which tickets asked and how often.
    void CheckNextMusic(Thalk::CSoundTicket* pTicket) override { m_vNextMusic.push_back(pTicket); }

    // A file under the data folder.
    std::filesystem::path DataPath(const std::string& strName) const { return m_dir / ("Data/" + strName); }

    // Declared first and so destroyed last: the folder outlives the file system that works in it.
    CTempDir m_dir;
    Sdk::CFileSystem m_files;
    // The fixed seed makes the random choices the same in each run.
    Sdk::CRandomMT m_random{1234};
    // Not owned. The test sets it and clears it before the manager goes.
    Thalk::CSoundManager* m_pManager = nullptr;
    std::map<std::string, bool> m_variables;
    bool m_bHardware = false;
    float m_fMusicVolume = 1.0f;
    float m_fFxVolume = 1.0f;
    float m_fClockScale = 1.0f;
    bool m_bCamera = false;
    Sdk::Math::CVector3 m_vCamera;
    Sdk::Math::CVector3 m_vCameraDirection{0.0f, 1.0f, 0.0f};
    std::map<std::uint32_t, Sdk::Math::CVector3> m_actors; // by ID revision
    std::vector<Thalk::CSoundTicket*> m_vNextMusic;
};

// Creates missing nodes along the path, so "Groups/Params/VolumeMin" works on an empty tree; a
// second call replaces the value.
inline void SetText(Sdk::CDataTree& node, const std::string& strPath, const std::string& strValue)
{
    node.GetOrCreateChild(strPath)->m_Value.SetFromString(strValue);
}

// Adds a group under a groups node's "Groups/List": its parameters and one
// entry per file name.
inline Sdk::CDataTree* AddGroup(Sdk::CDataTree& groups, const std::string& strName,
                                const std::map<std::string, std::string>& params,
                                const std::vector<std::string>& vFiles)
{
    // Created by the first call and shared by later ones, so groups gather in one list in the
    // order of the calls.
    Sdk::CDataTree* pList = groups.GetOrCreateChild("Groups/List");
    auto pGroup = std::make_unique<Sdk::CDataTree>(strName);
    for (const auto& [strKey, strValue] : params)
        SetText(*pGroup, "Params/" + strKey, strValue);
    Sdk::CDataTree* pEntries = pGroup->GetOrCreateChild("List");
    for (const std::string& strFile : vFiles)
    {
        auto pEntry = std::make_unique<Sdk::CDataTree>("Sound");
        SetText(*pEntry, "Filename", strFile);
        pEntries->AddChild(std::move(pEntry));
    }
    // Taken before the move, which empties pGroup. The tree owns the node; the caller may go on
    // editing it through this pointer.
    Sdk::CDataTree* pRaw = pGroup.get();
    pList->AddChild(std::move(pGroup));
    return pRaw;
}
} // namespace Test
