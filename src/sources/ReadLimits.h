// Limits that keep a hostile or broken source file from exhausting the
// machine. A file past a limit is refused with a Dutch message; no limit
// is ever met by a file that Excel itself could write and open, except the
// cell and text limits, which bound the memory of the source grid (a grid
// cell costs 8 bytes even when empty, plus its text).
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
    // Largest number of bytes of text of all cells together, and of the
    // shared strings of a workbook: a string that many cells share is
    // counted once for every cell that holds it.
    std::uint64_t MaxText = std::uint64_t{1} << 30;
    // Largest number of shared strings of a workbook (each costs memory even
    // when it is empty).
    std::uint64_t MaxSharedStrings = std::uint64_t{32} << 20;
};

// Excel's own sheet size.
inline constexpr long long ExcelMaxRows = 1048576;
inline constexpr long long ExcelMaxColumns = 16384;

}  // namespace brugwerk
