// The settings dialog ("Instellingen"): the server login and the default
// folders, which the settings file keeps, and the source-file reading
// formats, which last until the program ends. The dialog only holds the
// fields; the main window stores them or fills them again.
#pragma once

#include "engine/ImportRecords.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace brugwerk::window {

class TFileEdit;
class TWindowEnvironment;

class TFInstellingen : public QDialog {
    Q_OBJECT
public:
    TFInstellingen(TWindowEnvironment& environment, QWidget* parent);

    // The four stored fields from the settings record: user name, password
    // and the two default folders.
    void LoadStored(const TInstellingen& settings);

    std::string UserName() const;
    std::string Password() const;
    std::string ImportFileDir() const;
    std::string DefinitionDir() const;

    // The reading formats, as the user left them.
    std::string DateFormat() const;
    std::string ThousandSeparator() const;
    std::string DecimalSeparator() const;
    bool FilterBlankRows() const;

    QLineEdit* EditSBCGebruikersnaam;
    QLineEdit* EditSBCWachtwoord;
    QLineEdit* EditDatumTijdFormaat;
    QLineEdit* EditNumeriekDuizendFormaat;
    QLineEdit* EditNumeriekDecimaalFormaat;
    QCheckBox* CheckBoxWitregelsFilteren;
    TFileEdit* DirEditStdImportbestand;
    TFileEdit* DirEditStdImportDefinitie;
    QPushButton* ButtonOpslaan;
    QPushButton* ButtonAnnuleren;
};

}  // namespace brugwerk::window
