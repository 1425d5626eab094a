// The quick-start manual of the Help menu, as a picture (help.png among the
// program's files): a sketch of the window with its parts numbered and what
// each does, in Polish, English and Ukrainian. Our own drawing, written with
// the other images by the asset tool.
#pragma once
#include <QImage>

namespace window {

QImage RenderManualPicture();

} // namespace window
