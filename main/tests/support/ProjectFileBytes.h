#pragma once
// Project files as bytes for the main-form tests: read and written whole,
// split into their records, and rebuilt from a chosen part of them.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <functional>
#include <vector>

#include "model/TagFile.h"

namespace frame_test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = f.readAll();
  return Bytes(all.begin(), all.end());
}

inline void WriteFile(const QString& path, const Bytes& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

struct Record {
  uint16_t tag;
  Bytes bytes;  // the whole record as stored
};

inline std::vector<Record> Records(const Bytes& file) {
  std::vector<Record> out;
  TTagRecordReader reader(file.data(), file.size());
  TTagRecordReader::View v;
  size_t at = reader.Position();
  for (;;) {
    TTagRecordReader::Result r = reader.Next(v);
    if (r != TTagRecordReader::Result::Record && r != TTagRecordReader::Result::End) break;
    out.push_back({r == TTagRecordReader::Result::End ? uint16_t(rtEnd) : v.Tag,
                   Bytes(file.begin() + long(at), file.begin() + long(reader.Position()))});
    at = reader.Position();
    if (r == TTagRecordReader::Result::End) break;
  }
  return out;
}

inline std::vector<uint16_t> Tags(const Bytes& file) {
  std::vector<uint16_t> tags;
  for (const Record& r : Records(file)) tags.push_back(r.tag);
  return tags;
}

// The file with its header and the records keep() accepts.
inline Bytes Rebuilt(const Bytes& file, const std::function<bool(const Record&)>& keep) {
  Bytes out(file.begin(), file.begin() + kTagFileHeaderSize);
  for (const Record& r : Records(file))
    if (keep(r)) out.insert(out.end(), r.bytes.begin(), r.bytes.end());
  return out;
}

}  // namespace frame_test
