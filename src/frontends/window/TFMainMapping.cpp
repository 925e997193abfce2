// Steps 2 to 4: the mode, the action, the mapping list and its edits, and
// import definitions loaded into or saved from the window.
#include "frontends/window/TFMain.h"

#include "engine/ImportManager.h"
#include "frontends/window/FileEdit.h"
#include "frontends/window/FreeFieldDefinitions.h"
#include "frontends/window/MappingModel.h"
#include "frontends/window/MappingRules.h"
#include "frontends/window/SourceGridModel.h"
#include "frontends/window/WindowEnvironment.h"
#include "frontends/window/WindowTexts.h"
#include "sources/definition/ImportDefinition.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>

#include <stdexcept>

namespace brugwerk::window {

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// An exclusive QButtonGroup will not let its checked button be unchecked, so exclusivity is
// switched off while action buttons 1 to 4 are cleared and switched back on afterwards.
void TFMain::UncheckActions() {
    actionGroup_->setExclusive(false);
    for (int action = 1; action <= 4; ++action) controls_.ActionButtons[action]->setChecked(false);
    actionGroup_->setExclusive(true);
}

// Enables or disables each action button 1 to 4 by whether the mode allows that action. Which
// button is checked is left unchanged.
void TFMain::EnableAllowedActions(const TMode& mode) {
    for (int action = 1; action <= 4; ++action) {
        controls_.ActionButtons[action]->setEnabled(mode.Allowed.For(action));
    }
}

// Called when a mode is picked. It clears the chosen action and disables the import button. It
// then enables only the actions the new mode allows.
void TFMain::ModeChosen() {
    UncheckActions();
    // No action is chosen until a button is checked again, so that a mapping
    // of the former mode cannot be imported under the new one.
    action_ = 0;
    controls_.ButtonImporteren->setEnabled(false);
    const TMode mode = TImportManager::FindMode(controls_.ComboBoxMode->currentText().toStdString());
    EnableAllowedActions(mode);
    // Counts the allowed actions and remembers the last one. If only action 3 is allowed, allowed
    // ends at 1 and only at 3, so button 3 is checked for the user. If two or more are allowed, no
    // button is checked.
    int allowed = 0;
    int only = 0;
    for (int action = 1; action <= 4; ++action) {
        if (mode.Allowed.For(action)) {
            ++allowed;
            only = action;
        }
    }
    if (allowed == 1) controls_.ActionButtons[only]->setChecked(true);
}

// Stores the chosen action, rebuilds the mapping list for the current mode and that action, and
// then re-evaluates whether import may start.
void TFMain::ActionChosen(int action) {
    action_ = action;
    BuildMappingList();
    UpdateImportButton();
}

void TFMain::BuildMappingList() {
    mandatoryFields_.clear();
    // The current rows are taken before mapping_ is overwritten below. They go to
    // window::BuildMappingList together with the mode, action and free fields.
    const std::vector<TMappingRow> saved = SavedMapping(mapping_);
    const TMode mode = TImportManager::FindMode(controls_.ComboBoxMode->currentText().toStdString());

    std::vector<TFreeFieldDefinition> freeFields;
    QString freeFieldError;
    // Free-field definitions are read only when WantsFreeFields says so. A missing read connection
    // or a failed read is kept as text and shown only after the list is built, so the list still
    // appears, without free fields.
    if (WantsFreeFields(mode, action_)) {
        try {
            if (!readConnection_) throw std::runtime_error("Er is geen verbinding met de database van de administratie.");
            freeFields = ReadFreeFieldDefinitions(*readConnection_, mode);
        } catch (const std::exception& error) {
            freeFieldError = QString::fromUtf8(error.what());
        }
    }

    // The window:: qualifier calls the free function, not this member of the same name.
    TMappingList list = window::BuildMappingList(mode, action_, freeFields, saved);
    mapping_.Rows = std::move(list.Mapping.Rows);
    mandatoryFields_ = std::move(list.MandatoryFields);
    mappingModel_->Reload();
    // Selects and shows the first row of the sorted view when the list has any rows.
    if (mappingSorted_->rowCount() > 0) {
        controls_.MappingGrid->setCurrentIndex(mappingSorted_->index(0, 0));
        controls_.MappingGrid->scrollToTop();
    }
    // Saving a definition becomes possible once a list has been built for a mode and action.
    controls_.ButtonDefinitieOpslaan->setEnabled(true);
    if (!freeFieldError.isEmpty()) ShowError(freeFieldError);
}

void TFMain::SourceColumnChosen() {
    RedrawColumnMarkers();
    UpdateImportButton();
}

void TFMain::DefaultValueEntered() { UpdateImportButton(); }

void TFMain::UpdateImportButton() {
    // Import needs both a chosen action and every mandatory field mapped, so a reset (action_ 0)
    // always disables it.
    controls_.ButtonImporteren->setEnabled(action_ != 0 && MandatoryFieldsMapped(mapping_));
}

// The preview marks the source columns that the mapping currently uses.
void TFMain::RedrawColumnMarkers() { previewModel_->SetMarkedColumns(MarkedColumns(mapping_)); }

void TFMain::DefinitionChosen(const QString& name) {
    // Nothing is loaded for a name that is not an existing regular file.
    if (!QFileInfo(name).isFile()) return;
    LoadDefinition(name);
    UpdateImportButton();
}

void TFMain::LoadDefinition(const QString& name) {
    TImportDefinitieContainer definition;
    try {
        definition = ReadImportDefinition(name.toStdString());
    } catch (const DefinitionRefusedError& refused) {
        // A first row below 1: the definition cannot be run.
        environment_.ShowMessage(this, QString::fromStdString(refused.what()));
        return;
    }
    // The mode is matched by exact, case-sensitive name among the listed modes. An empty name or
    // an unknown mode leaves the window unchanged.
    const int modeIndex = controls_.ComboBoxMode->findText(QString::fromStdString(definition.ModeName),
                                                           Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (definition.ModeName.empty() || modeIndex < 0) {
        environment_.ShowMessage(this, Q(texts::InvalidDefinition));
        return;
    }
    // Compared before setCurrentIndex changes the index, because afterwards the two would always
    // be equal.
    const bool modeChanged = controls_.ComboBoxMode->currentIndex() != modeIndex;
    controls_.ComboBoxMode->setCurrentIndex(modeIndex);
    action_ = definition.Action;
    // Both values are taken from the definition before any list is built for it.
    controls_.SpinEditEersteRij->setValue(definition.FirstRow);

    // If the button is not yet checked, checking it builds the list. If it is already checked, the
    // list is rebuilt only when the mode changed or the list is empty. Otherwise the existing rows
    // receive the definition.
    if (definition.Action >= 1 && definition.Action <= 4) {
        QRadioButton* button = controls_.ActionButtons[definition.Action];
        if (!button->isChecked()) {
            button->setChecked(true);   // builds the mapping list for the mode and action
        } else if (modeChanged || mapping_.Rows.empty()) {
            // The same action of another mode: the list must be the new mode's.
            BuildMappingList();
        }
    } else {
        // No action in the definition: no button stays checked either.
        UncheckActions();
    }

    // The definition's rows are applied only after the list for its mode and action exists. The
    // model and the column markers are then refreshed to show them.
    ApplyDefinitionRows(definition.Rows, mapping_);
    mappingModel_->Reload();
    RedrawColumnMarkers();
    // After a load, no second definition can be chosen until the window is reset or a source is
    // opened again.
    controls_.FileEditImportDefinitie->setEnabled(false);
    EnableAllowedActions(TImportManager::FindMode(definition.ModeName));
}

void TFMain::SaveDefinition() {
    // A definition is written only after a source file has been opened.
    if (!sourceOpened_) {
        ShowError(Q(texts::OpenSourceFirst));
        return;
    }
    const QString file = environment_.ChooseSaveFile(
        this, Q(texts::SaveDefinitionTitle), QString::fromStdString(settings_.DefinitionDir),
        Q(texts::DefinitionDialogFilter), Q(texts::DefinitionExtension));
    // An empty name means the picker was cancelled.
    if (file.isEmpty()) return;
    // Writes the mode's name, action_ as a byte, the first row and the mapping rows.
    WriteImportDefinition(file.toStdString(), controls_.ComboBoxMode->currentText().toStdString(),
                          static_cast<std::uint8_t>(action_), controls_.SpinEditEersteRij->value(), mapping_);
}

}  // namespace brugwerk::window
