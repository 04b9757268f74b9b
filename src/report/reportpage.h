#pragma once

#include <QPointF>
#include <QVector>

#include <QFont>
#include <QSizeF>
#include <QString>
#include <functional>

class QImage;
class QPainter;

/// A page measured in centimetres from the device's upper left corner (a printer's
/// printable area), drawn with a QPainter on any paint device: a printer, a PDF file
/// or a picture. It keeps a current position as a printer does: text printed at it
/// moves on, a finished line returns to the left edge one line lower.
class ReportPage {
public:
    /// While it lives, the page draws only inside a rectangle (in centimetres), as clip() does.
    class Clip {
    public:
        Clip(ReportPage& page, double x, double y, double width, double height) : m_page(page) {
            page.clip(x, y, width, height);
        }
        ~Clip() { m_page.endClip(); }
        Clip(const Clip&) = delete;
        Clip& operator=(const Clip&) = delete;

    private:
        ReportPage& m_page;
    };

public:
    /// painter must be active on its device. newPage, when given, starts a further page
    /// once a line of text would run past the bottom edge (false: no page was started).
    explicit ReportPage(QPainter& painter, std::function<bool()> newPage = {});

    /// "Arial" stands for Liberation Sans, the font with Arial's measures.
    void setFont(const QString& name, double pointSize, bool bold);
    void setFontSize(double pointSize);
    void setBold(bool bold);

    void moveTo(double x, double y);
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }

    /// Prints text at the current position and ends the line.
    void print(const QString& text = QString());
    /// Prints text from character column `column` (1 = the left edge), staying on the
    /// line; a column left of the current position continues on the next line.
    void printAt(int column, const QString& text);
    /// Prints text from x centimetres, as printAt does from a column.
    void printAtX(double x, const QString& text);
    /// Prints text from column `column` as printAt does, cut and ended with ".." where it would
    /// reach column `before` (a blank kept between).
    void printCut(int column, int before, const QString& text);
    /// Where character column `column` of the current font begins, in centimetres.
    double columnX(int column) const { return (column - 1) * columnWidth(); }
    /// Back to the left edge, one line lower.
    void endLine();
    /// Starts a further page now unless the next `lines` lines fit on this one, so that
    /// lines that belong together are printed on one page.
    void keepTogether(int lines);

    /// Solid black lines and box outlines.
    void line(double x1, double y1, double x2, double y2);
    /// One broken line through the points, as the lines between them would draw it.
    void polyline(const QVector<QPointF>& points);
    void box(double x1, double y1, double x2, double y2);
    /// From now on draws only inside the rectangle with its upper left corner at (x, y) (a line on its
    /// edge whole), until endClip().
    void clip(double x, double y, double width, double height);
    void endClip();
    /// Paints a picture into the rectangle with its upper left corner at (x, y).
    void picture(const QImage& image, double x, double y, double width, double height);

    /// A character column: the font's average character width, weighted by how often
    /// the small letters and the blank occur in text (as the printer counts it).
    double columnWidth() const;
    double lineHeight() const;
    double textWidth(const QString& text) const;
    /// The size of the page in centimetres.
    QSizeF size() const;

private:
    double devX(double cm) const { return cm * m_dotsX; }
    double devY(double cm) const { return cm * m_dotsY; }
    void applyFont();
    void roomForLine();
    void drawText(const QString& text);

    QPainter& m_painter;
    std::function<bool()> m_newPage;
    double m_dotsX = 1, m_dotsY = 1; // device units per centimetre
    QFont m_font;
    double m_x = 0, m_y = 0;
    bool m_lineStarted = false;
};
