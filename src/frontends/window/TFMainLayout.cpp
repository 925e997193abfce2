// The main window's controls: steps 1a-3b on the left, the mapping grid of
// step 4 on the right, the buttons below them, the preview and result tabs
// at the bottom, the menu and the five status bar panels.
#include "frontends/window/TFMain.h"

#include "frontends/window/FileEdit.h"
#include "frontends/window/LogModel.h"
#include "frontends/window/MappingDelegate.h"
#include "frontends/window/MappingModel.h"
#include "frontends/window/ProgramVersion.h"
#include "frontends/window/SourceGridModel.h"
#include "frontends/window/WindowTexts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace brugwerk::window {

namespace {

// Converts the UTF-8 text constants to QString.
QString Q(const char* text) { return QString::fromUtf8(text); }

// The action buttons from top to bottom: codes 1, 2, 4, 3.
constexpr int ActionOrder[] = {ActionAddNew, ActionModifyExisting, ActionAddOrModify, ActionDeleteExisting};

// Gives the three tables the same look: alternating row colours, a fixed row height of the font
// height plus 6 pixels, and no header highlight on the selected cell.
void PlainTable(QTableView* table) {
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setHighlightSections(false);
    table->verticalHeader()->setHighlightSections(false);
}

}  // namespace

// Creates every control, so ConnectHandlers, which dereferences actionGroup_, mappingModel_ and
// the controls, can only work after this has run. The steps panel keeps its fixed width, while the
// mapping panel takes the rest of the row through stretch 1.
void TFMain::BuildControls() {
    auto* central = new QWidget(this);
    auto* top = new QHBoxLayout;
    top->addWidget(BuildStepsPanel());
    top->addWidget(BuildMappingPanel(), 1);

    // Reset sits alone on the left; the stretch pushes the definition-save and import buttons to
    // the right.
    auto* buttons = new QHBoxLayout;
    controls_.ButtonReset = new QPushButton(Q(texts::ButtonReset), central);
    controls_.ButtonDefinitieOpslaan = new QPushButton(Q(texts::ButtonSaveDefinition), central);
    controls_.ButtonImporteren = new QPushButton(Q(texts::ButtonImport), central);
    QFont bold = controls_.ButtonImporteren->font();
    bold.setBold(true);
    controls_.ButtonImporteren->setFont(bold);
    buttons->addWidget(controls_.ButtonReset);
    buttons->addStretch(1);
    buttons->addWidget(controls_.ButtonDefinitieOpslaan);
    buttons->addWidget(controls_.ButtonImporteren);

    // The user can give the preview or the results more room.
    auto* upper = new QWidget(central);
    auto* upperLayout = new QVBoxLayout(upper);
    // Zero margins keep the upper part flush with the tabs below the splitter handle.
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addLayout(top, 1);
    upperLayout->addLayout(buttons);
    auto* splitter = new QSplitter(Qt::Vertical, central);
    // Neither part can be dragged down to zero height.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(upper);
    splitter->addWidget(BuildTabs());
    // When the window grows, only the tabs get the extra height; the steps and mapping part keeps
    // its size.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 4, 6, 2);
    layout->addWidget(splitter);
    setCentralWidget(central);
    // The menu and status bar come after the central widget, in one step.
    BuildMenuAndStatusBar();
}

