// The one rule of the boxes that take numbers, for a typed key and for a pasted text.
#include "platform/numberkeys.h"

#include <QTest>

Q_DECLARE_METATYPE(NumberKeys::Rule)

class TestNumberKeys : public QObject {
    Q_OBJECT
private slots:
    void typedKeys_data();
    void typedKeys();
    void pastedText_data();
    void pastedText();
};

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
        QCOMPARE(got == 0 ? QChar(u'_') : QChar(got), taken[i]);
    }
    // Editing keys and the clipboard's pass on to the box, other control codes do not.
    for (int code : {3, 8, 9, 13, 22, 24})
        QCOMPARE(NumberKeys::typed(rule, code), code);
    if (!rule.everyCharacter) QCOMPARE(NumberKeys::typed(rule, 1), 0);
}

void TestNumberKeys::pastedText_data() {
    QTest::addColumn<NumberKeys::Rule>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("price, letters and a slash") << NumberKeys::Price << "abc/12x"
                                                << "12";
    QTest::newRow("price, full stop") << NumberKeys::Price << "kr 12.50\n"
                                      << "12,50";
    QTest::newRow("price, sign") << NumberKeys::Price << "-3"
                                 << "3";
    QTest::newRow("cell, fund number") << NumberKeys::Cell << "FondNr 123 456"
                                       << " 123 456";
    QTest::newRow("cell, date") << NumberKeys::Cell << "2005-03-01T"
                                << "2005-03-01";
    QTest::newRow("shares") << NumberKeys::Shares << "abc/1.5x"
                            << "1,5";
    QTest::newRow("account") << NumberKeys::Account << "abc/12x-3.4"
                             << "12-3.4";
    QTest::newRow("account, no-break blank and tab") << NumberKeys::Account << "1\u00a02\t3"
                                                     << "123";
    QTest::newRow("name") << NumberKeys::AnyText << "abc/12x"
                          << "abc/12x";
    QTest::newRow("nothing taken") << NumberKeys::Price << "abc"
                                   << "";
}

void TestNumberKeys::pastedText() {
    QFETCH(NumberKeys::Rule, rule);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(NumberKeys::pasted(rule, text), kept);
}

QTEST_MAIN(TestNumberKeys)
#include "tst_numberkeys.moc"
