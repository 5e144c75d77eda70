#pragma once
// The line settings of a profile that a detection or a station check tries
// out, kept to be put back when it ends.
#include "link/core/LinkProfiles.h"

struct KeptLineSettings {
  AnsiString port;
  int32_t station, baud, parity, dataBits, stopBits;
  explicit KeptLineSettings(const LinkIniInf& p)
      : port(p.Address),
        station(p.Station),
        baud(p.ValueA),
        parity(p.ValueB),
        dataBits(p.DataBits),
        stopBits(p.StopBits) {}
  void RestoreInto(LinkIniInf& p) const {
    p.Address = port;
    p.Station = station;
    p.ValueA = baud;
    p.ValueB = parity;
    p.DataBits = dataBits;
    p.StopBits = stopBits;
  }
};
