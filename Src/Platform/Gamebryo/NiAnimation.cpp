/*
 * Stores animation keys, samples them, and blends the sequences of a controller manager onto scene
 * objects. NiTransformData finds the keys around a time and interpolates; an interpolator lays the
 * result over its fixed pose. A sequence turns application time into key time and computes its
 * ease weight, and the manager's Evaluate sums the weighted values for each target and writes the
 * mean once. Names link the data to the scene: a sequence keeps them as offsets into a string
 * palette in the file, PostLink turns them back into text, and ResolveTargets looks up the
 * objects.
 */
#include "Platform/Gamebryo/NiAnimation.h"

#include "Platform/Gamebryo/NiArchive.h"
#include "Platform/Gamebryo/NiNode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

NiImplementStreamable(NiTransformData, NiObject);
NiImplementRTTI(NiInterpolator, NiObject);
NiImplementStreamable(NiTransformInterpolator, NiInterpolator);
NiImplementRTTI(NiSingleInterpController, NiInterpController);
NiImplementStreamable(NiTransformController, NiSingleInterpController);
NiImplementStreamable(NiStringPalette, NiObject);
NiImplementStreamable(NiDefaultAVObjectPalette, NiObject);
NiImplementStreamable(NiControllerSequence, NiObject);
NiImplementStreamable(NiControllerManager, NiTimeController);

namespace
{
// Marks a text that a controlled block does not have; GetString answers it with an empty string.
constexpr uint32_t NO_OFFSET = 0xFFFFFFFF;

// Checked as soon as a type is loaded, because the type decides how many values follow for each
// key.
bool IsKnownKeyType(uint32_t uiType)
{
    return uiType >= 1 && uiType <= 5;
}

// Reads or writes the count, the key type and the keys. An empty group has no type in the file, so
// loading a count of 0 leaves m_eType as it was. The callback streams one value and runs three
// times for a Bezier key: for a point that makes 4 + 3 * 12 = 40 bytes a key, while a TCB key
// takes 4 + 12 + 12 = 28.
template <class T, class F>
void StreamKeyGroup(NiArchive& kArchive, NiAnimationKeys<T>& kKeys, size_t uiValueSize, F value)
{
    const uint32_t uiCount = kArchive.Count(static_cast<uint32_t>(kKeys.m_vKeys.size()), 4 + uiValueSize);
    if (uiCount == 0)
    {
        if (kArchive.IsLoading())
            kKeys.m_vKeys.clear();
        return;
    }
    kArchive.Enum(kKeys.m_eType);
    if (kArchive.IsLoading() && !IsKnownKeyType(kKeys.m_eType))
        return kArchive.Fail("unknown key type " + std::to_string(kKeys.m_eType));
    kArchive.Array(kKeys.m_vKeys, uiCount, 4 + uiValueSize,
                   [&](typename NiAnimationKeys<T>::CKey& k)
                   {
                       kArchive.F32(k.m_fTime);
                       value(k.m_kValue);
                       if (kKeys.m_eType == NiAnimationKeys<T>::BEZKEY)
                       {
                           value(k.m_kForward);
                           value(k.m_kBackward);
                       }
                       else if (kKeys.m_eType == NiAnimationKeys<T>::TCBKEY)
                       {
                           for (float& f : k.m_afTCB)
                               kArchive.F32(f);
                       }
                   });
}

// Index of the last key at or before the time, and the fraction towards the
// next. Any time and any key times (unsorted, not numbers, infinite) give an
// index inside the keys and a fraction in [0, 1].
template <class TKey> bool FindKeys(const std::vector<TKey>& vKeys, float fTime, size_t& uiIndex, float& fRatio)
{
    uiIndex = 0;
    fRatio = 0.0f;
    if (vKeys.empty())
        return false;
    // The negated comparison also catches a first key time that is not a number. Times at or
    // before the first key hold its value.
    if (std::isnan(fTime) || !(fTime > vKeys.front().m_fTime) || vKeys.size() == 1)
        return true;
    // Times at or after the last key hold the last value, with a fraction of 0.
    if (!(fTime < vKeys.back().m_fTime))
    {
        uiIndex = vKeys.size() - 1;
        return true;
    }
    // Leaving the first and last key out of the search keeps the result between 1 and size - 1, so
    // both the index and the index after it exist, even for unsorted keys. With keys at 0, 1 and 3
    // and time 2, the search stops at key 2, the index is 1 and the fraction is (2 - 1) / 2 = 0.5.
    auto it = std::upper_bound(vKeys.begin() + 1, vKeys.end() - 1, fTime,
                               [](float f, const TKey& k) { return f < k.m_fTime; });
    uiIndex = static_cast<size_t>(it - vKeys.begin()) - 1;
    const float fSpan = vKeys[uiIndex + 1].m_fTime - vKeys[uiIndex].m_fTime;
    const float fRaw = (fTime - vKeys[uiIndex].m_fTime) / fSpan;
    // Two keys at the same time make the span 0 and the division meaningless, and infinite times
    // can make it not a number. Both cases fail a test here and give 0.
    fRatio = fSpan > 0.0f && fRaw > 0.0f ? std::min(fRaw, 1.0f) : 0.0f;
    return true;
}

// Returns false and leaves kValue alone when there are no keys; Evaluate turns that answer into
// the flag of the channel.
template <class T, class FLerp> bool Interpolate(const NiAnimationKeys<T>& kKeys, float fTime, T& kValue, FLerp lerp)
{
    size_t uiIndex = 0;
    float fRatio = 0.0f;
    if (!FindKeys(kKeys.m_vKeys, fTime, uiIndex, fRatio))
        return false;
    // The test for 0 also protects the access below: at the last key the fraction is 0, and there
    // is no key after it.
    if (fRatio == 0.0f || kKeys.m_eType == NiAnimationKeys<T>::STEPKEY)
        kValue = kKeys.m_vKeys[uiIndex].m_kValue;
    else
        kValue = lerp(fRatio, kKeys.m_vKeys[uiIndex].m_kValue, kKeys.m_vKeys[uiIndex + 1].m_kValue);
    return true;
}

// Keeps the keys in the order given. FindKeys searches by time, so callers should pass them in
// ascending order.
template <class T> void SetLinearKeys(NiAnimationKeys<T>& kKeys, std::vector<std::pair<float, T>> vKeys)
{
    kKeys.m_eType = NiAnimationKeys<T>::LINKEY;
    kKeys.m_vKeys.clear();
    for (auto& kPair : vKeys)
    {
        typename NiAnimationKeys<T>::CKey k;
        k.m_fTime = kPair.first;
        k.m_kValue = kPair.second;
        kKeys.m_vKeys.push_back(k);
    }
}
} // namespace

