/*
 * Builds the settings dialog in its constructor and exposes each field through a getter that reads
 * the control live and converts its text to std::string. The reading formats start from the
 * default text constants, and the blank-row filter starts checked. LoadStored overwrites only the
 * user name, the password and the two folders, so the formats and the checkbox keep whatever the
 * user last left in this dialog. Opslaan and Annuleren only close the dialog with accept or
 * reject; neither of them stores nor restores anything.
 */
#include "frontends/window/TFInstellingen.h"

#include "frontends/window/FileEdit.h"
#include "frontends/window/WindowTexts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brugwerk::window {

namespace {

// Converts the UTF-8 text constants to QString.
QString Q(const char* text) { return QString::fromUtf8(text); }

// toStdString yields UTF-8, so text goes back out in the same encoding that Q reads.
std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

TFInstellingen::TFInstellingen(TWindowEnvironment& environment, QWidget* parent)
    : QDialog(parent),
      EditSBCGebruikersnaam(new QLineEdit(this)),
      EditSBCWachtwoord(new QLineEdit(this)),
      EditDatumTijdFormaat(new QLineEdit(Q(texts::DefaultDateFormat), this)),
      EditNumeriekDuizendFormaat(new QLineEdit(Q(texts::DefaultThousandSeparator), this)),
      EditNumeriekDecimaalFormaat(new QLineEdit(Q(texts::DefaultDecimalSeparator), this)),
      CheckBoxWitregelsFilteren(new QCheckBox(Q(texts::CheckFilterBlankRows), this)),
      DirEditStdImportbestand(new TFileEdit(environment, TFileEdit::Kind::Directory, Q(texts::LabelImportFileDir),
                                            QString(), this)),
      DirEditStdImportDefinitie(new TFileEdit(environment, TFileEdit::Kind::Directory,
                                              Q(texts::LabelDefinitionDir), QString(), this)),
      ButtonOpslaan(new QPushButton(Q(texts::ButtonSave), this)),
      ButtonAnnuleren(new QPushButton(Q(texts::ButtonCancel), this)) {
    setWindowTitle(Q(texts::SettingsDialogTitle));
    setObjectName(QStringLiteral("TFInstellingen"));

    EditSBCWachtwoord->setEchoMode(QLineEdit::Password);
    // Every character of the password shows as "*".
    EditSBCWachtwoord->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Checked only here; LoadStored never touches it, so a later change by the user stays in
    // place.
    CheckBoxWitregelsFilteren->setChecked(true);

    auto* server = new QGroupBox(Q(texts::GroupServer), this);
    auto* serverForm = new QFormLayout(server);
    serverForm->addRow(Q(texts::LabelUserName), EditSBCGebruikersnaam);
    serverForm->addRow(Q(texts::LabelPassword), EditSBCWachtwoord);

    auto* source = new QGroupBox(Q(texts::GroupSourceFile), this);
    auto* sourceForm = new QFormLayout(source);
    sourceForm->addRow(Q(texts::LabelDateFormat), EditDatumTijdFormaat);
    sourceForm->addRow(Q(texts::LabelThousandSeparator), EditNumeriekDuizendFormaat);
    sourceForm->addRow(Q(texts::LabelDecimalSeparator), EditNumeriekDecimaalFormaat);
    // An empty label puts the checkbox in the field column, under the format fields.
    sourceForm->addRow(QString(), CheckBoxWitregelsFilteren);

    auto* preferences = new QGroupBox(Q(texts::GroupPreferences), this);
    auto* preferencesForm = new QFormLayout(preferences);
    preferencesForm->addRow(Q(texts::LabelImportFileDir), DirEditStdImportbestand);
    preferencesForm->addRow(Q(texts::LabelDefinitionDir), DirEditStdImportDefinitie);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOpslaan);
    buttons->addWidget(ButtonAnnuleren);
    // As the default button, Enter in any line edit presses Opslaan and so accepts the dialog.
    ButtonOpslaan->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(server);
    layout->addWidget(source);
    layout->addWidget(preferences);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);
    for (QFormLayout* form : {serverForm, sourceForm, preferencesForm}) {
        // Lets each field widen to fill its form's width, so the three group boxes line up on the
        // right.
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    }
    EditSBCGebruikersnaam->setMinimumWidth(240);

    connect(ButtonOpslaan, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

// Touches only the four stored fields. A reload therefore does not reset the date format, the
// separators or the blank-row filter.
void TFInstellingen::LoadStored(const TInstellingen& settings) {
    EditSBCGebruikersnaam->setText(QString::fromStdString(settings.UserName));
    EditSBCWachtwoord->setText(QString::fromStdString(settings.Password));
    DirEditStdImportbestand->SetText(QString::fromStdString(settings.ImportFileDir));
    DirEditStdImportDefinitie->SetText(QString::fromStdString(settings.DefinitionDir));
}

// Each getter reads its control at call time. Edits made before Annuleren therefore still show
// here until LoadStored refills the four stored fields.
std::string TFInstellingen::UserName() const { return S(EditSBCGebruikersnaam->text()); }
std::string TFInstellingen::Password() const { return S(EditSBCWachtwoord->text()); }
std::string TFInstellingen::ImportFileDir() const { return S(DirEditStdImportbestand->Text()); }
std::string TFInstellingen::DefinitionDir() const { return S(DirEditStdImportDefinitie->Text()); }
std::string TFInstellingen::DateFormat() const { return S(EditDatumTijdFormaat->text()); }
std::string TFInstellingen::ThousandSeparator() const { return S(EditNumeriekDuizendFormaat->text()); }
std::string TFInstellingen::DecimalSeparator() const { return S(EditNumeriekDecimaalFormaat->text()); }
bool TFInstellingen::FilterBlankRows() const { return CheckBoxWitregelsFilteren->isChecked(); }

}  // namespace brugwerk::window
