#pragma once

namespace Sdk
{
// Document formats of data-tree files; csv is written only.
enum EDataTreeFormat
{
    FORMAT_XML = 0,
    FORMAT_CFG = 1,
    FORMAT_CSV = 2,
};
} // namespace Sdk