// Keys ---------------------------------------------------------------------

void NiTransformData::SetPosKeys(std::vector<std::pair<float, NiPoint3>> vKeys)
{
    SetLinearKeys(m_kPos, std::move(vKeys));
}

void NiTransformData::SetRotKeys(std::vector<std::pair<float, NiQuaternion>> vKeys)
{
    SetLinearKeys(m_kRot, std::move(vKeys));
}

void NiTransformData::SetScaleKeys(std::vector<std::pair<float, float>> vKeys)
{
    SetLinearKeys(m_kScale, std::move(vKeys));
}

// Samples each channel by itself and flags those that have keys, so a caller can tell a missing
// channel from one whose value happens to be zero.
void NiTransformData::Evaluate(float fTime, NiQuatTransform& kValue) const
{
    kValue.m_bHasTranslate = Interpolate(m_kPos, fTime, kValue.m_kTranslate,
                                         [](float t, const NiPoint3& a, const NiPoint3& b) { return a + (b - a) * t; });
    // Euler rotations keep a separate key list for each axis, with its own times. An axis without
    // keys counts as angle 0, and if no axis has keys the rotation and its flag are left
    // untouched.
    if (m_kRot.m_eType == RotKeys::EULERKEY)
    {
        float afAngles[3] = {0.0f, 0.0f, 0.0f};
        bool bAny = false;
        for (unsigned int i = 0; i < 3; ++i)
            bAny |= Interpolate(m_akEuler[i], fTime, afAngles[i],
                                [](float t, float a, float b) { return a + (b - a) * t; });
        if (bAny)
        {
            NiMatrix3 kX, kY, kZ;
            kX.MakeXRotation(afAngles[0]);
            kY.MakeYRotation(afAngles[1]);
            kZ.MakeZRotation(afAngles[2]);
            // The product order is part of the data's meaning: the same three angles multiplied in
            // another order give a different rotation.
            kValue.m_kRotate.FromRotation(kZ * kY * kX);
            kValue.m_bHasRotate = true;
        }
    }
    else
    {
        // A quaternion and its negative are the same rotation, so the interpolation takes the
        // shorter way between two keys.
        kValue.m_bHasRotate = Interpolate(m_kRot, fTime, kValue.m_kRotate,
                                          [](float t, const NiQuaternion& a, const NiQuaternion& b)
                                          { return NiQuaternion::SlerpShortest(t, a, b); });
    }
    kValue.m_bHasScale =
        Interpolate(m_kScale, fTime, kValue.m_fScale, [](float t, float a, float b) { return a + (b - a) * t; });
}

