/*
 * Keeps keyed name and comment entries in a linearly searched list; each is allocated on its own,
 * so a pointer from Find stays valid while Add grows the list, until its entry is deleted.
 */
#include "model/TTvFileSectionNet.h"

#include <algorithm>

bool TTvFileSectionNet::Add(int16_t key, const AnsiString& name, const AnsiString& comment) {
  Items.push_back(std::make_unique<FileSectionNetInf>(FileSectionNetInf{key, name, comment}));
  return true;
}

FileSectionNetInf* TTvFileSectionNet::Find(int16_t key) const {
  auto it = std::find_if(Items.begin(), Items.end(), [key](const auto& e) { return e->Key == key; });
  return it == Items.end() ? nullptr : it->get();
}

bool TTvFileSectionNet::Delete(int16_t key) {
  auto it = std::find_if(Items.begin(), Items.end(), [key](const auto& e) { return e->Key == key; });
  if (it == Items.end()) return false;
  Items.erase(it);
  return true;
}