QWidget* TFMain::BuildStepsPanel() {
    auto* panel = new QWidget(this);
    panel->setFixedWidth(320);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* open = new QGroupBox(Q(texts::GroupOpenFile), panel);
    auto* openLayout = new QFormLayout(open);
    // On a narrow panel a long field moves below its label instead of squeezing it.
    openLayout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    controls_.FileEdit = new TFileEdit(environment_, TFileEdit::Kind::ExistingFile, Q(texts::SourceDialogTitle),
                                       Q(texts::SourceDialogFilter), open);
    controls_.LabelImportbestandExtra = new QLabel(Q(texts::LabelWorksheet), open);
    controls_.ComboBoxImportbestandExtra = new QComboBox(open);
    controls_.ButtonLaden = new QPushButton(Q(texts::ButtonOpen), open);
    openLayout->addRow(Q(texts::LabelImportFile), controls_.FileEdit);
    auto* choice = new QHBoxLayout;
    choice->addWidget(controls_.ComboBoxImportbestandExtra, 1);
    choice->addWidget(controls_.ButtonLaden);
    openLayout->addRow(controls_.LabelImportbestandExtra, choice);
    // The row keeps its height while the list and its label are hidden.
    controls_.ButtonLaden->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(open);

    auto* definition = new QGroupBox(Q(texts::GroupDefinition), panel);
    auto* definitionLayout = new QFormLayout(definition);
    controls_.FileEditImportDefinitie = new TFileEdit(environment_, TFileEdit::Kind::ExistingFile,
                                                      Q(texts::DefinitionDialogTitle),
                                                      Q(texts::DefinitionDialogFilter), definition);
    definitionLayout->addRow(Q(texts::LabelDefinition), controls_.FileEditImportDefinitie);
    layout->addWidget(definition);

    auto* kind = new QGroupBox(Q(texts::GroupImportKind), panel);
    auto* kindLayout = new QVBoxLayout(kind);
    kindLayout->setSpacing(4);
    auto* mode = new QGroupBox(Q(texts::GroupMode), kind);
    auto* modeLayout = new QVBoxLayout(mode);
    modeLayout->setContentsMargins(8, 4, 8, 6);
    controls_.ComboBoxMode = new QComboBox(mode);
    // Not editable, so only the listed modes can be chosen.
    controls_.ComboBoxMode->setEditable(false);
    controls_.ComboBoxMode->setMaxVisibleItems(16);
    modeLayout->addWidget(controls_.ComboBoxMode);
    kindLayout->addWidget(mode);

    auto* action = new QGroupBox(Q(texts::GroupAction), kind);
    auto* actionLayout = new QVBoxLayout(action);
    actionLayout->setSpacing(2);
    actionLayout->setContentsMargins(8, 4, 8, 6);
    actionGroup_ = new QButtonGroup(this);
    // The buttons are placed in ActionOrder, but each one is stored at ActionButtons[code] and
    // gets the code as its group id. The third button from the top is therefore ActionButtons[4],
    // and idToggled reports 4 for it; index 0 stays null.
    for (int code : ActionOrder) {
        // Data and size are passed explicitly, so the caption does not need to end in a null
        // character.
        auto* button = new QRadioButton(QString::fromUtf8(ActionCaption(code).data(),
                                                          static_cast<qsizetype>(ActionCaption(code).size())),
                                        action);
        controls_.ActionButtons[code] = button;
        actionGroup_->addButton(button, code);
        actionLayout->addWidget(button);
    }
    kindLayout->addWidget(action);

    auto* firstRow = new QFormLayout;
    controls_.SpinEditEersteRij = new QSpinBox(kind);
    controls_.SpinEditEersteRij->setMinimum(1);
    // The range starts at 1 to 1, so no other first row can be chosen until the maximum is raised.
    controls_.SpinEditEersteRij->setMaximum(1);
    firstRow->addRow(Q(texts::LabelFirstRow), controls_.SpinEditEersteRij);
    kindLayout->addLayout(firstRow);
    layout->addWidget(kind);
    layout->addStretch(1);
    return panel;
}