// Looks only at the first key of each list, which relies on ascending times. With positions from
// 0.5 and rotations from 0.2 the answer is 0.2. FLT_MAX survives when the lists are empty and
// becomes 0.
float NiTransformData::GetBeginKeyTime() const
{
    float fBegin = FLT_MAX;
    if (!m_kPos.m_vKeys.empty())
        fBegin = std::min(fBegin, m_kPos.m_vKeys.front().m_fTime);
    if (!m_kRot.m_vKeys.empty())
        fBegin = std::min(fBegin, m_kRot.m_vKeys.front().m_fTime);
    if (!m_kScale.m_vKeys.empty())
        fBegin = std::min(fBegin, m_kScale.m_vKeys.front().m_fTime);
    return fBegin == FLT_MAX ? 0.0f : fBegin;
}

float NiTransformData::GetEndKeyTime() const
{
    float fEnd = -FLT_MAX;
    if (!m_kPos.m_vKeys.empty())
        fEnd = std::max(fEnd, m_kPos.m_vKeys.back().m_fTime);
    if (!m_kRot.m_vKeys.empty())
        fEnd = std::max(fEnd, m_kRot.m_vKeys.back().m_fTime);
    if (!m_kScale.m_vKeys.empty())
        fEnd = std::max(fEnd, m_kScale.m_vKeys.back().m_fTime);
    return fEnd == -FLT_MAX ? 0.0f : fEnd;
}

void NiTransformData::Stream(NiArchive& kArchive)
{
    NiObject::Stream(kArchive);
    const bool bEuler = m_kRot.m_eType == RotKeys::EULERKEY;
    // Euler keys live in m_akEuler, not in m_kRot, so a count of 1 is written for them. A count of
    // 0 would leave out the type and the axes.
    uint32_t uiRotKeys = bEuler ? 1 : static_cast<uint32_t>(m_kRot.m_vKeys.size());
    uiRotKeys = kArchive.Count(uiRotKeys, 4);
    if (uiRotKeys != 0)
    {
        kArchive.Enum(m_kRot.m_eType);
        if (kArchive.IsLoading() && !IsKnownKeyType(m_kRot.m_eType))
            return kArchive.Fail("unknown rotation key type " + std::to_string(m_kRot.m_eType));
        if (m_kRot.m_eType != RotKeys::EULERKEY)
        {
            // A rotation key is a time and a quaternion, 4 + 16 = 20 bytes; three TCB values make
            // it 32. Unlike the other channels, Bezier rotation keys carry no tangents in the
            // file.
            const size_t uiKeySize = m_kRot.m_eType == RotKeys::TCBKEY ? 32 : 20;
            kArchive.Array(m_kRot.m_vKeys, uiRotKeys, uiKeySize,
                           [&](RotKeys::CKey& k)
                           {
                               kArchive.F32(k.m_fTime);
                               kArchive.Quaternion(k.m_kValue);
                               if (m_kRot.m_eType == RotKeys::TCBKEY)
                               {
                                   for (float& f : k.m_afTCB)
                                       kArchive.F32(f);
                               }
                           });
        }
        else
        {
            for (FloatKeys& kAxis : m_akEuler)
                StreamKeyGroup(kArchive, kAxis, 4, [&](float& f) { kArchive.F32(f); });
        }
    }
    else if (kArchive.IsLoading())
    {
        m_kRot.m_vKeys.clear();
    }
    StreamKeyGroup(kArchive, m_kPos, 12, [&](NiPoint3& k) { kArchive.Point3(k); });
    StreamKeyGroup(kArchive, m_kScale, 4, [&](float& f) { kArchive.F32(f); });
}

// Interpolators and controllers ---------------------------------------------

NiTransformInterpolator::NiTransformInterpolator()
{
    // The pose supplies all three channels. Stream does not touch these flags, so they keep this
    // value after loading.
    m_kPose.m_bHasTranslate = m_kPose.m_bHasRotate = m_kPose.m_bHasScale = true;
}

NiTransformInterpolator::NiTransformInterpolator(NiTransformData* pkData) : NiTransformInterpolator()
{
    m_spData = pkData;
}

