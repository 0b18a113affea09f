#pragma once

#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CEGUI
{
class EventArgs;
class Window;
} // namespace CEGUI

namespace Sdk
{
class CGuiWindow;
}

namespace Thalk
{
// A drop-down choice over four windows of a screen: a box showing the
// current choice in its text window, an open indicator and a list of entries
// built under the box. Clicking an entry closes the list, puts its text in
// the box and calls the owner back with the click, whose window's ID is the
// entry's 1-based position. One object serves one box.
class MarrakBlueList : public CStateGuiEventsReceiver<MarrakBlueList>
{
public:
    static constexpr const char* LIST_LOOK = "ThalkLook/FilterListBox";
    static constexpr const char* ENTRY_LOOK = "ThalkLook/StaticText";
    static constexpr const char* BUTTON_LOOK = "ThalkLook/Button";
    static constexpr const char* ENTRY_FONT = "Qlassik_TB-7";
    // The start menus' permanent panels: a click on one closes the list.
    static constexpr const char* PANELS[] = {"LeftFixMenu", "Chat", "TopMenu"};

    class ICallBack
    {
    public:
        virtual ~ICallBack() = default;
        virtual void Call(const CEGUI::EventArgs& args) = 0;
    };
    template <class TOwner> class CCallBack : public ICallBack
    {
    public:
        using Member = bool (TOwner::*)(const CEGUI::EventArgs&);
        CCallBack(TOwner* pOwner, Member pMember) : m_pOwner(pOwner), m_pMember(pMember) {}
        // Without an owner or a member nothing is called.
        void Call(const CEGUI::EventArgs& args) override
        {
            if (m_pOwner != nullptr && m_pMember != nullptr)
                (m_pOwner->*m_pMember)(args);
        }

    private:
        TOwner* m_pOwner;
        Member m_pMember;
    };

    // The windows are found by name; a missing box, indicator or text window
    // is reported once ("MarrakBlueList : Base object invalid").
    MarrakBlueList(const std::string& strRoot, const std::string& strBox, const std::string& strOpen,
                   const std::string& strText, const std::vector<std::string>& vstrEntries, bool bOpenOnSetCallBack,
                   bool bCentred, uint32_t uiListId);
    ~MarrakBlueList() override;

    // Without owner or member the previous callback stays; the list is built
    // when the object was made to open on this call.
    template <class TOwner>
    void SetCallBack(TOwner* pOwner, typename CCallBack<TOwner>::Member pMember, bool bOwnBoxRecord)
    {
        if (pOwner != nullptr && pMember != nullptr)
            m_pCallBack = std::make_unique<CCallBack<TOwner>>(pOwner, pMember);
        if (m_bOpenOnSetCallBack)
            Open(bOwnBoxRecord);
    }
    // Builds the list, hidden under the box; a list built before is
    // destroyed first.
    void Open(bool bOwnBoxRecord);

    bool OnEntryMouseEnter(const CEGUI::EventArgs& args);
    bool OnEntryMouseLeave(const CEGUI::EventArgs& args);
    bool OnEntryClicked(const CEGUI::EventArgs& args);
    bool OnBoxClicked(const CEGUI::EventArgs& args);
    bool OnListKeyDown(const CEGUI::EventArgs& args);
    bool Close(const CEGUI::EventArgs& args);
    bool OnMouseEnterCursor(const CEGUI::EventArgs& args);
    bool OnMouseLeaveCursor(const CEGUI::EventArgs& args);

    bool IsOpen() const { return m_bOpen; }
    CEGUI::Window* GetList() const { return m_pList; }
    const std::string& GetListName() const { return m_strListName; }
    std::size_t GetRecordCount() const { return m_vpRecords.size(); }

private:
    void DestroyList();
    void CloseList();
    bool SetEntryAlpha(const CEGUI::EventArgs& args, const char* szAlpha);
    Sdk::CGuiWindow* MakeRecord(CEGUI::Window* pWindow);
    Sdk::CGuiWindow* FindRecord(const std::string& strName);

    std::string m_strListName;
    std::string m_strBoxName;
    uint32_t m_uiListId;
    CEGUI::Window* m_pList = nullptr;
    CEGUI::Window* m_pOpenButton = nullptr;
    CEGUI::Window* m_pText = nullptr;
    CEGUI::Window* m_pBox = nullptr;
    CEGUI::Window* m_pRoot = nullptr;
    std::string m_strRootName;
    std::vector<std::string> m_vstrEntries;
    bool m_bOpenOnSetCallBack;
    bool m_bCentred;
    bool m_bOpen = false;
    std::unique_ptr<ICallBack> m_pCallBack;
    // The records the list made for its own windows; they go once the
    // subscriptions on them are dropped.
    std::vector<std::unique_ptr<Sdk::CGuiWindow>> m_vpRecords;
};
} // namespace Thalk
