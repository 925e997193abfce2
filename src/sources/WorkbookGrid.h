// Puts the cells of a worksheet into the source grid: the letters in row 0,
// the row numbers in column 0, and the rows in blocks of RowBlockSize,
// moving the progress bar and letting the user interface process its
// messages after each block. With the blank-row filter, blank rows are
// dropped and the kept rows follow one another from grid row 1.
#pragma once

#include "engine/ColumnLetters.h"
#include "engine/ImportRecords.h"
#include "sources/SheetData.h"

#include <string>
#include <vector>

namespace brugwerk {

class TProgressBar;

// The sheet's extent is its last used cell (A1 for a sheet without values,
// as Excel reports it). The grid's old content is replaced. Throws
// SourceFileError (TooLarge) when the grid would pass the cell limit; the
// grid is then left unchanged. `columnList` and `progressBar` may be null.
void FillGridFromSheet(TSheetData sheet, TSourceGrid& grid, bool filterBlankRows,
                       const TColumnLetters& letters, std::vector<std::string>* columnList,
                       TProgressBar* progressBar, const TReadLimits& limits,
                       const std::string& displayName);

// Writes the letters of columns 1 .. min(columns, 130) into row 0 and, when
// `columnList` is given, appends them to it.
void WriteColumnLetters(TSourceGrid& grid, int columns, const TColumnLetters& letters,
                        std::vector<std::string>* columnList);

// Throws SourceFileError (TooLarge) when a grid of rows + 1 by columns + 1
// cells would pass the limit.
void CheckGridSize(long long rows, long long columns, const TReadLimits& limits,
                   const std::string& displayName);

}  // namespace brugwerk
