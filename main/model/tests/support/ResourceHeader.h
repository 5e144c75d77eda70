#pragma once
// The header of a resource file as the tests write them: the resource
// title and kind name, file version 325.
#include "model/TagFile.h"

inline TTagFileHeader ResourceHeader() {
  TTagFileHeaderFields f;
  f.Title = "Tovrin Resource File Format 1";
  f.KindName = "VK-RES";
  f.FileVersion = 325;
  return MakeTagFileHeader(f);
}
