#include "GC2Client/Error.h"

#include <cassert>

namespace GC2Client
{
void FillError(const boost::system::error_code& errorCode, Error* pError)
{
    assert(pError && "pError");
    if (!pError)
    {
        return;
    }
    pError->code = errorCode.value();
    pError->message = errorCode.message();
}
} // namespace GC2Client
