#pragma once
// Search codes of Chinese names: the pinyin initial of each character.

#include <QString>

namespace ModTow {

// One character per character of the text: the pinyin initial (A to Z
// without I, U and V) of a GB2312 level-1 character by its code range; "Z"
// for level-2 and higher double-byte codes; "-", ".", "/", digits, capitals
// with "[", small letters with "{" as they are; "*" for anything else.
QString PinyinInitials(const QString& text);

}  // namespace ModTow
