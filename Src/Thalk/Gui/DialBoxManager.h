/*
 * Lets an object put a question in one of three shared CEGUI boxes and get the answer through one
 * of its own member functions. The template methods only pack the owner and member into a
 * type-erased ICallBack; the work is left to the private functions whose names end in With, which
 * take over ownership of the callbacks. The manager holds each pending callback in a unique_ptr,
 * while the callback holds a plain pointer to its owner. An owner that goes away must therefore be
 * forgotten through ForgetOwner before an answer arrives, which is what the CDialBoxOwner base is
 * for.
 */
#pragma once

#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <CEGUI/String.h>
#include <CEGUI/UDim.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace CEGUI
{
class EventArgs;
class Window;
} // namespace CEGUI

namespace Thalk
{
// The full name of a kit window; empty for none.
std::string GuiWindowName(const Sdk::CGuiWindow* pWindow);

// An object that asks the shared boxes questions. When it goes, the callbacks
// of its questions forget it: a box still up then closes and calls nothing.
class CDialBoxOwner
{
public:
    CDialBoxOwner() = default;
    // Copies nothing on purpose of the callbacks' design: they hold the address of the object that
    // asked, so a copy starts with no questions of its own. Assignment likewise leaves the
    // target's pending questions alone.
    CDialBoxOwner(const CDialBoxOwner&) {}
    CDialBoxOwner& operator=(const CDialBoxOwner&) { return *this; }
    virtual ~CDialBoxOwner();
};

// The game's three shared boxes, above every other window: the information
// box "DialBox" with its stack of pending messages, the OK box "OkDialBox"
// and the yes/no box "YesNoDialBox", whose answers call back into the object
// that asked, and the confirmations bound to a window event.
class MarrakDialBoxManager : public CStateGuiEventsReceiver<MarrakDialBoxManager>
{
public:
    using CTextParameters = CGuiGameHost::CTextParameters;

    class ICallBack
    {
    public:
        virtual ~ICallBack() = default;
        // False, calling nothing, once the owner is gone.
        virtual bool Call(const CEGUI::EventArgs& args) = 0;
        virtual const CDialBoxOwner* GetOwner() const = 0;
        virtual void ForgetOwner() = 0;
    };

    // Binds one owner and one of its members behind ICallBack, so the manager can store answers
    // for unrelated owner types in the same fields and vectors.
    template <class T> class CCallBack : public ICallBack
    {
        // GetOwner converts T* to the base pointer, so an asker outside this hierarchy is refused
        // at compile time, with a readable message.
        static_assert(std::is_base_of_v<CDialBoxOwner, T>, "an asking object derives from CDialBoxOwner");

    public:
        using Member = bool (T::*)(const CEGUI::EventArgs&);
        CCallBack(T* pOwner, Member pfnCallBack) : m_pOwner(pOwner), m_pfnCallBack(pfnCallBack) {}
        bool Call(const CEGUI::EventArgs& args) override
        {
            // The tests run left to right, so the member is called only when both pointers are
            // set. After ForgetOwner the result is false and the arguments go unused.
            return m_pOwner != nullptr && m_pfnCallBack != nullptr && (m_pOwner->*m_pfnCallBack)(args);
        }
        // The conversion yields the address of the CDialBoxOwner part, the same address that
        // base's destructor sees as this. Comparing the two therefore works even when T has
        // several bases.
        const CDialBoxOwner* GetOwner() const override { return m_pOwner; }
        void ForgetOwner() override { m_pOwner = nullptr; }

    private:
        // Not owned; ForgetOwner sets it to null when the object goes first.
        T* m_pOwner;
        Member m_pfnCallBack;
    };

    // One record type for two lists: the pending messages of the information box and the
    // registered confirmations, which also have a window to name.
    struct CDialBoxEntry
    {
        std::int32_t m_iId = 0;
        std::string m_strTitle;
        std::string m_strText;
        std::string m_strWindowName;
    };

    // The box kind of a confirmation registration.
    static constexpr std::int32_t CUSTOM_YES_NO = 1;

    // The manager, built on first use.
    static MarrakDialBoxManager* GetInstance();
    // The manager when there is one; never builds it.
    static MarrakDialBoxManager* GetExistingInstance();
    // Each of the manager's owners deletes it this way; the next use rebuilds it.
    static void DeleteInstance();

