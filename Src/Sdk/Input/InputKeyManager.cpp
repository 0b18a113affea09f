/*
 * Builds key trees from binding texts and makes the device keys at their leaves. A whole binding
 * enters through CreateVirtualKey, which takes off the mode word, separates the alternatives at
 * the bars and passes each to CreateKeyFromText; that strips blanks and starts a new CParser. The
 * parser descends through COMBO, MOD and MULTI to single keys, which it asks of the manager it was
 * given. Init comes before any parsing, since a key is tied to its device state when it is made. A
 * null key means a failed parse or the empty expression "()".
 */
#include "Sdk/Input/InputKeyManager.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Input/InputCommand.h"

#include <cctype>
#include <climits>
#include <memory>

namespace Sdk
{
namespace
{
std::string Upper(std::string strText)
{
    // The cast to unsigned char is needed because toupper is undefined for the negative values a
    // plain char can hold.
    for (char& c : strText)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return strText;
}

// Only the text is put in upper case, so the prefix has to be passed in upper case to match.
bool StartsWithNoCase(const std::string& strText, const char* szPrefix)
{
    const std::string strPrefix = szPrefix;
    return strText.size() >= strPrefix.size() && Upper(strText.substr(0, strPrefix.size())) == strPrefix;
}

// The text from a position on; empty past the end.
std::string From(const std::string& strText, std::size_t uiPosition)
{
    return uiPosition < strText.size() ? strText.substr(uiPosition) : std::string();
}

std::string Trim(const std::string& strText)
{
    const std::size_t uiFirst = strText.find_first_not_of(" \t");
    // A text of blanks alone has no first character to keep; past this test the search from the
    // end must find one too.
    if (uiFirst == std::string::npos)
    {
        return std::string();
    }
    return strText.substr(uiFirst, strText.find_last_not_of(" \t") - uiFirst + 1);
}

// Leading decimal digits, 0 without any; a value beyond int stays at its largest.
int LeadingNumber(const std::string& strText)
{
    long long llValue = 0;
    for (char c : strText)
    {
        if (c < '0' || c > '9')
        {
            break;
        }
        // Clamping after each digit keeps the product far inside long long however many digits
        // follow: "99999999999" stays at 2147483647.
        llValue = std::min<long long>(llValue * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(llValue);
}

// The integer a text reads as, the way atoi reads it (sign, digits), clamped to int.
int ReadInteger(const std::string& strText)
{
    std::size_t i = 0;
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == '-' || strText[i] == '+'))
    {
        bNegative = strText[i] == '-';
        ++i;
    }
    const long long llValue = LeadingNumber(From(strText, i));
    // The digits are clamped before the sign is applied, so the lowest result is -2147483647, one
    // above INT_MIN.
    return static_cast<int>(bNegative ? -llValue : llValue);
}

// Only logs; the caller still has to return null itself.
void SyntaxError(const char* szMissing, const std::string& strText)
{
    SDK_WARNING("Syntax error : Missing \"%s\" in \"%s\"", szMissing, strText.c_str());
}

// The parse of one expression; each step gets the text from its own
// expression on and leaves what follows it to the caller.
class CParser
{
public:
    explicit CParser(CInputKeyDeviceManager& kManager) : m_kManager(kManager) {}

    // Parses the expression that starts at the text's first character; text after it is allowed
    // and ignored, so callers can pass all that remains. The caller owns the key returned.
    CInputKey* ParseKey(const std::string& strText)
    {
        if (strText.empty() || strText[0] != '(')
        {
            SyntaxError("(", strText);
            return nullptr;
        }
        // "()" is an empty expression: null without a warning, which lets it end a list of keys
        // quietly.
        if (strText.find(')') == 1)
        {
            return nullptr;
        }
        const std::size_t uiComma = strText.find(',');
        if (uiComma == std::string::npos)
        {
            SyntaxError(",", strText);
            return nullptr;
        }
        // The depth counts the expressions around this one, so 32 levels parse and the 33rd is
        // refused before it can recurse further.
        if (m_iDepth >= CInputKeyManager::MAX_NESTING)
        {
            SDK_WARNING("Syntax error : Nesting deeper than %d in \"%s\"", CInputKeyManager::MAX_NESTING,
                        strText.c_str());
            return nullptr;
        }
        ++m_iDepth;
        // The type is what stands between "(" and the first comma: in "(MOD,..." the comma is at
        // 4, which gives the three characters "MOD". The step gets the full text, since it looks
        // for its arguments itself.
        CInputKey* pKey = ParseType(Upper(strText.substr(1, uiComma - 1)), strText);
        --m_iDepth;
        return pKey;
    }

private:
    // Type names arrive in upper case. SINGLE and DOWN are the same key, triggered on press; UP
    // triggers on release.
    CInputKey* ParseType(const std::string& strType, const std::string& strText)
    {
        if (strType == "COMBO")
        {
            return ParseCombo(strText);
        }
        if (strType == "MOD")
        {
            return ParseMod(strText);
        }
        if (strType == "MULTI")
        {
            return ParseMulti(strText);
        }
        if (strType == "SINGLE" || strType == "DOWN")
        {
            return ParseSingle(strText, true);
        }
        if (strType == "UP")
        {
            return ParseSingle(strText, false);
        }
        SyntaxError("<TYPE>", strText);
        return nullptr;
    }

