#pragma once

#include "Platform/Gamebryo/NiAVObject.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiTimeController.h"

#include <cstdint>
#include <string>
#include <vector>

// A translation, rotation and scale as animation keys hold them.
struct NiQuatTransform
{
    NiPoint3 m_kTranslate;
    NiQuaternion m_kRotate;
    float m_fScale = 1.0f;
    bool m_bHasTranslate = false;
    bool m_bHasRotate = false;
    bool m_bHasScale = false;
};

// Keys of one channel. Every stored key type is read; values between keys
// are interpolated linearly (spherically for rotations).
template <class T> struct NiAnimationKeys
{
    enum EKeyType : uint32_t
    {
        NOINTERP = 0,
        LINKEY = 1,
        BEZKEY = 2,
        TCBKEY = 3,
        EULERKEY = 4,
        STEPKEY = 5,
    };
    struct CKey
    {
        float m_fTime = 0.0f;
        T m_kValue{};
        T m_kForward{};
        T m_kBackward{};
        float m_afTCB[3] = {0.0f, 0.0f, 0.0f};
    };
    EKeyType m_eType = LINKEY;
    std::vector<CKey> m_vKeys;
};

NiSmartPointer(NiTransformData);
// Keyframes of translation, rotation and scale, shared between clones.
class NiTransformData : public NiObject
{
    NiDeclareRTTI;

public:
    using PosKeys = NiAnimationKeys<NiPoint3>;
    using RotKeys = NiAnimationKeys<NiQuaternion>;
    using FloatKeys = NiAnimationKeys<float>;

    bool IsSharedOnClone() const override { return true; }

    PosKeys& GetPosKeys() { return m_kPos; }
    RotKeys& GetRotKeys() { return m_kRot; }
    FloatKeys& GetScaleKeys() { return m_kScale; }
    const PosKeys& GetPosKeys() const { return m_kPos; }
    const RotKeys& GetRotKeys() const { return m_kRot; }
    const FloatKeys& GetScaleKeys() const { return m_kScale; }
    // Keys in time order with linear interpolation.
    void SetPosKeys(std::vector<std::pair<float, NiPoint3>> vKeys);
    void SetRotKeys(std::vector<std::pair<float, NiQuaternion>> vKeys);
    void SetScaleKeys(std::vector<std::pair<float, float>> vKeys);

    // The channels that have keys, at that time (clamped to the keys).
    void Evaluate(float fTime, NiQuatTransform& kValue) const;
    float GetBeginKeyTime() const;
    float GetEndKeyTime() const;

    void Stream(NiArchive& kArchive) override;

private:
    RotKeys m_kRot;
    FloatKeys m_akEuler[3];
    PosKeys m_kPos;
    FloatKeys m_kScale;
};

class NiInterpolator : public NiObject
{
    NiDeclareRTTI;

public:
    virtual bool Update(float fTime, NiQuatTransform& kValue) const = 0;
};

NiSmartPointer(NiTransformInterpolator);
// A pose, overridden channel by channel by the keys of its data.
class NiTransformInterpolator : public NiInterpolator
{
    NiDeclareRTTI;

public:
    NiTransformInterpolator();
    explicit NiTransformInterpolator(NiTransformData* pkData);
    NiTransformData* GetData() const { return m_spData; }
    void SetData(NiTransformData* pk) { m_spData = pk; }
    NiQuatTransform& GetPoseValue() { return m_kPose; }
    bool Update(float fTime, NiQuatTransform& kValue) const override;
    void Stream(NiArchive& kArchive) override;

private:
    NiQuatTransform m_kPose;
    NiTransformDataPtr m_spData;
};
NiSmartPointer(NiInterpolator);

class NiSingleInterpController : public NiInterpController
{
    NiDeclareRTTI;

public:
    NiInterpolator* GetInterpolator() const { return m_spInterpolator; }
    void SetInterpolator(NiInterpolator* pk) { m_spInterpolator = pk; }
    void Stream(NiArchive& kArchive) override;

protected:
    NiInterpolatorPtr m_spInterpolator;
};

