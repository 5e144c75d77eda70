#pragma once
// The small pictures of the project: the status pictures of the status bar,
// the node pictures of the project tree and the item pictures of the project
// menus, each list by its own numbers. Drawn at run time; a number without
// a picture gives an empty icon.
#include <QIcon>

QIcon StatusPicture(int number);
QIcon TreePicture(int number);
// The tree's pictures of the project's parts that other lists show too.
inline constexpr int kTreeIoConfig = 6;
inline constexpr int kTreeMemory = 7;
inline constexpr int kTreeReadOnlyRegisters = 8;
inline constexpr int kTreeUnitComments = 15;
inline constexpr int kTreeNetComments = 16;
inline constexpr int kTreeElementComments = 17;
inline constexpr int kTreeUnit = 45;
inline constexpr int kTreeStatusPage = 49;
QIcon MenuPicture(int number);
