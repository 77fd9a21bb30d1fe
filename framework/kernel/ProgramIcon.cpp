/*
 * Builds a QIcon whose pictures are loaded on demand from a set of square renderings. For each
 * pixmap or paint request the engine picks a rendering by the longer side asked for, decodes it
 * once into a cache keyed by size, and scales it when the sizes differ. That choice relies on the
 * renderings staying sorted, which the constructor sees to.
 */
#include "framework/kernel/ProgramIcon.h"

#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <map>

namespace {

class TProgramIconEngine : public QIconEngine {
public:
    explicit TProgramIconEngine(std::vector<TIconRendering> renderings) : FRenderings(std::move(renderings))
    {
        // Ascending order makes the first match in RenderingFor the smallest sufficient one, and
        // back() the largest.
        std::sort(FRenderings.begin(), FRenderings.end(),
                  [](const TIconRendering& a, const TIconRendering& b) { return a.Size < b.Size; });
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        if (FRenderings.empty() || size.isEmpty())
            return {};
        const QPixmap& source = Decoded(RenderingFor(std::max(size.width(), size.height())));
        if (source.isNull() || source.size() == size)
            return source;
        // With renderings of 16, 32 and 64 pixels, a 40 x 20 request picks 64 by its longer side
        // and comes out 20 x 20.
        return source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return FRenderings.empty() || side <= 0 ? QSize() : QSize(side, side);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const TIconRendering& rendering : FRenderings)
            if (rendering.Size <= LargestWindowIcon)
                sizes.append(QSize(rendering.Size, rendering.Size));
        return sizes;
    }

    bool isNull() override { return FRenderings.empty(); }
    QString key() const override { return QStringLiteral("program-icon"); }
    QIconEngine* clone() const override { return new TProgramIconEngine(*this); }

private:
    // The smallest rendering at least as large as the request, else the largest there is.
    const TIconRendering& RenderingFor(int side) const
    {
        const auto found = std::find_if(FRenderings.begin(), FRenderings.end(),
                                        [side](const TIconRendering& rendering) { return rendering.Size >= side; });
        // back() needs a non-empty list; pixmap() checks that before it calls.
        return found == FRenderings.end() ? FRenderings.back() : *found;
    }

    const QPixmap& Decoded(const TIconRendering& rendering)
    {
        // A new size first gets an empty pixmap, so a resource that fails to load stays cached as
        // null and is not tried again.
        auto [entry, added] = FDecoded.try_emplace(rendering.Size);
        if (added)
            entry->second = QPixmap(QString::fromStdString(rendering.Resource));
        return entry->second;
    }

    std::vector<TIconRendering> FRenderings;
    std::map<int, QPixmap> FDecoded;
};

}

QIcon ProgramIcon(std::vector<TIconRendering> renderings)
{
    return QIcon(new TProgramIconEngine(std::move(renderings)));
}