NiSmartPointer(NiTransformController);
// Writes its interpolator's transform into its target's local transform.
class NiTransformController : public NiSingleInterpController
{
    NiDeclareRTTI;

public:
    void Update(float fTime) override;
};

// Applies a key transform to a scene object, channel by channel.
void NiApplyTransform(NiAVObject* pkTarget, const NiQuatTransform& kValue);

NiSmartPointer(NiStringPalette);
// The names a sequence refers to, stored as one block of texts ended by 0.
class NiStringPalette : public NiObject
{
    NiDeclareRTTI;

public:
    bool IsSharedOnClone() const override { return true; }
    // The offset of the text, added when it is new.
    uint32_t AddString(const std::string& str);
    // The text at an offset; empty outside the palette or for 0xFFFFFFFF.
    std::string GetString(uint32_t uiOffset) const;
    const std::string& GetBuffer() const { return m_strBuffer; }
    void Stream(NiArchive& kArchive) override;

private:
    std::string m_strBuffer;
};

NiSmartPointer(NiDefaultAVObjectPalette);
// The named objects of a scene, for sequences to find their targets.
class NiDefaultAVObjectPalette : public NiObject
{
    NiDeclareRTTI;

public:
    NiAVObject* GetScene() const { return m_pkScene; }
    // Fills the palette from the named objects of the subtree.
    void SetScene(NiAVObject* pkScene);
    NiAVObject* GetAVObject(const std::string& strName) const;
    void Stream(NiArchive& kArchive) override;

private:
    struct CEntry
    {
        std::string m_strName;
        NiAVObject* m_pkObject = nullptr;
    };
    NiAVObject* m_pkScene = nullptr;
    std::vector<CEntry> m_vEntries;
};

class NiControllerManager;
NiSmartPointer(NiControllerSequence);

// One animation: transforms for named targets over a span of key times,
// with its cycle type, frequency and weight; the manager plays it.
class NiControllerSequence : public NiObject
{
    NiDeclareRTTI;

public:
    enum EAnimState
    {
        INACTIVE,
        ANIMATING,
        EASEIN,
        EASEOUT,
    };
    struct CControlledBlock
    {
        NiInterpolatorPtr m_spInterpolator;
        NiTimeControllerPtr m_spController;
        std::string m_strNodeName;
        std::string m_strPropertyType;
        std::string m_strControllerType;
        std::string m_strVariable1;
        std::string m_strVariable2;
        uint32_t m_auiOffsets[5] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
        NiAVObject* m_pkTarget = nullptr;
    };
    // Marks a time offset to be taken from the next update, so that the
    // sequence starts from its beginning.
    static constexpr float RESTART_OFFSET = -3.4028235e38f;

    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& str) { m_strName = str; }
    const std::vector<CControlledBlock>& GetControlledBlocks() const { return m_vBlocks; }
    void AddInterpolator(NiInterpolator* pkInterpolator, const std::string& strNodeName);

    NiTimeController::ECycleType GetCycleType() const
    {
        return static_cast<NiTimeController::ECycleType>(m_uiCycleType);
    }
    void SetCycleType(NiTimeController::ECycleType e) { m_uiCycleType = e; }
    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float f) { m_fFrequency = f; }
    float GetBeginKeyTime() const { return m_fBeginKeyTime; }
    float GetEndKeyTime() const { return m_fEndKeyTime; }
    void SetBeginKeyTime(float f) { m_fBeginKeyTime = f; }
    void SetEndKeyTime(float f) { m_fEndKeyTime = f; }
    float GetTimeOffset() const { return m_fOffset; }
    void SetTimeOffset(float f) { m_fOffset = f; }
    float GetWeight() const { return m_fWeight; }
    void SetWeight(float f) { m_fWeight = f; }
    NiTextKeyExtraData* GetTextKeys() const { return m_spTextKeys; }
    void SetTextKeys(NiTextKeyExtraData* pk) { m_spTextKeys = pk; }
    const std::string& GetTargetName() const { return m_strTargetName; }
    void SetTargetName(const std::string& str) { m_strTargetName = str; }
    NiControllerManager* GetOwner() const { return m_pkOwner; }

    EAnimState GetState() const { return m_eState; }
    // The weight this sequence blends with now (weight times easing).
    float GetCurrentWeight() const { return m_fCurrentWeight; }
    // The sequence's own time at an application time.
    float ComputeScaledTime(float fTime) const;
    // The application time at which a clamped sequence reaches its end.
    float GetEndTime() const;
    float GetLastScaledTime() const { return m_fLastScaledTime; }

    void Activate(float fEaseInTime, bool bStartOver);
    void Deactivate(float fEaseOutTime);
    // Advances easing and offset; answers false when the sequence is not playing.
    bool Update(float fTime);

    void Stream(NiArchive& kArchive) override;
    void PostLink() override;

