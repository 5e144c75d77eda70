#pragma once
// GBK (code page 936) <-> UTF-8 through iconv. Invalid input bytes become '?'
// rather than truncating the text.
#include <string>
#include <string_view>

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
