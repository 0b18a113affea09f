/*
 * Declares command-line arguments and the parsers that fill them. A parser keeps pointers to
 * arguments in declaration order and drives them through the virtual interface of CCmdLineArg: it
 * matches a name or picks a waiting value, passes the text to SetFromText, sets the given mark and
 * at the end asks IsSatisfied. The derived parsers own their arguments as members and register
 * them while being constructed. Define has to run before SetOptional, because it makes a value
 * required again.
 */
#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/TextLines.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Sdk
{
// One declared argument: a flag (named after '/' or '-') or a value (taking
// the next free token in declaration order). Arguments are members of the
// parser that declares them.
class CCmdLineArg
{
    SDK_CLASS_DESC_ROOT(CCmdLineArg)

public:
    CCmdLineArg() = default;
    // Parsers hold arguments by address, so a copy would be an object that no parser knows.
    CCmdLineArg(const CCmdLineArg&) = delete;
    CCmdLineArg& operator=(const CCmdLineArg&) = delete;
    virtual ~CCmdLineArg() = default;

    virtual bool Define(const std::string& strName, const std::string& strDescription);
    // Clears the mark only; names, description and, in the value classes, the stored value stay as
    // they are.
    virtual void Reset() { m_bGiven = false; }
    virtual const std::string& GetName() const;
    virtual const std::string& GetDescription() const { return m_strDescription; }
    virtual std::string FormatUsage(const std::string& strPrefix, bool bOptional,
                                    const std::string& strParameterName) const;
    virtual std::string GetUsage(const std::string& strPrefix) const = 0;
    virtual CTextLines FormatHelp(const std::string& strPrefix, const std::string& strParameterName) const;
    virtual CTextLines GetHelp(const std::string& strPrefix) const = 0;
    virtual bool IsGiven() const { return m_bGiven; }
    // True if a matching token carries a value for SetFromText; false if the match alone is the
    // information.
    virtual bool TakesParameter() const = 0;
    // Asked for each argument when a parse ends; one false answer fails the parse. The positional
    // search also uses it to serve unsatisfied values first.
    virtual bool IsSatisfied() const = 0;
    // Tells whether another token may be stored. The positional search passes over arguments that
    // answer false.
    virtual bool CanAcceptMore() const = 0;
    virtual bool Matches(const std::string& strName) const;
    virtual bool AddName(const std::string& strName);
    virtual void SetCaseSensitive(bool bCaseSensitive) { m_bCaseSensitive = bCaseSensitive; }
    virtual void SetGiven(bool bGiven) { m_bGiven = bGiven; }
    // Returning false makes Parse stop with a "cannot accept parameter" error.
    virtual bool SetFromText(const std::string& strText) = 0;

    bool IsSet() const { return IsGiven(); }
    const std::vector<std::string>& GetNames() const { return m_vstrNames; }

protected:
    void DefineBase(const std::string& strName, const std::string& strDescription);

private:
    bool m_bGiven = false;
    // Applies to matching names, not to comparing values.
    bool m_bCaseSensitive = false;
    // The first entry is the main name: it appears in errors and help, and the parser remembers it
    // as its last match. Two arguments with the same first name would be confused in that search.
    std::vector<std::string> m_vstrNames;
    std::string m_strDescription;
};

// An argument whose presence is its whole content; read it with IsGiven after the parse. The two
// members that deal with values assert, because a flag has none.
class CCmdLineArgFlag : public CCmdLineArg
{
    SDK_CLASS_DESC(CCmdLineArgFlag, CCmdLineArg)

public:
    std::string GetUsage(const std::string& strPrefix) const override;
    CTextLines GetHelp(const std::string& strPrefix) const override;
    bool TakesParameter() const override { return false; }
    // A flag can therefore never be reported as missing.
    bool IsSatisfied() const override { return true; }
    bool CanAcceptMore() const override;
    bool SetFromText(const std::string& strText) override;
};

namespace CmdLineDetail
{
// Text to value with the runtime's lenient readings: leading blanks skipped,
// the longest numeric prefix used, 0 when there is none.
inline void ReadValue(const std::string& strText, std::string& value)
{
    // Text is taken over whole, including blanks and an empty string.
    value = strText;
}
void ReadValue(const std::string& strText, float& value);
void ReadValue(const std::string& strText, std::uint32_t& value);

inline std::string ToText(const std::string& value)
{
    return value;
}
std::string ToText(float value);
std::string ToText(std::uint32_t value);
} // namespace CmdLineDetail

// An argument that stores one converted value. The default and the current value are separate:
// setting the default does not change what GetValue returns, so a caller who wants it in effect
// without a token sets both.
template <typename T> class CCmdLineArgValue : public CCmdLineArg
{
    SDK_CLASS_DESC(CCmdLineArgValue, CCmdLineArg)

public:
    // Both values are value-initialised, so a number starts at 0 rather than undefined.
    CCmdLineArgValue() : m_defaultValue(), m_currentValue() {}

    bool Define(const std::string& strName, const std::string& strDescription) override
    {
        // Forwards to the virtual overload below, so a class that overrides that one also handles
        // definitions made through CCmdLine::AddArg.
        return Define(strName, strDescription, "value");
    }
    virtual bool Define(const std::string& strName, const std::string& strDescription,
                        const std::string& strParameterName)
    {
        m_strParameterName = strParameterName;
        m_bOptional = false;
        // The qualified name bypasses virtual dispatch. A plain two-argument call would come back
        // to the overload above and never end.
        return CCmdLineArg::Define(strName, strDescription);
    }

    std::string GetUsage(const std::string& strPrefix) const override
    {
        // Without a prefix the usage shows the argument's own name, as in "<map>" or "[map]", so
        // the parameter name is added only behind a prefix.
        return FormatUsage(strPrefix, m_bOptional, strPrefix.empty() ? std::string() : m_strParameterName);
    }
    CTextLines GetHelp(const std::string& strPrefix) const override
    {
        return FormatHelp(strPrefix, m_strParameterName);
    }
    bool TakesParameter() const override { return true; }
    bool IsSatisfied() const override { return m_bOptional || IsGiven(); }
    // One token per parse: once given, the value is closed until Reset.
    bool CanAcceptMore() const override { return !IsGiven(); }
    bool SetFromText(const std::string& strText) override
    {
        // Conversion does not report failure: for a numeric argument "12abc" stores 12 and "abc"
        // stores 0, and both count as given.
        CmdLineDetail::ReadValue(strText, m_currentValue);
        return true;
    }

    void SetOptional(bool bOptional) { m_bOptional = bOptional; }
    bool IsOptional() const { return m_bOptional; }
    void SetDefaultValue(const T& value) { m_defaultValue = value; }
    const T& GetDefaultValue() const { return m_defaultValue; }
    void SetValue(const T& value) { m_currentValue = value; }
    const T& GetValue() const { return m_currentValue; }
    const std::string& GetParameterName() const { return m_strParameterName; }

protected:
    void SetParameterName(const std::string& strName) { m_strParameterName = strName; }

private:
    std::string m_strParameterName;
    bool m_bOptional = false;
    T m_defaultValue;
    T m_currentValue;
};

// A value whose text must be one of a list; the check happens when the
// parse ends, so a wrong text is accepted first and reported as missing.
template <typename T> class CCmdLineArgValueRestricted : public CCmdLineArgValue<T>
{
    SDK_CLASS_DESC(CCmdLineArgValueRestricted, CCmdLineArgValue<T>)

public:
    // Width to which the choice column of the help is padded. " - low" has 6 characters and gets
    // 10 blanks; a longer entry is not cut.
    static constexpr std::size_t HELP_VALUE_WIDTH = 16;

    bool Define(const std::string& strName, const std::string& strDescription) override
    {
        // Does the work of the three-argument Define itself and then goes straight to the root
        // class, so an override of that overload is not called from here.
        this->SetParameterName("value");
        this->SetOptional(false);
        return CCmdLineArg::Define(strName, strDescription);
    }
    using CCmdLineArgValue<T>::Define;

    std::string GetUsage(const std::string& strPrefix) const override
    {
        std::string strUsage = CCmdLineArgValue<T>::GetUsage(strPrefix);
        if (m_vAllowed.empty())
            return strUsage;
        std::string strChoices;
        for (const auto& allowed : m_vAllowed)
            strChoices += (strChoices.empty() ? "" : "|") + allowed.first;
        static const std::string kPlaceholder = "<value>";
        // Each search resumes behind the inserted text, so a choice that itself contains the
        // placeholder is not expanded again. With the choices "a" and "b", "/m <value>" becomes
        // "/m a|b".
        for (std::size_t uiAt = strUsage.find(kPlaceholder); uiAt != std::string::npos;
             uiAt = strUsage.find(kPlaceholder, uiAt + strChoices.size()))
            strUsage.replace(uiAt, kPlaceholder.size(), strChoices);
        return strUsage;
    }

    CTextLines GetHelp(const std::string& strPrefix) const override
    {
        CTextLines lines = CCmdLineArgValue<T>::GetHelp(strPrefix);
        if (m_vAllowed.empty())
            return lines;
        lines.AddLine("Value : ").AddLine("");
        for (const auto& allowed : m_vAllowed)
        {
            std::string strLine = " - " + allowed.first;
            if (strLine.size() < HELP_VALUE_WIDTH)
                strLine.append(HELP_VALUE_WIDTH - strLine.size(), ' ');
            lines.AddLine(strLine + " " + CmdLineDetail::ToText(allowed.second));
        }
        return lines;
    }

    // Looks only at the current value, not at the given or optional mark, so a preset value from
    // the list passes without any token and an empty list never passes. The comparison is exact,
    // including case, and requires a T that compares with std::string.
    bool IsSatisfied() const override
    {
        for (const auto& allowed : m_vAllowed)
        {
            if (allowed.first == this->GetValue())
                return true;
        }
        return false;
    }

    CCmdLineArgValueRestricted& AddValue(const std::string& strText, const T& value)
    {
        // The text is what the user may type; the value beside it is only printed in the help and
        // is not what GetValue returns after a parse.
        m_vAllowed.emplace_back(strText, value);
        return *this;
    }
    const std::vector<std::pair<std::string, T>>& GetAllowedValues() const { return m_vAllowed; }

private:
    std::vector<std::pair<std::string, T>> m_vAllowed;
};

// The parser: a list of declared arguments, an error text and a warning text.
class CCmdLine
{
public:
    explicit CCmdLine(bool bArgumentFiles = false) : m_bArgumentFiles(bArgumentFiles) {}
    CCmdLine(const CCmdLine&) = delete;
    CCmdLine& operator=(const CCmdLine&) = delete;
    virtual ~CCmdLine() = default;

    virtual bool Init(bool bArgumentFiles);
    virtual void Release();
    virtual bool AddArg(CCmdLineArg* pArg);
    virtual bool AddArg(CCmdLineArg* pArg, const std::string& strName, const std::string& strDescription);
    virtual CTextLines Usage(const std::string& strHeader) const;
    virtual bool Parse(const std::vector<std::string>& vstrTokens, int iReserved);
    virtual bool ParseString(const std::string& strText, int iReserved, bool bSkipFirst);
    virtual bool ParseArgv(int iCount, char** ppszValues, int iReserved, bool bSkipFirst);
    // Argument-file tokens ("@file"): the kit accepts and ignores them.
    virtual bool ParseFile(const std::string& strPath, bool bReserved);
    // Parse calls this last and returns its answer, so an override can change the outcome of a
    // parse that found no error.
    virtual bool IsValid();
    // Leaves the warning alone, so a warning may stem from an earlier parse.
    virtual void ClearError() { m_strError.clear(); }
    virtual const std::string& GetError() const { return m_strError; }
    virtual const std::string& GetWarning() const { return m_strWarning; }

    CCmdLineArg* FindFlag(const std::string& strName) const;
    CCmdLineArg* FindNextPositional() const;
    const std::vector<CCmdLineArg*>& GetArgs() const { return m_vpArgs; }
    bool UsesArgumentFiles() const { return m_bArgumentFiles; }

    // Splits a command line into tokens: blanks separate them outside double
    // quotes, and quotes themselves are dropped.
    static std::vector<std::string> Tokenize(const std::string& strText, bool bSkipFirst);

private:
    // Not owned. The order steers the positional search, the usage line and the link between a
    // flag and the value behind it.
    std::vector<CCmdLineArg*> m_vpArgs;
    std::string m_strError;
    std::string m_strWarning;
    bool m_bArgumentFiles;
    // The positional search starts after the argument matched last.
    std::string m_strLastMatchedName;
};

// Adds the usage ("?", "h", "help") and version ("v", "version") flags.
class CCmdLineStd : public CCmdLine
{
public:
    explicit CCmdLineStd(bool bArgumentFiles = true);
    bool Init(bool bArgumentFiles) override;
    bool IsValid() override;

    CCmdLineArgFlag& GetUsageFlag() { return m_usageFlag; }
    CCmdLineArgFlag& GetVersionFlag() { return m_versionFlag; }

private:
    // The base parser holds the addresses of these members. They are destroyed before the base,
    // whose destructor does not follow the pointers.
    CCmdLineArgFlag m_usageFlag;
    CCmdLineArgFlag m_versionFlag;
};

// The application's parser: adds the memory heap choice.
class CAppCmdLine : public CCmdLineStd
{
public:
    CAppCmdLine();

    // After a parse, GetValue on this argument gives the chosen heap name, or the preset one if no
    // token was given.
    CCmdLineArgValueRestricted<std::string>& GetHeapArg() { return m_heapArg; }

private:
    CCmdLineArgValueRestricted<std::string> m_heapArg;
};
} // namespace Sdk
