#include "diagramview.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QColor colorOf(int rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int buttonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int buttonsCode(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

QPen penOf(int rgb, int width, Qt::PenStyle style) {
    QPen pen(colorOf(rgb), width <= 1 ? 0 : width, style);
    // Keeps the width in pixels; otherwise the unequal x and y factors of the user scale would
    // stretch the line.
    pen.setCosmetic(true);
    return pen;
}

QFont diagramFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

} // namespace

DiagramView::~DiagramView() = default;

DiagramView::DiagramView(QWidget* parent) : QWidget(parent) {
    // Qt then leaves the background unfilled, which works because paintEvent covers the whole
    // exposed area with the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setFont(diagramFont());
    newImage(size());
}

void DiagramView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // One font for every label, kept: a painter given it finds its glyphs at once.
        m_labelFont = font();
        m_labelFont.setStyleStrategy(QFont::NoAntialias);
    }
}

void DiagramView::newImage(const QSize& size) {
    // The shared painter does not outlive the image it paints on.
    m_painter.reset();
    // At the screen's device-pixel ratio, so that a scaled screen shows every pixel of it sharp;
    // what is drawn into it stays in the widget's own coordinates.
    const qreal ratio = devicePixelRatioF();
    m_image = QImage(size.expandedTo(QSize(1, 1)) * ratio, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Qt::white);
    m_ink.reset(m_image.size());
    m_inkedLines.clear();
    m_inkedPoints = 0;
    // Text in the image has the size it has on the screen.
    const int dpm = qRound(logicalDpiX() / 0.0254);
    m_image.setDotsPerMeterX(dpm);
    m_image.setDotsPerMeterY(dpm);
}

void DiagramView::beginDrawing() {
    if (m_painter) return;
    syncImageSize();
    m_painter = std::make_unique<QPainter>(&m_image);
    // Set once for every text drawn: the font does not touch the lines.
    m_painter->setFont(m_labelFont);
    m_painter->setRenderHint(QPainter::TextAntialiasing, false);
    m_textMode = false;
}

void DiagramView::endDrawing() {
    if (!m_painter) return;
    m_painter.reset();
    // One request to the screen for all that was drawn.
    update();
}

void DiagramView::holdPainting() {
    m_held = true;
}

void DiagramView::paintHeld() {
    if (!m_held) return;
    m_held = false;
    // The same strokes and texts in the same order as drawing them at once would paint.
    const bool drawing = m_painter != nullptr;
    beginDrawing();
    int stroke = 0;
    for (int t = 0; t <= m_texts.size(); ++t) {
        const int until = t < m_texts.size() ? m_textAfter[t] : int(m_strokes.size());
        for (; stroke < until; ++stroke) {
            drawStroke(*m_painter, m_strokes[stroke]);
            m_textMode = false;
        }
        if (t < m_texts.size()) drawText(m_texts[t]);
    }
    if (!drawing) endDrawing();
}

QPainter& DiagramView::painterFor(std::unique_ptr<QPainter>& own) {
    // own stays empty when the shared painter serves, which is how drawText tells the two apart. A
    // fresh painter lives in the caller's variable, which must last as long as the reference is
    // used.
    if (m_painter) return *m_painter;
    own = std::make_unique<QPainter>(&m_image);
    return *own;
}

void DiagramView::setScale(double left, double top, double right, double bottom) {
    // A scale without extent has no mapping; the old one stays.
    if (left == right || top == bottom) return;
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    m_reachMade = false;
}

bool DiagramView::imageFits() const {
    return m_image.devicePixelRatio() == devicePixelRatioF() &&
           m_image.size() == size().expandedTo(QSize(1, 1)) * devicePixelRatioF();
}

void DiagramView::syncImageSize() {
    // A hidden widget gets its resize event only when shown; drawing must not wait for it.
    if (imageFits()) return;
    const bool drawing = m_painter != nullptr;
    newImage(size());
    replay();
    if (drawing) beginDrawing();
}

const QVector<DiagramView::Segment>& DiagramView::segments() const {
    if (!m_segmentsMade) {
        m_segments.clear();
        for (const Stroke& stroke : m_strokes)
            for (int i = 1; i < stroke.size(); ++i)
                m_segments.append(Segment{QLineF(stroke.at(i - 1), stroke.at(i)), stroke.rgb});
        m_segmentsMade = true;
    }
    return m_segments;
}

const QImage& DiagramView::image() const {
    const_cast<DiagramView*>(this)->syncImageSize();
    return m_image;
}

