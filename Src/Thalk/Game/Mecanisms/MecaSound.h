#pragma once

#include "Platform/Gamebryo/NiMath.h"

#include <string>

namespace Sdk
{
class CSoundTicket;
}

namespace Thalk
{
// A mechanism's sound, asked of the game's sound manager by name and released
// with the mechanism; nothing is played without a sound manager or a ticket.
class CMecaSound
{
public:
    CMecaSound() = default;
    ~CMecaSound();
    CMecaSound(const CMecaSound&) = delete;
    CMecaSound& operator=(const CMecaSound&) = delete;

    void Load(const std::string& strName);
    bool IsSet() const { return m_pTicket != nullptr; }
    void PlayAt(const NiPoint3& kPosition) const;

private:
    void Release();

    Sdk::CSoundTicket* m_pTicket = nullptr;
};
} // namespace Thalk
