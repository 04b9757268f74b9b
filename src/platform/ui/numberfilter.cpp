#include "numberfilter.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace NumberFilter {

namespace {

// Judges the box's whole text after an edit: typed keys have been judged already, so what
// it refuses is a pasted or dropped text with a character the keys would not make, and the
// box then keeps the text it had.
class PasteRule : public QValidator {
public:
    PasteRule(const NumberKeys::Rule& rule, QObject* parent) : QValidator(parent), m_rule(rule) {}
    State validate(QString& input, int& pos) const override {
        const std::optional<QString> kept = NumberKeys::pasted(m_rule, input);
        if (!kept) return Invalid;
        if (*kept != input) {
            // Blanks in front were left out: the cursor keeps its place in what stays.
            int lead = 0;
            while (lead < input.size() && lead < pos && input[lead].isSpace() &&
                   !m_rule.alsoTaken.contains(u' '))
                ++lead;
            input = *kept;
            pos = std::clamp(pos - lead, 0, int(input.size()));
        }
        return Acceptable;
    }

private:
    NumberKeys::Rule m_rule;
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