// Starts from the pose and replaces only the channels that have keys. With position keys alone,
// the rotation and scale of the pose still reach the target.
bool NiTransformInterpolator::Update(float fTime, NiQuatTransform& kValue) const
{
    kValue = m_kPose;
    if (!m_spData)
        return true;
    NiQuatTransform kKeys;
    m_spData->Evaluate(fTime, kKeys);
    if (kKeys.m_bHasTranslate)
        kValue.m_kTranslate = kKeys.m_kTranslate;
    if (kKeys.m_bHasRotate)
        kValue.m_kRotate = kKeys.m_kRotate;
    if (kKeys.m_bHasScale)
        kValue.m_fScale = kKeys.m_fScale;
    return true;
}

void NiTransformInterpolator::Stream(NiArchive& kArchive)
{
    NiInterpolator::Stream(kArchive);
    kArchive.Point3(m_kPose.m_kTranslate);
    kArchive.Quaternion(m_kPose.m_kRotate);
    kArchive.F32(m_kPose.m_fScale);
    kArchive.Ref(m_spData);
}

void NiSingleInterpController::Stream(NiArchive& kArchive)
{
    NiInterpController::Stream(kArchive);
    kArchive.Ref(m_spInterpolator);
}

// Channels without a flag keep the target's present local value. World data is not touched, so it
// has to be updated afterwards.
void NiApplyTransform(NiAVObject* pkTarget, const NiQuatTransform& kValue)
{
    if (!pkTarget)
        return;
    if (kValue.m_bHasTranslate)
        pkTarget->SetTranslate(kValue.m_kTranslate);
    if (kValue.m_bHasRotate)
        pkTarget->SetRotate(kValue.m_kRotate);
    if (kValue.m_bHasScale)
        pkTarget->SetScale(kValue.m_fScale);
}

// A target that is not a scene object becomes null in the cast, and NiApplyTransform ignores null.
void NiTransformController::Update(float fTime)
{
    if (!GetActive() || !m_spInterpolator)
        return;
    NiQuatTransform kValue;
    if (m_spInterpolator->Update(ComputeScaledTime(fTime), kValue))
        NiApplyTransform(NiDynamicCast<NiAVObject>(m_pkTarget), kValue);
}

// Palettes -----------------------------------------------------------------

uint32_t NiStringPalette::AddString(const std::string& str)
{
    // A loaded palette may lack its final 0; its last text ends there.
    if (!m_strBuffer.empty() && m_strBuffer.back() != '\0')
        m_strBuffer += '\0';
    // Walks the buffer text by text and compares whole entries, so a name is not matched inside a
    // longer one. With Hips and Head stored, each followed by a 0, Head is found at offset 5 and a
    // new text goes to offset 10.
    size_t uiAt = 0;
    while (uiAt < m_strBuffer.size())
    {
        // The buffer is known to end with a 0 here, so the search succeeds and the loop moves
        // forward each time.
        const size_t uiEnd = m_strBuffer.find('\0', uiAt);
        if (m_strBuffer.compare(uiAt, uiEnd - uiAt, str) == 0)
            return static_cast<uint32_t>(uiAt);
        uiAt = uiEnd + 1;
    }
    const uint32_t uiOffset = static_cast<uint32_t>(m_strBuffer.size());
    m_strBuffer += str;
    m_strBuffer += '\0';
    return uiOffset;
}

// An offset past the end gives an empty string, and a last text without its closing 0 runs to the
// end of the buffer.
std::string NiStringPalette::GetString(uint32_t uiOffset) const
{
    if (uiOffset == NO_OFFSET || uiOffset >= m_strBuffer.size())
        return std::string();
    const size_t uiEnd = m_strBuffer.find('\0', uiOffset);
    return m_strBuffer.substr(uiOffset, uiEnd == std::string::npos ? std::string::npos : uiEnd - uiOffset);
}

void NiStringPalette::Stream(NiArchive& kArchive)
{
    NiObject::Stream(kArchive);
    kArchive.String(m_strBuffer);
    // The length stands in the file a second time after the text; on loading, the two must agree.
    uint32_t uiLength = static_cast<uint32_t>(m_strBuffer.size());
    kArchive.U32(uiLength);
    if (kArchive.IsLoading() && uiLength != m_strBuffer.size() && !kArchive.Failed())
        kArchive.Fail("a string palette whose two lengths differ");
}

