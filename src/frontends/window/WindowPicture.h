// The program's picture, drawn rather than stored: a bridge over water on a
// blue tile. Used as window icon and in the administration and about
// dialogs.
#pragma once

#include <QPixmap>

namespace brugwerk::window {

QPixmap BrugwerkPicture(int size);

}  // namespace brugwerk::window
