/*
 * Parses one chat line into a status, a command and its arguments, which stay in the object until
 * the next Parse. Parse first rewrites the "@" shortcuts, then matches the command word on a
 * lower-case copy, and ReadArguments passes the original line to the reader for that command. Each
 * reader gets the position of the blank after the word and decides between a complete command and
 * a syntax error.
 */
#include "Thalk/DataInfo/ChatCommandParser.h"

#include "Thalk/DataInfo/GameCenterTexts.h"

namespace Thalk
{
namespace
{
// Splits the rest of the line after the blank at uiBlank at the next blank.
bool SplitAtNextBlank(const std::string& strLine, std::size_t uiBlank, std::string& strFirst, std::string& strRest)
{
    const std::size_t uiNext = strLine.find(' ', uiBlank + 1);
    if (uiNext == std::string::npos)
    {
        // The outputs are untouched when there is no second blank.
        return false;
    }
    // In "/tell Bob hi there" the blanks are at 5 and 9, giving "Bob" and "hi there". Two blanks
    // in a row give an empty first part, which the callers reject.
    strFirst = strLine.substr(uiBlank + 1, uiNext - uiBlank - 1);
    strRest = strLine.substr(uiNext + 1);
    return true;
}

// Replaces the line's first character by the text when the line starts with the prefix.
void RewritePrefix(std::string& strLine, const char* szPrefix, const char* szReplacement)
{
    if (strLine.rfind(szPrefix, 0) == 0)
    {
        strLine.replace(0, 1, szReplacement);
    }
}
} // namespace

// Keys must be lower case, since Parse looks up the lowered word. A new command also needs a case
// in ReadArguments, or its arguments end as an unknown command.
CChatCommandParser::CChatCommandParser()
    : m_mapCommands{{"help", COMMAND_HELP},         {"tell", COMMAND_TELL},    {"t", COMMAND_TELL},
                    {"ban", COMMAND_BAN},           {"unban", COMMAND_UNBAN},  {"ping", COMMAND_PING},
                    {"serverop", COMMAND_SERVEROP}, {"invite", COMMAND_INVITE}}
{
}

std::int32_t CChatCommandParser::Parse(std::string& strLine)
{
    m_iStatus = STATUS_NOT_PARSED;
    m_iCommand = COMMAND_NONE;
    m_strWord.clear();
    m_strTarget.clear();
    m_strText.clear();

    // The longer prefix goes first: "@ Bob hi" and "@Bob hi" both become "/tell Bob hi". In the
    // other order "@ Bob hi" would get two blanks and so an empty target.
    RewritePrefix(strLine, "@ ", "/tell");
    RewritePrefix(strLine, "@", "/tell ");
    // Only the word is matched in lower case; names and text come from the original line. The
    // blank's position is found in this copy and used in the original, so both must have the same
    // length.
    const std::string strLower = ToLowerCopy(strLine);

    // These two take no arguments and match only as the whole line. "/help me" passes this test by
    // and ends in ReadArguments as an unknown command.
    if (strLower == "/help" || strLower == "/ping")
    {
        m_strWord = strLower.substr(1);
        m_iCommand = strLower == "/help" ? COMMAND_HELP : COMMAND_PING;
        return m_iStatus = STATUS_COMMAND;
    }
    // A lone slash is ordinary text, as is an empty line.
    if (strLower.empty() || strLower[0] != '/' || strLower == "/")
    {
        return m_iStatus = STATUS_TEXT;
    }
    const std::size_t uiBlank = strLower.find(' ');
    if (uiBlank == std::string::npos)
    {
        // Without a blank there are no arguments: "/ban" is a known word used wrongly, "/foo" is
        // unknown.
        const bool bKnown = m_mapCommands.count(strLower.substr(1)) != 0;
        return m_iStatus = bKnown ? STATUS_INVALID_SYNTAX : STATUS_UNKNOWN_COMMAND;
    }
    m_strWord = strLower.substr(1, uiBlank - 1);
    const auto it = m_mapCommands.find(m_strWord);
    if (it == m_mapCommands.end())
    {
        return m_iStatus = STATUS_UNKNOWN_COMMAND;
    }
    m_iCommand = it->second;
    return m_iStatus = ReadArguments(strLine, uiBlank);
}

std::int32_t CChatCommandParser::ReadArguments(const std::string& strLine, std::size_t uiBlank)
{
    switch (m_iCommand)
    {
    case COMMAND_TELL:
        return ReadTell(strLine, uiBlank);
    case COMMAND_BAN:
        return ReadBan(strLine, uiBlank);
    case COMMAND_UNBAN:
        return ReadUnban(strLine, uiBlank);
    case COMMAND_INVITE:
        return ReadInvite(strLine, uiBlank);
    case COMMAND_SERVEROP:
        return ReadServerOp(strLine, uiBlank);
    default:
        return STATUS_UNKNOWN_COMMAND;
    }
}

// The message keeps its own blanks, as only the first one after the name separates.
std::int32_t CChatCommandParser::ReadTell(const std::string& strLine, std::size_t uiBlank)
{
    if (!SplitAtNextBlank(strLine, uiBlank, m_strTarget, m_strText))
    {
        return STATUS_INVALID_SYNTAX;
    }
    return !m_strTarget.empty() && !m_strText.empty() ? STATUS_COMMAND : STATUS_INVALID_SYNTAX;
}

std::int32_t CChatCommandParser::ReadBan(const std::string& strLine, std::size_t uiBlank)
{
    std::string strTarget;
    std::string strNumber;
    if (!SplitAtNextBlank(strLine, uiBlank, strTarget, strNumber))
    {
        return STATUS_INVALID_SYNTAX;
    }
    m_strTarget = strTarget;
    if (strTarget.empty() || strNumber.empty())
    {
        return STATUS_INVALID_SYNTAX;
    }
    m_iNumber1 = ParseDecimalInt(strNumber);
    return STATUS_COMMAND;
}

// Everything after the word is the name, blanks included: "/unban Bob Smith" targets "Bob Smith".
// A line ending in the blank gives an empty name and is refused.
std::int32_t CChatCommandParser::ReadUnban(const std::string& strLine, std::size_t uiBlank)
{
    m_strTarget = strLine.substr(uiBlank + 1);
    return m_strTarget.empty() ? STATUS_INVALID_SYNTAX : STATUS_COMMAND;
}

std::int32_t CChatCommandParser::ReadInvite(const std::string& strLine, std::size_t uiBlank)
{
    // Unlike unban, a second blank is an error here, even a trailing one.
    if (strLine.find(' ', uiBlank + 1) != std::string::npos)
    {
        return STATUS_INVALID_SYNTAX;
    }
    m_strTarget = strLine.substr(uiBlank + 1);
    return m_strTarget.empty() ? STATUS_INVALID_SYNTAX : STATUS_COMMAND;
}

// Both numbers must be present before either is stored.
std::int32_t CChatCommandParser::ReadServerOp(const std::string& strLine, std::size_t uiBlank)
{
    std::string strFirst;
    std::string strSecond;
    if (!SplitAtNextBlank(strLine, uiBlank, strFirst, strSecond) || strFirst.empty() || strSecond.empty())
    {
        return STATUS_INVALID_SYNTAX;
    }
    m_iNumber2 = ParseDecimalInt(strFirst);
    m_iNumber3 = ParseDecimalInt(strSecond);
    return STATUS_COMMAND;
}

std::string CChatCommandParser::GetCommandName(std::int32_t iCommand) const
{
    // The map is sorted, so COMMAND_TELL yields "t", which comes before "tell".
    for (const auto& entry : m_mapCommands)
    {
        if (entry.second == iCommand && iCommand != COMMAND_NONE)
        {
            return entry.first;
        }
    }
    return std::string();
}
} // namespace Thalk