QTransform DiagramView::userToPixel() const {
    // With the scale 30 to -20 and a height of 500, sy is 500 / -50 = -10 and the shift is 300, so
    // level 30 lands on pixel 0, level 0 on 300 and level -20 on 500. setScale refuses equal
    // edges, so neither division is by zero.
    const double sx = width() / (m_right - m_left);
    const double sy = height() / (m_bottom - m_top);
    return QTransform(sx, 0, 0, sy, -m_left * sx, -m_top * sy);
}

QPointF DiagramView::toPixel(const QPointF& user) const {
    return userToPixel().map(user);
}

QPointF DiagramView::toUser(const QPointF& pixel) const {
    // Each edge of the picture is the scale's own number exactly, as the measuring's limits need.
    return QPointF(m_left + (m_right - m_left) * (pixel.x() / width()),
                   m_top + (m_bottom - m_top) * (pixel.y() / height()));
}

void DiagramView::cls() {
    if (!imageFits()) newImage(size());
    // Only what was drawn is made white again: the rest still is.
    for (const InkedLine& line : std::as_const(m_inkedLines)) {
        if (line.stroke.walked.isEmpty()) {
            m_ink.markPolyline(line.stroke.points.constData() + line.first, line.count, line.toImage,
                               line.reach);
        } else {
            QVarLengthArray<QPointF, 512> points(line.stroke.walked.size());
            line.stroke.walked.writeTo(points.data());
            m_ink.markPolyline(points.constData(), int(points.size()), line.toImage, line.reach);
        }
    }
    m_inkedLines.clear();
    m_inkedPoints = 0;
    m_ink.whiten(m_image);
    m_strokes.clear();
    m_segments.clear();
    m_segmentsMade = true;
    m_texts.clear();
    m_textAfter.clear();
    m_reachMade = false;
    m_current = QPointF(0, 0);
    update();
}

QPen DiagramView::pen() const {
    return penOf(m_foreColor, m_width, m_style);
}

void DiagramView::lineTo(double x, double y) {
    polylineTo(QVector<QPointF>{QPointF(x, y)});
}

void DiagramView::polylineTo(const QVector<QPointF>& points) {
    if (points.isEmpty()) return;
    QVector<QPointF> line;
    line.reserve(points.size() + 1);
    line.append(m_current);
    line.append(points);
    polyline(line);
}

void DiagramView::polyline(const QVector<QPointF>& line) {
    if (line.isEmpty()) return;
    // Kept as given (shared, not copied): the record of what the picture shows.
    addStroke(Stroke{line, {}, m_foreColor, m_width, m_style});
}

void DiagramView::walkedLine(const WalkedLine& line) {
    if (line.isEmpty()) return;
    addStroke(Stroke{{}, line, m_foreColor, m_width, m_style});
}

void DiagramView::addStroke(Stroke stroke) {
    // While drawing, the image was fitted when the drawing began.
    if (!m_painter) syncImageSize();
    m_strokes.append(std::move(stroke));
    const Stroke& added = m_strokes.last();
    if (added.size() > 1) m_segmentsMade = false;
    m_reachMade = false;
    if (!m_held) {
        std::unique_ptr<QPainter> own;
        drawStroke(painterFor(own), added);
        m_textMode = false;
    }
    m_current = added.at(added.size() - 1);
    if (!m_painter) update();
}

void DiagramView::drawStroke(QPainter& painter, const Stroke& stroke) {
    const QTransform t = userToPixel();
    painter.setTransform(t);
    painter.setPen(penOf(stroke.rgb, stroke.width, stroke.style));
    // The image's pixels a line draws on lie within its width and a pixel of it.
    const qreal ratio = m_image.devicePixelRatio();
    const QTransform toImage = t * QTransform::fromScale(ratio, ratio);
    const double reach = std::max(stroke.width, 1) + 2;
    // A walked line lies inside but for its ends: drawn whole, its points read from the walk.
    if (!stroke.walked.isEmpty()) {
        QVarLengthArray<QPointF, 512> line(stroke.walked.size());
        stroke.walked.writeTo(line.data());
        painter.drawPolyline(line.constData(), int(line.size()));
        noteInk(stroke, 0, int(line.size()), toImage, reach);
        return;
    }
    // Lines wholly left or right of the picture draw nothing; only the runs in between are drawn.
    const double margin = 2 + stroke.width;
    const double sx = t.m11(), dx = t.dx(), right = width() + margin;
    auto side = [&](const QPointF& p) {
        const double x = p.x() * sx + dx;
        return x < -margin ? -1 : x > right ? 1 : 0;
    };
    const QPointF* pts = stroke.points.constData();
    const int count = stroke.points.size();
    int runStart = -1;
    int before = count > 0 ? side(pts[0]) : 0;
    for (int i = 1; i <= count; ++i) {
        const int here = i < count ? side(pts[i]) : 0;
        const bool visible = i < count && !(here != 0 && here == before);
        before = here;
        if (visible && runStart < 0) runStart = i - 1;
        if (!visible && runStart >= 0) {
            painter.drawPolyline(pts + runStart, i - runStart);
            noteInk(stroke, runStart, i - runStart, toImage, reach);
            runStart = -1;
        }
    }
}

