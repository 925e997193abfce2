// The engine's user-interface seam met with Qt: a progress bar the run and
// the source reader move, the message pump they call after every row or
// block of rows, the message box the reader shows its messages in, and the
// filter that turns Escape during a run into a stop request.
#pragma once

#include "engine/UserInterface.h"

#include <QObject>

#include <functional>

class QProgressBar;

namespace brugwerk::window {

class TWindowEnvironment;

// Keeps the engine's minimum, maximum and position as set, and shows them on
// the Qt bar clamped to a range Qt can draw (a range without width is drawn
// as empty or full, not as Qt's busy indicator).
class TQtProgressBar : public TProgressBar {
public:
    explicit TQtProgressBar(QProgressBar& bar);

    void SetMinimum(int value) override;
    void SetMaximum(int value) override;
    void SetPosition(int value) override;
    int Minimum() const override { return minimum_; }
    int Maximum() const override { return maximum_; }
    int Position() const override { return position_; }
    void Repaint() override;

    // Back to 0 within 0 .. 100, as after start-up.
    void Clear();

private:
    void Show();

    QProgressBar& bar_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
};

// Processes Qt's pending events, then calls `afterEvents` (the window brings
// its result grid up to date there). Installs itself as the engine's pump
// for its lifetime.
class TQtMessagePump : public TMessagePump {
public:
    explicit TQtMessagePump(std::function<void()> afterEvents);
    ~TQtMessagePump() override;
    TQtMessagePump(const TQtMessagePump&) = delete;
    TQtMessagePump& operator=(const TQtMessagePump&) = delete;

    void ProcessMessages() override;

private:
    std::function<void()> afterEvents_;
};

// Shows the engine's messages through the window's environment and counts
// them, so that the window can tell a reader that gave up with a message.
// Installs itself as the engine's message box for its lifetime.
class TQtMessageBox : public TMessageBox {
public:
    TQtMessageBox(TWindowEnvironment& environment, QWidget* parent);
    ~TQtMessageBox() override;
    TQtMessageBox(const TQtMessageBox&) = delete;
    TQtMessageBox& operator=(const TQtMessageBox&) = delete;

    void ShowMessage(const std::string& text) override;
    int Shown() const { return shown_; }

private:
    TWindowEnvironment& environment_;
    QWidget* parent_;
    int shown_ = 0;
};

// While it exists, an Escape key press anywhere in the application asks the
// running import to stop after the current row. The window is disabled
// during a run, so the press is caught before any control sees it.
class TEscapeStopsRun : public QObject {
    Q_OBJECT
public:
    TEscapeStopsRun();
    ~TEscapeStopsRun() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brugwerk::window
