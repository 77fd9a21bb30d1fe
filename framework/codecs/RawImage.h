#pragma once

#include <span>
#include <string>

class QImage;

// The compact form in which the program embeds pictures decoded at build time: a 16-byte header
// (the mark "RGBX", a byte-order word, width, height) and the rows of 32-bit pixels exactly as a
// Format_RGB32 image holds them, so that reading them back costs nothing.
std::string EncodeRawImage(const QImage& image);

// An image over the pixels of such bytes, read in place without a copy: the bytes must outlive the
// image and every copy of it. Bytes that are not 4-byte aligned are copied instead. Throws
// EInvalidGraphic when the bytes are not a whole picture in this form.
QImage RawImageView(std::span<const unsigned char> bytes);
