/*
 * Starts the Qt application, builds the main window and shows it. StartUp is then run through a
 * zero-delay timer, so it runs inside the event loop once the window is visible, and a failing
 * StartUp closes the window.
 */
#include "frontends/window/RunWindow.h"

#include "frontends/window/TFMain.h"
#include "frontends/window/WindowEnvironment.h"
#include "frontends/window/WindowTexts.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace brugwerk::window {

int RunWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(texts::ApplicationTitle));

    TWindowEnvironment environment;
    std::unique_ptr<TFMain> window;
    try {
        window = std::make_unique<TFMain>(environment, DefaultSettingsLocation());
    } catch (const std::exception& error) {
        environment.ShowError(nullptr, QString::fromUtf8(error.what()));
        // When the window cannot be built, the error is shown without a parent and 1 is returned
        // before the event loop starts.
        return 1;
    }
    window->show();
    // The lambda captures window by reference, which stays valid because exec returns before
    // RunWindow's locals are destroyed.
    QTimer::singleShot(0, window.get(), [&window] {
        if (!window->StartUp()) window->close();
    });
    return QApplication::exec();
}

}  // namespace brugwerk::window
