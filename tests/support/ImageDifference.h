#pragma once

#include <QImage>

#include <cstdlib>

// The share of pixels whose colour differs by more than a small step in any channel, for
// comparing a painted picture with its reference image: font hinting and antialiasing noise
// stays below the step, a moved line or a changed word does not. Pictures of different sizes
// differ everywhere.
inline double DifferingPixelShare(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return 1.0;
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    constexpr int ChannelTolerance = 48;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineE = reinterpret_cast<const QRgb *>(e.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qRed(lineA[x]) - qRed(lineE[x])) > ChannelTolerance
                || std::abs(qGreen(lineA[x]) - qGreen(lineE[x])) > ChannelTolerance
                || std::abs(qBlue(lineA[x]) - qBlue(lineE[x])) > ChannelTolerance)
                ++differing;
    }
    return double(differing) / (double(a.width()) * a.height());
}
