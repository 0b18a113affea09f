#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Sdk
{
class CFileSystem;
}

namespace Thalk
{
// The start-menu chat's filters, each with its log file in the user folder.
enum EChatLogFilter : int32_t
{
    CHAT_LOG_WORLD = 1,
    CHAT_LOG_GROUP_SEARCH = 2,
    CHAT_LOG_GROUP = 3,
    CHAT_LOG_PERSO = 4,
};

// A log stops growing here: it becomes "<name>.old" (replacing the last one)
// and a new one starts.
constexpr std::size_t CHAT_LOG_MAX_BYTES = 1u << 20;

// "ChatW.txt", "ChatGS.txt", "ChatG.txt", "ChatP.txt"; any other filter is the world's.
const char* GetChatLogName(int32_t iFilter);
// The line as the log keeps it: the first colour tag pair removed, control
// characters but line breaks turned into spaces, ended by a line break.
std::string MakeChatLogLine(const std::string& strText);
// Appends the text to its filter's log of the user folder; a log that cannot
// be opened misses that line.
void WriteChatLog(Sdk::CFileSystem& kUserFiles, int32_t iFilter, const std::string& strText);
} // namespace Thalk
