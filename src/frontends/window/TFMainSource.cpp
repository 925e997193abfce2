// Steps 1a and 1b: choosing the source file (its worksheet or delimiter),
// opening it into the preview, and starting again.
#include "frontends/window/TFMain.h"

#include "engine/ColumnLetters.h"
#include "engine/ImportManager.h"
#include "frontends/window/FileEdit.h"
#include "frontends/window/MappingModel.h"
#include "frontends/window/SourceGridModel.h"
#include "frontends/window/TFInstellingen.h"
#include "frontends/window/WindowEnvironment.h"
#include "frontends/window/WindowTexts.h"
#include "sources/FileParser.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>

namespace brugwerk::window {

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

// Disables the window and shows the wait cursor while it lives.
class Busy {
public:
    explicit Busy(QWidget& window) : window_(window) {
        window_.setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // The destructor undoes the constructor in reverse order. It also runs when OpenSourceFile's
    // rethrow leaves the block, so the window is never left disabled.
    ~Busy() {
        QApplication::restoreOverrideCursor();
        window_.setEnabled(true);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    QWidget& window_;
};

}  // namespace

void TFMain::SourceFileChosen(const QString& name) {
    // The load button is enabled for any chosen name, even one that is returned from below without
    // a worksheet or delimiter choice.
    controls_.ButtonLaden->setEnabled(true);
    const std::string file = name.toStdString();
    QComboBox* choice = controls_.ComboBoxImportbestandExtra;
    if (TFileParser::IsExcelFile(file)) {
        if (!TFileParser::IsExcelInstalled()) {
            ShowError(Q(texts::ExcelNotInstalled));
            return;
        }
        choice->clear();
        for (const std::string& sheet : TFileParser::ListWorksheets(file)) {
            choice->addItem(QString::fromStdString(sheet));
        }
        // If the workbook lists no worksheets, the choice is left empty (index -1).
        choice->setCurrentIndex(choice->count() > 0 ? 0 : -1);
        controls_.LabelImportbestandExtra->setText(Q(texts::LabelWorksheet));
    } else if (TFileParser::IsCsvFile(file)) {
        choice->clear();
        // The order matters, because OpenSourceFile turns the index into a number: semicolon 1,
        // comma 2, tab 3.
        choice->addItems({Q(texts::DelimiterSemicolon), Q(texts::DelimiterComma), Q(texts::DelimiterTab)});
        choice->setCurrentIndex(0);
        controls_.LabelImportbestandExtra->setText(Q(texts::LabelDelimiter));
    } else {
        return;
    }
    choice->setVisible(true);
    controls_.LabelImportbestandExtra->setVisible(true);
    choice->setEnabled(true);
}

void TFMain::OpenSourceFile() {
    // Turns the index into a number that starts at 1. For example, comma is index 1, so it becomes
    // 2, and no choice (-1) becomes 0. It is read before ResetWindow, which clears this combo box
    // and the file edit.
    const int sheetOrDelimiter = controls_.ComboBoxImportbestandExtra->currentIndex() + 1;
    const QString name = controls_.FileEdit->Text();
    const bool filterBlankRows = settingsDialog_->FilterBlankRows();

    ResetWindow();
    controls_.Tabs->setCurrentWidget(controls_.TabBronbestand);
    std::vector<std::string> columnNames;
    {
        Busy busy(*this);
        // The preview is detached while grid_ is filled and reloaded afterwards.
        previewModel_->Detach();
        // The reader may report a problem through the message box instead of throwing. A change in
        // this count means it gave up.
        const int messagesBefore = messageBox_->Shown();
        try {
            TFileParser::LoadFile(grid_, name.toStdString(), filterBlankRows, sheetOrDelimiter, TMode{},
                                  ColumnLetters(), &columnNames, sourceProgress_.get(),
                                  settingsDialog_->DecimalSeparator());
        } catch (...) {
            // The window stays ready for another file.
            grid_ = TSourceGrid();
            grid_.SetSize(2, 2);
            previewModel_->Reload();
            sourceProgress_->Clear();
            throw;
        }
        previewModel_->Reload();
        if (messageBox_->Shown() != messagesBefore) {
            // The reader has said why it could not read the file.
            sourceProgress_->Clear();
            return;
        }

        mapping_.Rows.clear();
        mappingModel_->Reload();
        QSpinBox* firstRow = controls_.SpinEditEersteRij;
        // For a grid of 5 rows, the first row may be 1 to 4 and starts at 2. A grid of 2 rows
        // gives a maximum of 1, value 1 and a disabled spin box.
        firstRow->setMaximum(std::max(1, grid_.RowCount() - 1));
        if (grid_.RowCount() > 2) {
            firstRow->setValue(2);
            firstRow->setEnabled(true);
        } else {
            firstRow->setValue(1);
            firstRow->setEnabled(false);
        }

        controls_.FileEdit->setEnabled(false);
        controls_.FileEditImportDefinitie->setEnabled(true);
        sourceProgress_->SetPosition(sourceProgress_->Maximum());
        FillModeList();
        controls_.ComboBoxMode->setEnabled(true);
        previewModel_->SetEditable(true);
        sourceOpened_ = true;
    }

    controls_.ButtonLaden->setEnabled(false);
    // The choices start with an empty entry, so a mapping row can be left without a source column.
    QStringList choices{QString()};
    for (const std::string& column : columnNames) choices << QString::fromStdString(column);
    mappingModel_->SetSourceChoices(choices);
    controls_.StatusPanels[0]->setText(QFileInfo(name).fileName());
    // The row count shown is grid_.RowCount() - 1.
    controls_.StatusPanels[1]->setText(Q(texts::StatusRowCount) + QString::number(grid_.RowCount() - 1));
}

void TFMain::FillModeList() {
    QStringList names;
    for (const TMode& mode : TImportManager::GetModes().Modes) names << QString::fromStdString(mode.Name);
    // Names are sorted ignoring case. Names that differ only in case are ordered by a
    // case-sensitive compare, so "ABC" comes before "abc" and the order is always the same.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = QString::compare(a, b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    QComboBox* list = controls_.ComboBoxMode;
    list->clear();
    list->addItems(names);
    // No mode is selected, so the user must pick one.
    list->setCurrentIndex(-1);
}

void TFMain::StartAgain() {
    // Nothing is reset unless the user answers Yes.
    if (!environment_.Confirm(this, Q(texts::ConfirmTitle), Q(texts::ConfirmReset))) return;
    ResetWindow();
}

// Returns the window to its state before a source is opened: the controls are disabled and
// cleared, the action is 0, and the mapping and mandatory fields are empty. An empty 2 by 2 grid
// is left in the preview.
void TFMain::ResetWindow() {
    controls_.ComboBoxMode->clear();
    controls_.ComboBoxMode->setCurrentIndex(-1);
    controls_.ComboBoxMode->setEnabled(false);
    UncheckActions();
    for (int action = 1; action <= 4; ++action) controls_.ActionButtons[action]->setEnabled(false);
    controls_.FileEdit->setEnabled(true);
    controls_.FileEdit->SetText(QString());
    sourceProgress_->Clear();
    runProgress_->Clear();
    controls_.FileEditImportDefinitie->setEnabled(false);
    controls_.FileEditImportDefinitie->SetText(QString());
    controls_.SpinEditEersteRij->setEnabled(false);
    controls_.ComboBoxImportbestandExtra->setEnabled(false);
    controls_.ComboBoxImportbestandExtra->setVisible(false);
    controls_.ComboBoxImportbestandExtra->clear();
    controls_.LabelImportbestandExtra->setVisible(false);
    controls_.ButtonImporteren->setEnabled(false);
    controls_.ButtonDefinitieOpslaan->setEnabled(false);
    controls_.ButtonLaden->setEnabled(false);
    previewModel_->SetEditable(false);
    previewModel_->SetMarkedColumns({});
    grid_ = TSourceGrid();
    grid_.SetSize(2, 2);
    previewModel_->Reload();
    mandatoryFields_.clear();
    action_ = 0;
    mapping_.Rows.clear();
    mappingModel_->Reload();
    mappingModel_->SetSourceChoices({});
    sourceOpened_ = false;
}

}  // namespace brugwerk::window
