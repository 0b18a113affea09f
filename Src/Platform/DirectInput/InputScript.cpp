/*
 * Replays timed keyboard and mouse events into the acquired DirectInput devices, and lets a test
 * make device calls fail. Event lines from a script file, a growing feed file or a stream pass
 * through ParseLine and AddLine into one event list, with awaits kept apart under their own lock.
 * NextProgramFrame reads the feed and then calls NextFrame, which advances the frame unless an
 * await holds it and hands the events of that frame to Apply. Apply updates the held state, feeds
 * records to the devices through the script back end and sends the matching window messages. The
 * singleton script and the singleton back end call each other, so both are reached through
 * functions with local statics.
 */
#include "Platform/DirectInput/InputScript.h"

#include "Platform/DirectInput/Device.h"
#include "Platform/Win32/Cursor.h"
#include "Platform/Win32/MessagePump.h"
#include "Platform/Win32/ScanCodes.h"
#include "Platform/Win32/WinMessages.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Platform
{
namespace DirectInput
{
using Platform::Win32::BYTE;
using Platform::Win32::DWORD;
using Platform::Win32::HWND;

// The back end of the scripted devices: the script decides what the calls
// give, and NextFrame delivers the script's events to the acquired devices.
class CScriptBackEnd final : public Detail::CBackEnd
{
public:
    // Asks the script for a planned failure; DI_OK means none is planned for this call.
    HRESULT Intercept(EDevice eDevice, ECall eCall) override { return CInputScript::Get().TakeFailure(eDevice, eCall); }

    void Record(EDevice eDevice, ECall eCall, DWORD dwArgument, HRESULT hResult) override
    {
        CInputScript::Get().Record(eDevice, eCall, dwArgument, hResult);
    }

    // Refusals match on the exact flag value, not on single bits, and the first one added wins. A
    // second refusal for the same device and flags therefore has no effect until Reset clears the
    // list.
    HRESULT CheckCooperativeLevel(EDevice eDevice, HWND, DWORD dwFlags) override
    {
        for (const CInputScript::CRefusal& kRefusal : CInputScript::Get().m_vRefusals)
        {
            if (kRefusal.eDevice == eDevice && kRefusal.dwFlags == dwFlags)
            {
                return kRefusal.hResult;
            }
        }
        return DI_OK;
    }

    // Seeds the device with what the script holds down at this moment, so a key pressed in an
    // earlier frame reads as down straight after a new acquisition. From here on the device
    // receives records through Feed.
    HRESULT Acquire(Detail::CDevice& kDevice) override
    {
        const CInputScript& kScript = CInputScript::Get();
        if (kDevice.GetKind() == EDevice::Keyboard)
        {
            for (DWORD dwCode = 0; dwCode < 256; ++dwCode)
            {
                kDevice.Seed(dwCode, kScript.m_aKeys[dwCode]);
            }
        }
        else
        {
            for (DWORD dwButton = 0; dwButton < 4; ++dwButton)
            {
                kDevice.Seed(DIMOFS_BUTTON0 + dwButton, kScript.m_aButtons[dwButton]);
            }
        }
        m_vpDevices.push_back(&kDevice);
        return DI_OK;
    }

    // The list holds plain pointers that it does not own, so a device has to be taken out here
    // before it is destroyed.
    void Unacquire(Detail::CDevice& kDevice) override
    {
        m_vpDevices.erase(std::remove(m_vpDevices.begin(), m_vpDevices.end(), &kDevice), m_vpDevices.end());
    }

    // Nothing to gather: records arrive when NextFrame applies events, not when a device is
    // polled.
    void Poll() override {}

    void Feed(EDevice eDevice, DWORD dwOffset, DWORD dwData)
    {
        // A device may be taken away while it is fed; feed a copy of the list.
        const std::vector<Detail::CDevice*> vpDevices = m_vpDevices;
        for (Detail::CDevice* pDevice : vpDevices)
        {
            if (pDevice->GetKind() == eDevice)
            {
                pDevice->Feed(dwOffset, dwData);
            }
        }
    }

    // The window of the keyboard acquired first, or null while no keyboard is acquired. Mouse
    // button messages go to this window too.
    HWND KeyboardWindow() const
    {
        for (const Detail::CDevice* pDevice : m_vpDevices)
        {
            if (pDevice->GetKind() == EDevice::Keyboard)
            {
                return pDevice->GetWindow();
            }
        }
        return nullptr;
    }

private:
    std::vector<Detail::CDevice*> m_vpDevices;
};

namespace Detail
{
CBackEnd& GetScriptBackEnd()
{
    static CScriptBackEnd s_backEnd;
    return s_backEnd;
}
} // namespace Detail

namespace
{
// The downcast is valid because GetScriptBackEnd returns its one static object, which is a
// CScriptBackEnd. Code here needs the derived type for Feed and KeyboardWindow.
CScriptBackEnd& ScriptBackEnd()
{
    return static_cast<CScriptBackEnd&>(Detail::GetScriptBackEnd());
}
} // namespace

CInputScript& CInputScript::Get()
{
    static CInputScript s_script;
    return s_script;
}

bool CInputScript::IsSelected()
{
    const char* szValue = std::getenv("SKARVEL_DIRECTINPUT");
    return szValue != nullptr && std::strcmp(szValue, "script") == 0;
}

void CInputScript::Reset()
{
    // Releases go out while the held state is still there to tell which keys and buttons need one.
    // Once the script is replaced below, that knowledge is gone and live devices would keep them
    // down.
    for (int iCode = 0; iCode < 256; ++iCode)
    {
        if (m_aKeys[iCode] != 0)
        {
            ScriptBackEnd().Feed(EDevice::Keyboard, static_cast<DWORD>(iCode), 0);
        }
    }
    for (int iButton = 0; iButton < 4; ++iButton)
    {
        if (m_aButtons[iButton] != 0)
        {
            ScriptBackEnd().Feed(EDevice::Mouse, DIMOFS_BUTTON0 + static_cast<DWORD>(iButton), 0);
        }
    }
    // The assignment below replaces every member, including the awaits, the feed position and the
    // file of times, which its deleter closes. The still check is moved out first and put back
    // after, so it alone survives.
    std::function<bool()> fnIsStill = std::move(m_fnIsStill);
    *this = CInputScript();
    m_fnIsStill = std::move(fnIsStill);
}

void CInputScript::Await(int iFrame, const std::string& strText)
{
    // A frame already reached holds nothing.
    if (iFrame <= m_iFrame)
    {
        return;
    }
    std::lock_guard<std::mutex> kLock(m_pAwaits->kLock);
    // An await without text starts out as seen, which leaves the still check as its one condition.
    m_pAwaits->vAwaits.push_back(CAwait{iFrame, strText, strText.empty()});
}

void CInputScript::SetStillCheck(std::function<bool()> fnIsStill)
{
    m_fnIsStill = std::move(fnIsStill);
}

// Tests the line against all awaits still waiting for their text, whatever their frame, so a line
// may come long before the script gets to its await. The match is a plain substring search, and
// one line can satisfy several awaits. The lock is held throughout because WriteTime needs it.
void CInputScript::OnLogLine(const std::string& strLine)
{
    std::lock_guard<std::mutex> kLock(m_pAwaits->kLock);
    for (CAwait& kAwait : m_pAwaits->vAwaits)
    {
        if (!kAwait.bSeen && strLine.find(kAwait.strText) != std::string::npos)
        {
            kAwait.bSeen = true;
            WriteTime("seen", kAwait.strText);
        }
    }
}

// Answers whether the script may enter the frame. With several awaits on one frame, all their
// lines must have come. The awaits are dropped only after the still check passes too, so a held
// frame is tested afresh at the next call.
bool CInputScript::PassAwaits(int iFrame)
{
    const auto isDue = [iFrame](const CAwait& kAwait) { return kAwait.iFrame == iFrame; };
    {
        std::lock_guard<std::mutex> kLock(m_pAwaits->kLock);
        const std::vector<CAwait>& vAwaits = m_pAwaits->vAwaits;
        if (std::none_of(vAwaits.begin(), vAwaits.end(), isDue))
        {
            return true;
        }
        if (std::any_of(vAwaits.begin(), vAwaits.end(),
                        [&](const CAwait& kAwait) { return isDue(kAwait) && !kAwait.bSeen; }))
        {
            return false;
        }
    }
    // Asked outside the lock: the program's check may log.
    if (m_fnIsStill && !m_fnIsStill())
    {
        return false;
    }
    std::lock_guard<std::mutex> kLock(m_pAwaits->kLock);
    std::vector<CAwait>& vAwaits = m_pAwaits->vAwaits;
    vAwaits.erase(std::remove_if(vAwaits.begin(), vAwaits.end(), isDue), vAwaits.end());
    return true;
}

// Looks for an await on the next frame without testing whether its condition is met. It therefore
// stays true until the NextFrame call that lets the script through.
bool CInputScript::IsHeld() const
{
    std::lock_guard<std::mutex> kLock(m_pAwaits->kLock);
    return std::any_of(m_pAwaits->vAwaits.begin(), m_pAwaits->vAwaits.end(),
                       [this](const CAwait& kAwait) { return kAwait.iFrame == m_iFrame + 1; });
}

// Events may be added in any order of frames, since NextFrame scans the whole list. One stamped
// with a frame already reached never runs; as the first NextFrame goes to frame 1, that includes
// frame 0.
void CInputScript::Add(int iFrame, EEvent eEvent, int iA, int iB)
{
    m_vEvents.push_back(CEvent{iFrame, eEvent, iA, iB, std::string()});
}

void CInputScript::KeyDown(int iFrame, BYTE uiScanCode)
{
    Add(iFrame, EEvent::KeyDown, uiScanCode, 0);
}

void CInputScript::KeyUp(int iFrame, BYTE uiScanCode)
{
    Add(iFrame, EEvent::KeyUp, uiScanCode, 0);
}

void CInputScript::MouseButton(int iFrame, int iButton, bool bDown)
{
    Add(iFrame, EEvent::Button, iButton, bDown ? 1 : 0);
}

void CInputScript::MouseMove(int iFrame, int iDeltaX, int iDeltaY)
{
    Add(iFrame, EEvent::Move, iDeltaX, iDeltaY);
}

void CInputScript::MouseWheel(int iFrame, int iDelta)
{
    Add(iFrame, EEvent::Wheel, iDelta, 0);
}

void CInputScript::CursorTo(int iFrame, int iX, int iY)
{
    Add(iFrame, EEvent::CursorTo, iX, iY);
}

void CInputScript::Char(int iFrame, unsigned int uiCode)
{
    Add(iFrame, EEvent::Char, static_cast<int>(uiCode), 0);
}

namespace
{
// A whole decimal or "0x" number that fits an int.
bool ReadNumber(std::istringstream& words, int& iValue)
{
    std::string strWord;
    if (!(words >> strWord))
    {
        return false;
    }
    // strtol sets errno on overflow but does not clear it on success, so an old value would make a
    // good number fail.
    errno = 0;
    char* pEnd = nullptr;
    // Base 0 takes the base from the prefix: "0x38" gives 56, "56" gives 56, and a leading zero
    // means octal, so "010" gives 8.
    const long lValue = std::strtol(strWord.c_str(), &pEnd, 0);
    // The end pointer rejects words with a tail such as "12a". The INT limits matter where long is
    // wider than int.
    if (errno != 0 || pEnd == strWord.c_str() || *pEnd != '\0' || lValue < INT_MIN || lValue > INT_MAX)
    {
        return false;
    }
    iValue = static_cast<int>(lValue);
    return true;
}
} // namespace

// Turns one line into an event without touching the script. A true result with bEvent false means
// a blank or comment line, and kEvent is then left alone. For example "31 CursorTo 10 20" gives
// frame 31 with iA 10 and iB 20, while "30 KeyDown 0x38 5" fails with "unexpected "5"".
bool CInputScript::ParseLine(const std::string& strLine, CEvent& kEvent, bool& bEvent, std::string& strError)
{
    struct CEventName
    {
        const char* szName;
        EEvent eEvent;
        int iNumbers;
    };
    static constexpr CEventName EVENT_NAMES[] = {
        {"KeyDown", EEvent::KeyDown, 1}, {"KeyUp", EEvent::KeyUp, 1},      {"MouseButton", EEvent::Button, 2},
        {"MouseMove", EEvent::Move, 2},  {"MouseWheel", EEvent::Wheel, 1}, {"CursorTo", EEvent::CursorTo, 2},
        {"Char", EEvent::Char, 1},       {"Await", EEvent::Await, 0},
    };
    bEvent = false;
    // Without a '#', find gives npos and substr keeps the whole line. The cut comes before the
    // event is known, so the text of an Await ends at a '#' as well.
    const std::string strText = strLine.substr(0, strLine.find('#'));
    // The carriage return counts as blank, so lines ending in CR LF are accepted.
    if (strText.find_first_not_of(" \t\r") == std::string::npos)
    {
        return true;
    }
    std::istringstream words(strText);
    int iFrame = 0;
    std::string strName;
    if (!ReadNumber(words, iFrame) || !(words >> strName))
    {
        strError = "not \"<frame> <event> <numbers>\"";
        return false;
    }
    // Names must match in full and in case: "keydown" is an unknown event.
    const auto it = std::find_if(std::begin(EVENT_NAMES), std::end(EVENT_NAMES),
                                 [&](const CEventName& kName) { return strName == kName.szName; });
    if (it == std::end(EVENT_NAMES))
    {
        strError = "unknown event \"" + strName + "\"";
        return false;
    }
    if (it->eEvent == EEvent::Await)
    {
        // The rest of the line, its outer blanks trimmed, is the text.
        std::string strRest;
        std::getline(words, strRest);
        const std::size_t iFirst = strRest.find_first_not_of(" \t\r");
        strRest = iFirst == std::string::npos ? std::string() : strRest.substr(iFirst);
        // With nothing left, find_last_not_of gives npos, and adding 1 wraps to 0, so erase works
        // on an empty string. Blanks inside the text are kept and must match the logged line.
        strRest.erase(strRest.find_last_not_of(" \t\r") + 1);
        kEvent = CEvent{iFrame, EEvent::Await, 0, 0, strRest};
        bEvent = true;
        return true;
    }
    int aiNumbers[2] = {0, 0};
    for (int iNumber = 0; iNumber < it->iNumbers; ++iNumber)
    {
        if (!ReadNumber(words, aiNumbers[iNumber]))
        {
            strError = "\"" + strName + "\" takes " + std::to_string(it->iNumbers) + " number(s)";
            return false;
        }
    }
    // A word after the expected numbers is an error, so that a mistyped line is reported and not
    // half used.
    std::string strRest;
    if (words >> strRest)
    {
        strError = "unexpected \"" + strRest + "\"";
        return false;
    }
    kEvent = CEvent{iFrame, it->eEvent, aiNumbers[0], aiNumbers[1], std::string()};
    bEvent = true;
    return true;
}

bool CInputScript::CheckLine(const std::string& strLine, std::string& strError)
{
    CEvent kEvent{};
    bool bEvent = false;
    return ParseLine(strLine, kEvent, bEvent, strError);
}

// A blank line succeeds and leaves *piFrame as it was, so the caller has to initialise it.
bool CInputScript::AddLine(const std::string& strLine, int iFrameOffset, std::string& strError, int* piFrame)
{
    CEvent kEvent{};
    bool bEvent = false;
    if (!ParseLine(strLine, kEvent, bEvent, strError))
    {
        return false;
    }
    if (!bEvent)
    {
        return true;
    }
    // Tests by subtraction so that the check cannot overflow itself. With offset 100 the highest
    // frame allowed is 2147483547, which lands exactly on INT_MAX.
    if (iFrameOffset > 0 && kEvent.iFrame > INT_MAX - iFrameOffset)
    {
        strError = "frame " + std::to_string(kEvent.iFrame) + " out of range";
        return false;
    }
    const int iFrame = kEvent.iFrame + iFrameOffset;
    if (piFrame != nullptr)
    {
        *piFrame = iFrame;
    }
    // Awaits go to their own locked list, because log lines from other threads have to reach them;
    // they never enter m_vEvents.
    if (kEvent.eEvent == EEvent::Await)
    {
        Await(iFrame, kEvent.strText);
        return true;
    }
    Add(iFrame, kEvent.eEvent, kEvent.iA, kEvent.iB);
    return true;
}

bool CInputScript::LoadFromEnvironment(std::string& strError)
{
    // Taken before the feed sets m_bFromFile. Read later, the flag would make the first call look
    // like a repeated one whenever a feed is named, and the script file would be passed over.
    const bool bLoaded = m_bFromFile;
    if (const char* szFeed = std::getenv(FEED_VARIABLE); szFeed != nullptr && m_strFeedPath.empty())
    {
        m_strFeedPath = szFeed;
        m_bFromFile = true;
    }
    // Opening with "w" empties the file, so a script that is already loaded must not open it
    // again. The start time set here is the zero of the times written.
    if (const char* szTimes = std::getenv(TIMES_VARIABLE); szTimes != nullptr && !bLoaded)
    {
        std::lock_guard<std::mutex> kLock(m_pAwaits->kLock);
        m_pAwaits->pTimes.reset(std::fopen(szTimes, "w"));
        m_pAwaits->kStart = std::chrono::steady_clock::now();
        if (m_pAwaits->pTimes == nullptr)
        {
            strError = std::string("Input script times ") + szTimes + " cannot be written";
            return false;
        }
    }
    const char* szPath = std::getenv(FILE_VARIABLE);
    if (szPath == nullptr || bLoaded)
    {
        return true;
    }
    std::ifstream file(szPath);
    if (!file)
    {
        strError = std::string("Input script ") + szPath + " cannot be read";
        return false;
    }
    return AddEvents(file, szPath, 0, strError);
}

bool CInputScript::AddEvents(std::istream& kLines, const std::string& strName, int iFrameOffset, std::string& strError)
{
    int iLine = 0;
    for (std::string strLine; std::getline(kLines, strLine);)
    {
        ++iLine;
        std::string strReason;
        if (!AddLine(strLine, iFrameOffset, strReason))
        {
            strError = "Input script " + strName + ", line " + std::to_string(iLine) + ": " + strReason;
            return false;
        }
    }
    // Set even when the stream held no event, and from then on NextProgramFrame moves the script.
    // A faulty line returns before this point.
    m_bFromFile = true;
    return true;
}

void CInputScript::NextProgramFrame()
{
    if (!m_bFromFile)
    {
        return;
    }
    // The feed is read before the frame advances, so a line stamped 1 can run in this same update.
    // At frame 40 it becomes frame 41, which NextFrame then enters unless an await holds it.
    if (!m_strFeedPath.empty())
    {
        ReadFeed();
    }
    NextFrame();
    // Taken only after NextFrame, which locks the same non-recursive mutex itself. While an await
    // holds the script, the same frame number is written again at each update.
    std::lock_guard<std::mutex> kLock(m_pAwaits->kLock);
    WriteTime("frame", std::to_string(m_iFrame));
}

// The caller must hold the awaits' lock, which guards the file and the start time. Does nothing
// when no file of times is open.
void CInputScript::WriteTime(const char* szWord, const std::string& strText)
{
    std::FILE* pTimes = m_pAwaits->pTimes.get();
    if (pTimes == nullptr)
    {
        return;
    }
    const std::chrono::duration<double, std::milli> kSince = std::chrono::steady_clock::now() - m_pAwaits->kStart;
    std::fprintf(pTimes, "%s %.1f %s\n", szWord, kSince.count(), strText.c_str());
    // At once: the test may read the file while the program runs.
    std::fflush(pTimes);
}

void CInputScript::ReadFeed()
{
    // Binary mode keeps the count of bytes read equal to the position in the file, which the next
    // seek relies on.
    std::ifstream file(m_strFeedPath, std::ios::binary);
    if (!file || !file.seekg(m_iFeedOffset))
    {
        return;
    }
    const int iLinesBefore = m_iFeedLines;
    // Lines read later never run among those read before: they count from
    // the last frame of the earlier ones when it is still to come.
    const int iOffset = std::max(m_iFrame, m_iFeedEnd);
    char acChunk[4096];
    // The last chunk is usually short, which makes read fail although it delivered bytes; gcount
    // catches that case.
    while (file.read(acChunk, sizeof(acChunk)) || file.gcount() > 0)
    {
        const std::streamsize iRead = file.gcount();
        // Bytes of an unfinished line count as read too. They wait in m_strFeedLine, and the next
        // read adds the rest up to the newline.
        m_iFeedOffset += iRead;
        for (std::streamsize i = 0; i < iRead; ++i)
        {
            if (acChunk[i] != '\n')
            {
                // A line longer than any event is cut; it then fails to parse.
                if (m_strFeedLine.size() < 256)
                {
                    m_strFeedLine += acChunk[i];
                }
                continue;
            }
            // Counts rejected and blank lines as well, so the published count matches the lines
            // the writer has finished.
            ++m_iFeedLines;
            std::string strReason;
            int iFrame = 0;
            if (AddLine(m_strFeedLine, iOffset, strReason, &iFrame))
            {
                // A blank line leaves iFrame at 0 and so cannot move the end.
                m_iFeedEnd = std::max(m_iFeedEnd, iFrame);
            }
            else
            {
                std::fprintf(stderr, "Input feed %s, line %d: %s\n", m_strFeedPath.c_str(), m_iFeedLines,
                             strReason.c_str());
            }
            m_strFeedLine.clear();
        }
    }
    if (m_iFeedLines != iLinesBefore)
    {
        WriteFeedCount();
    }
}

void CInputScript::WriteFeedCount() const
{
    // Renamed into place, so that a reader never sees a half-written count.
    const std::string strCount = m_strFeedPath + READ_SUFFIX;
    const std::string strTemporary = strCount + ".tmp";
    {
        std::ofstream kOut(strTemporary, std::ios::trunc);
        kOut << m_iFeedLines << '\n';
        if (!kOut)
        {
            return;
        }
    }
    std::rename(strTemporary.c_str(), strCount.c_str());
}

// Jumps over frames in which nothing would happen. At frame 10, with a seen await at 100 and the
// next event at 100 or later, the frame becomes 99 and NextFrame goes straight on to 100. An event
// at 50 prevents the jump, as it would be lost.
void CInputScript::SkipToSeenAwait()
{
    int iNextEvent = INT_MAX;
    for (const CEvent& kEvent : m_vEvents)
    {
        if (kEvent.iFrame > m_iFrame)
        {
            iNextEvent = std::min(iNextEvent, kEvent.iFrame);
        }
    }
    int iAwait = INT_MAX;
    {
        std::lock_guard<std::mutex> kLock(m_pAwaits->kLock);
        bool bText = false;
        for (const CAwait& kAwait : m_pAwaits->vAwaits)
        {
            if (kAwait.iFrame > m_iFrame && kAwait.iFrame < iAwait)
            {
                // A nearer await replaces the one found so far, so what was noted about that one's
                // text no longer counts.
                iAwait = kAwait.iFrame;
                bText = false;
            }
            if (kAwait.iFrame == iAwait)
            {
                if (!kAwait.bSeen)
                {
                    return;
                }
                bText = bText || !kAwait.strText.empty();
            }
        }
        // Only a line that came lets the script skip: a bare await keeps the
        // frames it asks for.
        if (!bText || iAwait == m_iFrame + 1 || iAwait > iNextEvent)
        {
            return;
        }
    }
    if (m_fnIsStill && !m_fnIsStill())
    {
        return;
    }
    // Stops one frame short, so that PassAwaits still checks and removes the await.
    m_iFrame = iAwait - 1;
}

void CInputScript::NextFrame()
{
    // The frames up to an await whose line has come would only wait.
    SkipToSeenAwait();
    // A held script keeps its frame number, so later events move back with it and none are
    // dropped.
    if (!PassAwaits(m_iFrame + 1))
    {
        return;
    }
    ++m_iFrame;
    // Events are applied in the order they were added.
    const std::vector<CEvent> vEvents = m_vEvents;
    for (const CEvent& kEvent : vEvents)
    {
        if (kEvent.iFrame == m_iFrame)
        {
            Apply(kEvent);
        }
    }
}

void CInputScript::Apply(const CEvent& kEvent)
{
    namespace W = Platform::Win32;
    CScriptBackEnd& kBackEnd = ScriptBackEnd();
    switch (kEvent.eEvent)
    {
    case EEvent::KeyDown:
    case EEvent::KeyUp:
    {
        const BYTE uiData = kEvent.eEvent == EEvent::KeyDown ? 0x80 : 0x00;
        // The held state is written along with the feed, so devices acquired later are seeded with
        // the same value. Masking to 8 bits keeps the index inside the 256 entries.
        m_aKeys[kEvent.iA & 0xFF] = uiData;
        kBackEnd.Feed(EDevice::Keyboard, static_cast<DWORD>(kEvent.iA & 0xFF), uiData);
        // The window is told of the key too, as a keyboard tells it, in the
        // frame its record is read (a keyboard's message is taken before the
        // frame's read): no virtual key, so no character comes of it.
        const W::LPARAM lParam = 1 | W::KeyScanCodeBits(static_cast<BYTE>(kEvent.iA & 0xFF)) |
                                 (kEvent.eEvent == EEvent::KeyUp ? (W::LPARAM(3) << 30) : 0);
        W::SendMessageA(kBackEnd.KeyboardWindow(), kEvent.eEvent == EEvent::KeyDown ? W::WM_KEYDOWN : W::WM_KEYUP, 0,
                        lParam);
        break;
    }
    case EEvent::Button:
    {
        // ParseLine accepts any number as a button, so this check protects the four-entry array;
        // such an event has no effect.
        if (kEvent.iA < 0 || kEvent.iA > 3)
        {
            break;
        }
        const BYTE uiData = kEvent.iB != 0 ? 0x80 : 0x00;
        m_aButtons[kEvent.iA] = uiData;
        kBackEnd.Feed(EDevice::Mouse, DIMOFS_BUTTON0 + static_cast<DWORD>(kEvent.iA), uiData);
        // The window hears of the button as it hears of a key, at once: a
        // character of the same frame comes after it.
        W::WPARAM wParam = 0;
        const W::UINT uiMessage = W::MouseButtonMessage(kEvent.iA, kEvent.iB != 0, &wParam);
        // A button message carries the cursor position, so it is read at the moment of the click,
        // after any earlier move in the same frame.
        W::POINT kCursor{0, 0};
        W::GetCursorPos(&kCursor);
        W::SendMessageA(kBackEnd.KeyboardWindow(), uiMessage, wParam,
                        W::MAKELPARAM(static_cast<W::WORD>(kCursor.x), static_cast<W::WORD>(kCursor.y)));
        break;
    }
    case EEvent::Move:
    case EEvent::CursorTo:
    {
        W::POINT kCursor{0, 0};
        W::GetCursorPos(&kCursor);
        int iDeltaX = kEvent.iA;
        int iDeltaY = kEvent.iB;
        // CursorTo becomes relative motion, since mouse records carry deltas. With the cursor at
        // (100, 50), "CursorTo 10 50" gives -90 and 0: an X record and no Y record.
        if (kEvent.eEvent == EEvent::CursorTo)
        {
            iDeltaX = kEvent.iA - kCursor.x;
            iDeltaY = kEvent.iB - kCursor.y;
        }
        W::SetCursorPos(kCursor.x + iDeltaX, kCursor.y + iDeltaY);
        if (iDeltaX != 0)
        {
            // A negative delta wraps in the unsigned record data, and reading it back as a signed
            // 32-bit value restores it.
            kBackEnd.Feed(EDevice::Mouse, DIMOFS_X, static_cast<DWORD>(iDeltaX));
        }
        if (iDeltaY != 0)
        {
            kBackEnd.Feed(EDevice::Mouse, DIMOFS_Y, static_cast<DWORD>(iDeltaY));
        }
        break;
    }
    case EEvent::Wheel:
        kBackEnd.Feed(EDevice::Mouse, DIMOFS_Z, static_cast<DWORD>(kEvent.iA));
        break;
    case EEvent::Char:
        // Posted and not sent, so the character waits in the message queue while key and button
        // messages are handled at once. The last argument is a repeat count of 1.
        W::PostMessageA(kBackEnd.KeyboardWindow(), W::WM_CHAR, static_cast<W::WPARAM>(kEvent.iA), 1);
        break;
    // AddLine sends awaits to their own list, so none arrive here; the case completes the switch.
    case EEvent::Await:
        break;
    }
}

void CInputScript::Fail(EDevice eDevice, ECall eCall, HRESULT hResult, int iTimes)
{
    m_vFailures.push_back(CFailure{eDevice, eCall, hResult, iTimes});
}

void CInputScript::RefuseCooperativeLevel(EDevice eDevice, DWORD dwFlags, HRESULT hResult)
{
    m_vRefusals.push_back(CRefusal{eDevice, dwFlags, hResult});
}

void CInputScript::RefuseInterface(HRESULT hResult)
{
    m_hInterfaceResult = hResult;
}

// Plans are tried in the order they were added. A plan for 2 calls fails two of them and is then
// erased, so a third goes on to the next matching plan or gets DI_OK. A negative count is never
// lowered, so that plan lasts until Reset and hides later ones for the same call.
HRESULT CInputScript::TakeFailure(EDevice eDevice, ECall eCall)
{
    for (auto it = m_vFailures.begin(); it != m_vFailures.end(); ++it)
    {
        if (it->eDevice != eDevice || it->eCall != eCall || it->iTimes == 0)
        {
            continue;
        }
        // Copied out first, because the erase below invalidates the iterator.
        const HRESULT hResult = it->hResult;
        if (it->iTimes > 0 && --it->iTimes == 0)
        {
            m_vFailures.erase(it);
        }
        return hResult;
    }
    return DI_OK;
}

void CInputScript::Record(EDevice eDevice, ECall eCall, DWORD dwArgument, HRESULT hResult)
{
    // Drops the older half in one go, so that a long run does not shift the whole vector at each
    // call. After the first trim the list holds between 50001 and 100000 calls.
    if (m_vCalls.size() >= MAX_CALLS)
    {
        m_vCalls.erase(m_vCalls.begin(), m_vCalls.begin() + MAX_CALLS / 2);
    }
    m_vCalls.push_back(CCall{eDevice, eCall, dwArgument, hResult});
}

// Counts what the record still holds, so calls dropped by a trim are not included.
int CInputScript::CountCalls(EDevice eDevice, ECall eCall) const
{
    return static_cast<int>(std::count_if(m_vCalls.begin(), m_vCalls.end(),
                                          [&](const CCall& kCall)
                                          { return kCall.eDevice == eDevice && kCall.eCall == eCall; }));
}
} // namespace DirectInput
} // namespace Platform
