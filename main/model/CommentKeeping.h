#pragma once
// Where the project keeps its element comments: the comment cells' bits and
// the program image with its comment area (its head and the sums over it go
// with it). A command that may rewrite them takes this picture first and
// marks the project changed only when the picture no longer holds: a setting
// confirmed unchanged, or an area written again as it was, changes nothing.
#include <cstdint>
#include <vector>

class TTvPLC;

class CommentKeeping {
 public:
  explicit CommentKeeping(const TTvPLC& plc);
  // True when the cells or the image differ from the picture.
  bool Changed(const TTvPLC& plc) const;

 private:
  std::vector<uint16_t> flags_;
  std::vector<uint8_t> image_;
};
