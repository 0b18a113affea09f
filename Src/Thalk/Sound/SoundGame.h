#pragma once

#include "Sdk/Common/ID.h"
#include "Sdk/Math/Vector.h"

#include <string>

namespace Sdk
{
class CFileSystem;
class CRandomMT;
} // namespace Sdk

namespace Thalk
{
class CSoundManager;
class CSoundTicket;

// What the sound layer reads from the running game: its sound manager, its
// local random generator, file system, options, game variables, clock speed,
// camera and actors. The game installs its implementation with SetSoundGame
// when it starts and removes it when it ends; without one the game sound
// functions do nothing and the manager runs on defaults (a generator of its
// own, the disk, clock speed 1, no camera).
class CSoundGame
{
public:
    virtual ~CSoundGame() = default;

    // Null when the game has no sound manager.
    virtual CSoundManager* GetSoundManager() = 0;
    // The game's second generator: never the synchronised one of the simulation.
    virtual Sdk::CRandomMT* GetLocalRandom() = 0;
    virtual Sdk::CFileSystem* GetFileSystem() = 0;
    virtual bool GetScriptBool(const std::string& strName, bool bDefault) = 0;
    virtual bool GetSoundHardware() = 0;
    virtual float GetMusicVolume() = 0;
    virtual void SetMusicVolume(float fVolume) = 0;
    virtual float GetFxVolume() = 0;
    virtual void SetFxVolume(float fVolume) = 0;
    virtual float GetClockScale() = 0;
    // The camera's world location and direction; false without a camera.
    virtual bool GetListenerCamera(Sdk::Math::CVector3& vPosition, Sdk::Math::CVector3& vDirection) = 0;
    virtual bool HasActor(const Sdk::CID& kId) = 0;
    // The actor's world position; false when the actor has none.
    virtual bool GetActorPosition(const Sdk::CID& kId, Sdk::Math::CVector3& vPosition) = 0;
    // Tells the sound-manager actor that a RandomLoop music of the ticket ended.
    virtual void CheckNextMusic(CSoundTicket* pTicket) = 0;
};

CSoundGame* GetSoundGame();
void SetSoundGame(CSoundGame* pGame);
} // namespace Thalk
