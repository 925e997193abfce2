// The small seam between the engine and a user interface. The engine runs on
// one thread; during long work it moves a progress bar and lets the user
// interface process its pending messages (repaints, key presses). The command
// line passes no progress bar and installs no pump; the window implements
// both with Qt.
#pragma once

#include <string>

namespace brugwerk {

// A progress bar the engine may move. Positions are clamped by the
// implementation; the engine only sets them.
class TProgressBar {
public:
    virtual ~TProgressBar() = default;
    virtual void SetMinimum(int value) = 0;
    virtual void SetMaximum(int value) = 0;
    virtual void SetPosition(int value) = 0;
    virtual int Minimum() const = 0;
    virtual int Maximum() const = 0;
    virtual int Position() const = 0;
    virtual void Repaint() = 0;
};

// Processes the user interface's pending messages.
class TMessagePump {
public:
    virtual ~TMessagePump() = default;
    virtual void ProcessMessages() = 0;
};

// The pump the engine calls; none by default. The caller keeps ownership and
// must reset it (nullptr) before the pump is destroyed.
void SetMessagePump(TMessagePump* pump);
TMessagePump* MessagePump();

// Calls the installed pump, if any.
void ProcessPendingMessages();

}  // namespace brugwerk

namespace brugwerk {

// Shows a message to the user in a modal box. The window installs one; the
// command line shows no boxes.
class TMessageBox {
public:
    virtual ~TMessageBox() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

// Same ownership rule as the pump.
void SetMessageBox(TMessageBox* box);

// Calls the installed box, if any.
void ShowMessage(const std::string& text);

}  // namespace brugwerk
