#pragma once

#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <CEGUI/Event.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CEGUI
{
class EventArgs;
class Window;
} // namespace CEGUI

namespace google
{
namespace protobuf
{
class Message;
}
} // namespace google

namespace Sdk
{
class CGuiWindow;
}

namespace Thalk
{
// What the right-click menu asks of the game: the social answers of the data
// cache and the game center's request path. Set by the game-center actor
// while it lives; without it every entry only closes the menu.
class CRightClickHost
{
public:
    virtual ~CRightClickHost() = default;
    virtual bool IsFriend(const std::string& strUserName) const = 0;
    virtual bool IsIgnored(const std::string& strUserName) const = 0;
    virtual bool IsInGame() const = 0;
    virtual bool SendRequest(const google::protobuf::Message& kRequest) = 0;
    virtual void InviteToGroup(uint32_t uiUserId) = 0;
    // The chat's word of its private-message command ("t").
    virtual std::string GetTellCommandWord() const = 0;
};
CRightClickHost* GetRightClickHost();
void SetRightClickHost(CRightClickHost* pHost);

// The target kinds of a right-clickable window.
enum ERightClickKind : int32_t
{
    RIGHTCLICK_HERO = 0,
    RIGHTCLICK_USER = 1,
    RIGHTCLICK_JOIN_GAME = 2,
    RIGHTCLICK_CREATE_GAME = 3,
    RIGHTCLICK_NAME_ONLY = 4,
    RIGHTCLICK_NONE = 5,
};

// The target of the menu open last, which the entries act on.
class CRightClickContext
{
public:
    static CRightClickContext& GetInstance();
    std::string GetUserName() const { return m_strUserName; }
    std::string GetSecondName() const { return m_strSecondName; }

    uint32_t m_uiUserId = 0;
    int32_t m_iHeroId = 0;
    std::string m_strUserName;
    std::string m_strSecondName;
    int32_t m_eKind = RIGHTCLICK_NONE;
};

class CGuiRightClickManager;

// One right-clickable window and the player or hero it stands for.
class CRightClickItem : public CStateGuiEventsReceiver<CRightClickItem>
{
public:
    CRightClickItem(const std::string& strKey, int32_t eKind, Sdk::CGuiWindow* pRecord, uint32_t uiUserId,
                    int32_t iHeroId, const std::string& strUserName, const std::string& strSecondName,
                    std::unique_ptr<Sdk::CGuiWindow> pOwnedRecord);
    ~CRightClickItem() override;

    void SetKind(int32_t eKind);
    void SetUserName(const std::string& strName) { m_strUserName = strName; }
    void SetSecondName(const std::string& strName) { m_strSecondName = strName; }
    void SetTarget(uint32_t uiUserId, int32_t iHeroId)
    {
        m_uiUserId = uiUserId;
        m_iHeroId = iHeroId;
    }
    std::string GetKey() const { return m_strKey; }
    int32_t GetKind() const { return m_eKind; }
    const std::string& GetUserName() const { return m_strUserName; }
    // The window's CEGUI name; empty once the window is gone.
    std::string GetWindowName() const;
    bool IsWindowGone() const { return m_pWindow == nullptr; }

    bool OnMouseUp(const CEGUI::EventArgs& args);
    bool OnMouseEnter(const CEGUI::EventArgs& args);
    bool OnMouseLeave(const CEGUI::EventArgs& args);
    bool OnMenuDeactivated(const CEGUI::EventArgs& args);

    bool m_bCanInvite = true;

private:
    friend class CGuiRightClickManager;
    void BuildMenu();
    void ShowEntries();
    void HideMenu();
    bool OnWindowDestroyed(const CEGUI::EventArgs& args);