// Rebuilds the name index by walking the tree with an explicit stack. The entries show the tree as
// it is at this call. Objects without a name are left out, and of several with the same name the
// first in depth-first order wins.
void NiDefaultAVObjectPalette::SetScene(NiAVObject* pkScene)
{
    m_pkScene = pkScene;
    m_vEntries.clear();
    std::vector<NiAVObject*> vpkStack{pkScene};
    while (!vpkStack.empty())
    {
        NiAVObject* pk = vpkStack.back();
        vpkStack.pop_back();
        if (!pk)
            continue;
        if (!pk->GetNameString().empty() && !GetAVObject(pk->GetNameString()))
            m_vEntries.push_back({pk->GetNameString(), pk});
        if (NiNode* pkNode = NiDynamicCast<NiNode>(pk))
        {
            // Pushing the last child first makes the first child come off the stack first. Empty
            // child slots are pushed too and skipped when popped.
            for (unsigned int i = pkNode->GetArrayCount(); i-- > 0;)
                vpkStack.push_back(pkNode->GetAt(i));
        }
    }
}

NiAVObject* NiDefaultAVObjectPalette::GetAVObject(const std::string& strName) const
{
    for (const CEntry& k : m_vEntries)
    {
        if (k.m_strName == strName)
            return k.m_pkObject;
    }
    return nullptr;
}

void NiDefaultAVObjectPalette::Stream(NiArchive& kArchive)
{
    NiObject::Stream(kArchive);
    kArchive.Ptr(m_pkScene);
    const uint32_t uiCount = kArchive.Count(static_cast<uint32_t>(m_vEntries.size()), 8);
    // The entries must exist before the loop below, which fills them on loading and writes them on
    // saving.
    if (kArchive.IsLoading())
        m_vEntries.assign(uiCount, {});
    for (CEntry& k : m_vEntries)
    {
        kArchive.String(k.m_strName);
        kArchive.Ptr(k.m_pkObject);
    }
}

// Sequences ----------------------------------------------------------------

void NiControllerSequence::AddInterpolator(NiInterpolator* pkInterpolator, const std::string& strNodeName)
{
    CControlledBlock kBlock;
    kBlock.m_spInterpolator = pkInterpolator;
    kBlock.m_strNodeName = strNodeName;
    // The target stays unset here; AddSequence or Evaluate finds it by the node name.
    kBlock.m_strControllerType = "NiTransformController";
    m_vBlocks.push_back(std::move(kBlock));
}

float NiControllerSequence::ComputeScaledTime(float fTime) const
{
    const float fOffset = m_fOffset == RESTART_OFFSET ? -fTime : m_fOffset;
    const float fLocal = (fTime + fOffset) * m_fFrequency + m_fBeginKeyTime;
    return NiTimeController::ApplyCycle(fLocal, m_fBeginKeyTime, m_fEndKeyTime, GetCycleType());
}

// Solves the scaling for the application time at which the end key is reached. Keys from 0 to 2 at
// frequency 2, started at 10, end at 2 / 2 + 10 = 11. With a pending restart or no forward speed,
// FLT_MAX stands for an end that is not reached.
float NiControllerSequence::GetEndTime() const
{
    if (m_fOffset == RESTART_OFFSET || m_fFrequency <= 0.0f)
        return FLT_MAX;
    return (m_fEndKeyTime - m_fBeginKeyTime) / m_fFrequency - m_fOffset;
}

// No time is passed in, so RESTART_OFFSET marks the start and the ease as pending until Update
// supplies one. A running sequence keeps its position unless bStartOver is set.
void NiControllerSequence::Activate(float fEaseInTime, bool bStartOver)
{
    if (m_eState == INACTIVE || bStartOver)
        m_fOffset = RESTART_OFFSET;
    m_eState = fEaseInTime > 0.0f ? EASEIN : ANIMATING;
    m_fEaseDuration = fEaseInTime;
    m_fEaseStart = RESTART_OFFSET;
}

void NiControllerSequence::Deactivate(float fEaseOutTime)
{
    if (m_eState == INACTIVE)
        return;
    // Without an ease-out the sequence stops now, without waiting for the next Update.
    if (fEaseOutTime <= 0.0f)
    {
        m_eState = INACTIVE;
        m_fCurrentWeight = 0.0f;
        return;
    }
    m_eState = EASEOUT;
    m_fEaseDuration = fEaseOutTime;
    m_fEaseStart = RESTART_OFFSET;
}

