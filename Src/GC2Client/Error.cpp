/*
 * Copies a Boost error's number and text into an Error record; a null record is left after the
 * assert.
 */
#include "GC2Client/Error.h"

#include "Sdk/Common/Assert.h"

namespace GC2Client
{
void FillError(const boost::system::error_code& errorCode, Error* pError)
{
    SDK_ASSERT_TEXT(pError, "pError", "no error record to fill");
    if (!pError)
    {
        return;
    }
    pError->code = errorCode.value();
    pError->message = errorCode.message();
}
} // namespace GC2Client
