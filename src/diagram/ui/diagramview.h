#pragma once

#include "diagram/curvewalk.h"
#include "diagram/inkedstrips.h"
#include "diagram/timeaxis.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QTransform>
#include <QVector>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

/// The diagram (picDiagram): a picture with a user coordinate scale that keeps what
/// is drawn into it in an image and paints that image, with the fixed grid over it.
class QPainter;

class DiagramView : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QLineF line;
        int rgb;
    }; // user coordinates; rgb with red in the low byte
    struct Text {
        QPointF at;
        QString text;
        int rgb;
    };

    explicit DiagramView(QWidget* parent = nullptr);
    ~DiagramView() override;

    /// The user scale from two corners: upper left (left, top), lower right (right, bottom).
    void setScale(double left, double top, double right, double bottom);
    double scaleTop() const { return m_top; }
    double scaleBottom() const { return m_bottom; }
    /// Clears the kept image and the record of what was drawn; the current position becomes (0, 0).
    void cls();
    void setForeColor(int rgb) { m_foreColor = rgb; }
    int foreColor() const { return m_foreColor; }
    void setDrawStyle(Qt::PenStyle style) { m_style = style; }
    void setDrawWidth(int width) { m_width = width; }
    void setCurrentPos(double x, double y) { m_current = QPointF(x, y); }
    QPointF currentPos() const { return m_current; }
    /// Draws a line from the current position to (x, y), which becomes the current position.
    void lineTo(double x, double y);
    /// Draws a broken line from the current position through points; the last becomes the current position.
    void polylineTo(const QVector<QPointF>& points);
    /// The same from the first of points: it becomes the current position, then the line runs through the
    /// rest.
    void polyline(const QVector<QPointF>& points);
    /// A curve's line as a walk gives it: whole points, all inside the picture's width but for one
    /// on each side, so that every segment is drawn; the last becomes the current position. Kept
    /// as the walk, which reads the holding's points when the line is drawn.
    void walkedLine(const WalkedLine& line);
    /// Writes text with its upper left corner at the current position.
    void printText(const QString& text);
    /// Lines and texts drawn until endDrawing share one painter: many curves drawn in a row.
    void beginDrawing();
    void endDrawing();
    /// What is drawn from here on is recorded (segments, texts, the levels reached) but not yet
    /// painted; paintHeld paints it then, in the order drawn, at the scale set by that time.
    void holdPainting();
    void paintHeld();

    /// A dotted dark green crosshair through a user position, on the screen only: the
    /// kept image never gets it, so nothing of it outlives hideCrosshair.
    void showCrosshair(double x, double y);
    void hideCrosshair();
    bool crosshairShown() const { return m_crosshairShown; }
    /// Whether Shift was held when the last mouse button went down.
    bool shiftAtPress() const { return m_shiftAtPress; }
    QPointF crosshair() const { return m_crosshair; }

    QPointF toPixel(const QPointF& user) const;
    QPointF toUser(const QPointF& pixel) const;

    /// What has been drawn since the last cls, in drawing order.
    const QVector<Segment>& segments() const;
    const QVector<Text>& texts() const { return m_texts; }
    const QImage& image() const;
    /// The lowest and highest level that what was drawn reaches between the left and
    /// right edge, texts with their height included; nothing when nothing is drawn there.
    std::optional<std::pair<double, double>> drawnLevels() const;
    /// The same as the picture would reach on the scale from bottom to top, where its texts
    /// have the height of that scale.
    std::optional<std::pair<double, double>> drawnLevels(double bottom, double top) const;

signals:
    void clicked();
    /// The curves were drawn afresh: once for everything that changed in a turn of the event loop.
    void redrawn();
    /// button: 1 left, 2 right, 4 middle; x and y in the user scale.
    void mouseDown(int button, double x, double y);
    void mouseMove(int button, double x, double y);
    void mouseUp(int button, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawGrid(class QPainter& painter) const;
    void newImage(const QSize& size);
    bool imageFits() const;
    void syncImageSize();
    QTransform userToPixel() const;
    QPen pen() const;
    /// One broken line as drawn: its points in user coordinates and its colour.
    struct Stroke {
        QVector<QPointF> points;
        WalkedLine walked; // a walked line, instead of points
        int size() const { return walked.isEmpty() ? int(points.size()) : walked.size(); }
        QPointF at(int i) const { return walked.isEmpty() ? points[i] : QPointF(walked.at(i)); }
        int rgb;
        int width;
        Qt::PenStyle style;
    };
    /// Records a stroke and draws it, unless drawing is held; the current position moves to its
    /// last point.
    void addStroke(Stroke stroke);
    void drawStroke(QPainter& painter, const Stroke& stroke);
    /// Notes the points first to first + count of a stroke as drawn on the image, mapped to its
    /// pixels by toImage, with everything drawn within reach of them.
    void noteInk(const Stroke& stroke, int first, int count, const QTransform& toImage, double reach);
    void drawText(const Text& text);
    void replay();
    /// The painter on the kept image: the shared one while drawing, else a fresh one in `own`.
    QPainter& painterFor(std::unique_ptr<QPainter>& own);

    QImage m_image;
    InkedStrips m_ink; // what has been drawn on the image since it was last all white
    // The lines drawn since, while they are few: marked when the image is made white again, so
    // that drawing many lines costs nothing more (the image is then made white whole).
    struct InkedLine {
        Stroke stroke;
        int first, count;
        QTransform toImage;
        double reach;
    };
    QVector<InkedLine> m_inkedLines;
    int m_inkedPoints = 0;
    QFont m_labelFont; // the widget's font, without antialiasing: a label drawn twice looks the same
    std::unique_ptr<QPainter> m_painter; // between beginDrawing and endDrawing
    bool m_textMode = false;             // the shared painter draws in pixels, for texts
    double m_left = 0, m_top = 30, m_right = TimeAxis::WindowDays, m_bottom = -20;
    int m_foreColor = 0;
    Qt::PenStyle m_style = Qt::SolidLine;
    int m_width = 1;
    QPointF m_current;
    QVector<Stroke> m_strokes;
    mutable QVector<Segment> m_segments; // made from m_strokes when asked for
    mutable bool m_segmentsMade = true;
    QVector<Text> m_texts;
    QVector<int> m_textAfter; // for each text, how many strokes were drawn before it
    bool m_held = false;      // drawing is recorded, not painted
    /// The levels what is drawn reaches between the edges: its lines, and its texts' upper edges.
    struct Reach {
        std::optional<std::pair<double, double>> lines, texts;
    };
    const Reach& reach() const;
    mutable Reach m_reach;
    mutable bool m_reachMade = false;
    bool m_pressed = false;
    bool m_shiftAtPress = false;
    bool m_crosshairShown = false;
    QPointF m_crosshair;
};