// Fixes the pending start times, advances the ease and computes the weight and key time. Returns
// false when the sequence contributes nothing, including on the update that completes an ease-out.
bool NiControllerSequence::Update(float fTime)
{
    if (m_eState == INACTIVE)
        return false;
    // Makes fTime plus the offset 0, so the sequence begins exactly at its begin key.
    if (m_fOffset == RESTART_OFFSET)
        m_fOffset = -fTime;
    if (m_fEaseStart == RESTART_OFFSET)
        m_fEaseStart = fTime;
    float fEase = 1.0f;
    if (m_eState == EASEIN || m_eState == EASEOUT)
    {
        // An ease of 0.5 that started at 10 has a progress of 0.2 at 10.1: the weight factor is
        // 0.2 when easing in and 0.8 when easing out.
        const float fProgress = m_fEaseDuration > 0.0f ? (fTime - m_fEaseStart) / m_fEaseDuration : 1.0f;
        fEase = std::clamp(fProgress, 0.0f, 1.0f);
        if (m_eState == EASEOUT)
            fEase = 1.0f - fEase;
        if (fProgress >= 1.0f)
        {
            if (m_eState == EASEOUT)
            {
                m_eState = INACTIVE;
                m_fCurrentWeight = 0.0f;
                return false;
            }
            m_eState = ANIMATING;
        }
    }
    m_fCurrentWeight = m_fWeight * fEase;
    m_fLastScaledTime = ComputeScaledTime(fTime);
    return true;
}

// Adds the texts of each block to the palette and stores their offsets. Texts already present are
// reused, so running this again does not grow the palette.
void NiControllerSequence::BuildPalette()
{
    if (!m_spPalette)
        m_spPalette = new NiStringPalette;
    for (CControlledBlock& kBlock : m_vBlocks)
    {
        const std::string* apStrings[5] = {&kBlock.m_strNodeName, &kBlock.m_strPropertyType,
                                           &kBlock.m_strControllerType, &kBlock.m_strVariable1, &kBlock.m_strVariable2};
        for (unsigned int i = 0; i < 5; ++i)
            kBlock.m_auiOffsets[i] = apStrings[i]->empty() ? NO_OFFSET : m_spPalette->AddString(*apStrings[i]);
    }
}

void NiControllerSequence::Stream(NiArchive& kArchive)
{
    NiObject::Stream(kArchive);
    // Has to happen in the collecting pass: a newly made palette must be known as an object before
    // the references and offsets are written.
    if (kArchive.IsCollecting())
        BuildPalette();
    kArchive.String(m_strName);
    // The 32 matches one block below: two references and a palette link of 4 bytes each, plus five
    // offsets of 4 bytes.
    const uint32_t uiBlocks = kArchive.Count(static_cast<uint32_t>(m_vBlocks.size()), 32);
    kArchive.U32(m_uiArrayGrowBy);
    if (kArchive.IsLoading())
        m_vBlocks.assign(uiBlocks, {});
    for (CControlledBlock& kBlock : m_vBlocks)
    {
        kArchive.Ref(kBlock.m_spInterpolator);
        kArchive.Ref(kBlock.m_spController);
        // Every block names the sequence's palette.
        int32_t iPalette = -1;
        NiStringPalettePtr& spPalette = m_spPalette;
        // On loading, the link in each block is read past and dropped; the palette is taken from
        // the single reference near the end of the sequence.
        if (kArchive.IsLoading())
            kArchive.I32(iPalette);
        else
            kArchive.Ref(spPalette);
        for (uint32_t& uiOffset : kBlock.m_auiOffsets)
            kArchive.U32(uiOffset);
    }
    kArchive.F32(m_fWeight);
    kArchive.Ref(m_spTextKeys);
    kArchive.U32(m_uiCycleType);
    kArchive.F32(m_fFrequency);
    kArchive.F32(m_fBeginKeyTime);
    kArchive.F32(m_fUnknown);
    kArchive.F32(m_fEndKeyTime);
    kArchive.Ptr(m_pkOwner);
    kArchive.String(m_strTargetName);
    kArchive.Ref(m_spPalette);
    if (kArchive.IsLoading() && m_uiCycleType > NiTimeController::CLAMP && !kArchive.Failed())
        kArchive.Fail("unknown cycle type " + std::to_string(m_uiCycleType));
}

// Turns the loaded offsets back into texts once the palette reference is linked. Targets are
// cleared because they depend on these names. Evaluate looks up empty targets again, so it does
// not matter whether the manager's PostLink ran earlier or later.
void NiControllerSequence::PostLink()
{
    for (CControlledBlock& kBlock : m_vBlocks)
    {
        std::string* apStrings[5] = {&kBlock.m_strNodeName, &kBlock.m_strPropertyType, &kBlock.m_strControllerType,
                                     &kBlock.m_strVariable1, &kBlock.m_strVariable2};
        for (unsigned int i = 0; i < 5; ++i)
            *apStrings[i] = m_spPalette ? m_spPalette->GetString(kBlock.m_auiOffsets[i]) : std::string();
        kBlock.m_pkTarget = nullptr;
    }
}

