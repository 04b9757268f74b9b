/*
 * Scales centimetre coordinates to device units and draws text, lines and pictures through a
 * borrowed painter. Printed text passes through drawText, which has roomForLine check for a page
 * break at the first text of a line, draws, and moves m_x past the text; endLine or moveTo makes
 * the next text count as a new line. Lines, boxes and pictures neither move that position nor
 * break the page. m_font serves both measuring and drawing, so columns and line heights follow the
 * font set last.
 */
#include "report/reportpage.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace {

constexpr double CmPerInch = 2.54;
// Thin enough for the curves, thick enough to print as a solid line.
constexpr double PenWidthCm = 0.03;
// Where a further page starts.
constexpr double TopOfFurtherPage = 1.5;

// How often each small letter a to z and the blank occur in a thousand characters of text:
// the weights by which a font's average character width is defined.
constexpr int LetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                   56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
constexpr int BlankWeight = 166;

} // namespace

ReportPage::ReportPage(QPainter& painter, std::function<bool()> newPage)
    : m_painter(painter), m_newPage(std::move(newPage)) {
    // Without a device the scale stays at 1 unit per centimetre; at 254 dots per inch it becomes
    // 254 / 2.54 = 100.
    if (QPaintDevice* device = painter.device()) {
        m_dotsX = device->logicalDpiX() / CmPerInch;
        m_dotsY = device->logicalDpiY() / CmPerInch;
    }
    m_font.setFamily(QStringLiteral("Liberation Sans"));
    m_font.setPointSizeF(10);
    applyFont();
}

void ReportPage::setFont(const QString& name, double pointSize, bool bold) {
    m_font.setFamily(name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0
                         ? QStringLiteral("Liberation Sans")
                         : name);
    m_font.setPointSizeF(pointSize);
    m_font.setBold(bold);
    applyFont();
}

void ReportPage::setFontSize(double pointSize) {
    m_font.setPointSizeF(pointSize);
    applyFont();
}

void ReportPage::setBold(bool bold) {
    m_font.setBold(bold);
    applyFont();
}

void ReportPage::applyFont() {
    m_painter.setFont(m_font);
}

void ReportPage::moveTo(double x, double y) {
    m_x = x;
    m_y = y;
    m_lineStarted = false;
}

// Empty text draws nothing but still moves one line down, by the height of the current font.
void ReportPage::print(const QString& text) {
    if (!text.isEmpty()) drawText(text);
    endLine();
}

void ReportPage::printAt(int column, const QString& text) {
    printAtX(columnX(column), text);
}

void ReportPage::printAtX(double x, const QString& text) {
    // A small tolerance, so that text ending exactly at the column does not break the line.
    if (x < m_x - 1e-6) endLine();
    m_x = x;
    drawText(text);
}

void ReportPage::printCut(int column, int before, const QString& text) {
    const double room = columnX(before) - columnX(column) - textWidth(QStringLiteral(" "));
    QString shown = text;
    // The uncut text is measured first; then each round drops one more character, so "Abcdef" is
    // tried as "Abcde..", then "Abcd..". One character stays even when that is still too wide.
    for (qsizetype keep = text.size() - 1; keep > 0 && textWidth(shown) > room; --keep)
        shown = text.left(keep) + QStringLiteral("..");
    printAt(column, shown);
}

void ReportPage::endLine() {
    m_x = 0;
    m_y += lineHeight();
    m_lineStarted = false;
}

void ReportPage::keepTogether(int lines) {
    if (m_lineStarted || !m_newPage) return;
    // On a page 27 cm high with lines of 0.5 cm, two lines from 26.2 would end at 27.2, so a
    // further page is asked for. When newPage returns false, the position stays.
    if (m_y + lines * lineHeight() > size().height() && m_newPage()) m_y = TopOfFurtherPage;
}

void ReportPage::roomForLine() {
    if (m_lineStarted) return;
    // Marked at the line's first text, so later columns skip the check and cannot land on another
    // page than the first.
    m_lineStarted = true;
    if (m_newPage && m_y + lineHeight() > size().height() && m_newPage()) m_y = TopOfFurtherPage;
}

void ReportPage::drawText(const QString& text) {
    roomForLine();
    const QFontMetricsF metrics(m_font, m_painter.device());
    m_painter.setPen(Qt::black);
    // m_y is the top of the line, but the painter places text by its baseline, hence the ascent.
    m_painter.drawText(QPointF(devX(m_x), devY(m_y) + metrics.ascent()), text);
    m_x += textWidth(text);
}

void ReportPage::clip(double x, double y, double width, double height) {
    // A line on the rectangle's edge is drawn whole.
    const double pen = PenWidthCm / 2;
    // Saved and restored rather than switched off: a preview's next page would keep the clip.
    m_painter.save();
    m_painter.setClipRect(
        QRectF(devX(x - pen), devY(y - pen), devX(width + 2 * pen), devY(height + 2 * pen)));
}

void ReportPage::endClip() {
    m_painter.restore();
    // restore() also brings back the font from before clip(), so one set in between must be handed
    // to the painter again.
    applyFont();
}

void ReportPage::line(double x1, double y1, double x2, double y2) {
    m_painter.setPen(QPen(Qt::black, devX(PenWidthCm), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_painter.drawLine(QPointF(devX(x1), devY(y1)), QPointF(devX(x2), devY(y2)));
}

void ReportPage::polyline(const QVector<QPointF>& points) {
    if (points.size() < 2) return;
    m_painter.setPen(QPen(Qt::black, devX(PenWidthCm), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QVector<QPointF> device;
    device.reserve(points.size());
    for (const QPointF& p : points)
        device.append(QPointF(devX(p.x()), devY(p.y())));
    m_painter.drawPolyline(device.constData(), int(device.size()));
}

void ReportPage::box(double x1, double y1, double x2, double y2) {
    m_painter.setPen(QPen(Qt::black, devX(PenWidthCm), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // drawRect fills with the current brush; without this a brush left on the painter would cover
    // what lies inside.
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(QPointF(devX(x1), devY(y1)), QPointF(devX(x2), devY(y2))));
}

void ReportPage::picture(const QImage& image, double x, double y, double width, double height) {
    m_painter.drawImage(QRectF(devX(x), devY(y), devX(width), devY(height)), image);
}

double ReportPage::columnWidth() const {
    const QFontMetricsF metrics(m_font, m_painter.device());
    double sum = BlankWeight * metrics.horizontalAdvance(QLatin1Char(' '));
    for (int k = 0; k < 26; ++k)
        sum += LetterWeights[k] * metrics.horizontalAdvance(QChar(u'a' + k));
    // The letter weights add up to 834 and the blank's is 166, so dividing by 1000 gives the
    // average in device units.
    return sum / 1000.0 / m_dotsX;
}

double ReportPage::lineHeight() const {
    return QFontMetricsF(m_font, m_painter.device()).lineSpacing() / m_dotsY;
}

double ReportPage::textWidth(const QString& text) const {
    return QFontMetricsF(m_font, m_painter.device()).horizontalAdvance(text) / m_dotsX;
}

QSizeF ReportPage::size() const {
    const QPaintDevice* device = m_painter.device();
    if (!device) return QSizeF();
    return QSizeF(device->width() / m_dotsX, device->height() / m_dotsY);
}
