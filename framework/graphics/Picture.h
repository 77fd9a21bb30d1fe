#pragma once

#include "framework/graphics/Bitmap.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

// Holds one graphic of any kind and tells its owner when the content changes.
class TPicture {
public:
    TGraphic* Graphic() const { return FGraphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    // Copies the other picture's content; this object stays the same.
    void Assign(const TPicture& other);
    // Loads a photograph the program embeds (its JPEG file's name, "board.jpg"), together with its
    // rendering for screens of twice the density when one lies beside it ("board@2x.jpg"). Both
    // were decoded when the program was built: their pixels are read in place, without decoding.
    void LoadFromResource(const std::string& name);
    // Throws EInvalidGraphic when the bytes are not a complete, valid JPEG; the old content then stays.
    void LoadJpegData(std::span<const unsigned char> data);
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    std::function<void()> OnChange;

private:
    void Changed() { if (OnChange) OnChange(); }

    std::unique_ptr<TGraphic> FGraphic;
};
