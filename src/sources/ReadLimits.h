// Limits that keep a hostile or broken source file from exhausting the
// machine. A file past a limit is refused with a Dutch message; no limit
// is ever met by a file that Excel itself could write and open, except the
// cell limit, which bounds the memory of the source grid (a grid cell costs
// about 32 bytes even when empty).
#pragma once

#include <cstdint>

namespace brugwerk {

struct TReadLimits {
    // Largest uncompressed size of one part of a workbook, declared or real.
    std::uint64_t MaxPartSize = std::uint64_t{1} << 30;
    // Parts larger than RatioCheckFrom may not be compressed more than
    // MaxCompressionRatio times (deflate of real sheets stays far below it).
    std::uint64_t RatioCheckFrom = std::uint64_t{16} << 20;
    std::uint64_t MaxCompressionRatio = 500;
    // Largest number of grid cells, (rows + 1) * (columns + 1), and of cells
    // held while a sheet is read.
    std::uint64_t MaxCells = std::uint64_t{32} << 20;
};

// Excel's own sheet size.
inline constexpr long long ExcelMaxRows = 1048576;
inline constexpr long long ExcelMaxColumns = 16384;

}  // namespace brugwerk