    // The name runs from the first comma to the next ")", so whatever follows in an enclosing
    // expression is left out.
    CInputKey* ParseSingle(const std::string& strText, bool bTriggerOnPress)
    {
        const std::string strRest = From(strText, strText.find(',') + 1);
        const std::size_t uiClose = strRest.find(')');
        if (uiClose == std::string::npos)
        {
            SyntaxError(")", strText);
            return nullptr;
        }
        std::string strName = strRest.substr(0, uiClose);
        const std::size_t uiHash = strName.find('#');
        if (uiHash != std::string::npos)
        {
            // Anything up to and including the first "#" is dropped: "a#KEY_B" names KEY_B.
            strName = strName.substr(uiHash + 1);
        }
        const std::string strUpper = Upper(strName);
        // This only tests that the name resembles a key. One that passes but is unknown gets null
        // from CreateKey, without a syntax warning here.
        if (strUpper.find("KEY") == std::string::npos && strUpper.find("MOUSE") == std::string::npos &&
            strUpper.find("PAD") == std::string::npos)
        {
            SyntaxError("<KEY>", strText);
            return nullptr;
        }
        return m_kManager.CreateKey(strName, bTriggerOnPress);
    }

    // The index of the ")" that closes the text's first "(", or npos.
    static std::size_t MatchingParenthesis(const std::string& strText)
    {
        SDK_ASSERT_TEXT(!strText.empty() && strText[0] == '(', "str[0]=='('", "The string must begin with a '('");
        // Counts from the "(" already passed, so nested pairs cancel out: in "(a,(b)),(c)" the
        // count goes 1, 2, 1, 0 and the answer is index 6.
        int iCount = 1;
        for (std::size_t i = 1; i < strText.size(); ++i)
        {
            iCount += strText[i] == '(' ? 1 : strText[i] == ')' ? -1 : 0;
            if (iCount == 0)
            {
                return i;
            }
        }
        return std::string::npos;
    }

    // Reads two expressions, the key and then its modifier. Both are required, and the first is
    // held in a unique_ptr so that it is deleted when the second fails.
    CInputKey* ParseMod(const std::string& strText)
    {
        const std::string strRest = From(strText, strText.find(',') + 1);
        std::unique_ptr<CInputKey> pKey(ParseKey(strRest));
        if (!pKey)
        {
            return nullptr;
        }
        const std::size_t uiEnd = MatchingParenthesis(strRest);
        if (uiEnd == std::string::npos)
        {
            SyntaxError("),(", strText);
            return nullptr;
        }
        // Skips the ")" and the comma after it: in "(DOWN,KEY_A),(DOWN,KEY_B))" the first key
        // closes at 11 and the second starts at 13.
        std::unique_ptr<CInputKey> pModifier(ParseKey(From(strRest, uiEnd + 2)));
        if (!pModifier)
        {
            return nullptr;
        }
        return new CInputKeyMod(pKey.release(), pModifier.release(), true);
    }