// Manager ------------------------------------------------------------------

NiControllerSequence* NiControllerManager::GetSequenceAt(unsigned int uiIndex) const
{
    return uiIndex < m_vspSequences.size() ? m_vspSequences[uiIndex].Get() : nullptr;
}

NiControllerSequence* NiControllerManager::GetSequenceByName(const std::string& strName) const
{
    for (const NiControllerSequencePtr& sp : m_vspSequences)
    {
        if (sp && sp->GetName() == strName)
            return sp;
    }
    return nullptr;
}

bool NiControllerManager::AddSequence(NiControllerSequence* pkSequence)
{
    // A sequence belongs to one manager at most. Adding it again to the same manager succeeds
    // without a second entry.
    if (!pkSequence || (pkSequence->m_pkOwner && pkSequence->m_pkOwner != this))
        return false;
    if (std::find(m_vspSequences.begin(), m_vspSequences.end(), pkSequence) != m_vspSequences.end())
        return true;
    pkSequence->m_pkOwner = this;
    m_vspSequences.emplace_back(pkSequence);
    ResolveTargets(*pkSequence);
    return true;
}

// The palette is asked first, then the tree under the manager's target. A name found in neither
// leaves the target null, and Evaluate skips that block.
void NiControllerManager::ResolveTargets(NiControllerSequence& kSequence)
{
    NiAVObject* pkRoot = NiDynamicCast<NiAVObject>(m_pkTarget);
    for (NiControllerSequence::CControlledBlock& kBlock : kSequence.m_vBlocks)
    {
        kBlock.m_pkTarget = m_spObjectPalette ? m_spObjectPalette->GetAVObject(kBlock.m_strNodeName) : nullptr;
        if (!kBlock.m_pkTarget && pkRoot)
            kBlock.m_pkTarget = pkRoot->GetObjectByName(kBlock.m_strNodeName);
    }
}

bool NiControllerManager::ActivateSequence(NiControllerSequence* pkSequence, float fEaseInTime, bool bStartOver)
{
    if (!pkSequence || pkSequence->m_pkOwner != this)
        return false;
    pkSequence->Activate(fEaseInTime, bStartOver);
    return true;
}

bool NiControllerManager::DeactivateSequence(NiControllerSequence* pkSequence, float fEaseOutTime)
{
    if (!pkSequence || pkSequence->m_pkOwner != this)
        return false;
    pkSequence->Deactivate(fEaseOutTime);
    return true;
}

// Eases the source out and the destination in over the same duration, so their ease factors add up
// to 1 at any moment: 0.75 and 0.25 after a quarter of it. Without a source, the destination
// simply eases in.
bool NiControllerManager::CrossFade(NiControllerSequence* pkSource, NiControllerSequence* pkDestination,
                                    float fDuration)
{
    if (!pkDestination || pkDestination->m_pkOwner != this)
        return false;
    if (pkSource && pkSource != pkDestination)
        DeactivateSequence(pkSource, fDuration);
    // Fading a sequence into itself does not start it over while it is active.
    return ActivateSequence(pkDestination, fDuration, pkSource != pkDestination);
}

// Scene updates reach this method through the target's controller list. With an actor in charge it
// does nothing, as the actor calls Evaluate itself.
void NiControllerManager::Update(float fTime)
{
    if (!m_bDrivenByActor)
        Evaluate(fTime);
}