    ~MarrakDialBoxManager() override;

    Sdk::CGuiWindow* GetWindow(const std::string& strName) const override;

    void ShowDialBox(const std::string& strTitle, const std::string& strText, int iId);
    bool CloseDialBox(int iId);
    void BringVisibleBoxesToFront();
    void LayOutBox(const CEGUI::String& strTitle, const std::string& strRoot);
    CEGUI::String GetLocalisedText(const std::string& strLabel, const CTextParameters* pParameters) const;
    bool HideOkDialBox();
    bool HideYesNoDialBox();

    // T is deduced from pOwner alone, because the member type is a non-deduced context. A handler
    // inherited from a base of T is accepted too, since a pointer to a base member converts to a
    // pointer to a member of T.
    template <class T>
    void ShowOkDialBox(T* pOwner, typename CCallBack<T>::Member pfnMember, const std::string& strTitle,
                       const std::string& strText, bool bBlockInput, bool bLocalise, const CTextParameters* pParameters)
    {
        ShowOkDialBoxWith(MakeCallBack(pOwner, pfnMember), strTitle, strText, bBlockInput, bLocalise, pParameters);
    }
    template <class T>
    void ShowYesNoDialBox(T* pOwner, typename CCallBack<T>::Member pfnYes, typename CCallBack<T>::Member pfnNo,
                          const std::string& strTitleLabel, const std::string& strTextLabel, bool bBlockInput)
    {
        // Yes and no become two separate callbacks holding the same owner, so forgetting an owner
        // has to reach both.
        ShowYesNoDialBoxWith(MakeCallBack(pOwner, pfnYes), MakeCallBack(pOwner, pfnNo), strTitleLabel, strTextLabel,
                             bBlockInput);
    }
    template <class T>
    void ShowCustomDialBox(T* pOwner, typename CCallBack<T>::Member pfnYes, typename CCallBack<T>::Member pfnNo,
                           const std::string& strWindow, const char* szEvent, const std::string& strTitleLabel,
                           const std::string& strTextLabel)
    {
        // The name travels beside the looked-up window, so the registration knows what was asked
        // for whatever the lookup returned.
        ShowCustomDialBoxWith(MakeCallBack(pOwner, pfnYes), MakeCallBack(pOwner, pfnNo), strWindow,
                              GetWindow(strWindow), szEvent, strTitleLabel, strTextLabel);
    }
    // The counterpart for a caller that already has the window: the name is derived from it
    // through GuiWindowName, and no lookup takes place.
    template <class T>
    void ShowCustomDialBox(T* pOwner, typename CCallBack<T>::Member pfnYes, typename CCallBack<T>::Member pfnNo,
                           Sdk::CGuiWindow* pWindow, const char* szEvent, const std::string& strTitleLabel,
                           const std::string& strTextLabel);

    // These handlers have the signature CEGUI expects of a subscriber; returning true tells CEGUI
    // that the event was handled.
    bool OnOkClicked(const CEGUI::EventArgs& args);
    bool OnOkKeyDown(const CEGUI::EventArgs& args);
    bool OnYesClicked(const CEGUI::EventArgs& args);
    bool OnNoClicked(const CEGUI::EventArgs& args);
    bool OnYesNoKeyDown(const CEGUI::EventArgs& args);
    bool OnHoverEnterCursor(const CEGUI::EventArgs& args);
    bool OnHoverLeaveCursor(const CEGUI::EventArgs& args);
    bool OnCustomDialBoxTrigger(const CEGUI::EventArgs& args);
    bool OnCustomYesClicked(const CEGUI::EventArgs& args);
    bool OnCustomNoClicked(const CEGUI::EventArgs& args);
    bool OnCustomKeyDown(const CEGUI::EventArgs& args);

    // An owner going: every callback of it forgets it.
    void ForgetOwner(const CDialBoxOwner* pOwner);

