#pragma once

#include <QImage>

// Large images are stored with a colour table. Qt 5.15 turns a large image
// with alpha into the display format on its thread pool while the caller waits
// on a semaphore on its own stack, and that semaphore may still be written
// after the wait returned (docs/internals.md); an image with a colour table is
// turned into that format on the caller's thread. The pool takes images of
// kPoolConversionPixels pixels and more.
constexpr int kPoolConversionPixels = 32768;

// The image with a table of at most 256 colours: exact when it has no more,
// else the colours that cover the image best (the most used first, then each
// time the one farthest from the table, weighted by how often it is used).
QImage toPaletteImage(const QImage &stImage);
