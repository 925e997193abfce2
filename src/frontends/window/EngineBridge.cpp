/*
 * Connects the engine's progress bar, message pump and message box to Qt, and turns Escape into a
 * stop request. The pump and the box register themselves through the engine's global setters when
 * they are constructed and unregister when they are destroyed, so the engine reaches them only
 * while they exist. The escape filter is likewise installed on the application object for its
 * lifetime.
 */
#include "frontends/window/EngineBridge.h"

#include "engine/ImportManager.h"
#include "frontends/window/WindowEnvironment.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>

namespace brugwerk::window {

TQtProgressBar::TQtProgressBar(QProgressBar& bar) : bar_(bar) { Show(); }

void TQtProgressBar::SetMinimum(int value) {
    minimum_ = value;
    Show();
}

void TQtProgressBar::SetMaximum(int value) {
    maximum_ = value;
    Show();
}

void TQtProgressBar::SetPosition(int value) {
    position_ = value;
    Show();
}

void TQtProgressBar::Repaint() { bar_.repaint(); }

void TQtProgressBar::Clear() {
    minimum_ = 0;
    maximum_ = 100;
    position_ = 0;
    Show();
}

// With a range that has width, the position is clamped into it: minimum 0, maximum 10 and position
// 15 show 10. Otherwise the bar is drawn over 0..1 and is full only when the position has reached
// the maximum and passed the minimum, so 0, 0, 0 shows empty.
void TQtProgressBar::Show() {
    if (maximum_ > minimum_) {
        bar_.setRange(minimum_, maximum_);
        bar_.setValue(std::clamp(position_, minimum_, maximum_));
    } else {
        bar_.setRange(0, 1);
        bar_.setValue(position_ >= maximum_ && position_ > minimum_ ? 1 : 0);
    }
}

TQtMessagePump::TQtMessagePump(std::function<void()> afterEvents) : afterEvents_(std::move(afterEvents)) {
    SetMessagePump(this);
}

TQtMessagePump::~TQtMessagePump() {
    // Unregisters only while it is still the installed pump, so a pump installed later stays in
    // place.
    if (MessagePump() == this) SetMessagePump(nullptr);
}

void TQtMessagePump::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (afterEvents_) afterEvents_();
}

TQtMessageBox::TQtMessageBox(TWindowEnvironment& environment, QWidget* parent)
    : environment_(environment), parent_(parent) {
    SetMessageBox(this);
}

TQtMessageBox::~TQtMessageBox() { SetMessageBox(nullptr); }

void TQtMessageBox::ShowMessage(const std::string& text) {
    // The count rises even when the box ends up without a parent.
    ++shown_;
    // A box over a disabled window would be disabled with it.
    QWidget* parent = parent_ != nullptr && parent_->isEnabled() ? parent_ : nullptr;
    environment_.ShowMessage(parent, QString::fromStdString(text));
}

TEscapeStopsRun::TEscapeStopsRun() { QCoreApplication::instance()->installEventFilter(this); }

TEscapeStopsRun::~TEscapeStopsRun() { QCoreApplication::instance()->removeEventFilter(this); }

bool TEscapeStopsRun::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        TImportManager::RequestStop();
        // Returning true consumes the key press, so no widget receives it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brugwerk::window
