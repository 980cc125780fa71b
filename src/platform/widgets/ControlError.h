#pragma once
// The error the keyed controls raise, numbered as the common controls
// numbered theirs, so that a window's handler can show its usual box.

#include "platform/NumberedError.h"

namespace widgets {

namespace err {
constexpr int InvalidIndex = 35600;      // index out of bounds
constexpr int ElementNotFound = 35601;   // no item with that key
constexpr int KeyNotUnique = 35602;      // key already used in the collection
constexpr int InvalidKey = 35603;        // a key that is only digits or otherwise unusable
}

class ControlError : public NumberedError {
public:
    ControlError(int number, const QString& description) : NumberedError(number, description, description) {}
};

} // namespace widgets