    // Reads a delay and then keys up to the sequence's end. The delay is lenient, unlike the
    // tolerance of a MULTI: only its leading digits count, and without any it is 0.
    CInputKey* ParseCombo(const std::string& strText)
    {
        const std::string strArguments = From(strText, strText.find(',') + 1);
        const std::size_t uiComma = strArguments.find(',');
        if (uiComma == std::string::npos)
        {
            SyntaxError(",", strText);
            return nullptr;
        }
        // A parenthesis in the delay would end the sequence, as its parent
        // counts them, elsewhere than where its keys end: the parent would
        // read those keys again, twice more at every level of nesting.
        if (strArguments.find_first_of("()") < uiComma)
        {
            SyntaxError("Delay", strText);
            return nullptr;
        }
        auto pCombo = std::make_unique<CInputKeyCombo>();
        pCombo->Init(LeadingNumber(strArguments), true);
        std::string strRest = From(strArguments, uiComma + 1);
        for (int iKeys = 1;; ++iKeys)
        {
            CInputKey* pKey = ParseKey(strRest);
            // A null key, from "()" or from an expression that failed, ends the sequence, which is
            // returned with the keys added so far.
            if (pKey == nullptr)
            {
                return pCombo.release();
            }
            pCombo->AddKey(pKey);
            const std::size_t uiEnd = MatchingParenthesis(strRest);
            // An inner sequence can return a key though the text stops before its own ")", so the
            // end has to be checked here even after a successful parse.
            if (uiEnd == std::string::npos)
            {
                SyntaxError("),(", strText);
                return nullptr;
            }
            // The sequence's own ")" ends it, so that a sequence nested in
            // another expression leaves the rest of that expression alone.
            if (uiEnd + 1 >= strRest.size() || strRest[uiEnd + 1] != ',')
            {
                return pCombo.release();
            }
            strRest = From(strRest, uiEnd + 2);
            // A comma may trail the last key; the text's end or the bar before an alternative then
            // ends the sequence.
            if (strRest.empty() || strRest[0] == '|')
            {
                return pCombo.release();
            }
            // iKeys equals the number of keys added, so exactly MAX_COMBO_KEYS are accepted and
            // the sequence is refused only when more text follows the last of them.
            if (iKeys == CInputKeyManager::MAX_COMBO_KEYS)
            {
                SyntaxError(")", strText);
                return nullptr;
            }
        }
    }

    // Like ParseCombo, but with a tolerance in place of the delay and no limit of its own on the
    // number of keys.
    CInputKey* ParseMulti(const std::string& strText)
    {
        const std::string strArguments = From(strText, strText.find(',') + 1);
        const std::size_t uiComma = strArguments.find(',');
        if (uiComma == std::string::npos)
        {
            SyntaxError(",", strText);
            return nullptr;
        }
        const std::string strTolerance = strArguments.substr(0, uiComma);
        const int iTolerance = ReadInteger(strTolerance);
        // Writing the number back must give the same text, so "-1" passes while "+5", "007", "5x"
        // and values beyond int are refused. This also keeps parentheses out, which ParseCombo has
        // to test for separately.
        if (std::to_string(iTolerance) != strTolerance)
        {
            SyntaxError("Tolerance", strText);
            return nullptr;
        }
        auto pMulti = std::make_unique<CInputKeyMulti>();
        pMulti->Init(iTolerance, true);
        std::string strRest = From(strArguments, uiComma + 1);
        for (;;)
        {
            CInputKey* pKey = ParseKey(strRest);
            if (pKey == nullptr)
            {
                return pMulti.release();
            }
            pMulti->AddKey(pKey);
            const std::size_t uiEnd = MatchingParenthesis(strRest);
            if (uiEnd == std::string::npos)
            {
                SyntaxError("),(", strText);
                return nullptr;
            }
            // The ")" and the comma are skipped in two steps, because the character after the ")"
            // decides whether another key follows.
            strRest = From(strRest, uiEnd + 1);
            if (strRest.empty() || strRest[0] != ',')
            {
                return pMulti.release();
            }
            strRest = From(strRest, 1);
            if (strRest.empty() || strRest[0] == '|')
            {
                return pMulti.release();
            }
        }
    }

