#pragma once

#include <QString>
#include <optional>

/// What the boxes that take numbers let in: the digits, the comma and the full stop, and
/// the further characters of each kind of box. The same rule holds for a typed key and
/// for pasted or dropped text.
namespace NumberKeys {

struct Rule {
    QString alsoTaken;           // characters taken besides the digits, comma and full stop
    bool fullStopIsComma = true; // a full stop becomes a decimal comma
    bool everyCharacter = false; // a text box, not a number box
};

/// The price box and the calculator: a price, never below zero.
inline const Rule Price{};
/// The holdings grid's cells of numbers, dates and fund numbers: a sign, a blank.
inline const Rule Cell{QStringLiteral("- ")};
/// The boxes of the new share counts.
inline const Rule Shares{QStringLiteral("-")};
/// The account boxes (personal number, account number), where a full stop stays a full stop.
inline const Rule Account{QStringLiteral("-"), false};
/// A box of plain text, such as a name, where every character is taken.
inline const Rule AnyText{QString(), false, true};

/// The character code a box takes for a typed one: the code itself, a comma for a full
/// stop where the rule says so, or 0 when the box takes none. Backspace, Enter, Tab and
/// the clipboard keys pass on to the box.
int typed(const Rule& rule, int keyAscii);
/// A pasted or dropped text as the box takes it: the text with the blanks and line ends
/// around it left out, full stops turned as typed ones are.
/// Nothing when a character of it is one the box's keys would not make: such a text is
/// refused whole, so that "0 OR 1=1" never becomes 01.
std::optional<QString> pasted(const Rule& rule, const QString& text);

} // namespace NumberKeys
