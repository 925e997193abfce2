/*
 * Does the window's work with its surroundings through Qt, with each method shown modally through
 * exec. Error, message and question boxes use QMessageBox. Pickers use QFileDialog, and documents
 * and addresses open through QDesktopServices. QtFileFilter turns the description|patterns pairs
 * used by callers into Qt's filter string for both pickers.
 */
#include "frontends/window/WindowEnvironment.h"

#include "frontends/window/WindowTexts.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace brugwerk::window {

void TWindowEnvironment::ShowError(QWidget* parent, const QString& text, bool cancelButton) {
    // With cancelButton the only button is Cancel. The box's result is not returned.
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(texts::ErrorTitle), text,
                    cancelButton ? QMessageBox::Cancel : QMessageBox::Ok, parent);
    box.exec();
}

void TWindowEnvironment::ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(texts::ApplicationTitle), text, QMessageBox::Ok, parent);
    box.exec();
}

bool TWindowEnvironment::Confirm(QWidget* parent, const QString& title, const QString& question) {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No, parent);
    // No is the default button, so pressing Enter does not confirm.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString TWindowEnvironment::ChooseOpenFile(QWidget* parent, const QString& title, const QString& folder,
                                           const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, folder, QtFileFilter(filter));
}

QString TWindowEnvironment::ChooseSaveFile(QWidget* parent, const QString& title, const QString& folder,
                                           const QString& filter, const QString& suffix) {
    QFileDialog dialog(parent, title, folder, QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    // A cancelled dialog or one with no selected file gives an empty string. Otherwise the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

QString TWindowEnvironment::ChooseDirectory(QWidget* parent, const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

int TWindowEnvironment::ExecDialog(QDialog& dialog) { return dialog.exec(); }

bool TWindowEnvironment::OpenDocument(const QString& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool TWindowEnvironment::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

QString QtFileFilter(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Only whole pairs are used, so a final description without patterns is dropped. "A|*.a;*.b"
    // becomes "A (*.a *.b)", and an empty text gives an empty filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('('))) {
            filters << description;
        } else {
            filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
        }
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace brugwerk::window
