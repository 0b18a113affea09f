#pragma once

#include "Thalk/Gui/GuiChat.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace google::protobuf
{
class Message;
}

namespace Thalk
{
class DataInfoManager;
struct ChatEntry;

// The start-menu chat's game center: the data cache's filters, friends,
// ignored users, account and players group, the command parser, and the
// requests handed to the sender (the game-center actor's SendRequest, which
// sends only while connected).
class CGameCenterChatHost : public CGuiChatHost
{
public:
    using CSender = std::function<bool(const google::protobuf::Message& request)>;
    using CPeerPings = std::function<std::vector<std::pair<std::string, std::string>>()>;

    // Without a sender the game-center actor's; without a data cache the running one's.
    explicit CGameCenterChatHost(CSender sender = CSender(), DataInfoManager* pData = nullptr);
    ~CGameCenterChatHost() override;

    // The data cache's entry as the chat reads it.
    static CGuiChat::SMessage ToChatMessage(const ChatEntry& entry);

    void SetOption(EOption eOption, bool bOn) { m_mapOptions[eOption] = bOn; }
    void SetUserFiles(Sdk::CFileSystem* pUserFiles) { m_pUserFiles = pUserFiles; }
    // The chat logs go into that folder, through files of the host's own; an
    // empty folder keeps no logs.
    void SetUserFolder(const std::string& strFolder);
    void SetPeerPings(CPeerPings peerPings) { m_peerPings = std::move(peerPings); }

    bool HasFilter(std::int32_t iRecipient, std::int32_t iFilter) const override;
    SCommand ParseCommand(const std::string& strLine) const override;
    bool GetOption(EOption eOption) const override;
    std::string GetAccountName() const override;
    bool IsFriend(const std::string& strName) const override;
    bool IsIgnored(const std::string& strName) const override;
    bool IsInGroup() const override;
    void SendToUsersGroup(std::int32_t iRecipient, const std::string& strText) override;
    void SendToPrivate(const std::string& strRecipient, const std::string& strText) override;
    void BanUser(const std::string& strName, std::int32_t iMinutes) override;
    void UnbanUser(const std::string& strName) override;
    void NotifyServerOp(std::int32_t iMessages, std::int32_t iStep) override;
    void InvitePlayer(const std::string& strName) override;
    std::vector<std::pair<std::string, std::string>> GetPeerPings() const override;
    Sdk::CFileSystem* GetUserFiles() override { return m_pUserFiles; }
    // The start-menu chat sends nothing to a match and has no match history.
    void SendMatchChat(std::int32_t, const std::string&) override {}
    void AddMatchChatLine(const std::string&) override {}
    bool IsLiveMatch() const override { return false; }

private:
    DataInfoManager* Data() const;
    void Send(const google::protobuf::Message& request);

    CSender m_sender;
    DataInfoManager* m_pData = nullptr;
    Sdk::CFileSystem* m_pUserFiles = nullptr;
    std::unique_ptr<Sdk::CFileSystem> m_pOwnUserFiles;
    CPeerPings m_peerPings;
    std::map<EOption, bool> m_mapOptions;
};
} // namespace Thalk