QWidget* TFMain::BuildMappingPanel() {
    auto* group = new QGroupBox(Q(texts::GroupMapping), this);
    auto* layout = new QVBoxLayout(group);
    mappingModel_ = new TMappingModel(mapping_, this);
    mappingSorted_ = new QSortFilterProxyModel(this);
    mappingSorted_->setSourceModel(mappingModel_);
    mappingSorted_->setSortCaseSensitivity(Qt::CaseInsensitive);
    // Sorts ascending and case-insensitively on the Saldo veld column. Because the grid shows the
    // proxy, a grid row number differs from a row in mappingModel_ and must be mapped through
    // mappingSorted_.
    mappingSorted_->sort(TMappingModel::Column(MappingColumn::SaldoField), Qt::AscendingOrder);

    auto* grid = new QTableView(group);
    controls_.MappingGrid = grid;
    grid->setModel(mappingSorted_);
    grid->setItemDelegate(new TMappingDelegate(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Together with single cell selection, any click or key starts editing the cell through
    // TMappingDelegate.
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->verticalHeader()->hide();
    PlainTable(grid);
    QHeaderView* header = grid->horizontalHeader();
    // The Saldo veld column takes the spare width; the other four keep the fixed widths set below.
    header->setSectionResizeMode(TMappingModel::Column(MappingColumn::SaldoField), QHeaderView::Stretch);
    header->resizeSection(TMappingModel::Column(MappingColumn::Mandatory), 62);
    header->resizeSection(TMappingModel::Column(MappingColumn::FreeField), 58);
    header->resizeSection(TMappingModel::Column(MappingColumn::SourceField), 66);
    header->resizeSection(TMappingModel::Column(MappingColumn::Default), 112);
    layout->addWidget(grid);
    return group;
}

QWidget* TFMain::BuildTabs() {
    controls_.Tabs = new QTabWidget(this);

    controls_.TabBronbestand = new QWidget(controls_.Tabs);
    auto* source = new QVBoxLayout(controls_.TabBronbestand);
    controls_.PBBronBestand = new QProgressBar(controls_.TabBronbestand);
    controls_.StringGrid = new QTableView(controls_.TabBronbestand);
    // The preview model is built over grid_, and the mapping model over mapping_, so both tables
    // show the window's own data.
    previewModel_ = new TSourceGridModel(grid_, this);
    controls_.StringGrid->setModel(previewModel_);
    // Preview cells can be edited by double-click, by the edit key or by typing.
    controls_.StringGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed);
    controls_.StringGrid->horizontalHeader()->setDefaultSectionSize(96);
    PlainTable(controls_.StringGrid);
    source->addWidget(controls_.PBBronBestand);
    source->addWidget(controls_.StringGrid, 1);
    controls_.Tabs->addTab(controls_.TabBronbestand, Q(texts::TabSource));

    controls_.TabVerwerkingsresultaten = new QWidget(controls_.Tabs);
    auto* results = new QVBoxLayout(controls_.TabVerwerkingsresultaten);
    auto* bar = new QHBoxLayout;
    controls_.ProgressBar = new QProgressBar(controls_.TabVerwerkingsresultaten);
    controls_.ButtonExport = new QToolButton(controls_.TabVerwerkingsresultaten);
    controls_.ButtonExport->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    controls_.ButtonExport->setToolTip(Q(texts::HintExport));
    bar->addWidget(controls_.ButtonExport);
    bar->addWidget(controls_.ProgressBar, 1);
    controls_.ResultGrid = new QTableView(controls_.TabVerwerkingsresultaten);
    logModel_ = new TLogModel(log_, this);
    controls_.ResultGrid->setModel(logModel_);
    // The results are read-only, and a click selects the whole line.
    controls_.ResultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    controls_.ResultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    controls_.ResultGrid->verticalHeader()->hide();
    PlainTable(controls_.ResultGrid);
    // The first three columns get fixed widths, and the last one takes the rest.
    controls_.ResultGrid->horizontalHeader()->resizeSection(0, 140);
    controls_.ResultGrid->horizontalHeader()->resizeSection(1, 100);
    controls_.ResultGrid->horizontalHeader()->resizeSection(2, 60);
    controls_.ResultGrid->horizontalHeader()->setStretchLastSection(true);
    results->addLayout(bar);
    results->addWidget(controls_.ResultGrid, 1);
    controls_.Tabs->addTab(controls_.TabVerwerkingsresultaten, Q(texts::TabResults));

    // The progress wrappers are bound to the two bars, so they can only be made after those bars
    // exist.
    sourceProgress_ = std::make_unique<TQtProgressBar>(*controls_.PBBronBestand);
    runProgress_ = std::make_unique<TQtProgressBar>(*controls_.ProgressBar);
    return controls_.Tabs;
}

void TFMain::BuildMenuAndStatusBar() {
    QMenuBar* menu = menuBar();
    controls_.MenuInstellingen = menu->addAction(Q(texts::MenuSettings));
    controls_.MenuHandleiding = menu->addAction(Q(texts::MenuManual));
    controls_.MenuOverDitProduct = menu->addAction(Q(texts::MenuAbout));
    controls_.MenuAfsluiten = menu->addAction(Q(texts::MenuQuit));

    // Panels: the opened source file, the preview's row count, the
    // administration, the version, and a last one that stretches.
    const int widths[5] = {220, 140, 110, 140, 0};
    // A width of 0 means no minimum. Only the last panel gets stretch 1, so it takes the remaining
    // width. Because the panels are permanent widgets, temporary status bar messages do not cover
    // them.
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (widths[i] > 0) panel->setMinimumWidth(widths[i]);
        controls_.StatusPanels[i] = panel;
        statusBar()->addPermanentWidget(panel, i == 4 ? 1 : 0);
    }
    // The version panel is filled once, here; the trailing spaces leave room after the text.
    controls_.StatusPanels[3]->setText(Q(texts::StatusVersion) + QString::fromStdString(FileVersion()) +
                                       QStringLiteral("     "));
}

