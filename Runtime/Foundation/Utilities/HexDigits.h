#pragma once

// The value of one hexadecimal digit of either case; -1 for any other character (defined with
// the other text helpers, in Word.cpp).
int HexDigitValue(char c);