    // The reference points into the manager itself, so it must not be kept across DeleteInstance.
    const std::vector<CDialBoxEntry>& GetDialBoxStack() const { return m_vDialBoxStack; }
    const std::vector<CDialBoxEntry>& GetCustomDialBoxes() const { return m_vCustomDialBoxes; }
    std::int32_t GetCurrentCustomDialBox() const { return m_iCurrentCustomDialBox; }
    bool IsRestoringInputContexts() const { return m_bRestoreInputContexts; }

private:
    // The design geometry of "DialBox", shared by the three boxes: scales only.
    struct CDesign
    {
        float fTextHeight = 0.0f;
        float fWindowHeight = 0.0f;
        float fTextWidth = 0.0f;
        float fWindowWidth = 0.0f;
        float fBandWidth = 0.0f;
        CEGUI::UDim kWindowY, kTextY, kChoiceY, kBandY;
        CEGUI::UDim kWindowX, kTextX, kChoiceX, kBandX;
    };

    // Private, so that code outside the class reaches the manager through GetInstance instead of
    // building a second one over the same shared boxes.
    MarrakDialBoxManager();

    template <class T>
    static std::unique_ptr<ICallBack> MakeCallBack(T* pOwner, typename CCallBack<T>::Member pfnMember)
    {
        // A missing owner or member gives a null callback, not one that does nothing when called.
        // A stored callback may thus be null and has to be tested before use.
        if (pOwner == nullptr || pfnMember == nullptr)
            return nullptr;
        return std::make_unique<CCallBack<T>>(pOwner, pfnMember);
    }

    // The callback comes by value in a unique_ptr: the caller gives it up, and the manager then
    // decides how long it lives.
    void ShowOkDialBoxWith(std::unique_ptr<ICallBack> pCallBack, const std::string& strTitle,
                           const std::string& strText, bool bBlockInput, bool bLocalise,
                           const CTextParameters* pParameters);
    void ShowYesNoDialBoxWith(std::unique_ptr<ICallBack> pYes, std::unique_ptr<ICallBack> pNo,
                              const std::string& strTitleLabel, const std::string& strTextLabel, bool bBlockInput);
    void ShowCustomDialBoxWith(std::unique_ptr<ICallBack> pYes, std::unique_ptr<ICallBack> pNo,
                               const std::string& strWindowName, Sdk::CGuiWindow* pWindow, const char* szEvent,
                               const std::string& strTitleLabel, const std::string& strTextLabel);

    CEGUI::Window* LoadBox(const char* szLayout, const char* szRoot);
    void ReadDesign();
    CEGUI::Window* Find(const std::string& strName) const;
    void SetBoxTexts(const std::string& strRoot, const CEGUI::String& strTitle, const CEGUI::String& strText);
    void ShowBox(CEGUI::Window* pRoot);
    void SubscribeCursor(Sdk::CGuiWindow* pButton);
    void DropSubscriptions(std::initializer_list<const char*> names);
    void SetCaption(const char* szButton, const char* szLabel);
    void RestoreInputContexts(bool bCameraFree);
    bool AnswerCustom(const CEGUI::EventArgs& args, std::size_t uiOffset);

    std::vector<CDialBoxEntry> m_vCustomDialBoxes;
    // Held by pointer because ICallBack is abstract; a callback also keeps its address when the
    // vector grows.
    std::vector<std::unique_ptr<ICallBack>> m_vpCustomCallBacks;
    CEGUI::Window* m_pDialBox = nullptr;
    CEGUI::Window* m_pOkDialBox = nullptr;
    CEGUI::Window* m_pYesNoDialBox = nullptr;
    std::int32_t m_iCurrentCustomDialBox = -1;
    CDesign m_kDesign;
    std::unique_ptr<ICallBack> m_pYesCallBack;
    std::unique_ptr<ICallBack> m_pNoCallBack;
    std::unique_ptr<ICallBack> m_pOkCallBack;
    bool m_bRestoreInputContexts = false;
    std::vector<CDialBoxEntry> m_vDialBoxStack;
};

template <class T>
void MarrakDialBoxManager::ShowCustomDialBox(T* pOwner, typename CCallBack<T>::Member pfnYes,
                                             typename CCallBack<T>::Member pfnNo, Sdk::CGuiWindow* pWindow,
                                             const char* szEvent, const std::string& strTitleLabel,
                                             const std::string& strTextLabel)
{
    ShowCustomDialBoxWith(MakeCallBack(pOwner, pfnYes), MakeCallBack(pOwner, pfnNo), GuiWindowName(pWindow), pWindow,
                          szEvent, strTitleLabel, strTextLabel);
}

} // namespace Thalk
