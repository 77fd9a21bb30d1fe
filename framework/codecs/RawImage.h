#pragma once

#include <span>
#include <string>

class QImage;

// The compact form in which the program embeds pictures decoded at build time: a 16-byte header
// (the mark "RGB3", a byte-order word, width, height) and the rows of 24-bit pixels exactly as a
// Format_RGB888 image holds them, each row padded to a multiple of 4 bytes, so that reading them
// back costs nothing. A photograph has no transparency: three bytes a pixel hold all of it.
std::string EncodeRawImage(const QImage& image);

// An image over the pixels of such bytes, read in place without a copy: the bytes must outlive the
// image and every copy of it. Bytes that are not 4-byte aligned are copied instead. Throws
// EInvalidGraphic when the bytes are not a whole picture in this form.
QImage RawImageView(std::span<const unsigned char> bytes);
