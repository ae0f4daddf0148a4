#include "DemoCatalog.h"
#include "ImageDifference.h"
#include "ShapeRecords.h"

#include "engine/Construction.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

using namespace zxf;

// The position sketch compared with reference images in tests/fixtures/sketch. After an
// intended change of the drawing, run the test once with ZXF_UPDATE_SKETCH_REFERENCES=1: it
// rewrites the reference images instead of comparing; look at every one of them before
// committing it.

namespace {

const QSize ImageSize(480, 360);

QString referencePath(const QString &name)
{
    return QStringLiteral(ZXF_TEST_FIXTURES_DIR "/sketch/") + name + QStringLiteral(".png");
}

bool updatingReferences() { return qEnvironmentVariableIntValue("ZXF_UPDATE_SKETCH_REFERENCES") != 0; }

QFont referenceFont() { return QFont(QStringLiteral("DejaVu Sans"), 8); }

// The sketch on a white image of the given size and resolution, in the fixed font of the
// references unless told otherwise; rect defaults to the whole image.
QImage render(const TzxfConstruction &position, QSize size = ImageSize, int dpi = 96, QRectF rect = {}, double zoom = 0,
              SizeGridOptions options = AllSizeGridOptions, const QFont &font = referenceFont())
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    position.Draw(painter, rect.isNull() ? QRectF(QPointF(0, 0), QSizeF(size)) : rect, zoom, options);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

constexpr double AllowedShare = 0.002;

// A demo position with its fittings, shaped and computed as the dialogs would.
std::unique_ptr<TzxfConstruction> demoPosition(const DemoPosition &demo)
{
    auto position = std::make_unique<TzxfConstruction>();
    demo.applyTo(*position, DemoCatalog::context());
    return position;
}

struct ReferenceCase
{
    const char *name;
    std::function<DemoPosition()> make;
};

} // namespace

TEST(SketchDrawing, MatchesTheReferenceImages)
{
    const ReferenceCase cases[] = {
        {"rectangle", [] { return DemoPosition::tiltAndTurn(900, 1400); }},
        {"trapezoid", [] { return DemoPosition::trapezoid(); }},
        {"arch", [] { return DemoPosition::arch(); }},
        {"stulp-pair", [] { return DemoPosition::stulpPair(); }},
    };
    for (const ReferenceCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = render(*demoPosition(c.make()));
        const QString path = referencePath(QString::fromLatin1(c.name));
        if (updatingReferences()) {
            QDir().mkpath(QFileInfo(path).path());
            ASSERT_TRUE(image.save(path));
            continue;
        }
        const QImage reference(path);
        ASSERT_FALSE(reference.isNull()) << path.toStdString();
        EXPECT_LE(DifferingPixelShare(image, reference), AllowedShare);
    }
}

TEST(SketchDrawing, ADisplacedSketchDoesNotPassForTheReference)
{
    // The tolerance lets font noise through, not a picture moved by three pixels.
    const auto position = demoPosition(DemoPosition::tiltAndTurn(900, 1400));
    const QImage reference(referencePath(QStringLiteral("rectangle")));
    ASSERT_FALSE(reference.isNull());
    const QImage moved = render(*position, ImageSize, 96, QRectF(QPointF(3, 0), QSizeF(ImageSize)));
    EXPECT_GT(DifferingPixelShare(moved, reference), AllowedShare);
}

namespace {

// The smallest rectangle holding every pixel that is not white.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

// How much ink a picture holds: the darkness of its pixels summed up (a black pixel counts 1).
double ink(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += 1.0 - qGray(image.pixel(x, y)) / 255.0;
    return sum;
}

} // namespace

TEST(SketchDrawing, PensFontsAndMarginsGrowWithTheDeviceResolution)
{
    // At four times the resolution on four times the pixels the sketch is the same picture:
    // reduced to the screen's pixels it has as much ink in the same place. A printer gets no
    // hairlines and no tiny text, whether the font's size is given in points or in pixels.
    QFont pixelFont(QStringLiteral("DejaVu Sans"));
    pixelFont.setPixelSize(11);
    for (const auto &make : {std::function(DemoPosition::stulpPair), std::function(DemoPosition::arch)})
        for (const QFont &font : {referenceFont(), pixelFont}) {
            const auto position = demoPosition(make());
            const QImage screen = render(*position, ImageSize, 96, {}, 0, AllSizeGridOptions, font);
            const QImage print = render(*position, ImageSize * 4, 384, {}, 0, AllSizeGridOptions, font);
            const QImage reduced = print.scaled(ImageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_NEAR(ink(reduced) / ink(screen), 1.0, 0.1);
            const QRect expected = inkBox(screen), actual = inkBox(reduced);
            EXPECT_LE((actual.topLeft() - expected.topLeft()).manhattanLength(), 2);
            EXPECT_LE((actual.bottomRight() - expected.bottomRight()).manhattanLength(), 2);
        }
}

TEST(SketchDrawing, ZoomMagnifiesTheFittedPicture)
{
    TzxfConstruction position;
    position.SetShape(shape(0, 900, 1400), 201);
    const QRect fitted = inkBox(render(position, ImageSize, 96, {}, 0, SizeGridOptions()));
    const QRect half = inkBox(render(position, ImageSize, 96, {}, 0.5, SizeGridOptions()));
    // Fitted: the outline's height is the image's less the margins (and half the pen).
    EXPECT_NEAR(fitted.height(), ImageSize.height() - 20, 5);
    EXPECT_NEAR(half.height(), fitted.height() / 2.0, 3);
    EXPECT_NEAR(half.center().x(), fitted.center().x(), 2);
    EXPECT_NEAR(half.center().y(), fitted.center().y(), 2);
}

TEST(SketchDrawing, APositionWithoutAnOutlineDrawsNothing)
{
    const TzxfConstruction empty;
    EXPECT_TRUE(inkBox(render(empty)).isNull());
}

TEST(SketchDrawing, EachMovementPictureHasItsOwnArrowAndOtherPicturesNone)
{
    // The main complect's picture code: 1 tilt-and-turn, 2 turn, 3 tilt, 4 slide, 5 fold.
    TzxfConstruction position;
    position.SetShape(shape(0, 900, 1400), 201);
    position.Sash1->Composition = std::make_unique<TzxfFurnComp>(position.Sash1.get());
    const auto sketchWith = [&](int image) {
        position.Sash1->Composition->Images[0] = image;
        return render(position, ImageSize, 96, {}, 0, SizeGridOptions());
    };
    const QImage plain = sketchWith(0);
    EXPECT_EQ(sketchWith(-1), plain);
    EXPECT_EQ(sketchWith(6), plain);
    std::vector<QImage> arrows;
    for (int image = 1; image <= 5; ++image) {
        arrows.push_back(sketchWith(image));
        EXPECT_GT(ink(arrows.back()), ink(plain) * 1.02) << image;
        for (int other = 1; other < image; ++other)
            EXPECT_GT(DifferingPixelShare(arrows.back(), arrows[other - 1]), 0.0005) << image << " and " << other;
    }
}