void DiagramView::noteInk(const Stroke& stroke, int first, int count, const QTransform& toImage,
                          double reach) {
    // Beyond two lines (each curve but the one of a holding alone) the image is made white whole.
    const int mostLines = 2, mostPoints = 4000;
    if (m_ink.all()) return;
    if (m_inkedLines.size() >= mostLines || m_inkedPoints + count > mostPoints) {
        m_ink.markAll();
        m_inkedLines.clear();
        return;
    }
    m_inkedLines.append(InkedLine{stroke, first, count, toImage, reach});
    m_inkedPoints += count;
}

void DiagramView::printText(const QString& text) {
    if (!m_painter) syncImageSize();
    m_texts.append(Text{m_current, text, m_foreColor});
    m_textAfter.append(m_strokes.size());
    m_reachMade = false;
    if (!m_held) drawText(m_texts.last());
    if (!m_painter) update();
}

std::optional<std::pair<double, double>> DiagramView::drawnLevels() const {
    return drawnLevels(m_bottom, m_top);
}

std::optional<std::pair<double, double>> DiagramView::drawnLevels(double bottom, double top) const {
    const Reach& r = reach();
    std::optional<std::pair<double, double>> levels = r.lines;
    if (r.texts) {
        // A text reaches down from its upper edge by its height, in the units of the scale.
        const double unitsPerPixel = height() > 0 ? std::abs(top - bottom) / height() : 0;
        const double textHeight = QFontMetricsF(font()).height() * unitsPerPixel;
        const std::pair<double, double> texts{r.texts->first - textHeight, r.texts->second};
        levels = levels ? std::make_pair(std::min(levels->first, texts.first),
                                         std::max(levels->second, texts.second))
                        : texts;
    }
    return levels;
}

const DiagramView::Reach& DiagramView::reach() const {
    if (m_reachMade) return m_reach;
    auto widen = [](std::optional<std::pair<double, double>>& levels, double y) {
        if (!levels) levels = std::make_pair(y, y);
        levels->first = std::min(levels->first, y);
        levels->second = std::max(levels->second, y);
    };
    m_reach = Reach();
    const double left = std::min(m_left, m_right), right = std::max(m_left, m_right);
    // Each line from p to q, left end first: the part of it between the edges.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    auto segment = [&](double x1, double y1, double x2, double y2) {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        if (x2 < left || x1 > right) return;
        const double dx = x2 - x1, dy = y2 - y1;
        auto levelAt = [&](double x) { return dx == 0 ? y1 : y1 + (x - x1) * dy / dx; };
        for (const double y : {levelAt(std::max(x1, left)), levelAt(std::min(x2, right))}) {
            low = std::min(low, y);
            high = std::max(high, y);
        }
    };
    for (const Stroke& stroke : m_strokes) {
        if (!stroke.walked.isEmpty()) {
            // A walked line's points are whole numbers: a line wholly between the edges reaches its
            // two ends exactly (its start only, when it stands upright), with no division.
            QVarLengthArray<QPoint, 512> points(stroke.walked.size());
            stroke.walked.writeTo(points.data());
            const QPoint* p = points.constData();
            int lowest = std::numeric_limits<int>::max(), highest = std::numeric_limits<int>::min();
            for (int i = 1; i < stroke.walked.size(); ++i) {
                const int x1 = p[i - 1].x(), y1 = p[i - 1].y(), x2 = p[i].x(), y2 = p[i].y();
                if (x1 > x2 || x1 < left || x2 > right) {
                    segment(x1, y1, x2, y2);
                    continue;
                }
                const int end = x1 == x2 ? y1 : y2;
                lowest = std::min(lowest, std::min(y1, end));
                highest = std::max(highest, std::max(y1, end));
            }
            if (lowest <= highest) {
                low = std::min(low, double(lowest));
                high = std::max(high, double(highest));
            }
        } else {
            const QPointF* p = stroke.points.constData();
            for (int i = 1; i < stroke.points.size(); ++i)
                segment(p[i - 1].x(), p[i - 1].y(), p[i].x(), p[i].y());
        }
    }
    if (low <= high) m_reach.lines = std::make_pair(low, high);
    for (const Text& t : m_texts)
        if (t.at.x() >= left && t.at.x() <= right) widen(m_reach.texts, t.at.y());
    m_reachMade = true;
    return m_reach;
}