void NiControllerManager::Evaluate(float fTime)
{
    // Each target takes the weighted mean of the active sequences that drive
    // it; rotations are summed on one hemisphere and normalised.
    struct CBlend
    {
        NiAVObject* m_pkTarget;
        NiQuatTransform m_kSum;
        float m_afWeights[3];
        NiQuaternion m_kFirstRotation;
    };
    std::vector<CBlend> vBlends;
    for (const NiControllerSequencePtr& spSequence : m_vspSequences)
    {
        // Update must run even if the weight turns out to be 0, since it is what moves the ease
        // forward.
        if (!spSequence || !spSequence->Update(fTime))
            continue;
        const float fWeight = spSequence->GetCurrentWeight();
        if (fWeight <= 0.0f)
            continue;
        for (NiControllerSequence::CControlledBlock& kBlock : spSequence->m_vBlocks)
        {
            // One missing target looks up the whole sequence again. This only sets targets and
            // leaves the block list alone, so the loop stays valid. A name that is nowhere in the
            // scene is searched for on every evaluation.
            if (!kBlock.m_pkTarget)
                ResolveTargets(*spSequence);
            if (!kBlock.m_pkTarget || !kBlock.m_spInterpolator)
                continue;
            NiQuatTransform kValue;
            if (!kBlock.m_spInterpolator->Update(spSequence->GetLastScaledTime(), kValue))
                continue;
            auto it = std::find_if(vBlends.begin(), vBlends.end(),
                                   [&](const CBlend& k) { return k.m_pkTarget == kBlock.m_pkTarget; });
            if (it == vBlends.end())
            {
                // The sums start from zero, and the first rotation is kept as the reference for
                // the hemisphere test.
                CBlend kNew{kBlock.m_pkTarget, {}, {0.0f, 0.0f, 0.0f}, kValue.m_kRotate};
                kNew.m_kSum.m_kTranslate = NiPoint3::ZERO;
                kNew.m_kSum.m_kRotate = NiQuaternion(0.0f, 0.0f, 0.0f, 0.0f);
                kNew.m_kSum.m_fScale = 0.0f;
                vBlends.push_back(kNew);
                // Taken again because push_back may move the elements.
                it = vBlends.end() - 1;
            }
            if (kValue.m_bHasTranslate)
            {
                // Each channel has its own weight total, so a sequence that does not supply a
                // channel does not pull its mean towards zero.
                it->m_kSum.m_kTranslate += kValue.m_kTranslate * fWeight;
                it->m_afWeights[0] += fWeight;
            }
            if (kValue.m_bHasRotate)
            {
                // Opposite quaternions describe the same rotation but would cancel in the sum.
                // Flipping those with a negative dot product against the first one prevents that.
                const NiQuaternion kAligned = NiQuaternion::Dot(it->m_kFirstRotation, kValue.m_kRotate) < 0.0f
                                                  ? -kValue.m_kRotate
                                                  : kValue.m_kRotate;
                it->m_kSum.m_kRotate = it->m_kSum.m_kRotate + kAligned * fWeight;
                it->m_afWeights[1] += fWeight;
            }
            if (kValue.m_bHasScale)
            {
                it->m_kSum.m_fScale += kValue.m_fScale * fWeight;
                it->m_afWeights[2] += fWeight;
            }
        }
    }
    // Targets are written only after all sequences are summed. Positions at x = 0 with weight 0.75
    // and x = 4 with weight 0.25 give 1 / 1 = 1. A lone sequence at weight 0.2 still gives its
    // full value, because the sum is divided by the same 0.2.
    for (CBlend& kBlend : vBlends)
    {
        NiQuatTransform kValue;
        kValue.m_bHasTranslate = kBlend.m_afWeights[0] > 0.0f;
        kValue.m_bHasRotate = kBlend.m_afWeights[1] > 0.0f;
        kValue.m_bHasScale = kBlend.m_afWeights[2] > 0.0f;
        if (kValue.m_bHasTranslate)
            kValue.m_kTranslate = kBlend.m_kSum.m_kTranslate / kBlend.m_afWeights[0];
        if (kValue.m_bHasRotate)
        {
            kValue.m_kRotate = kBlend.m_kSum.m_kRotate;
            // The sum of weighted quaternions is not of unit length; normalising it takes the
            // place of dividing by the weight.
            kValue.m_kRotate.Normalize();
        }
        if (kValue.m_bHasScale)
            kValue.m_fScale = kBlend.m_kSum.m_fScale / kBlend.m_afWeights[2];
        NiApplyTransform(kBlend.m_pkTarget, kValue);
    }
}

void NiControllerManager::Stream(NiArchive& kArchive)
{
    NiTimeController::Stream(kArchive);
    kArchive.Bool(m_bCumulative);
    kArchive.RefArray(m_vspSequences);
    kArchive.Ref(m_spObjectPalette);
}

// Ownership is set here for loaded sequences, as AddSequence does for added ones; without it,
// ActivateSequence and CrossFade would refuse them.
void NiControllerManager::PostLink()
{
    NiTimeController::PostLink();
    for (NiControllerSequencePtr& spSequence : m_vspSequences)
    {
        if (!spSequence)
            continue;
        spSequence->m_pkOwner = this;
        ResolveTargets(*spSequence);
    }
}
