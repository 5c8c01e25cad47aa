// State of the DX cluster: the call-prefix table, the spot filter, the node's database call and
// the mail mark.
#pragma once

#include <string>
#include <vector>

namespace vantro {

// Spot filters: all spots, HF only (below 30 MHz), VHF only (above 26 MHz).
constexpr int kDxAll = 0;
constexpr int kDxHf = 1;
constexpr int kDxVhf = 2;

struct DxPrefix {
  std::string Prefix;  // 3 characters, blank-padded
  int Lat = 0;         // whole degrees, north positive
  int Lon = 0;         // whole degrees, west positive
};

struct DxClusterState {
  std::vector<DxPrefix> DxPrefixTable;  // ascending by prefix, read once
  int DxPrefixCount = 0;
  bool DxPrefixesRead = false;  // the file was tried (a missing one is reported once)
  int DxFilter = kDxAll;        // kept by the configuration file
  // The call of the last "User" line of the node's database, "xxxx" once its location is used.
  std::string DxBaseCall = "xxxx";
  bool DxMailNew = false;  // a mail line came in since the list was last sorted
};

}  // namespace vantro
