#pragma once

// The scripted input devices: what the keyboard and mouse devices read when
// the environment selects them (SKARVEL_DIRECTINPUT=script). A test fills the
// script with events stamped with frame numbers and moves it frame by frame;
// it may also make any device call fail, and reads back the calls made.
//
// A test of the whole program names a file of events instead, in
// SKARVEL_DIRECTINPUT_SCRIPT: one event a line, "<frame> <event> <numbers>",
// the events named as the calls below ("30 KeyDown 0x38", "31 CursorTo 10 20",
// "32 MouseButton 0 1"); blank lines and "#" comments are skipped. The file
// is read when the input interface is made, and the program's input updates
// move it, one frame each (the first update is frame 1).
//
// A test that drives several programs, and must wait for one before it acts
// in another, appends to the file named in SKARVEL_DIRECTINPUT_FEED while the
// program runs: each input update reads the lines added since the last one,
// and a line's frame counts from the update that read it (frame 1 is the
// next one), or from the last frame of the lines read before it when that
// is still to come: what is fed later runs after what was fed before.
// After an update that read lines, "<feed>.read" holds how many lines have
// been read in all, so that the test can wait for one feed to be
// taken before it writes the next, which would else share its frames.
//
// "<frame> Await <text>" holds the script before that frame (its events and
// every later one wait) until the program has logged a line that holds the
// text, since the event was added, and the interface is still (the check
// the program gives: no fade running). Without a text it waits for the
// stillness only. A script so waits for what it acts on, the screen shown,
// and not for a number of frames that a slow or a fast machine outruns.
// Once the line has come and the interface is still, with no event due
// before the await's frame, the script goes on at once: the frames up to it
// are skipped, and every later frame comes as much sooner. An await without
// a text keeps all the frames it asks for.
//
// A test that measures what a player waits for names a file in
// SKARVEL_DIRECTINPUT_TIMES: each of the program's input updates, one a
// frame, appends "frame <ms> <frame>", the milliseconds since the script was
// read, on the steady clock, and the script's frame after the update; each
// await's line, as it comes, "seen <ms> <text>". A frame a player sees
// lasts from one update to the next.

