#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/Win32/Win32SystemTime.h"

#include <memory>
#include <string>

namespace Sdk
{
// A nesting depth shared by the logs that indent together.
class CLogIndent
{
    SDK_CLASS_DESC_ROOT(CLogIndent)

public:
    explicit CLogIndent(unsigned int uiDepth = 0) : m_uiDepth(uiDepth) {}
    virtual ~CLogIndent() = default;

    virtual unsigned int GetDepth() const { return m_uiDepth; }
    virtual void Indent() { ++m_uiDepth; }
    // Reports an undent below depth 0 and stays at 0.
    virtual void Undent();

private:
    unsigned int m_uiDepth = 0;
};

// Puts columns in front of a line's text; the base form adds nothing.
class CLogFormat
{
    SDK_CLASS_DESC_ROOT(CLogFormat)

public:
    virtual ~CLogFormat() = default;

    virtual CLogFormat& SetSource(const char* szFile, int iLine);
    virtual CLogFormat& SetIndent(int iDepth);
    virtual std::string Format(const std::string& strText);
};

// A format of one column: prefix, separator, then the text.
class CLogFormatPrefix : public CLogFormat
{
    SDK_CLASS_DESC(CLogFormatPrefix, CLogFormat)

public:
    std::string Format(const std::string& strText) override;
    virtual std::string Prefix() = 0;
    virtual std::string Separator() = 0;
};

// "hh:mm:ss " in local time.
class CLogFormatTime : public CLogFormatPrefix
{
    SDK_CLASS_DESC(CLogFormatTime, CLogFormatPrefix)

public:
    CLogFormatTime();
    ~CLogFormatTime() override;
    std::string Prefix() override;
    std::string Separator() override { return " "; }

protected:
    Win32::CSystemTime& GetSystemTime() { return *m_pSystemTime; }

private:
    std::unique_ptr<Win32::CSystemTime> m_pSystemTime;
};

// "MM/DD " in local time, month first.
class CLogFormatDate : public CLogFormatTime
{
    SDK_CLASS_DESC(CLogFormatDate, CLogFormatTime)

public:
    std::string Prefix() override;
};

// " | " once per level of depth, with no separator.
class CLogFormatIndent : public CLogFormatPrefix
{
    SDK_CLASS_DESC(CLogFormatIndent, CLogFormatPrefix)

public:
    CLogFormat& SetIndent(int iDepth) override;
    std::string Prefix() override;
    std::string Separator() override { return std::string(); }

private:
    int m_iDepth = 0;
};

// The source location: by default the file's base name right-aligned in 32
// characters, then the line in four digits, then ": ".
class CLogFormatSourceFileLine : public CLogFormatPrefix
{
    SDK_CLASS_DESC(CLogFormatSourceFileLine, CLogFormatPrefix)

public:
    CLogFormat& SetSource(const char* szFile, int iLine) override;
    std::string Prefix() override;
    std::string Separator() override { return ": "; }

private:
    bool m_bShortName = true;
    bool m_bUnpadded = false;
    std::string m_strFile;
    int m_iLine = 0;
};

// The application log's format: source location, date, time and the
// indentation column, each behind its switch (only the indentation is always
// there).
class CAppLogFormat : public CLogFormat
{
    SDK_CLASS_DESC(CAppLogFormat, CLogFormat)

public:
    CAppLogFormat();
    ~CAppLogFormat() override;

    CLogFormat& SetSource(const char* szFile, int iLine) override;
    CLogFormat& SetIndent(int iDepth) override;
    std::string Format(const std::string& strText) override;

    void SetShowDate(bool bShow) { m_bShowDate = bShow; }
    void SetShowSourceFileLine(bool bShow) { m_bShowSource = bShow; }
    void SetShowTime(bool bShow) { m_bShowTime = bShow; }

private:
    bool m_bShowDate = false;
    bool m_bShowSource = false;
    bool m_bShowTime = true;
    std::unique_ptr<CLogFormatIndent> m_pIndent;
    std::unique_ptr<CLogFormatDate> m_pDate;
    std::unique_ptr<CLogFormatTime> m_pTime;
    std::unique_ptr<CLogFormatSourceFileLine> m_pSource;
};
} // namespace Sdk
