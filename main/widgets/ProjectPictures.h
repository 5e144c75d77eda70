#pragma once
// The small pictures of the project: the status pictures of the status bar,
// the node pictures of the project tree and the item pictures of the project
// menus, each list by its own numbers. Drawn at run time; a number without
// a picture gives an empty icon.
#include <QIcon>

QIcon StatusPicture(int number);
QIcon TreePicture(int number);
// The tree's picture of a status page.
inline constexpr int kTreeStatusPage = 49;
QIcon MenuPicture(int number);
