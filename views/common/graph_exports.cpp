/*
 * Writes a view's scene as PNG or SVG and its registered curves as CSV. Each command asks for a
 * path, takes an empty one as a cancel and hands saveThroughSaveFile a callback that produces the
 * content; the returned outcome decides which warning appears. Both picture formats are painted by
 * the same helper, while the CSV rows pass through a stream buffer that hands them to the file in
 * blocks. The PNG is rendered before the path is asked for, the SVG only once its file is being
 * written.
 */
#include "views/common/graph_exports.h"

#include "views/common/curve_csv.h"
#include "widgets/save_target.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <streambuf>
#include <vector>

namespace {

// Pixels per scene unit, lowered when a side would otherwise pass the limit below.
constexpr double kPngScale = 2.0;
constexpr double kPngLargestSide = 8192.0;

void warn(QGraphicsView* view, const QString& text) {
    QMessageBox::warning(view, QStringLiteral("Export"), text, QMessageBox::Ok);
}

// The fill comes first because a new QImage holds uninitialised pixels and an SVG starts without a
// background. It also covers any strip of the target that the kept aspect ratio leaves free.
void paintScene(QGraphicsView* view, QPainter& painter, const QRectF& target) {
    painter.fillRect(target, view->palette().color(QPalette::Base));
    view->scene()->render(&painter, target, view->scene()->sceneRect(), Qt::KeepAspectRatio);
}

// Streams into a device in large blocks; a short write fails the stream.
class DeviceStreamBuffer : public std::streambuf {
public:
    explicit DeviceStreamBuffer(QIODevice& device) : device_(device), buffer_(1 << 20) {
        // The put area spans the whole buffer, so small writes collect there until 1 MiB is
        // reached and overflow runs.
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    // A failure here can no longer be reported, so a writer has to flush the stream and check it
    // beforehand.
    ~DeviceStreamBuffer() override { sync(); }

protected:
    // Empties the full block, then stores c as the first character of the next one. For eof there
    // is nothing to store, and not_eof turns it into a value that does not read as a failure.
    int_type overflow(int_type c) override {
        if (!flush()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return flush() ? 0 : -1; }

private:
    // The put area is reset even after a short write, so those characters are not tried again; the
    // caller passes the failure on as eof or -1, which turns the stream bad.
    bool flush() {
        const std::ptrdiff_t pending = pptr() - pbase();
        const bool written = pending == 0 || device_.write(pbase(), pending) == pending;
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return written;
    }

    QIODevice& device_;
    std::vector<char> buffer_;
};

bool writeCurveRows(QIODevice& device, const std::vector<CurveRegistration>& curves) {
    DeviceStreamBuffer buffer(device);
    std::ostream out(&buffer);
    // With no curves registered, the file holds just this header.
    out << kCurveCsvHeader;
    for (const CurveRegistration& curve : curves) {
        if (!writeCurveCsv(out, curve.samples.held())) {
            return false;
        }
    }
    // The last, partly filled block goes out here, in time for its failure to count in the result.
    out.flush();
    return static_cast<bool>(out);
}

} // namespace

QSize pngExportSize(const QRectF& sceneRect) {
    const double w = sceneRect.width();
    const double h = sceneRect.height();
    // One factor serves both sides, so the proportions stay: 16384 x 4096 is scaled by 0.5 to 8192
    // x 2048. A side of zero divides to infinity, which the minimum passes over, and still gets
    // one pixel.
    const double scale = std::min({kPngScale, kPngLargestSide / h, kPngLargestSide / w});
    return QSize(std::max(1, static_cast<int>(std::ceil(w * scale))),
                 std::max(1, static_cast<int>(std::ceil(h * scale))));
}

QImage renderGraphsImage(QGraphicsView* view) {
    QImage image(pngExportSize(view->scene()->sceneRect()), QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull()) {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        paintScene(view, painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    return image;
}

void exportGraphsPng(QGraphicsView* view) {
    const QRectF source = view->scene()->sceneRect();
    if (source.isEmpty()) {
        return;
    }
    // Rendered ahead of the dialog, so a failed allocation is reported before the user picks a
    // file.
    const QImage image = renderGraphsImage(view);
    if (image.isNull()) {
        warn(view, QStringLiteral("Unable to allocate image."));
        return;
    }
    const QString path =
        askSaveTarget(view, {QStringLiteral("Export graphs"), QStringLiteral("graphs.png"),
                             QStringLiteral("PNG image (*.png)"), QStringLiteral(".png")});
    if (path.isEmpty()) {
        return;
    }
    const SaveOutcome outcome = saveThroughSaveFile(
        path, QIODevice::NotOpen, [&](QIODevice& file) { return image.save(&file, "PNG"); });
    if (outcome.step == SaveOutcome::OpenFailed) {
        warn(view, QStringLiteral("Could not save image.\n") + outcome.errorText);
    } else if (!outcome.saved()) {
        warn(view, QStringLiteral("Could not save image."));
    }
}

void exportGraphsSvg(QGraphicsView* view) {
    const QRectF source = view->scene()->sceneRect();
    if (source.isEmpty()) {
        return;
    }
    const QString path =
        askSaveTarget(view, {QStringLiteral("Export graphs"), QStringLiteral("graphs.svg"),
                             QStringLiteral("SVG (*.svg)"), QStringLiteral(".svg")});
    if (path.isEmpty()) {
        return;
    }
    const double w = source.width();
    const double h = source.height();
    // Tells a painter that could not begin from a failure that came later.
    bool started = false;
    const SaveOutcome outcome = saveThroughSaveFile(path, QIODevice::NotOpen, [&](QIODevice& file) {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        // The size takes whole numbers and is rounded up; the view box keeps the exact width and
        // height, which are also the coordinates painted in.
        generator.setSize(QSize(std::max(1, static_cast<int>(std::ceil(w))),
                                std::max(1, static_cast<int>(std::ceil(h)))));
        generator.setViewBox(QRectF(0, 0, w, h));
        // Text sizes are points: at the generator's default 72 dpi they came out at three
        // quarters of the size the view and the PNG draw them with.
        generator.setResolution(view->logicalDpiX());
        QPainter painter;
        started = painter.begin(&generator);
        if (!started) {
            return false;
        }
        paintScene(view, painter, QRectF(0, 0, w, h));
        painter.end(); // a failed write shows when the file is finished
        return true;
    });
    if (!outcome.saved()) {
        // A file that could not be opened leaves started false as well, so the step is tested too;
        // the fixed text is left for a painter that did not begin.
        warn(view, started || outcome.step == SaveOutcome::OpenFailed
                       ? outcome.errorText
                       : QStringLiteral("Could not start SVG export."));
    }
}

void exportCurveCsv(QGraphicsView* view, const std::vector<CurveRegistration>& curves) {
    const QString path =
        askSaveTarget(view, {QStringLiteral("Export curve data"), QStringLiteral("curves.csv"),
                             QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv")});
    if (!path.isEmpty()) {
        saveCurveCsv(view, curves, path);
    }
}

bool saveCurveCsv(QGraphicsView* view, const std::vector<CurveRegistration>& curves,
                  const QString& path) {
    // Every curve is checked before the file is touched, so a refusal writes nothing.
    for (const CurveRegistration& curve : curves) {
        if (!curveCsvConsistent(curve.samples.held())) {
            warn(view, QStringLiteral("Invalid temporal metadata for: ") + curve.name);
            return false;
        }
    }
    const SaveOutcome outcome = saveThroughSaveFile(
        path, QIODevice::Text, [&](QIODevice& file) { return writeCurveRows(file, curves); });
    if (outcome.step == SaveOutcome::OpenFailed) {
        warn(view, outcome.errorText);
    } else if (!outcome.saved()) {
        warn(view, QStringLiteral("Could not save CSV."));
    }
    return outcome.saved();
}
