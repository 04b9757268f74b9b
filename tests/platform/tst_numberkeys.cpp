// The one rule of the boxes that take numbers, for a typed key and for a pasted text.
#include "platform/numberkeys.h"

#include <QTest>

// Makes the rule a type QVariant can hold, so that it can be a column of the test tables and be
// read back with QFETCH.
Q_DECLARE_METATYPE(NumberKeys::Rule)

class TestNumberKeys : public QObject {
    Q_OBJECT
private slots:
    void typedKeys_data();
    void typedKeys();
    void pastedText_data();
    void pastedText();
};

// The two strings of a row are matched place by place and must be equally long. Under the price
// rule ".-" gives ",_": the full stop turns into a comma and the minus is dropped.
void TestNumberKeys::typedKeys_data() {
    QTest::addColumn<NumberKeys::Rule>("rule");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("taken"); // what the box takes for each key, '_' for none
    QTest::newRow("price") << NumberKeys::Price << "0189,.-a /"
                           << "0189,,____";
    QTest::newRow("grid cell") << NumberKeys::Cell << "09,.-a /"
                               << "09,,-_ _";
    QTest::newRow("new shares") << NumberKeys::Shares << "09,.-a /"
                                << "09,,-___";
    // The account rule keeps the full stop as it is, where the three number rules above turn it
    // into a comma.
    QTest::newRow("account") << NumberKeys::Account << "09,.-a /"
                             << "09,.-___";
    QTest::newRow("name") << NumberKeys::AnyText << "a /.-é"
                          << "a /.-é";
}

void TestNumberKeys::typedKeys() {
    QFETCH(NumberKeys::Rule, rule);
    QFETCH(QString, keys);
    QFETCH(QString, taken);
    for (int i = 0; i < keys.size(); ++i) {
        const int got = NumberKeys::typed(rule, keys[i].unicode());
        // A result of 0 means that the box takes nothing for the key, which the table writes as
        // '_'.
        QCOMPARE(got == 0 ? QChar(u'_') : QChar(got), taken[i]);
    }
    // Editing keys and the clipboard's pass on to the box, other control codes do not.
    for (int code : {3, 8, 9, 13, 22, 24, 27})
        QCOMPARE(NumberKeys::typed(rule, code), code);
    // A rule that takes every character is left out, as this refusal does not hold for it.
    if (!rule.everyCharacter) QCOMPARE(NumberKeys::typed(rule, 1), 0);
}

void TestNumberKeys::pastedText_data() {
    QTest::addColumn<NumberKeys::Rule>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("kept"); // null: refused whole
    // A QVariant without a value is null, which is how the table tells a refusal from a text that
    // is taken.
    const QVariant refused;
    // One character outside the rule refuses the whole text; the digits 12 are not picked out of
    // it.
    QTest::newRow("price, letters and a slash") << NumberKeys::Price << "abc/12x" << refused;
    QTest::newRow("price, words around a number") << NumberKeys::Price << "0 OR 1=1" << refused;
    QTest::newRow("price, a statement") << NumberKeys::Price << "12,5'); DELETE FROM FONDDATA; --" << refused;
    // Blanks and line ends around the text are cut off before it is judged, and the full stop
    // becomes a comma as it does when typed.
    QTest::newRow("price, full stop and a line end") << NumberKeys::Price << " 12.50\n" << QVariant("12,50");
    QTest::newRow("price, sign") << NumberKeys::Price << "-3" << refused;
    // The blank inside the fund number stays, as the cell rule takes blanks; those at the ends go.
    QTest::newRow("cell, fund number") << NumberKeys::Cell << " 123 456\r\n" << QVariant("123 456");
    QTest::newRow("cell, date and time") << NumberKeys::Cell << "2005-03-01T" << refused;
    QTest::newRow("shares") << NumberKeys::Shares << "1.5" << QVariant("1,5");
    QTest::newRow("account") << NumberKeys::Account << "12-3.4" << QVariant("12-3.4");
    // A no-break space between the digits is not dropped to give 12; it refuses the text.
    QTest::newRow("account, blank inside") << NumberKeys::Account << "1\u00a02" << refused;
    QTest::newRow("name") << NumberKeys::AnyText << "abc/12x" << QVariant("abc/12x");
    QTest::newRow("nothing") << NumberKeys::Price << "" << QVariant("");
}

// Whether the text was taken is compared first, so a wrong refusal or a wrong acceptance fails
// before the texts are compared.
void TestNumberKeys::pastedText() {
    QFETCH(NumberKeys::Rule, rule);
    QFETCH(QString, text);
    QFETCH(QVariant, kept);
    const std::optional<QString> taken = NumberKeys::pasted(rule, text);
    QCOMPARE(taken.has_value(), !kept.isNull());
    if (taken) QCOMPARE(*taken, kept.toString());
}

QTEST_MAIN(TestNumberKeys)
#include "tst_numberkeys.moc"