    CInputKeyDeviceManager& m_kManager;
    // Starts at 0 for each text, as CreateKeyFromText makes a new parser every time; ParseKey
    // raises and lowers it in pairs.
    int m_iDepth = 0;
};

bool IsWithinLength(const std::string& strText)
{
    if (strText.size() <= CInputKeyManager::MAX_TEXT_LENGTH)
    {
        return true;
    }
    // Quotes only the first 64 characters, so that an oversized text does not flood the log.
    SDK_WARNING("Syntax error : Binding of %u characters, more than %u, in \"%s...\"",
                static_cast<unsigned>(strText.size()), static_cast<unsigned>(CInputKeyManager::MAX_TEXT_LENGTH),
                strText.substr(0, 64).c_str());
    return false;
}

// Drops a leading mode word; the mode it named, or the trigger mode.
int TakeMode(std::string& strText)
{
    if (StartsWithNoCase(strText, "CONTINUOUS"))
    {
        // The length of the word just matched, as is the 5 below. No separator is required after
        // it, and blanks left in front are removed by CreateKeyFromText.
        strText = From(strText, 10);
        return CInputKeyVirtual::MODE_CONTINUOUS;
    }
    if (StartsWithNoCase(strText, "STATE"))
    {
        strText = From(strText, 5);
        return CInputKeyVirtual::MODE_STATE;
    }
    return CInputKeyVirtual::MODE_TRIGGER;
}
} // namespace

// ---- CInputKeyDeviceManager ----

CInputKeyDeviceManager::~CInputKeyDeviceManager() = default;

bool CInputKeyDeviceManager::Init(CInputStateDevice* pKeyboard, CInputStateDevice* pMouse, CInputStateDevice* pPad)
{
    m_pKeyboard = pKeyboard;
    m_pMouse = pMouse;
    m_pPad = pPad;
    return true;
}

void CInputKeyDeviceManager::Release()
{
    m_pKeyboard = nullptr;
    m_pMouse = nullptr;
    m_pPad = nullptr;
}

CInputKey* CInputKeyDeviceManager::CreateKey(const std::string& strName, bool bTriggerOnPress)
{
    return CreateKey(CInputKeyManager::GetKeyCode(strName), bTriggerOnPress);
}

CInputKey* CInputKeyDeviceManager::CreateKey(EInputKey::CType eKey, bool bTriggerOnPress)
{
    std::unique_ptr<CInputKeyDevice> pKey;
    CInputStateDevice* pState = nullptr;
    // The ranges are inclusive at both ends, and each branch picks the key's class together with
    // the state that class reads.
    if (eKey >= EInputKey::FIRST_KEYBOARD && eKey <= EInputKey::LAST_KEYBOARD)
    {
        pKey = std::make_unique<CInputKeyKeyboard>();
        pState = m_pKeyboard;
    }
    else if (eKey >= EInputKey::FIRST_MOUSE && eKey <= EInputKey::LAST_MOUSE)
    {
        pKey = std::make_unique<CInputKeyMouse>();
        pState = m_pMouse;
    }
    else if (eKey >= EInputKey::FIRST_PAD && eKey <= EInputKey::LAST_PAD)
    {
        pKey = std::make_unique<CInputKeyPad>();
        pState = m_pPad;
    }
    else
    {
        return nullptr;
    }
    // A key without its device state could never be read.
    return pKey->Init(pState, eKey, bTriggerOnPress) ? pKey.release() : nullptr;
}

// Taking the pointer by reference makes a second call on the same variable harmless; other copies
// of the pointer are left dangling.
void CInputKeyDeviceManager::DestroyKey(CInputKey*& pKey)
{
    if (pKey != nullptr)
    {
        pKey->Release();
        delete pKey;
        pKey = nullptr;
    }
}

// ---- CInputKeyManager ----

EInputKey::CType CInputKeyManager::GetKeyCode(const std::string& strName)
{
    return EInputKey::FromName(strName.c_str());
}

CInputKey* CInputKeyManager::CreateKeyFromText(const std::string& strText)
{
    if (!IsWithinLength(strText))
    {
        return nullptr;
    }
    // The parser compares characters directly and skips no blanks, so they have to go first: "(
    // DOWN, KEY_A )" becomes "(DOWN,KEY_A)".
    std::string strCompact;
    for (char c : strText)
    {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
        {
            strCompact += c;
        }
    }
    return CParser(*this).ParseKey(strCompact);
}

// ---- CInputKeyVirtualManager ----

CInputKeyVirtual* CInputKeyVirtualManager::CreateVirtualKey(CInputCommandManager* pCommands, const std::string& strName,
                                                            const std::string& strText)
{
    // Tested on the whole binding, since the later calls see only parts of it; this also bounds
    // the number of alternatives.
    if (!IsWithinLength(strText))
    {
        return nullptr;
    }
    std::string strRemaining = Trim(strText);
    // Needs the trimmed text, because a mode word is recognised only at its very start.
    const int iMode = TakeMode(strRemaining);
    // The text still holds any alternatives here; the parser stops after the first expression.
    CInputKey* pFirst = CreateKeyFromText(strRemaining);
    if (pFirst == nullptr)
    {
        return nullptr;
    }
    auto* pVirtual =
        new CInputKeyVirtual(pFirst, iMode, true, pCommands != nullptr ? pCommands->FindSignal(strName) : nullptr);
    pVirtual->Init();
    // Each round drops the text through the next bar and reads up to the one after: "X|Y|Z" leaves
    // "Y|Z" and reads Y, then leaves "Z" and reads Z. A bar at position 0, left by an empty
    // alternative, ends the loop.
    for (std::size_t uiBar = strRemaining.find('|'); uiBar != std::string::npos && uiBar > 0;
         uiBar = strRemaining.find('|'))
    {
        strRemaining = From(strRemaining, uiBar + 1);
        std::string strAlternative = Trim(strRemaining.substr(0, strRemaining.find('|')));
        // The mode of the first expression holds for the whole binding; a mode word on an
        // alternative is removed only so that the parser meets its "(".
        TakeMode(strAlternative);
        pVirtual->AddKey(CreateKeyFromText(strAlternative));
    }
    return pVirtual;
}
} // namespace Sdk
