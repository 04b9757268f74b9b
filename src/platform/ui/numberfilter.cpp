#include "numberfilter.h"

#include <QLineEdit>
#include <QValidator>

namespace NumberFilter {

namespace {

// Judges what an edit put into the box: typed keys have been judged already, so what it
// refuses is a pasted or dropped text with a character the keys would not make, and the box
// then keeps the text it had. The text around the edit is the box's own and is not judged again.
class PasteRule : public QValidator {
public:
    PasteRule(const NumberKeys::Rule& rule, QLineEdit* box)
        : QValidator(box), m_rule(rule), m_before(box->text()) {
        // The text the box held before an edit: the box already holds the edited one when it asks.
        QObject::connect(box, &QLineEdit::textChanged, this,
                         [this](const QString& text) { m_before = text; });
    }
    State validate(QString& input, int& pos) const override {
        // What differs in the middle from the text before came in.
        const QString& before = m_before;
        const qsizetype most = qMin(before.size(), input.size());
        qsizetype front = 0;
        while (front < most && before[front] == input[front])
            ++front;
        qsizetype back = 0;
        while (back < most - front && before[before.size() - 1 - back] == input[input.size() - 1 - back])
            ++back;
        const QString added = input.mid(front, input.size() - front - back);
        // A key typed was judged as it was typed, a blank too where the box takes one.
        if (added.size() <= 1 &&
            (added.isEmpty() || NumberKeys::typed(m_rule, added[0].unicode()) == added[0].unicode()))
            return Acceptable;
        const std::optional<QString> kept = NumberKeys::pasted(m_rule, added);
        if (!kept) return Invalid;
        if (*kept != added) {
            input = input.left(front) + *kept + input.right(back);
            pos = int(front + kept->size());
        }
        return Acceptable;
    }

private:
    NumberKeys::Rule m_rule;
    QString m_before;
};

} // namespace

KeyPressFilter* install(QLineEdit* box, const NumberKeys::Rule& rule, KeyPressFilter::Handler boxKeys) {
    KeyPressFilter* keys = KeyPressFilter::install(box, [rule, boxKeys](int& keyAscii) {
        keyAscii = NumberKeys::typed(rule, keyAscii);
        if (keyAscii != KeyAscii::None && boxKeys) boxKeys(keyAscii);
    });
    if (!rule.everyCharacter) box->setValidator(new PasteRule(rule, box));
    return keys;
}

} // namespace NumberFilter
