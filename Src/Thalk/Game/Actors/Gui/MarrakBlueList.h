#pragma once

namespace CEGUI
{
class EventArgs;
}

namespace Thalk
{
// The pop-up list of the start-menu screens. What is here is the callback
// a list calls when one of its entries is clicked; the list itself comes
// with those screens.
class MarrakBlueList
{
public:
    class ICallBack
    {
    public:
        virtual ~ICallBack() = default;
        // The click's event arguments; the answer is not used.
        virtual bool Call(const CEGUI::EventArgs& args) = 0;
    };

    // A member function of the owner, called with the click's arguments.
    template <class TOwner> class CCallBack : public ICallBack
    {
    public:
        using FMember = bool (TOwner::*)(const CEGUI::EventArgs&);

        CCallBack(TOwner* pOwner, FMember pfnMember) : m_pOwner(pOwner), m_pfnMember(pfnMember) {}

        bool Call(const CEGUI::EventArgs& args) override
        {
            return m_pOwner != nullptr && m_pfnMember != nullptr && (m_pOwner->*m_pfnMember)(args);
        }

    private:
        TOwner* m_pOwner;
        FMember m_pfnMember;
    };
};
} // namespace Thalk
