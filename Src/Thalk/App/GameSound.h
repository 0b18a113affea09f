#pragma once

#include "Thalk/Sound/SoundGame.h"

namespace Thalk
{
class CGame;
class COptions;

// The game as its sound layer sees it. The volumes are the user options
// "Sound/Volumes/Music" and "Sound/Volumes/FX" (kept here only while no user
// options are loaded); the hardware switch is the option "Sound/Hardware"
// (off without options); the listener is the root actor's camera while it has
// an engine camera (a match), and stays where it was otherwise. The end of a
// RandomLoop music goes to the sound-manager actor.
class CGameSound : public CSoundGame
{
public:
    explicit CGameSound(CGame& game) : m_game(game) {}
    // A game whose start failed part way goes without its sound release:
    // the sound layer must not keep reaching it.
    ~CGameSound() override
    {
        if (GetSoundGame() == this)
            SetSoundGame(nullptr);
    }

    CSoundManager* GetSoundManager() override;
    Sdk::CRandomMT* GetLocalRandom() override;
    Sdk::CFileSystem* GetFileSystem() override;
    bool GetScriptBool(const std::string& strName, bool bDefault) override;
    bool GetSoundHardware() override;
    float GetMusicVolume() override;
    void SetMusicVolume(float fVolume) override;
    float GetFxVolume() override;
    void SetFxVolume(float fVolume) override;
    float GetClockScale() override;
    bool GetListenerCamera(Sdk::Math::CVector3& vPosition, Sdk::Math::CVector3& vDirection) override;
    bool HasActor(const Sdk::CID& kId) override;
    bool GetActorPosition(const Sdk::CID&, Sdk::Math::CVector3&) override { return false; }
    void CheckNextMusic(CSoundTicket* pTicket) override;

private:
    COptions* GetOptions() const;

    CGame& m_game;
    float m_fMusicVolume = 1.0f;
    float m_fFxVolume = 1.0f;
};
} // namespace Thalk
