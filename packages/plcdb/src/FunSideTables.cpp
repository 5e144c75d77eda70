// The alias and extra-group tables and the label vocabularies of the
// instruction boxes.
#include "FunTables.h"

// clang-format off
// name, alias, group
const TFunAlias FunAliasTable[16] = {
  {".01S", "T", 1},
  {"C16", "C", 1},
  {"SET", "S", 0xFF},
  {"RST", "R", 0xFF},
  {"STPEND", "STPE", 0xFF},
  {"(+)", "+", 0xFF},
  {"(-)", "-", 0xFF},
  {"(*)", "*", 0xFF},
  {"(/)", "/", 0xFF},
  {"(+)", "ADD", 0xFF},
  {"(-)", "SUB", 0xFF},
  {"(*)", "MUL", 0xFF},
  {"(/)", "DIV", 0xFF},
  {"(+1)", "INC", 0xFF},
  {"(-1)", "DEC", 0xFF},
  {"LINK1", "LINK", 0xFF},
};

// name, group
const TFunExtraGroup FunExtraGroupTable[32] = {
  {"MC", 0}, {"MCE", 0}, {"SKP", 0}, {"SKPE", 0}, {"DIFU", 0}, {"DIFD", 0}, {"BSHF", 0}, {"UDCTR", 0}, {"MOV", 0}, {"MOV/", 0}, {"TOGG", 0}, {"(+)", 0}, {"(-)", 0}, {"(*)", 0}, {"(/)", 0}, {"(+1)", 0}, {"(-1)", 0}, {"CMP", 0}, {"AND", 0}, {"OR", 0}, {"->BCD", 0}, {"->BIN", 0}, {"T", 0}, {"C", 0}, {"SET", 0}, {"RST", 0}, {"END", 0}, {"STP", 0}, {"FROM", 0}, {"TO", 0}, {"STPEND", 0}, {"PID", 12},
};

// The position of a label is the tag number that records keep in inputTags and outputTags, so
// inserting or moving an entry relabels pins. ResetFunParaDef gives function 84 the tags {1, 69,
// 70}, which read EN, OFF and ON here. A label has at most three characters, as the fourth byte
// holds the terminating zero.
const char PinTagVocabulary[75][4] = {
  "", "EN", "ENU", "CKU", "CLR", "EN/", "U/D", "L/R", "I/O", "D/S", "H/L", "a=b", "a>b", "a<b", "S>U", "S<L", "D=0", "D<0", "TGU", "TGD", "=0", "CY", "BR", "DN", "INC", "INZ", "ERR", "TIM", "TUP", "CUP", "NUP", "INB", "OTB", "FHD", "FND", "END", "EPT", "OVF", "OVR", "FUL", "UDF", "KPR", "NKP", "FKP", "PAU", "ABT", "ACT", "OUT", "1/0", "N/D", "L/N", "ASL", "ASU", "DIR", "A/M", "BUM", "D/R", "HAL", "LAL", "H/C", "ALM", "A/D", "AO0", "AO1", "F/T", "A/R", "S/N", "U/S", "R/W", "OFF", "ON", "PLS", "X/Y", "ACC", "DEC",
};

// Indexed by the numbers in paramTags, separately from the pin labels: 3 is "S :" here but CKU
// there. The tags {3, 46, 8} of function 93 read S, CN and D. Labels that differ only in letter
// case are distinct entries, such as "Pt:" at 47 and "PT:" at 77, so they must not be merged.
const char OperandTagVocabulary[95][4] = {
  "", "CV:", "PV:", "S :", "Sa:", "Sb:", "Su:", "Sl:", "D :", "Da:", "Db:", "N :", "Ns:", "Nd:", "Nu:", "Nl:", "T :", "Ts:", "Td:", "Ta:", "Tb:", "To:", "Tp:", "TI:", "L :", "Pr:", "M :", "Ms:", "Md:", "Ma:", "Mb:", "ST:", "IW:", "IN:", "OW:", "OT:", "R :", "Rs:", "Rd:", "Qu:", "KL:", "Fr:", "PC:", "UY:", "DY:", "HO:", "CN:", "Pt:", "MD:", "Yn:", "Dn:", "IT:", "WS:", "Tn:", "CK:", "DR:", "SR:", "WR:", "Ps:", "IR:", "OR:", "Pl:", "Zn:", "Sv:", "Os:", "Sn:", "Tl:", "Sm:", "Ym:", "AR:", "TR:", "Yh:", "Sh:", "Zh:", "PR:", "LN:", "LB:", "PT:", "Pw:", "Pn:", "Op:", "Bk:", "Sc:", "Ra:", "Rb:", "Gp:", "Sx:", "Sy:", "Tx:", "Ty:", "Fo:", "Mr:", "Om:", "Rt:", "Rc:",
};
// clang-format on
