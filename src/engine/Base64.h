#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Lenient decoding: every byte outside the alphabet and "=" is dropped, and a
// pad ends only its own group of four, so concatenated texts decode to the
// concatenation of their bytes.
QByteArray decodeBase64(QByteArrayView text);

// Standard alphabet with padding, in lines of lineLength characters joined by
// CR LF and with no line end after the last line.
QByteArray encodeBase64Lines(QByteArrayView bytes, qsizetype lineLength = 76);
