#include "numberkeys.h"

namespace NumberKeys {

namespace {

// Keys that edit or leave a box rather than type into it.
bool passesOn(int keyAscii) {
    switch (keyAscii) {
    case 3:  // Ctrl+C
    case 8:  // Backspace
    case 9:  // Tab
    case 13: // Enter
    case 22: // Ctrl+V
    case 24: // Ctrl+X
    case 27: // Esc, which closes a dialog
        return true;
    default:
        return false;
    }
}

int taken(const Rule& rule, char16_t c) {
    if (rule.everyCharacter) return c;
    if (c >= u'0' && c <= u'9') return c;
    if (c == u',') return c;
    if (c == u'.') return rule.fullStopIsComma ? u',' : u'.';
    if (c >= 32 && rule.alsoTaken.contains(QChar(c))) return c;
    return 0;
}

} // namespace

int typed(const Rule& rule, int keyAscii) {
    if (rule.everyCharacter || passesOn(keyAscii)) return keyAscii;
    if (keyAscii < 32 || keyAscii > 0xFFFF) return 0;
    return taken(rule, static_cast<char16_t>(keyAscii));
}

std::optional<QString> pasted(const Rule& rule, const QString& text) {
    if (rule.everyCharacter) return text;
    const QString whole = text.trimmed();
    QString kept;
    kept.reserve(whole.size());
    for (const QChar c : whole) {
        const int k = taken(rule, c.unicode());
        if (!k) return std::nullopt;
        kept += QChar(k);
    }
    return kept;
}

} // namespace NumberKeys
