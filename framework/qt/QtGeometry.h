#pragma once

#include "framework/core/Types.h"

#include <QPoint>
#include <QRect>

// The one place where the layer's points and rectangles meet Qt's. A TRect's Right and Bottom lie
// just outside it, so its width and height carry over unchanged.
inline QPoint ToQPoint(TPoint p)
{
    return QPoint(p.X, p.Y);
}

inline TPoint FromQPoint(const QPoint& p)
{
    return {p.x(), p.y()};
}

inline QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

inline TRect FromQRect(const QRect& r)
{
    return Bounds(r.x(), r.y(), r.width(), r.height());
}