void TFMain::ConnectHandlers() {
    // Turns a member function pointer into a slot that runs it through Guarded. A failure in any
    // of these handlers is then shown in an error box instead of escaping into Qt's event loop.
    auto guarded = [this](void (TFMain::*handler)()) {
        return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
    };
    // Chosen carries the file name, so this slot needs its own lambda; capturing by reference
    // works because Guarded runs the handler before the slot returns.
    connect(controls_.FileEdit, &TFileEdit::Chosen, this,
            [this](const QString& name) { Guarded([&] { SourceFileChosen(name); }); });
    connect(controls_.ButtonLaden, &QPushButton::clicked, this, guarded(&TFMain::OpenSourceFile));
    connect(controls_.FileEditImportDefinitie, &TFileEdit::Chosen, this,
            [this](const QString& name) { Guarded([&] { DefinitionChosen(name); }); });
    // activated fires only on a user choice, not when the list is filled or its index is set from
    // code.
    connect(controls_.ComboBoxMode, &QComboBox::activated, this, guarded(&TFMain::ModeChosen));
    // idToggled fires for both the button being unchecked and the one being checked; only the
    // checked one reaches ActionChosen. Switching from 1 to 4 emits (1, false) and (4, true), so
    // ActionChosen runs once, with 4.
    connect(actionGroup_, &QButtonGroup::idToggled, this, [this](int action, bool checked) {
        if (checked) Guarded([&] { ActionChosen(action); });
    });
    connect(mappingModel_, &TMappingModel::SourceColumnChosen, this, guarded(&TFMain::SourceColumnChosen));
    connect(mappingModel_, &TMappingModel::DefaultValueEntered, this, guarded(&TFMain::DefaultValueEntered));
    connect(controls_.ButtonImporteren, &QPushButton::clicked, this, guarded(&TFMain::Import));
    connect(controls_.ButtonReset, &QPushButton::clicked, this, guarded(&TFMain::StartAgain));
    connect(controls_.ButtonDefinitieOpslaan, &QPushButton::clicked, this, guarded(&TFMain::SaveDefinition));
    connect(controls_.ButtonExport, &QToolButton::clicked, this, guarded(&TFMain::ExportResults));
    connect(controls_.MenuInstellingen, &QAction::triggered, this, guarded(&TFMain::ShowSettings));
    connect(controls_.MenuHandleiding, &QAction::triggered, this, guarded(&TFMain::OpenManual));
    connect(controls_.MenuOverDitProduct, &QAction::triggered, this, guarded(&TFMain::ShowAbout));
    // Quitting goes straight to close, which routes through closeEvent, without Guarded.
    connect(controls_.MenuAfsluiten, &QAction::triggered, this, &QWidget::close);
}

}  // namespace brugwerk::window