void DiagramView::drawText(const Text& text) {
    std::unique_ptr<QPainter> own;
    QPainter& painter = painterFor(own);
    if (own) {
        // Without antialiasing a label drawn again over itself changes no pixel (the shared
        // painter is set so when drawing begins).
        painter.setFont(m_labelFont);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
    }
    if (own || !m_textMode) {
        painter.resetTransform();
        m_textMode = !own;
    }
    painter.setPen(colorOf(text.rgb));
    const QPointF at = toPixel(text.at);
    QRectF drawn;
    painter.drawText(QRectF(at, QSizeF(m_image.width() + 1000, m_image.height() + 1000)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text.text, &drawn);
    // A letter may reach a little beyond the text's box: half a line more is counted all round.
    const qreal ratio = m_image.devicePixelRatio();
    const double beyond = drawn.height() / 2 + 2;
    m_ink.markRect(QRectF(drawn.topLeft() * ratio, drawn.size() * ratio)
                       .adjusted(-beyond * ratio, -beyond * ratio, beyond * ratio, beyond * ratio));
}

void DiagramView::replay() {
    // Redraws what the record holds at the image's new size, as it was drawn.
    {
        // Closed at the end of this block, since an image takes one painter at a time and drawText
        // opens its own for each text below.
        QPainter painter(&m_image);
        for (const Stroke& stroke : qAsConst(m_strokes))
            drawStroke(painter, stroke);
    }
    for (const Text& t : qAsConst(m_texts))
        drawText(t);
}

void DiagramView::showCrosshair(double x, double y) {
    // Held in user units, so after a resize it still marks the same day and level.
    m_crosshair = QPointF(x, y);
    m_crosshairShown = true;
    update();
}

void DiagramView::hideCrosshair() {
    m_crosshairShown = false;
    update();
}

void DiagramView::paintEvent(QPaintEvent* event) {
    syncImageSize();
    QPainter painter(this);
    const qreal ratio = m_image.devicePixelRatio();
    const QRectF area(event->rect());
    painter.drawImage(area, m_image, QRectF(area.topLeft() * ratio, area.size() * ratio));
    drawGrid(painter);
    if (m_crosshairShown) {
        const QPointF p = toPixel(m_crosshair);
        painter.setPen(QPen(QColor(0, 128, 0), 0, Qt::DotLine));
        painter.drawLine(QLineF(p.x(), 0, p.x(), height()));
        painter.drawLine(QLineF(0, p.y(), width(), p.y()));
    }
}

void DiagramView::drawGrid(QPainter& painter) const {
    // The grid is made of fractions of the widget's size and does not follow the scale; a new
    // scale changes the labels beside it instead.
    const double w = width(), h = height();
    QPen solid(Qt::black, 0, Qt::SolidLine);
    QPen dotted(Qt::black, 0, Qt::DotLine);
    painter.setPen(solid);
    // On the scale 30 to -20 this is level 0: 30 - 0.6 * 50.
    painter.drawLine(QLineF(0, 0.6 * h, w, 0.6 * h));
    // Month boundaries between the quarter lines, rising from the bottom.
    for (int m : {1, 2, 4, 5, 7, 8, 10, 11})
        painter.drawLine(QLineF(w * m / 12, h, w * m / 12, h * 0.97));
    // Level ticks midway between the label levels.
    for (double f : {0.1, 0.3, 0.5, 0.7, 0.9})
        painter.drawLine(QLineF(0, h * f, w * 0.008, h * f));
    painter.setPen(dotted);
    for (double f : {0.2, 0.4, 0.8})
        painter.drawLine(QLineF(0, h * f, w, h * f));
    for (double f : {0.25, 0.5, 0.75})
        painter.drawLine(QLineF(w * f, 0, w * f, h));
}

void DiagramView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncImageSize();
}

void DiagramView::mousePressEvent(QMouseEvent* event) {
    const QPointF u = toUser(event->position());
    // Pressing another button while the left one is down clears this, and no click follows.
    m_pressed = event->button() == Qt::LeftButton;
    m_shiftAtPress = event->modifiers().testFlag(Qt::ShiftModifier);
    emit mouseDown(buttonCode(event->button()), u.x(), u.y());
}

void DiagramView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF u = toUser(event->position());
    emit mouseMove(buttonsCode(event->buttons()), u.x(), u.y());
}

void DiagramView::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF u = toUser(event->position());
    // Taken before m_pressed is cleared: a click needs a left press and a left release, the latter
    // inside the picture.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) m_pressed = false;
    emit mouseUp(buttonCode(event->button()), u.x(), u.y());
    if (click) emit clicked();
}