    int32_t m_eKind;
    Sdk::CGuiWindow* m_pWindowRecord;
    CEGUI::Window* m_pWindow = nullptr;
    uint32_t m_uiUserId;
    int32_t m_iHeroId;
    std::string m_strUserName;
    std::string m_strSecondName;
    std::string m_strKey;
    std::unique_ptr<Sdk::CGuiWindow> m_pOwnedRecord;
    CEGUI::Event::Connection m_kDestroyed;
};

// The start menus' one context menu on players: its layout, its entries'
// actions and the windows that open it.
class CGuiRightClickManager : public CStateGuiEventsReceiver<CGuiRightClickManager>
{
public:
    static constexpr const char* LAYOUT = "Gui/Layouts/MainMenu/RightClickLayout.layout";
    static constexpr const char* MENU = "RightClickLayout";
    static constexpr const char* NAME_LINE = "RightClickLayout/ClickName";
    static constexpr const char* CHAT_BOX = "Chat/CanalFond/MessageBox";
    // The seven entries of a player or hero, in their menu order.
    static constexpr const char* PLAYER_ENTRIES[7] = {"Speak",        "AddBlackList", "AddFriend", "DelFriend",
                                                      "DelBlackList", "InvitGrp",     "Infos"};
    static constexpr const char* PLAYER_LABELS[7] = {
        "RIGHTCLICK_SPEAK",        "RIGHTCLICK_ADDBLACKLIST", "RIGHTCLICK_ADDFRIEND", "RIGHTCLICK_DELFRIEND",
        "RIGHTCLICK_DELBLACKLIST", "RIGHTCLICK_INVGRP",       "RIGHTCLICK_INFOS"};
    static constexpr float GAP = 0.02f;

    static CGuiRightClickManager* GetInstance();
    static CGuiRightClickManager* GetExistingInstance();
    // The start menus' exit.
    static void DeleteInstance();
    ~CGuiRightClickManager() override;

    void RegisterWindow(const std::string& strKey, int32_t eKind, CEGUI::Window* pWindow, uint32_t uiUserId,
                        int32_t iHeroId, const std::string& strUserName, const std::string& strSecondName);
    void RegisterWindowByName(const std::string& strKey, int32_t eKind, const std::string& strWindow, uint32_t uiUserId,
                              int32_t iHeroId, const std::string& strUserName, const std::string& strSecondName);
    CRightClickItem* FindItem(const std::string& strWindow);
    // The window's entry made to stand for that target, registered under the
    // key when it has none yet (a slot that a player takes and leaves).
    void SetWindowTarget(const std::string& strKey, const std::string& strWindow, int32_t eKind, uint32_t uiUserId,
                         int32_t iHeroId, const std::string& strUserName, const std::string& strSecondName);
    // The entries of that window made to stand for another target, found by
    // the window (a list's row shows another record); false when it has none.
    bool SetTargetOfWindow(const CEGUI::Window* pWindow, uint32_t uiUserId, int32_t iHeroId,
                           const std::string& strUserName, const std::string& strSecondName);
    void RemoveItems(const std::string& strKey);
    void RemoveItemsOfWindow(const std::string& strWindow);
    void RemoveItemsOfUser(const std::string& strUserName);
    void CloseMenu();
    std::size_t GetItemCount() const;

    bool OnSpeak(const CEGUI::EventArgs& args);
    bool OnAddBlackList(const CEGUI::EventArgs& args);
    bool OnAddFriend(const CEGUI::EventArgs& args);
    bool OnRemoveRelationship(const CEGUI::EventArgs& args);
    bool OnInviteToGroup(const CEGUI::EventArgs& args);
    bool OnInfos(const CEGUI::EventArgs& args);
    bool OnJoinGame(const CEGUI::EventArgs& args);
    bool OnCreateGames(const CEGUI::EventArgs& args);

    // The menu's size in pixels for that many rows of a font of that height
    // and the longest label's width.
    static float MenuHeight(float fFontHeight, int iRows);
    static float MenuWidth(float fLabelWidth);
    // The menu's top-left corner (screen scales) for a pointer in -1 to 1
    // (y upward) and the menu's size in screen scales.
    static void MenuPosition(float fMouseX, float fMouseY, float fWidth, float fHeight, float& fX, float& fY);

private:
    friend class CRightClickItem;
    CGuiRightClickManager();
    void SendRelationship(int iRelationship);
    void PurgeGoneItems();
    template <class TMatch> void RemoveIf(TMatch&& match);

    std::vector<std::unique_ptr<CRightClickItem>> m_vpItems;
    CRightClickItem* m_pOpenItem = nullptr;
};
} // namespace Thalk
