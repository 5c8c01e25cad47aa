// State of telemetry: the definitions heard and sent, and the screen's working arrays.
#pragma once

#include <array>
#include <string>

namespace vantro {

constexpr int kTlmColumns = 10;  // five analogue columns, then five bits
constexpr int kTlmAnalog = 5;
constexpr int kTlmBits = 5;

// The definition kinds in the order TelemetryState keeps them.
enum class TlmDefinition { Parm, Unit, Eqns, Bits };
constexpr int kTlmDefinitionKinds = 4;

struct TelemetryState {
  // The newest definition of each kind heard this run and the newest the operator queued,
  // as sent after "PARM." (and the like) without a message number; empty for none.
  std::array<std::string, kTlmDefinitionKinds> HeardDefinitions;
  std::array<std::string, kTlmDefinitionKinds> OwnDefinitions;

  // The working arrays of the screen, filled by GatherTelemetryDefinitions.
  std::array<std::string, kTlmColumns> TlmNames;
  std::array<std::string, kTlmColumns> TlmUnits;
  std::array<std::array<double, 3>, kTlmAnalog> TlmCoef{};  // a, b, c: a x^2 + b x + c
  std::array<int, kTlmBits> TlmSense{};                     // the bit value shown as active
  std::string TlmTitle;
};

}  // namespace vantro
