#pragma once

#include <cstdint>
#include <string>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
class CGame;

// One service of the game: a display name, the name of its section under
// the "Game" node of the game configuration, and four operations on the
// game. A null operation has nothing to do: Init, Update and Step answer
// true, Release does nothing.
class CGameSystem
{
public:
    using FInit = bool (CGame::*)(const Sdk::CDataTree* pSettings);
    using FRelease = void (CGame::*)();
    using FUpdate = bool (CGame::*)(std::uint32_t uiMs);

    CGameSystem(std::string strName, std::string strSection, FInit pfnInit, FRelease pfnRelease, FUpdate pfnUpdate,
                FUpdate pfnStep);

    // Opens the log block "Init <name>" and closes it with " : Ok" or
    // " FAILED !".
    bool Init(CGame& game) const;
    void Release(CGame& game) const;
    // A false answer is logged as the system's failure, unless the run has
    // ended normally (the game's states are done).
    bool Update(CGame& game, std::uint32_t uiFrameMs) const;
    bool Step(CGame& game, std::uint32_t uiStepMs) const;

    const std::string& GetName() const { return m_strName; }
    const std::string& GetSection() const { return m_strSection; }

private:
    std::string m_strName;
    std::string m_strSection;
    FInit m_pfnInit;
    FRelease m_pfnRelease;
    FUpdate m_pfnUpdate;
    FUpdate m_pfnStep;
};

// The first node of that name below the game node: its children first, then
// depth first in document order; names compare without regard to case. Null
// without a game node or with an empty section name.
const Sdk::CDataTree* FindSection(const Sdk::CDataTree* pGame, const std::string& strSection);
} // namespace Thalk
