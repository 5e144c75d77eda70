#pragma once
// The code-size conversions of the OS 0x300-0x3FF programs under "程序转换":
// 8K words from byte 10240, 13K words with the extended code area, and the
// move to the 20K words of the 0x400 layout.

class TQuillon;

// Gives the menu items N8K13K1, N13K8K1 and N13K20K1 their commands; made
// once with the form.
void CreateCodeSizeCommands(TQuillon& form);
// Their Update rules: by the image's OS range, its code area and the link.
void UpdateCodeSizeCommands(TQuillon& form);
