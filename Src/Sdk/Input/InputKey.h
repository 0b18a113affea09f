#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/Signal.h"
#include "Sdk/Input/InputKeyCode.h"

#include <vector>

namespace Sdk
{
class CInputKey;
class CInputStateDevice;

// A named command's signal: emitted with the virtual key that fired it.
using CInputCommandSignal = CSignal1<void, CInputKey*>;
using CInputCommandSlot = CSlot1<void, CInputKey*>;
using CInputCommandFunction = CFunction<void(CInputKey*)>;

// A node of a binding's key tree. Once per frame its owner updates the root
// (each key at most once: the updated flag), reads the flags and clears the
// tree; the queries are asked of the device states live.
class CInputKey
{
    SDK_CLASS_DESC_ROOT(CInputKey)

public:
    // The timer of a sequence or tolerance window that is not running.
    static constexpr int IDLE_TIMER = 2147483647;

    CInputKey() = default;
    virtual ~CInputKey();
    CInputKey(const CInputKey&) = delete;
    CInputKey& operator=(const CInputKey&) = delete;

    virtual bool Init();
    virtual void Release();
    virtual bool IsReleased();
    virtual bool IsPressed();
    virtual bool IsDown();
    virtual float GetValue();
    // The four flags of this key and of its whole subtree.
    virtual void Clear();
    virtual bool UsesKey(EInputKey::CType eKey);
    // dt in milliseconds.
    virtual void Update(int iDt);
    virtual void PostUpdate();

    // Updates a key unless it was updated in this frame already.
    static void UpdateOnce(CInputKey& kKey, int iDt);

    bool m_bDown = false;
    bool m_bTriggered = false;
    bool m_bChanged = false;
    bool m_bUpdated = false;

protected:
    void ClearFlags();
};

// One key code on one device state.
class CInputKeyDevice : public CInputKey
{
    SDK_CLASS_DESC(CInputKeyDevice, CInputKey)

public:
    // False without a state.
    virtual bool Init(CInputStateDevice* pState, EInputKey::CType eKey, bool bTriggerOnPress);
    using CInputKey::Init;
    void Release() override;
    bool IsReleased() override;
    bool IsPressed() override;
    bool IsDown() override;
    float GetValue() override;
    bool UsesKey(EInputKey::CType eKey) override;
    void Update(int iDt) override;

    EInputKey::CType GetKeyCode() const { return m_eKey; }
    CInputStateDevice* GetState() const { return m_pState; }
    bool TriggersOnPress() const { return m_bTriggerOnPress; }

private:
    CInputStateDevice* m_pState = nullptr;
    EInputKey::CType m_eKey = EInputKey::NONE;
    bool m_bTriggerOnPress = true;
    // Pairs each press with its release for the changed flag; Clear keeps it.
    bool m_bArmed = false;
};

class CInputKeyKeyboard : public CInputKeyDevice
{
    SDK_CLASS_DESC(CInputKeyKeyboard, CInputKeyDevice)
};

class CInputKeyMouse : public CInputKeyDevice
{
    SDK_CLASS_DESC(CInputKeyMouse, CInputKeyDevice)
};

class CInputKeyPad : public CInputKeyDevice
{
    SDK_CLASS_DESC(CInputKeyPad, CInputKeyDevice)
};

// A key made of other keys.
class CInputKeyGroup : public CInputKey
{
    SDK_CLASS_DESC(CInputKeyGroup, CInputKey)

public:
    bool UsesKey(EInputKey::CType eKey) override;
    virtual int GetKeyCount() const = 0;
    virtual CInputKey* GetKey(int iIndex) const = 0;
};

// The root of a binding: its alternatives ORed, the firing mode and the
// command's signal (null when built without a command manager).
class CInputKeyVirtual : public CInputKeyGroup
{
    SDK_CLASS_DESC(CInputKeyVirtual, CInputKeyGroup)

public:
    enum EMode
    {
        MODE_TRIGGER = 0,
        MODE_CONTINUOUS = 1,
        MODE_STATE = 2,
    };

    CInputKeyVirtual(CInputKey* pFirstKey, int iMode, bool bOwnsKeys, CInputCommandSignal* pSignal);
    ~CInputKeyVirtual() override;
    void Release() override;
    bool IsReleased() override;
    bool IsPressed() override;
    bool IsDown() override;
    float GetValue() override;
    void Clear() override;
    void Update(int iDt) override;
    int GetKeyCount() const override;
    CInputKey* GetKey(int iIndex) const override;

    // A null key is reported and left out.
    void AddKey(CInputKey* pKey);
    int GetMode() const { return m_iMode; }
    CInputCommandSignal* GetSignal() const { return m_pSignal; }

private:
    std::vector<CInputKey*> m_vpKeys;
    int m_iMode;
    bool m_bOwnsKeys;
    CInputCommandSignal* m_pSignal;
};

// Keys pressed in order, the whole sequence within the delay of its first key.
class CInputKeyCombo : public CInputKeyGroup
{
    SDK_CLASS_DESC(CInputKeyCombo, CInputKeyGroup)

public:
    ~CInputKeyCombo() override;
    virtual bool Init(int iDelay, bool bOwnsKeys);
    using CInputKeyGroup::Init;
    void Release() override;
    bool IsReleased() override;
    bool IsPressed() override;
    bool IsDown() override;
    float GetValue() override;
    void Clear() override;
    void Update(int iDt) override;
    void PostUpdate() override;
    int GetKeyCount() const override;
    CInputKey* GetKey(int iIndex) const override;
    virtual void AddKey(CInputKey* pKey);

private:
    std::vector<CInputKey*> m_vpKeys;
    int m_iTimer = IDLE_TIMER;
    int m_iDelay = 0;
    std::size_t m_uiStep = 0;
    bool m_bOwnsKeys = false;
};

// A key pressed while a modifier is held.
class CInputKeyMod : public CInputKeyGroup
{
    SDK_CLASS_DESC(CInputKeyMod, CInputKeyGroup)

public:
    CInputKeyMod(CInputKey* pKey, CInputKey* pModifier, bool bOwnsKeys);
    ~CInputKeyMod() override;
    bool IsReleased() override;
    bool IsPressed() override;
    bool IsDown() override;
    float GetValue() override;
    void Clear() override;
    void Update(int iDt) override;
    void PostUpdate() override;
    int GetKeyCount() const override;
    CInputKey* GetKey(int iIndex) const override;

private:
    CInputKey* m_pKey;
    CInputKey* m_pModifier;
    bool m_bOwnsKeys;
};

// Keys that must all trigger, in any order, within the tolerance.
class CInputKeyMulti : public CInputKeyGroup
{
    SDK_CLASS_DESC(CInputKeyMulti, CInputKeyGroup)

public:
    ~CInputKeyMulti() override;
    virtual bool Init(int iTolerance, bool bOwnsKeys);
    using CInputKeyGroup::Init;
    bool IsReleased() override;
    bool IsPressed() override;
    bool IsDown() override;
    float GetValue() override;
    void Clear() override;
    void Update(int iDt) override;
    void PostUpdate() override;
    int GetKeyCount() const override;
    CInputKey* GetKey(int iIndex) const override;
    void AddKey(CInputKey* pKey);

private:
    struct CEntry
    {
        CInputKey* pKey;
        bool bDone;
    };
    std::vector<CInputKey*> Keys() const;
    void DeleteKeys();

    std::vector<CEntry> m_vEntries;
    int m_iTimer = IDLE_TIMER;
    int m_iTolerance = 0;
    bool m_bOwnsKeys = false;
};
} // namespace Sdk
