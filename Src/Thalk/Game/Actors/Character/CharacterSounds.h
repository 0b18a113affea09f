#pragma once

#include <cstdint>
#include <memory>

namespace Thalk
{
// The sound slots of a character; heroes and monsters fill the first eight
// from the groups "<Name><Sound>" (no separator), as "WizardHit".
enum ECharacterSound : std::int32_t
{
    SOUND_FUMBLE = 0,
    SOUND_HIT,
    SOUND_HURT_NORMAL,
    SOUND_HURT_CRITIC,
    SOUND_DEATH,
    SOUND_SNORE,
    SOUND_WAIT,
    SOUND_SPOTTED,
    SOUND_NAMED_COUNT,
    SOUND_SLOT_COUNT = 9,
};
// The name of a named slot ("Fumble" to "Spotted"); null for any other.
const char* GetCharacterSoundName(std::int32_t iSlot);

// The character sounds of the game: the groups of the configuration's
// "Sound"/"Persos" node, loaded once at the game's start-up and kept to its
// exit, from which the heroes' and monsters' slots take their tickets.
class CCharacterSoundRegistry
{
public:
    static CCharacterSoundRegistry& GetInstance();
    static void Destroy();

    // Hands the node to the game's sound manager; false (and nothing loaded)
    // without a sound manager or without the node.
    bool Load();
    bool IsLoaded() const { return m_bLoaded; }

private:
    bool m_bLoaded = false;
};
} // namespace Thalk
