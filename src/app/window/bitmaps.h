// The window's images by number: the squares with and without pieces, the
// coordinate strips, the tool icons, the start button's states and the
// picture of the waiting screen. They are our own drawings: RenderBitmap
// draws each one, the asset tool writes them as PNG files into assets/, and
// the window loads those files at start.
#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

namespace window {

// Every image number the window loads.
const std::vector<int>& BitmapIds();
// The size of an image.
QSize BitmapSize(int id);
// Draws the image.
QImage RenderBitmap(int id);

// Loads every image of the folder ("<id>.png"); true only when all loaded.
// A missing image is simply not drawn.
bool LoadBoardBitmaps(const QString& folder);
// The folder the window loads from: "assets" beside the program when there
// is one, else the one of the source tree.
QString DefaultAssetsFolder();
// The loaded image, null when it is missing.
const QImage* Bitmap(int id);
// Writes every image into the folder; false when one could not be written.
bool WriteBitmaps(const QString& folder);

// The square image of a piece code on a light or dark square: codes with
// the mark bit 0x20 show empty, except 0xA2 (a black pawn); unknown codes
// show empty.
int SquareBitmapId(uint8_t code, bool light);

} // namespace window
