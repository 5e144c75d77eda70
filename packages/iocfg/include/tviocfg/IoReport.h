#pragma once
// The printed lines of an I/O configuration: each function appends GBK lines
// to list and leaves the block as it is. Generation codes: 2, 3, 4, 5, 10
// (MA) and 18, 19, 20 (MC); field widths count bytes, so a Chinese
// character takes two columns.
#include "platform/StringList.h"

// One line per input 0..count-1: its number and definition text; true.
bool CodeToXDefString(unsigned char* block, int count, TStringList* list);
// One line per output 0..count-1 (pulse outputs Y0-Y7 have texts); true.
bool CodeToYDefString(unsigned char* block, int count, TStringList* list);
// The counter table; false, after the three header lines, for an unknown generation.
bool HSCToString(unsigned char* block, unsigned char generation, TStringList* list);
// Interrupts, capture inputs, input filters and the forced-run input; true.
bool InputToString(unsigned char* block, unsigned char generation, TStringList* list);
// Retentive outputs and the pulse-output settings; true.
bool OutputToString(unsigned char* block, unsigned char generation, TStringList* list);
