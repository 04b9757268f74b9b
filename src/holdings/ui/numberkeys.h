#pragma once

#include "platform/ui/keyfilter.h"

#include <initializer_list>

/// The keys the register's number boxes and cells take: Backspace, Enter, comma, minus,
/// full stop and the digits, and the extra ones a box takes besides.
inline bool isNumberKey(int keyAscii, std::initializer_list<int> extra = {}) {
    for (int key : extra)
        if (keyAscii == key) return true;
    switch (keyAscii) {
    case KeyAscii::Backspace:
    case KeyAscii::Enter:
    case KeyAscii::Comma:
    case '-':
    case KeyAscii::FullStop:
        return true;
    default:
        return keyAscii >= '0' && keyAscii <= '9';
    }
}
