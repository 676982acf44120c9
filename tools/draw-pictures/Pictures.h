#pragma once

#include <QImage>

// Each picture at the pixel size the window expects.
QImage drawBanner();   // 493x110, opaque
QImage drawPortrait(); // 303x431, opaque
QImage drawEmblem();   // 72x84, opaque
QImage drawTabImage(); // 16x16, with alpha
QImage drawIcon(int size); // size x size, with alpha
QImage drawOkGlyph();  // 36x18: enabled and disabled check side by side
