// Small helpers shared by the source reader tests: modes with a number of
// fields, and a progress bar, message box and message pump that record
// what the reader does with them.
#pragma once

#include "engine/ColumnLetters.h"
#include "engine/ImportRecords.h"
#include "engine/UserInterface.h"
#include "sources/FileParser.h"

#include <string>
#include <vector>

namespace brugwerk::test {

// A mode with `fields` fields (none: no mode chosen yet).
TMode ModeWithFields(int fields);

class RecordingProgressBar : public TProgressBar {
public:
    void SetMinimum(int value) override { minimum_ = value; }
    void SetMaximum(int value) override { maximum_ = value; }
    void SetPosition(int value) override { Positions.push_back(value); }
    int Minimum() const override { return minimum_; }
    int Maximum() const override { return maximum_; }
    int Position() const override { return Positions.empty() ? 0 : Positions.back(); }
    void Repaint() override {}

    std::vector<int> Positions;

private:
    int minimum_ = -1;
    int maximum_ = -1;
};

// Installs itself as the message box and the message pump for its lifetime.
class RecordingUserInterface : public TMessageBox, public TMessagePump {
public:
    RecordingUserInterface() {
        SetMessageBox(this);
        SetMessagePump(this);
    }
    ~RecordingUserInterface() override {
        SetMessageBox(nullptr);
        SetMessagePump(nullptr);
    }
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    void ProcessMessages() override { ++Pumps; }

    std::vector<std::string> Messages;
    int Pumps = 0;
};

// Loads a file the way the command line does (no column list, no progress
// bar), worksheet 1 or delimiter code 1.
TSourceGrid LoadGrid(const std::string& path, bool filterBlankRows = false, int sheetOrDelimiter = 1,
                     int modeFields = 0, std::string_view decimalSeparator = {});

// The message of the SourceFileError that loading throws; fails the test
// when nothing (or something else) is thrown.
std::string LoadError(const std::string& path, int sheetOrDelimiter = 1,
                      const TReadLimits& limits = TReadLimits());

// The texts of grid row `row` from column 1 to the last column.
std::vector<std::string> GridRow(const TSourceGrid& grid, int row);

}  // namespace brugwerk::test
