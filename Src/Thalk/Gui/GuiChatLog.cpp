#include "Thalk/Gui/GuiChatLog.h"

#include "Sdk/File/FileBase.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiText.h"

#include <memory>

namespace Thalk
{
namespace
{
constexpr const char* COLOUR_OPEN = "#color";
// "#color#" and eight hexadecimal digits.
constexpr std::size_t COLOUR_OPEN_LENGTH = 15;
constexpr const char* COLOUR_CLOSE = "#/color#";
} // namespace

const char* GetChatLogName(int32_t iFilter)
{
    switch (iFilter)
    {
    case CHAT_LOG_GROUP_SEARCH:
        return "ChatGS.txt";
    case CHAT_LOG_GROUP:
        return "ChatG.txt";
    case CHAT_LOG_PERSO:
        return "ChatP.txt";
    default:
        return "ChatW.txt";
    }
}

std::string MakeChatLogLine(const std::string& strText)
{
    // The tags go while the typed texts are still escaped, so that only the
    // chat's own tags are taken for tags; then the log keeps the typed texts
    // as they were typed, without the escapes.
    std::string strLine = strText;
    const std::size_t uiOpen = strLine.find(COLOUR_OPEN);
    if (uiOpen != std::string::npos)
    {
        strLine.erase(uiOpen, COLOUR_OPEN_LENGTH);
        const std::size_t uiClose = strLine.find(COLOUR_CLOSE);
        if (uiClose != std::string::npos)
            strLine.erase(uiClose, std::char_traits<char>::length(COLOUR_CLOSE));
    }
    strLine = Sdk::UnescapeGuiMarkup(strLine);
    // Texts come from other players: nothing in them may act on a terminal
    // that shows the log.
    for (char& c : strLine)
    {
        const auto uc = static_cast<unsigned char>(c);
        if ((uc < 0x20 && c != '\n') || uc == 0x7F)
            c = ' ';
    }
    strLine += '\n';
    return strLine;
}

void WriteChatLog(Sdk::CFileSystem& kUserFiles, int32_t iFilter, const std::string& strText)
{
    const Sdk::CPath name(GetChatLogName(iFilter));
    const std::string strLine = MakeChatLogLine(strText);
    const Sdk::CPath full = kUserFiles.GetFullPath(name);
    if (Sdk::Exists(full) && Sdk::FileSize(full) + strLine.size() > CHAT_LOG_MAX_BYTES)
    {
        const Sdk::CPath old(full.ToString() + ".old");
        Sdk::Remove(old);
        Sdk::Rename(full, old);
    }
    const std::unique_ptr<Sdk::CFileBase> spFile =
        kUserFiles.LoadFile(full, Sdk::FILE_APPEND | Sdk::FILE_TEXT, static_cast<std::uint32_t>(strLine.size()));
    if (!spFile)
        return;
    spFile->Write(reinterpret_cast<const std::uint8_t*>(strLine.data()), static_cast<std::uint32_t>(strLine.size()));
    spFile->Flush();
}
} // namespace Thalk
