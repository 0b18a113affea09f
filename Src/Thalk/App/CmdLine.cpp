/*
 * Declares the options the game accepts on its command line and gives those with a value their
 * default. The constructor hands the option members to Register, which logs the name and adds the
 * argument to the kit's command line; RegisterValue goes through Register too and then sets the
 * default. Nothing is parsed here: the game reads the public members directly once the kit has
 * gone through the line.
 */
#include "Thalk/App/CmdLine.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"

namespace Thalk
{
// The body runs after all members are built, so m_pLog and the arguments are ready when Register
// uses them.
CCmdLine::CCmdLine(Sdk::CLog* pLog) : m_pLog(pLog)
{
    Register(m_sqlDb, "sqldb", "Force DB loading from SQL file");
    Register(m_dumpMainDb, "dump_main_db", "Dump main database and quit");
    Register(m_dumpUserDb, "dump_user_db", "Dump user database and quit");
    Register(m_debug, "debug", "Turn on debugging facilities");
    // T is deduced from both the argument and the default, so the two types must match exactly:
    // 0.0f here, 0u for the unsigned options and std::string for the texts. A plain 0 or a bare
    // literal would not compile.
    RegisterValue(m_gamma, "gamma", "Select gamma", 0.0f);
    Register(m_nvPerf, "nvperf", "Run with NVPerfHUD");
    Register(m_dxDiag, "dxdiag", "Log DX-Diag");
    Register(m_window, "window", "Windowed application");
    Register(m_skipVideos, "skip_videos", "Skip videos");
    // A second spelling of the same flag, added once Register has set the argument up.
    m_skipVideos.AddName("skipvideos");
    Register(m_screenMode, "screen_mode", "Screen Mode");
    RegisterValue(m_processPriority, "process_priority", "Select process priority", std::string("NORMAL"));
    // These are the values the restricted argument lists; the default, NORMAL, has to stay among
    // them.
    for (const char* szPriority : {"UNDEFINED", "REALTIME", "HIGH", "NORMAL", "IDLE"})
        m_processPriority.AddValue(szPriority, "");
    Register(m_embeddedXml, "embedded_xml", "Check Embedded XML");
    Register(m_host, "host", "Hosting flag");
    Register(m_join, "join", "Join game");
    RegisterValue(m_joinValue, "join", "host IP", std::string());
    Register(m_name, "name", "Game name");
    RegisterValue(m_nameValue, "name", "name", std::string());
    Register(m_login, "login", "Game center login");
    RegisterValue(m_loginValue, "login", "login", std::string());
    Register(m_maxPlayers, "max_players", "Max number of players");
    RegisterValue(m_maxPlayersValue, "max_players", "number", 0u);
    Register(m_minPlayers, "min_players", "Min number of players");
    RegisterValue(m_minPlayersValue, "min_players", "number", 0u);
    Register(m_numPlayers, "num_players", "Number of players");
    RegisterValue(m_numPlayersValue, "num_players", "number", 0u);
    Register(m_port, "port", "Specify port");
    // With "-port 3000" the flag is set and the value is 3000; without the option the value stays
    // at 2132.
    RegisterValue(m_portValue, "port", "port", DEFAULT_PORT);
    Register(m_key, "key", "Specify key");
    RegisterValue(m_keyValue, "key", "key", std::string());
    Register(m_raceType, "race_type", "race type");
    RegisterValue(m_raceTypeValue, "race_type", "type", 0u);
    Register(m_raceId, "race_id", "race id");
    RegisterValue(m_raceIdValue, "race_id", "id", 0u);
    Register(m_ladder, "ladder", "Is it a ladder ?");
    // The std::string is needed to join the pieces, since two char pointers cannot be added; the
    // text becomes "hero selection (Thief)".
    Register(m_heroName, "heroe_name", std::string("hero selection (") + DEFAULT_HERO + ")");
    RegisterValue(m_heroNameValue, "heroe_name", "Heroe name", std::string(DEFAULT_HERO));
    Register(m_levelName, "level_name", "level name (ex: Level01)");
    RegisterValue(m_levelNameValue, "level_name", "Level Name", std::string(DEFAULT_LEVEL));
    Register(m_criptLevelXml, "cript_level_xml", "");
    RegisterValue(m_criptLevelXmlValue, "cript_level_xml", "0 ou 1", 0u);
    Register(m_matchScript, "match_script", "Orders script of a test match");
    RegisterValue(m_matchScriptValue, "match_script", "file", std::string());
    Register(m_matchChecksums, "match_checksums", "Per-step checksums of a test match");
    RegisterValue(m_matchChecksumsValue, "match_checksums", "file", std::string());
    Register(m_matchTurnLog, "match_turn_log", "Turn log of a test match");
    RegisterValue(m_matchTurnLogValue, "match_turn_log", "file", std::string());
    // The flag is what tells "-match_seed 0" from no seed at all, as the value is 0 in both cases.
    Register(m_matchSeed, "match_seed", "Seed of a test match");
    RegisterValue(m_matchSeedValue, "match_seed", "seed", 0u);
    Register(m_matchRecord, "match_record", "Record the test match as a replay");
    Register(m_matchReplay, "match_replay", "Play back a replay as the test match");
    RegisterValue(m_matchReplayValue, "match_replay", "name", std::string());
    Register(m_matchCrcLines, "match_crc_lines", "State checksum lines of a test match");
    RegisterValue(m_matchCrcLinesValue, "match_crc_lines", "file", std::string());
    Register(m_matchStats, "match_stats", "Statistics file of a test match");
    RegisterValue(m_matchStatsValue, "match_stats", "file", std::string());
    Register(m_matchStayInMenus, "match_stay_in_menus", "Stay in the menus after the test matches");
}

bool CCmdLine::AddArg(Sdk::CCmdLineArg* pArg)
{
    SDK_ASSERT_TEXT(pArg != nullptr, "pArg", "Invalid command-line arg pointer");
    return Sdk::CAppCmdLine::AddArg(pArg);
}

bool CCmdLine::Register(Sdk::CCmdLineArg& arg, const std::string& strName, const std::string& strHelp)
{
    // Logged before the add, so the line shows the attempt and not its result.
    Sdk::CLog::Printf(m_pLog, "Registering arg : %s", strName.c_str());
    return AddArg(&arg, strName, strHelp);
}

// The default is set after the registration, which clears it.
template <class T>
void CCmdLine::RegisterValue(Sdk::CCmdLineArgValue<T>& arg, const std::string& strName, const std::string& strHelp,
                             const T& defaultValue)
{
    // This template is defined in the source file because it is private and the constructor is its
    // one user; a call from another source file would not link.
    Register(arg, strName, strHelp);
    arg.SetOptional(true);
    arg.SetDefaultValue(defaultValue);
    // The kit keeps the default and the current value apart, so both are set; a read before any
    // parsing then gives the default.
    arg.SetValue(defaultValue);
}
} // namespace Thalk
