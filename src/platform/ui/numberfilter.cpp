#include "numberfilter.h"

#include <QLineEdit>

namespace NumberFilter {

KeyPressFilter* install(QLineEdit* box, const NumberKeys::Rule& rule, KeyPressFilter::Handler boxKeys) {
    KeyPressFilter* keys = KeyPressFilter::install(box, [rule, boxKeys](int& keyAscii) {
        keyAscii = NumberKeys::typed(rule, keyAscii);
        if (keyAscii != KeyAscii::None && boxKeys) boxKeys(keyAscii);
    });
    if (rule.everyCharacter) return keys;
    // Only an edit by the user comes here, never a text the program sets.
    QObject::connect(box, &QLineEdit::textEdited, box, [box, rule](const QString& text) {
        const QString kept = NumberKeys::pasted(rule, text);
        if (kept == text) return;
        const int cursor = NumberKeys::pasted(rule, text.left(box->cursorPosition())).size();
        box->setText(kept);
        box->setCursorPosition(cursor);
    });
    return keys;
}

} // namespace NumberFilter
