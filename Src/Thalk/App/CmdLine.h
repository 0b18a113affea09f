#pragma once

#include "Sdk/App/CommandLine.h"

#include <cstdint>
#include <string>

namespace Sdk
{
class CLog;
}

namespace Thalk
{
// The game's command line: the kit's usage, version and heap arguments,
// then the game's options. A value option is a second argument registered
// under its flag's name right after it: "-join 10.0.0.2" gives the flag and
// puts the address into the value.
class CCmdLine : public Sdk::CAppCmdLine
{
public:
    using CFlag = Sdk::CCmdLineArgFlag;
    using CText = Sdk::CCmdLineArgValue<std::string>;
    using CUnsigned = Sdk::CCmdLineArgValue<std::uint32_t>;
    using CFloat = Sdk::CCmdLineArgValue<float>;
    using CRestricted = Sdk::CCmdLineArgValueRestricted<std::string>;

    static constexpr const char* DEFAULT_HERO = "Thief";
    static constexpr const char* DEFAULT_LEVEL = "Demo_Goa";
    static constexpr std::uint32_t DEFAULT_PORT = 2132;

    // Registration lines go to the log when one is given.
    explicit CCmdLine(Sdk::CLog* pLog = nullptr);

    bool AddArg(Sdk::CCmdLineArg* pArg) override;
    using Sdk::CAppCmdLine::AddArg;
    // Logs "Registering arg : <name>", then sets the argument up and adds it.
    bool Register(Sdk::CCmdLineArg& arg, const std::string& strName, const std::string& strHelp);

    CFlag m_sqlDb, m_dumpMainDb, m_dumpUserDb, m_debug;
    CFloat m_gamma;
    CFlag m_nvPerf, m_dxDiag, m_window, m_skipVideos, m_screenMode;
    CRestricted m_processPriority;
    CFlag m_embeddedXml, m_host, m_join;
    CText m_joinValue;
    CFlag m_name;
    CText m_nameValue;
    CFlag m_login;
    CText m_loginValue;
    CFlag m_maxPlayers;
    CUnsigned m_maxPlayersValue;
    CFlag m_minPlayers;
    CUnsigned m_minPlayersValue;
    CFlag m_numPlayers;
    CUnsigned m_numPlayersValue;
    CFlag m_port;
    CUnsigned m_portValue;
    CFlag m_key;
    CText m_keyValue;
    CFlag m_raceType;
    CUnsigned m_raceTypeValue;
    CFlag m_raceId;
    CUnsigned m_raceIdValue;
    CFlag m_ladder, m_heroName;
    CText m_heroNameValue;
    CFlag m_levelName;
    CText m_levelNameValue;
    CFlag m_criptLevelXml;
    CUnsigned m_criptLevelXmlValue;
    // For tests of a level given at start: the orders script, the files of
    // the per-step checksums and of the turn log, and the generator's seed.
    CFlag m_matchScript;
    CText m_matchScriptValue;
    CFlag m_matchChecksums;
    CText m_matchChecksumsValue;
    CFlag m_matchTurnLog;
    CText m_matchTurnLogValue;
    CFlag m_matchSeed;
    CUnsigned m_matchSeedValue;
    // The level given at start recorded as a replay, or a replay of the
    // user folder played back in its place; the state checksum lines.
    CFlag m_matchRecord;
    CFlag m_matchReplay;
    CText m_matchReplayValue;
    CFlag m_matchCrcLines;
    CText m_matchCrcLinesValue;
    // The statistics document of the match's end, whatever its kind.
    CFlag m_matchStats;
    CText m_matchStatsValue;
    // The menus that come back after the test matches stay until the program is told to quit.
    CFlag m_matchStayInMenus;

private:
    template <class T>
    void RegisterValue(Sdk::CCmdLineArgValue<T>& arg, const std::string& strName, const std::string& strHelp,
                       const T& defaultValue);

    Sdk::CLog* m_pLog;
};
} // namespace Thalk
