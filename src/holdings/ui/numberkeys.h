#pragma once

#include "platform/numberkeys.h"
#include "platform/ui/keyfilter.h"

#include <initializer_list>

/// The keys the register's number boxes and cells take, by the one rule of number boxes
/// (digits, comma, full stop, minus, Backspace and Enter), and the extra ones a box takes besides.
inline bool isNumberKey(int keyAscii, std::initializer_list<int> extra = {}) {
    for (int key : extra)
        if (keyAscii == key) return true;
    return NumberKeys::typed(NumberKeys::Account, keyAscii) != KeyAscii::None;
}
