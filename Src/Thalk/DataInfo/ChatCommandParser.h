#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Thalk
{
// Turns one chat input line into a command with its arguments, or says it is
// plain text. Knows nothing of the network or the screens.
class CChatCommandParser
{
public:
    enum EStatus
    {
        STATUS_NOT_PARSED = 0,
        STATUS_COMMAND = 1,
        STATUS_TEXT = 2,
        STATUS_UNKNOWN_COMMAND = 3,
        STATUS_INVALID_SYNTAX = 4,
    };

    enum ECommand
    {
        COMMAND_NONE = 0,
        COMMAND_HELP = 1,
        COMMAND_TELL = 2,
        COMMAND_BAN = 3,
        COMMAND_UNBAN = 4,
        COMMAND_PING = 5,
        COMMAND_SERVEROP = 6,
        COMMAND_INVITE = 7,
    };

    CChatCommandParser();

    // Parses the line, rewriting the whisper shortcuts "@name" and "@ name" in it.
    std::int32_t Parse(std::string& strLine);
    // The first word, in alphabetical order, of the command; empty for an unknown id.
    std::string GetCommandName(std::int32_t iCommand) const;

    std::int32_t GetStatus() const { return m_iStatus; }
    std::int32_t GetCommand() const { return m_iCommand; }
    const std::string& GetWord() const { return m_strWord; }
    const std::string& GetTarget() const { return m_strTarget; }
    const std::string& GetText() const { return m_strText; }
    std::int32_t GetNumber1() const { return m_iNumber1; }
    std::int32_t GetNumber2() const { return m_iNumber2; }
    std::int32_t GetNumber3() const { return m_iNumber3; }

private:
    std::int32_t ReadArguments(const std::string& strLine, std::size_t uiBlank);
    std::int32_t ReadTell(const std::string& strLine, std::size_t uiBlank);
    std::int32_t ReadBan(const std::string& strLine, std::size_t uiBlank);
    std::int32_t ReadUnban(const std::string& strLine, std::size_t uiBlank);
    std::int32_t ReadInvite(const std::string& strLine, std::size_t uiBlank);
    std::int32_t ReadServerOp(const std::string& strLine, std::size_t uiBlank);

    std::int32_t m_iStatus = STATUS_NOT_PARSED;
    std::int32_t m_iCommand = COMMAND_NONE;
    std::string m_strWord;
    std::string m_strTarget;
    std::string m_strText;
    std::int32_t m_iNumber1 = 0;
    std::int32_t m_iNumber2 = 0;
    std::int32_t m_iNumber3 = 0;
    std::map<std::string, std::int32_t> m_mapCommands;
};
} // namespace Thalk
