// The colours new holdings are given: readable on the white diagram, apart from each other for
// normal and colour-blind eyes, each handed out once before any comes again.
#include "holdings/curvepalette.h"

#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Vec = std::array<double, 3>;
using Matrix = std::array<Vec, 3>;

// Takes an sRGB channel of 0 to 255 to linear light of 0 to 1, which the luminance weights and the
// cone matrices need. Dark channels take the straight part of the curve: 10 gives 0.039 and is
// divided, 11 gives 0.043 and goes through the power.
double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Red sits in the lowest byte, so 255 is pure red and gives {1, 0, 0}.
Vec linearRgb(int colour) {
    return {linear(colour & 0xFF), linear((colour >> 8) & 0xFF), linear((colour >> 16) & 0xFF)};
}

// The weights add up to 1, so white gives 1 and black 0. It takes linear values, not raw channels.
double luminance(const Vec& rgb) {
    return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
}

// How the colour looks to an eye without one kind of cone (Machado, Oliveira and Fernandes 2009,
// full severity), in linear RGB.
Vec seen(const Vec& rgb, const Matrix& m) {
    Vec out{};
    // The clamp is needed because the matrices leave the range: through Protan, pure green gives a
    // red of 1.052583 and pure blue one of -0.204868.
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
    return out;
}

// Linear RGB to CIELAB by way of XYZ. The divisors are the white point, so white lands close to L
// 100, a 0, b 0; y needs none because its white is 1.
Vec lab(const Vec& rgb) {
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    // The straight part near zero meets the cube root at 0.008856, where both give about 0.207.
    // The 16.0 keeps the division out of integers, where it would be 0.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double distance(const Vec& a, const Vec& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The identity lets the normal eye run through the same loop as the others. The rows of all four
// matrices add up to 1, so greys stay grey.
const Matrix Normal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const Matrix Protan{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Matrix Deutan{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Matrix Tritan{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

} // namespace

class TestCurvePalette : public QObject {
    Q_OBJECT
private slots:
    void twelveColoursReadableAndApart();
    void nextColour_data();
    void nextColour();
};

void TestCurvePalette::twelveColoursReadableAndApart() {
    const QVector<int>& palette = CurvePalette::colours();
    QVERIFY(palette.size() >= 12);
    for (int colour : palette) {
        // White has luminance 1, hence 1.05 on top. A ratio of 3 allows a colour a luminance of at
        // most 0.30.
        const double contrast = 1.05 / (luminance(linearRgb(colour)) + 0.05);
        QVERIFY2(contrast >= 3.0, qPrintable(QString("%1: %2 : 1").arg(colour, 6, 16).arg(contrast)));
    }
    // At least 15 CIELAB units between any two, as each eye sees them.
    for (const Matrix* eye : {&Normal, &Protan, &Deutan, &Tritan})
        for (int a = 0; a < palette.size(); ++a)
            for (int b = a + 1; b < palette.size(); ++b) {
                const double d =
                    distance(lab(seen(linearRgb(palette[a]), *eye)), lab(seen(linearRgb(palette[b]), *eye)));
                QVERIFY2(d >= 15, qPrintable(QString("%1 and %2: %3").arg(a).arg(b).arg(d)));
            }
}

void TestCurvePalette::nextColour_data() {
    const QVector<int>& p = CurvePalette::colours();
    QTest::addColumn<QVector<QVariant>>("used");
    QTest::addColumn<int>("expected");
    QTest::newRow("an empty file: the first") << QVector<QVariant>{} << p[0];
    // 255 is the plain red that holdings of older files may carry; it must not count as a use of
    // any palette colour.
    QTest::newRow("colourless and foreign colours are no palette colours")
        << QVector<QVariant>{QVariant(), 0, 255, QString("blå")} << p[0];
    QTest::newRow("the first used: the second") << QVector<QVariant>{p[0]} << p[1];
    QTest::newRow("used ones are skipped wherever they stand")
        << QVector<QVariant>{p[2], p[0], p[1], p[4]} << p[3];
    QVector<QVariant> all;
    for (int c : p)
        all << c;
    // With equal counts the earliest palette place wins.
    QTest::newRow("all used once: the first again") << all << p[0];
    // Places 0, 1 and 3 now count two uses and the rest one, so place 2 is the first of the least
    // used.
    QVector<QVariant> twice = all + QVector<QVariant>{p[0], p[1], p[3]};
    QTest::newRow("then the least used") << twice << p[2];
}

void TestCurvePalette::nextColour() {
    QFETCH(QVector<QVariant>, used);
    QFETCH(int, expected);
    QCOMPARE(CurvePalette::nextColour(used), expected);
}

QTEST_GUILESS_MAIN(TestCurvePalette)
#include "tst_curvepalette.moc"
