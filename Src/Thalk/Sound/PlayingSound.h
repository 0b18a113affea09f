#pragma once

#include "Sdk/Common/ID.h"
#include "Sdk/Math/Vector.h"
#include "Thalk/Sound/SoundParams.h"

#include <limits>
#include <memory>

class CSoundChannel;

namespace Thalk
{
class CSoundGroup;
class CSoundTicket;

// The actor a playing sound follows.
class CSoundActorInfo
{
public:
    virtual ~CSoundActorInfo() = default;
    // False for the zero ID.
    virtual bool Init(const Sdk::CID& kId);
    virtual void Reset() { m_kId = Sdk::CID(); }

    const Sdk::CID& GetId() const { return m_kId; }
    // The actor's world position as the game gives it; the origin without one.
    Sdk::Math::CVector3 GetPosition() const;

private:
    Sdk::CID m_kId;
};

// Fade states of a playing sound.
enum EPlayingState : int
{
    PLAYING_CLEARED = 0,
    PLAYING_START_DELAY = 1,
    PLAYING_FADE_IN = 2,
    PLAYING_PLAYING = 3,
    PLAYING_STOP_DELAY = 4,
    PLAYING_FADE_OUT = 5,
};

// One started sound, from its play until it ends or is stopped.
class CPlayingSound
{
public:
    static constexpr float NEVER = std::numeric_limits<float>::max();

    CPlayingSound();
    ~CPlayingSound();
    CPlayingSound(const CPlayingSound&) = delete;
    CPlayingSound& operator=(const CPlayingSound&) = delete;

    void Init(std::unique_ptr<CSoundChannel> pChannel, CSoundTicket* pTicket, const CSoundParams& params,
              const Sdk::CID& kActor, const Sdk::Math::CVector3* pPosition, float fBaseFrequency, float fVolume);
    // Stops and frees the channel and gives the instance back to the group.
    void Clear();

    std::unique_ptr<CSoundChannel> m_pChannel;
    CSoundParams m_params;
    CSoundTicket* m_pTicket = nullptr;
    // The group whose instance this record holds.
    CSoundGroup* m_pGroup = nullptr;
    int m_iState = PLAYING_CLEARED;
    float m_fTimer = 0.0f;
    float m_fVolume = 1.0f;
    float m_fBaseFrequency = 44100.0f;
    CSoundActorInfo m_actorInfo;
    float m_fEndTime = 0.0f;
    float m_fElapsed = 0.0f;
};
} // namespace Thalk
