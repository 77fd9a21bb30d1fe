#pragma once

// Private to the kernel: the state of a windowed control and the helpers that work on it.

#include "framework/kernel/WinControl.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

class QPainter;
class QRegion;

struct TWinControl::TPrivate {
    explicit TPrivate(TWinControl& owner, QWidget* widget) : Owner(owner), Widget(widget) {}

    // Painting (WinControlDraw.cpp).
    // Paints each rectangle of the dirty region; Qt shows only what lies inside it.
    void PaintAll(QWidget* target, const QRegion& dirty);
    void PaintRect(QPainter& painter, const QRect& client, const QRect& shown, qreal scale);
    // The given area grown to hold the visible graphic children it touches, within the client.
    QRect GraphicChildrenCover(QRect area, const QRect& client) const;
    // The off-screen picture for an area of the given size, over pixels kept between paints.
    QImage& PaintPicture(const QSize& size, qreal scale);
    void PaintArea(const QRect& area, qreal scale);
    // The window, then its graphic children, within the area; the canvas shows the area's
    // top-left corner at its own origin.
    void PaintOn(TCanvas& canvas, const QRect& area);
    void PaintGraphicChildren(TCanvas& canvas, const QRect& area);
    // Copies the source rectangle of the band (logical pixels of the band) to the target rectangle.
    void CopyBand(QPainter& painter, const QRect& target, const QRect& source, qreal scale) const;

    // Mouse (WinControlMouse.cpp).
    void MouseEvent(QWidget* source, QEvent* event);

    // Focus and keys (WinControlKbd.cpp).
    QWidget* FocusTarget() const;
    bool GraphicFocusEvent(QEvent* event);
    bool GraphicKeyEvent(QEvent* event);
    TControl* ReachableGraphic(int from, int step) const;
    void SetFocusedGraphic(TControl* control);
    bool OnlyTabStopOfWindow() const;
    // Sets the focus policy that the graphic children need and places their stop.
    void TakeKeyboardForGraphics();
    // Moves the widget that takes the keyboard for the graphic children after its descendants.
    void PlaceGraphicStop();

    TWinControl& Owner;
    QWidget* Widget;
    std::vector<TControl*> Controls;
    std::vector<std::uint32_t> PaintPixels;
    QImage PaintImage;
    TCanvas* PaintCanvas = nullptr;
    TControl* MouseTarget = nullptr;
    // Graphic children that the keyboard can reach, in the order placed; the one it is on.
    std::vector<TControl*> TabGraphics;
    TControl* FocusedGraphic = nullptr;
    int TabOrder = -1;
    bool TabStop = false;
    bool Aligning = false;
};
