#pragma once

#include "Sdk/Common/Function.h"
#include "Sdk/Common/ID.h"
#include "Sdk/Common/IDList.h"

#include <type_traits>

namespace Sdk
{
// Connection modes. With CONNECT_KEEP_SLOT the caller keeps the slot (the
// connection takes two references, so disconnecting never deletes it); with
// CONNECT_GIVE_SLOT the signal takes it over and the last disconnection
// deletes it.
enum ESignalConnectMode : unsigned int
{
    CONNECT_KEEP_SLOT = 4,
    CONNECT_GIVE_SLOT = 8,
};

// The combiner a signal of result R stores: bool(value, result); a void
// signal keeps one that emission never calls.
template <class R> struct CSignalCombinerOf
{
    using Type = CFunction<bool(R, R*)>;
};

template <> struct CSignalCombinerOf<void>
{
    using Type = CFunction<bool()>;
};

template <class TSignature, template <class> class TConnection> class CSlotBase;
template <class TSignature, template <class> class TConnection> class CSignalBase;

// Combiners: each gets a slot's result and the emission's result.
// Every slot runs; the result is the last slot's.
template <class R> bool CombineLast(R value, R* pResult)
{
    *pResult = value;
    return true;
}

// Slots run until one answers false; the result is the last answer.
template <class R> bool CombineWhileTrue(R value, R* pResult)
{
    *pResult = value;
    return static_cast<bool>(value);
}

inline bool CombineNothing()
{
    return true;
}

// The combiners as a signal stores them.
template <class R> CFunction<bool(R, R*)> MakeCombinerLast()
{
    return CFunction<bool(R, R*)>::template BindFree<&CombineLast<R>>();
}

template <class R> CFunction<bool(R, R*)> MakeCombinerWhileTrue()
{
    return CFunction<bool(R, R*)>::template BindFree<&CombineWhileTrue<R>>();
}

// The connection policy's operations. A policy has no data: signals and slots
// make a temporary one for each operation.
template <class TSlot> class CSignalConnectionBase
{
public:
    using Signal = typename TSlot::Signal;

    virtual ~CSignalConnectionBase() = default;

    virtual bool Connect(Signal* pSignal, TSlot* pSlot) = 0;
    virtual bool Connect(Signal* pSignal, TSlot* pSlot, unsigned int uiMode) = 0;
    virtual bool DisconnectAll(TSlot* pSlot) = 0;
    virtual bool DisconnectAll(Signal* pSignal) = 0;
    virtual bool Disconnect(Signal* pSignal, TSlot* pSlot) = 0;
    virtual bool GetNextSlot(Signal* pSignal, TSlot*& pSlot) = 0;
    virtual TSlot* AddRef(TSlot* pSlot) = 0;
    virtual void Release(TSlot*& pSlot) = 0;
    virtual bool DisconnectSlot(Signal* pSignal, const CID& kSlotId) = 0;
    virtual bool DisconnectSignal(const CID& kSignalId, TSlot* pSlot) = 0;
    virtual bool IsConnected(Signal* pSignal, TSlot* pSlot) = 0;
};

// Links and unlinks: a connection is one entry in the signal's slot list and
// one in the slot's signal list. Counts no references.
template <class TSlot> class CSignalConnectionSimple : public CSignalConnectionBase<TSlot>
{
public:
    using Signal = typename TSlot::Signal;

    bool Connect(Signal* pSignal, TSlot* pSlot) override { return Connect(pSignal, pSlot, CONNECT_KEEP_SLOT); }

    bool Connect(Signal* pSignal, TSlot* pSlot, unsigned int uiMode) override
    {
        if (pSignal == nullptr || pSlot == nullptr || IsConnected(pSignal, pSlot))
        {
            return false;
        }
        const CID kSlotId = pSignal->GetSlotList().Add(pSlot);
        if (!kSlotId.IsValid())
        {
            return false;
        }
        if (!pSlot->GetSignalList().Add(pSignal).IsValid())
        {
            pSignal->GetSlotList().Remove(kSlotId);
            return false;
        }
        this->AddRef(pSlot);
        if (uiMode == CONNECT_KEEP_SLOT)
        {
            this->AddRef(pSlot);
        }
        return true;
    }

    bool DisconnectAll(TSlot* pSlot) override
    {
        if (pSlot == nullptr)
        {
            return false;
        }
        DisconnectEvery(pSlot->GetSignalList(), [&](const CID& kId) { DisconnectSignal(kId, pSlot); });
        return true;
    }

    bool DisconnectAll(Signal* pSignal) override
    {
        if (pSignal == nullptr)
        {
            return false;
        }
        DisconnectEvery(pSignal->GetSlotList(), [&](const CID& kId) { DisconnectSlot(pSignal, kId); });
        return true;
    }

    bool Disconnect(Signal* pSignal, TSlot* pSlot) override
    {
        if (pSignal == nullptr || pSlot == nullptr)
        {
            return false;
        }
        return Unlink(pSignal, pSignal->GetSlotList().FindByObject(pSlot), pSlot->GetSignalList().FindByObject(pSignal),
                      pSlot);
    }

    // One step of an emission: a null slot starts it from the first entry.
    bool GetNextSlot(Signal* pSignal, TSlot*& pSlot) override
    {
        CID& kCursor = pSignal->GetCursor();
        if (pSlot == nullptr)
        {
            kCursor = CID();
        }
        if (pSignal->GetSlotList().Advance(&kCursor))
        {
            pSlot = pSignal->GetSlotList().Get(kCursor);
            return true;
        }
        pSlot = nullptr;
        return false;
    }

    TSlot* AddRef(TSlot* pSlot) override { return pSlot; }
    void Release(TSlot*& pSlot) override { pSlot = nullptr; }

    bool DisconnectSlot(Signal* pSignal, const CID& kSlotId) override
    {
        if (pSignal == nullptr || !kSlotId.IsValid())
        {
            return false;
        }
        TSlot* pSlot = pSignal->GetSlotList().Get(kSlotId);
        if (pSlot == nullptr)
        {
            return false;
        }
        return Unlink(pSignal, kSlotId, pSlot->GetSignalList().FindByObject(pSignal), pSlot);
    }

    bool DisconnectSignal(const CID& kSignalId, TSlot* pSlot) override
    {
        if (pSlot == nullptr || !kSignalId.IsValid())
        {
            return false;
        }
        Signal* pSignal = pSlot->GetSignalList().Get(kSignalId);
        if (pSignal == nullptr)
        {
            return false;
        }
        return Unlink(pSignal, pSignal->GetSlotList().FindByObject(pSlot), kSignalId, pSlot);
    }

    bool IsConnected(Signal* pSignal, TSlot* pSlot) override
    {
        if (pSignal == nullptr || pSlot == nullptr)
        {
            return false;
        }
        return pSignal->GetSlotList().FindByObject(pSlot).IsValid() &&
               pSlot->GetSignalList().FindByObject(pSignal).IsValid();
    }

private:
    // Walks a list from its first live entry, disconnecting each, then clears it.
    template <class TList, class TDisconnect> static void DisconnectEvery(TList& kList, TDisconnect fnDisconnect)
    {
        CID kId;
        while (kList.Advance(&kId))
        {
            fnDisconnect(kId);
        }
        kList.Clear();
    }

    // Removes both entries of one connection, then drops the connection's reference.
    bool Unlink(Signal* pSignal, const CID& kSlotId, const CID& kSignalId, TSlot* pSlot)
    {
        if (!kSlotId.IsValid() || !kSignalId.IsValid())
        {
            return false;
        }
        pSignal->GetSlotList().Remove(kSlotId);
        pSlot->GetSignalList().Remove(kSignalId);
        this->Release(pSlot);
        return true;
    }
};

// Also counts the references that connections hold on a slot and deletes a
// slot when the last one goes.
template <class TSlot> class CSignalConnectionSmart : public CSignalConnectionSimple<TSlot>
{
public:
    TSlot* AddRef(TSlot* pSlot) override
    {
        if (pSlot != nullptr)
        {
            ++pSlot->GetRefCountRef();
        }
        return pSlot;
    }

    void Release(TSlot*& pSlot) override
    {
        if (pSlot == nullptr)
        {
            return;
        }
        unsigned int& uiCount = pSlot->GetRefCountRef();
        if (uiCount > 0)
        {
            --uiCount;
            if (uiCount > 0)
            {
                return;
            }
            delete pSlot;
        }
        pSlot = nullptr;
    }
};

// A slot carries one delegate and remembers the signals it is connected to.
// Its owner fills the delegate, then connects it.
template <class R, class... TArgs, template <class> class TConnection> class CSlotBase<R(TArgs...), TConnection>
{
public:
    using Signature = R(TArgs...);
    using Signal = CSignalBase<R(TArgs...), TConnection>;
    using Connection = TConnection<CSlotBase>;
    using Function = CFunction<R(TArgs...)>;

    CSlotBase() = default;
    explicit CSlotBase(const Function& kFunction) : m_kFunction(kFunction) {}
    virtual ~CSlotBase()
    {
        // A slot on its way out is never deleted again by its last disconnection.
        m_uiRefCount = 0;
        Connection().DisconnectAll(this);
    }
    CSlotBase(const CSlotBase&) = delete;
    CSlotBase& operator=(const CSlotBase&) = delete;

    bool Disconnect(Signal* pSignal) { return Connection().Disconnect(pSignal, this); }

    const Function& GetFunction() const { return m_kFunction; }
    void SetFunction(const Function& kFunction) { m_kFunction = kFunction; }
    unsigned int GetRefCount() const { return m_uiRefCount; }

    // For the connection policy.
    CIDList<Signal>& GetSignalList() { return m_kSignals; }
    unsigned int& GetRefCountRef() { return m_uiRefCount; }

private:
    CIDList<Signal> m_kSignals;
    unsigned int m_uiRefCount = 0;
    Function m_kFunction;
};

// A signal calls its connected slots in the order of their entries. A slot
// may disconnect itself or any other slot, or connect new ones, while the
// signal emits; a nested emission of the same signal runs in full and the
// outer one then goes on where it was. A slot may also destroy the signal
// (or the object that holds it): every running emission of it then stops
// after that slot returns, touching nothing of the signal again.
template <class R, class... TArgs, template <class> class TConnection> class CSignalBase<R(TArgs...), TConnection>
{
public:
    using Signature = R(TArgs...);
    using Slot = CSlotBase<R(TArgs...), TConnection>;
    using Connection = TConnection<Slot>;
    using Combiner = typename CSignalCombinerOf<R>::Type;

    CSignalBase() : m_kCombiner(DefaultCombiner()) {}
    virtual ~CSignalBase()
    {
        for (CEmission* pEmission = m_pEmission; pEmission != nullptr; pEmission = pEmission->m_pOuter)
        {
            pEmission->m_bSignalAlive = false;
        }
        Connection().DisconnectAll(this);
    }
    CSignalBase(const CSignalBase&) = delete;
    CSignalBase& operator=(const CSignalBase&) = delete;

    bool Connect(Slot* pSlot) { return Connection().Connect(this, pSlot); }
    bool Connect(Slot* pSlot, unsigned int uiMode) { return Connection().Connect(this, pSlot, uiMode); }

    const Combiner& GetCombiner() const { return m_kCombiner; }
    void SetCombiner(const Combiner& kCombiner) { m_kCombiner = kCombiner; }

    R operator()(TArgs... args)
    {
        CEmission kEmission(*this);
        if constexpr (std::is_void_v<R>)
        {
            EmitVoid(kEmission, static_cast<TArgs>(args)...);
        }
        else
        {
            return EmitCombined(kEmission, static_cast<TArgs>(args)...);
        }
    }

    // For the connection policy.
    CIDList<Slot>& GetSlotList() { return m_kSlots; }
    CID& GetCursor() { return m_kCursor; }

private:
    // One running emission, on the stack of its caller. The signal's
    // destructor marks every running one, so that none of them reads the
    // signal again; one that ends with the signal alive gives the outer
    // emission its cursor back.
    class CEmission
    {
    public:
        explicit CEmission(CSignalBase& kSignal)
            : m_kSignal(kSignal), m_pOuter(kSignal.m_pEmission), m_kOuterCursor(kSignal.m_kCursor)
        {
            kSignal.m_pEmission = this;
        }
        ~CEmission()
        {
            if (m_bSignalAlive)
            {
                m_kSignal.m_kCursor = m_kOuterCursor;
                m_kSignal.m_pEmission = m_pOuter;
            }
        }
        CEmission(const CEmission&) = delete;
        CEmission& operator=(const CEmission&) = delete;

        CSignalBase& m_kSignal;
        CEmission* m_pOuter;
        CID m_kOuterCursor;
        bool m_bSignalAlive = true;
    };

    static Combiner DefaultCombiner()
    {
        if constexpr (std::is_void_v<R>)
        {
            return Combiner::template BindFree<&CombineNothing>();
        }
        else
        {
            return MakeCombinerLast<R>();
        }
    }

    void EmitVoid(const CEmission& kEmission, TArgs... args)
    {
        Connection kConnection;
        Slot* pSlot = nullptr;
        while (kConnection.GetNextSlot(this, pSlot))
        {
            // A copy: the handler may delete its own slot.
            const auto kFunction = pSlot->GetFunction();
            if (kFunction.HasInvoker())
            {
                kFunction(static_cast<TArgs>(args)...);
            }
            if (!kEmission.m_bSignalAlive)
            {
                return;
            }
        }
    }

    R EmitCombined(const CEmission& kEmission, TArgs... args)
    {
        Connection kConnection;
        // A copy, as it must still combine the answer of a slot that
        // destroyed the signal.
        const Combiner kCombiner = m_kCombiner;
        R result = R();
        Slot* pSlot = nullptr;
        if (!kConnection.GetNextSlot(this, pSlot))
        {
            return result;
        }
        do
        {
            const auto kFunction = pSlot->GetFunction();
            R value = kFunction.HasInvoker() ? kFunction(static_cast<TArgs>(args)...) : R();
            if (!kCombiner.HasInvoker() || !kCombiner(value, &result) || !kEmission.m_bSignalAlive)
            {
                break;
            }
        } while (kConnection.GetNextSlot(this, pSlot));
        return result;
    }

    CID m_kCursor;
    CEmission* m_pEmission = nullptr;
    CIDList<Slot> m_kSlots;
    Combiner m_kCombiner;
};

template <class R, class TArg1, template <class> class TConnection = CSignalConnectionSmart>
class CSlot1 : public CSlotBase<R(TArg1), TConnection>
{
    using CSlotBase<R(TArg1), TConnection>::CSlotBase;
};

template <class R, class TArg1, class TArg2, template <class> class TConnection = CSignalConnectionSmart>
class CSlot2 : public CSlotBase<R(TArg1, TArg2), TConnection>
{
    using CSlotBase<R(TArg1, TArg2), TConnection>::CSlotBase;
};

template <class R, class TArg1, template <class> class TConnection = CSignalConnectionSmart>
class CSignal1 : public CSignalBase<R(TArg1), TConnection>
{
};

template <class R, class TArg1, class TArg2, template <class> class TConnection = CSignalConnectionSmart>
class CSignal2 : public CSignalBase<R(TArg1, TArg2), TConnection>
{
};

// The slot and the signal named by a function type, of the matching arity.
template <class TSignature, template <class> class TConnection = CSignalConnectionSmart> class CSlot;
template <class TSignature, template <class> class TConnection = CSignalConnectionSmart> class CSignal;

template <class R, class TArg1, template <class> class TConnection>
class CSlot<R(TArg1), TConnection> : public CSlot1<R, TArg1, TConnection>
{
    using CSlot1<R, TArg1, TConnection>::CSlot1;
};

template <class R, class TArg1, class TArg2, template <class> class TConnection>
class CSlot<R(TArg1, TArg2), TConnection> : public CSlot2<R, TArg1, TArg2, TConnection>
{
    using CSlot2<R, TArg1, TArg2, TConnection>::CSlot2;
};

template <class R, class TArg1, template <class> class TConnection>
class CSignal<R(TArg1), TConnection> : public CSignal1<R, TArg1, TConnection>
{
};

template <class R, class TArg1, class TArg2, template <class> class TConnection>
class CSignal<R(TArg1, TArg2), TConnection> : public CSignal2<R, TArg1, TArg2, TConnection>
{
};
} // namespace Sdk