#include "Platform/DirectInput/DirectInput.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform
{
namespace DirectInput
{
enum class EDevice
{
    Keyboard,
    Mouse,
};

enum class ECall
{
    CreateDevice,
    SetDataFormat,
    SetCooperativeLevel,
    SetEventNotification,
    SetProperty,
    Acquire,
    GetDeviceState,
    GetDeviceData,
};

class CInputScript
{
public:
    struct CCall
    {
        EDevice eDevice;
        ECall eCall;
        // The call's main argument: the cooperative flags, the property value, the byte or record count.
        Platform::Win32::DWORD dwArgument;
        HRESULT hResult;
    };

    // The one script of the program.
    static CInputScript& Get();
    // Whether the environment selects the script over the SDL devices.
    static bool IsSelected();

    // Forgets events, failures and the call record, and starts again at frame 0.
    // Devices that are alive stay alive, with nothing held down.
    void Reset();

    // Events of a frame take effect when NextFrame reaches it: the immediate
    // state changes and each acquired device buffers the matching records.
    void KeyDown(int iFrame, Platform::Win32::BYTE uiScanCode);
    void KeyUp(int iFrame, Platform::Win32::BYTE uiScanCode);
    // Buttons 0 to 3: left, right, middle, fourth.
    void MouseButton(int iFrame, int iButton, bool bDown);
    // Relative motion; the system cursor moves with it.
    void MouseMove(int iFrame, int iDeltaX, int iDeltaY);
    void MouseWheel(int iFrame, int iDelta);
    // Puts the cursor at a position, as motion from where it was.
    void CursorTo(int iFrame, int iX, int iY);
    // A typed character: a WM_CHAR message to the keyboard's window.
    void Char(int iFrame, unsigned int uiCode);

    // Holds the script before the frame until a line holding the text is logged.
    void Await(int iFrame, const std::string& strText);

    void NextFrame();
    int GetFrame() const { return m_iFrame; }
    // Whether the script waits at an Await for its next frame.
    bool IsHeld() const;

    // The program's view of whether its interface is still; without one it
    // always is. Kept by Reset.
    void SetStillCheck(std::function<bool()> fnIsStill);
    // A line the program logged; from any thread.
    void OnLogLine(const std::string& strLine);

    static constexpr const char* FILE_VARIABLE = "SKARVEL_DIRECTINPUT_SCRIPT";
    static constexpr const char* FEED_VARIABLE = "SKARVEL_DIRECTINPUT_FEED";
    static constexpr const char* READ_SUFFIX = ".read";
    static constexpr const char* TIMES_VARIABLE = "SKARVEL_DIRECTINPUT_TIMES";
    // Adds the events of the file that the environment names, once; true
    // without one. A file that cannot be read, or a line that is not an
    // event, answers false with the reason.
    bool LoadFromEnvironment(std::string& strError);
    // Adds the events of lines of that form, their frames counted from the
    // offset (a test match adds them when it reaches a step); from then on
    // the program's input updates move the script. False with the reason as
    // above, the name given for the file; the events of the lines before the
    // fault stay.
    bool AddEvents(std::istream& kLines, const std::string& strName, int iFrameOffset, std::string& strError);
    // Whether a line is an event line (or blank), without adding it.
    static bool CheckLine(const std::string& strLine, std::string& strError);
    // The program's input update: the next frame, for a script from a file,
    // after the feed's new lines.
    void NextProgramFrame();
    // Adds the events of the feed's complete lines written since the last
    // read; a line that is not an event is reported on the error output and
    // skipped (the test that wrote it fails on what did not happen).
    void ReadFeed();
    void WriteFeedCount() const;

    // The next iTimes calls (every call when negative) give the result
    // instead of doing their work.
    void Fail(EDevice eDevice, ECall eCall, HRESULT hResult, int iTimes = -1);
    // SetCooperativeLevel with exactly these flags gives the result.
    void RefuseCooperativeLevel(EDevice eDevice, Platform::Win32::DWORD dwFlags, HRESULT hResult);
    // DirectInput8Create gives the result.
    void RefuseInterface(HRESULT hResult);
    HRESULT GetInterfaceResult() const { return m_hInterfaceResult; }

    // The calls made since the last Reset, oldest first (the most recent
    // MAX_CALLS are kept).
    static constexpr std::size_t MAX_CALLS = 100000;
    const std::vector<CCall>& GetCalls() const { return m_vCalls; }
    int CountCalls(EDevice eDevice, ECall eCall) const;

private:
    friend class CScriptBackEnd;

    enum class EEvent
    {
        KeyDown,
        KeyUp,
        Button,
        Move,
        Wheel,
        CursorTo,
        Char,
        Await,
    };
    struct CEvent
    {
        int iFrame;
        EEvent eEvent;
        int iA;
        int iB;
        std::string strText;
    };
    struct CAwait
    {
        int iFrame;
        std::string strText;
        bool bSeen;
    };
    // The awaits, which the log's lines reach from any thread, and the
    // file of times, which they write to.
    struct CAwaits
    {
        std::mutex kLock;
        std::vector<CAwait> vAwaits;
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> pTimes{nullptr, &std::fclose};
        std::chrono::steady_clock::time_point kStart;
    };
    struct CFailure
    {
        EDevice eDevice;
        ECall eCall;
        HRESULT hResult;
        int iTimes;
    };
    struct CRefusal
    {
        EDevice eDevice;
        Platform::Win32::DWORD dwFlags;
        HRESULT hResult;
    };

    CInputScript() = default;
    void Add(int iFrame, EEvent eEvent, int iA, int iB);
    bool PassAwaits(int iFrame);
    // Goes to the frame before the next await when its line has come, the
    // interface is still and no event is due before it.
    void SkipToSeenAwait();
    static bool ParseLine(const std::string& strLine, CEvent& kEvent, bool& bEvent, std::string& strError);
    // The event's frame, offset, in *piFrame when given.
    bool AddLine(const std::string& strLine, int iFrameOffset, std::string& strError, int* piFrame = nullptr);
    void Apply(const CEvent& kEvent);
    // A line "<word> <ms> <text>" of the file of times, under the awaits' lock.
    void WriteTime(const char* szWord, const std::string& strText);
    HRESULT TakeFailure(EDevice eDevice, ECall eCall);
    void Record(EDevice eDevice, ECall eCall, Platform::Win32::DWORD dwArgument, HRESULT hResult);

    int m_iFrame = 0;
    bool m_bFromFile = false;
    std::string m_strFeedPath;
    // Where the next read of the feed starts, and the line it has begun.
    std::streamoff m_iFeedOffset = 0;
    std::string m_strFeedLine;
    int m_iFeedLines = 0;
    // The last frame of the events read from the feed so far.
    int m_iFeedEnd = 0;
    std::vector<CEvent> m_vEvents;
    std::unique_ptr<CAwaits> m_pAwaits = std::make_unique<CAwaits>();
    std::function<bool()> m_fnIsStill;
    std::vector<CFailure> m_vFailures;
    std::vector<CRefusal> m_vRefusals;
    HRESULT m_hInterfaceResult = DI_OK;
    std::vector<CCall> m_vCalls;
    // The script's own view of what is held, so that a new acquisition starts from it.
    Platform::Win32::BYTE m_aKeys[256] = {};
    Platform::Win32::BYTE m_aButtons[4] = {};
};
} // namespace DirectInput
} // namespace Platform