private:
    friend class NiControllerManager;
    void BuildPalette();

    std::string m_strName;
    std::vector<CControlledBlock> m_vBlocks;
    uint32_t m_uiArrayGrowBy = 1;
    float m_fWeight = 1.0f;
    NiTextKeyExtraDataPtr m_spTextKeys;
    uint32_t m_uiCycleType = NiTimeController::LOOP;
    float m_fFrequency = 1.0f;
    float m_fBeginKeyTime = 0.0f;
    float m_fUnknown = 0.0f;
    float m_fEndKeyTime = 0.0f;
    NiControllerManager* m_pkOwner = nullptr;
    std::string m_strTargetName;
    NiStringPalettePtr m_spPalette;

    EAnimState m_eState = INACTIVE;
    float m_fOffset = RESTART_OFFSET;
    float m_fEaseDuration = 0.0f;
    float m_fEaseStart = RESTART_OFFSET;
    float m_fCurrentWeight = 0.0f;
    float m_fLastScaledTime = 0.0f;
};

NiSmartPointer(NiControllerManager);
// Plays the sequences of one model on the model's nodes, blending the
// sequences that are active at once by their weights.
class NiControllerManager : public NiTimeController
{
    NiDeclareRTTI;

public:
    bool GetCumulative() const { return m_bCumulative; }
    void SetCumulative(bool b) { m_bCumulative = b; }
    unsigned int GetSequenceCount() const { return static_cast<unsigned int>(m_vspSequences.size()); }
    NiControllerSequence* GetSequenceAt(unsigned int uiIndex) const;
    NiControllerSequence* GetSequenceByName(const std::string& strName) const;
    bool AddSequence(NiControllerSequence* pkSequence);
    NiDefaultAVObjectPalette* GetObjectPalette() const { return m_spObjectPalette; }
    void SetObjectPalette(NiDefaultAVObjectPalette* pk) { m_spObjectPalette = pk; }

    bool ActivateSequence(NiControllerSequence* pkSequence, float fEaseInTime = 0.0f, bool bStartOver = false);
    bool DeactivateSequence(NiControllerSequence* pkSequence, float fEaseOutTime = 0.0f);
    // The source eases out while the destination eases in over the duration.
    bool CrossFade(NiControllerSequence* pkSource, NiControllerSequence* pkDestination, float fDuration);

    // The scene's update runs the manager unless an actor manager drives it:
    // that one evaluates it on its own clock, and a second clock would make
    // the pose jump between two times.
    void Update(float fTime) override;
    void Evaluate(float fTime);
    void SetDrivenByActor(bool b) { m_bDrivenByActor = b; }
    void Stream(NiArchive& kArchive) override;
    void PostLink() override;

private:
    void ResolveTargets(NiControllerSequence& kSequence);

    bool m_bCumulative = false;
    bool m_bDrivenByActor = false;
    std::vector<NiControllerSequencePtr> m_vspSequences;
    NiDefaultAVObjectPalettePtr m_spObjectPalette;
};
