// The about dialog ("Over dit product"): the picture, who makes the program
// and its version, the website line with a clickable web address (opened in
// the default web browser), and "Sluiten".
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace brugwerk::window {

class TWindowEnvironment;

class TFInfo : public QDialog {
    Q_OBJECT
public:
    TFInfo(TWindowEnvironment& environment, QWidget* parent);

    QLabel* LabelVersion;
    QLabel* LabelWebAddress;
    QPushButton* ButtonSluiten;
};

}  // namespace brugwerk::window
